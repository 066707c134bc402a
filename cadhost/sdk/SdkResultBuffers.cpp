// Result-buffer lists: allocation, freeing and building from type-value pairs.
#include "CadSdk.h"
#include "ResultListTail.h"
#include "SdkEntityLists.h"

#include <cstdarg>
#include <cstring>

namespace {

// Null becomes an empty text. The copy belongs to the buffer it is stored in, and acutRelRb frees
// it with delete[], so the caller's text may go after the call.
char16_t* copyText(const char16_t* text) {
    return cadhost::sdk::newSdkText(text ? std::u16string_view(text) : std::u16string_view());
}

// The value of a group code (RTDXF0 for group 0) from the arguments.
bool buildGroup(ResultBuffer& item, va_list& values) {
    // A plain 0 ends the argument list of acutBuildList, so group 0 has to be passed as RTDXF0;
    // the buffer itself then carries 0.
    if (item.type == RTDXF0) {
        item.type = 0;
    }
    const std::optional<cadhost::sdk::GroupSlot> slot = cadhost::sdk::groupSlot(item.type);
    if (!slot) {
        // Without a slot the size of the next argument is unknown, so reading cannot go on. The
        // item gets a type without a value before the list is dropped.
        item.type = RTNIL;
        return false;
    }
    switch (*slot) {
    case cadhost::sdk::GroupSlot::Name: {
        const std::int64_t* name = va_arg(values, const std::int64_t*);
        item.value.name[0] = name[0];
        item.value.name[1] = name[1];
        break;
    }
    case cadhost::sdk::GroupSlot::Point:
        // Three doubles are read whatever the group, so even a flat point needs its third
        // coordinate in memory.
        std::memcpy(item.value.point, va_arg(values, const double*), sizeof(SdkPoint));
        break;
    case cadhost::sdk::GroupSlot::Text:
        item.value.text = copyText(va_arg(values, const char16_t*));
        break;
    case cadhost::sdk::GroupSlot::Real:
        // A float argument arrives as a double, but an int does not: the caller must pass 1.0, not
        // 1.
        item.value.real = va_arg(values, double);
        break;
    case cadhost::sdk::GroupSlot::Short:
        // Variadic calls promote a short to int, so it has to be read as int. It is then cut to 16
        // bits: 40000 is stored as -25536.
        item.value.shortInt = std::int16_t(va_arg(values, int));
        break;
    case cadhost::sdk::GroupSlot::Long:
        item.value.longInt = va_arg(values, std::int32_t);
        break;
    }
    return true;
}

} // namespace

extern "C" {

ResultBuffer* acutNewRb(int type) {
    // The braces zero the buffer, so next and the value start empty and a new text buffer can be
    // released before any text is set.
    ResultBuffer* item = new ResultBuffer{};
    item->type = short(type);
    return item;
}

int acutRelRb(ResultBuffer* list) {
    while (list) {
        // Read before the delete, since the buffer is gone afterwards.
        ResultBuffer* next = list->next;
        // The type alone decides whether there is text to free, so the type of a buffer holding
        // text must not be changed to one without text.
        if (cadhost::sdk::holdsText(list->type)) {
            delete[] list->value.text;
        }
        delete list;
        list = next;
    }
    return RTNORM;
}

ResultBuffer* acutBuildList(int type, ...) {
    va_list values;
    va_start(values, type);
    cadhost::sdk::ResultListTail list;
    bool valid = true;
    // Each turn takes one type and then its value. For RTSHORT, 5, RTSTR, u"A", 0 that makes two
    // buffers. After a failure the type is set to 0 without touching the arguments again.
    for (; type != 0 && valid; type = valid ? va_arg(values, int) : 0) {
        ResultBuffer* item = &list.add(type);
        switch (type) {
        case RTREAL:
            item->value.real = va_arg(values, double);
            break;
        case RTSHORT:
            item->value.shortInt = std::int16_t(va_arg(values, int));
            break;
        case RTLONG:
            item->value.longInt = va_arg(values, std::int32_t);
            break;
        case RTSTR:
            item->value.text = copyText(va_arg(values, const char16_t*));
            break;
        case RTENAME:
        case RTPICKS: {
            const std::int64_t* name = va_arg(values, const std::int64_t*);
            item->value.name[0] = name[0];
            item->value.name[1] = name[1];
            break;
        }
        case RTPOINT:
        case RT3DPOINT: {
            const double* point = va_arg(values, const double*);
            std::memcpy(item->value.point, point, sizeof(SdkPoint));
            break;
        }
        // These types have no argument: what follows them is the next type.
        case -3: // the extended-data marker
        case RTLB:
        case RTLE:
        case RTDOTE:
        case RTNIL:
        case RTT:
            break;
        default:
            // The argument list goes by reference, so what buildGroup reads is skipped here too.
            valid = buildGroup(*item, values);
            break;
        }
    }
    va_end(values);
    // On success the caller owns the chain and frees it with acutRelRb. On failure nothing is
    // released from the list object, and no partial list is given out.
    return valid ? list.take().release() : nullptr;
}

} // extern "C"

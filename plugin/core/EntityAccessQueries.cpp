// Queries of the drawing's tables and system variables, and the polyline
// flags.
#include "EntityAccess.h"
#include "PluginState.h"

#include <cstdlib>

namespace sorvan::plugin {

namespace {

// The variable's value in a buffer the caller frees; null when unreadable.
ResultList systemVariable(std::u16string_view name) {
    // The copy supplies the terminating zero that the host call needs and a view need not have.
    const std::u16string variable(name);
    // The host fills in both type and value, which is why each caller tests the type before it
    // reads the union.
    ResultList value(acutNewRb(RTNONE));
    if (acedGetVar(variable.c_str(), value.get()) != RTNORM) {
        return nullptr;
    }
    return value;
}

} // namespace

std::u16string GetSysVarText(std::u16string_view name) {
    const ResultList value = systemVariable(name);
    // The text is copied out because value releases the buffer on return.
    return value && value->type == RTSTR && value->value.text ? std::u16string(value->value.text)
                                                              : std::u16string();
}

double GetSysVarReal(std::u16string_view name) {
    const ResultList value = systemVariable(name);
    // No conversion takes place: an integer variable gives 0.0 here, and a real one gives 0 in
    // GetSysVarInt.
    return value && value->type == RTREAL ? value->value.real : 0.0;
}

std::int32_t GetSysVarInt(std::u16string_view name) {
    const ResultList value = systemVariable(name);
    if (!value) {
        return 0;
    }
    return value->type == RTSHORT  ? value->value.shortInt
           : value->type == RTLONG ? value->value.longInt
                                   : 0;
}

int LayerColour(std::u16string_view name) {
    const std::u16string layer(name);
    const ResultList record(acdbTblSearch(u"LAYER", layer.c_str(), 0));
    // A layer that is switched off stores its colour as a negative number, so -3 still gives 3.
    const int colour = record ? std::abs(int(GetListInt(record.get(), 62))) : 0;
    return colour == 0 ? 7 : colour;
}

std::u16string GetLastEntityHandle() {
    SdkName last = {0, 0};
    if (acdbEntLast(last) != RTNORM) {
        return u"0";
    }
    const ResultList list(acdbEntGet(last));
    const std::u16string handle = GetListText(list.get(), 5);
    // "0" also stands for an entity whose list cannot be read; a list without group 5 gives "".
    return list ? handle : u"0";
}

// The order of the tests decides when several bits are set: 2 wins over 4, and 4 over the rest. So
// 6 gives 1, 12 (4 + 8) gives 3, 20 (4 + 16) gives 7, and 9 (closed 3-D) gives 4. Negative flags
// give 0.
int PolylineKind(int flags) {
    if (flags <= 1) {
        return 0;
    }
    if (flags & 2) {
        return 1;
    }
    if (flags & 4) {
        return (flags & 16) ? 7 : (flags & 8) ? 3 : 2;
    }
    if (flags & 8) {
        return 4;
    }
    // Bit 32 alone is enough for a mesh, as it marks one closed in its second direction.
    if (flags & (16 | 32)) {
        return 5;
    }
    if (flags & 64) {
        return 6;
    }
    return 0;
}

int IsClosedFlag(int flags) {
    return (flags & 1) ? 1 : 0;
}

int IsFlag32(int flags) {
    return (flags & 32) ? 1 : 0;
}

int IsPlinegenFlag(int flags) {
    return (flags & 128) ? 1 : 0;
}

int IsFilterBlockInsert() {
    return IsFilterBlockInsertList(CurrentEntityList());
}

// Only the list's block name is upper-cased; the filter is compared as held, so it must already be
// in upper case to match. A null list gives two empty texts and thus 0.
int IsFilterBlockInsertList(const ResultBuffer* list) {
    return GetListText(list, 0) == u"INSERT" &&
                   UpperAscii(GetListText(list, 2)) == pluginState().BlockNameFilter
               ? 1
               : 0;
}

int IsIntegerType(int resultType) {
    return resultType == RTSHORT || resultType == RTLONG ? 1 : 0;
}

// Letters beyond ASCII stay as they are, unlike in CuixUpper, and the result does not depend on
// the locale.
std::u16string UpperAscii(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') {
            c = char16_t(c - u'a' + u'A');
        }
    }
    return upper;
}

} // namespace sorvan::plugin

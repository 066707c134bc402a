/*
 * Turns entity lists into result buffers and back. Both directions ask groupSlot which member of a
 * buffer's value a code uses, so a change there affects reading and writing together. Buffers are
 * made either from a LISP list or, group by group, from the drawing itself, and the two ways are
 * meant to give equal results. A buffer list is flat, so extended data, which LISP nests by
 * application, is laid out behind its -3 marker and nested again on the way back.
 */
#include "SdkEntityLists.h"

#include "GroupCodes.h"
#include "LispPrinter.h"
#include "ResultListTail.h"
#include "SdkText.h"

#include <algorithm>
#include <array>

namespace cadhost::sdk {

using lisp::Kind;
using lisp::Value;

namespace {

// Names and points are settled before dxfKind is asked, so its answer for those codes plays no
// part. Code -4, the operator of a selection filter such as "<OR", is taken as text here when
// dxfKind has no kind for it.
std::optional<GroupSlot> slotByKind(int code) {
    if (code == -1 || code == -2 || (code >= 330 && code <= 369)) {
        return GroupSlot::Name;
    }
    if (isPointCode(code)) {
        return GroupSlot::Point;
    }
    const std::optional<DxfKind> kind = dxfKind(code);
    if (!kind) {
        return code == -4 ? std::optional<GroupSlot>(GroupSlot::Text) : std::nullopt;
    }
    switch (*kind) {
    case DxfKind::Real:
        return GroupSlot::Real;
    case DxfKind::Int16:
        return GroupSlot::Short;
    case DxfKind::Int32:
    case DxfKind::Int64:
        return GroupSlot::Long;
    default:
        return GroupSlot::Text;
    }
}

} // namespace

std::optional<GroupSlot> groupSlot(int code) {
    // The slots by code, worked out once: every buffer of a list asks.
    constexpr int lowest = -5;
    constexpr int highest = 1071;
    // Filled on the first call. The index is the code plus 5: -5 is entry 0 and 1071 is entry
    // 1076.
    static const auto slots = [] {
        std::array<std::optional<GroupSlot>, highest - lowest + 1> table;
        for (int c = lowest; c <= highest; ++c)
            table[std::size_t(c - lowest)] = slotByKind(c);
        return table;
    }();
    if (code < lowest || code > highest) {
        return std::nullopt;
    }
    return slots[std::size_t(code - lowest)];
}

namespace {

class Builder {
public:
    // A name, number or text of the wrong kind does not drop the group: its buffer is still added,
    // with 0 or an empty text. A code without a slot adds nothing.
    void group(int code, const Value& v) {
        const std::optional<GroupSlot> slot = groupSlot(code);
        if (!slot) {
            return;
        }
        ResultBuffer& item = add(code);
        switch (*slot) {
        case GroupSlot::Name:
            item.value.name[0] = v.kind() == Kind::Ename ? std::int64_t(v.asEname()) : 0;
            break;
        case GroupSlot::Point: {
            std::size_t i = 0;
            // Stops at the third coordinate or the end of the list; coordinates that the list
            // lacks keep what the new buffer held.
            for (Value rest = v; rest.isCons() && i < 3; rest = rest.cdr()) {
                item.value.point[i++] = rest.car().isNumber() ? rest.car().asNumber() : 0;
            }
            break;
        }
        case GroupSlot::Text:
            item.value.text = newSdkText(v.isString() ? toSdkText(v.asString()) : u"");
            break;
        case GroupSlot::Real:
            item.value.real = v.isNumber() ? v.asNumber() : 0;
            break;
        case GroupSlot::Short:
            // An integer beyond 16 bits keeps only its low 16 bits: 70000 becomes 4464.
            item.value.shortInt = v.kind() == Kind::Int ? std::int16_t(v.asInt()) : 0;
            break;
        case GroupSlot::Long:
            item.value.longInt = v.kind() == Kind::Int ? v.asInt() : 0;
            break;
        }
    }

    // Flattens the nested list: (("APP" (1000 . "x") (1070 . 5))) becomes the buffers -3, 1001
    // "APP", 1000 "x", 1070 5. Entries that are not lists are passed over.
    void extendedData(const Value& applications) {
        add(-3);
        for (Value app = applications; app.isCons(); app = app.cdr()) {
            const Value& entry = app.car();
            if (!entry.isCons()) {
                continue;
            }
            group(1001, entry.car());
            for (Value g = entry.cdr(); g.isCons(); g = g.cdr()) {
                if (g.car().isCons() && g.car().car().kind() == Kind::Int) {
                    group(g.car().car().asInt(), g.car().cdr());
                }
            }
        }
    }

    ResultList take() { return list_.take(); }

private:
    ResultBuffer& add(int code) { return list_.add(code); }

    ResultListTail list_;
};

// The value of one group as LISP has it.
Value groupValue(const ResultBuffer& item, GroupSlot slot) {
    switch (slot) {
    case GroupSlot::Name:
        return Value::ename(std::uint64_t(item.value.name[0]));
    case GroupSlot::Point:
        // LISP gets three coordinates in each case, also for a point that had only two when its
        // buffer was filled.
        return lisp::list({Value::real(item.value.point[0]), Value::real(item.value.point[1]),
                           Value::real(item.value.point[2])});
    case GroupSlot::Text:
        return lisp::makeString(toLispText(item.value.text ? item.value.text : u""));
    case GroupSlot::Real:
        return Value::real(item.value.real);
    case GroupSlot::Short:
        return Value::integer(item.value.shortInt);
    case GroupSlot::Long:
        return Value::integer(item.value.longInt);
    }
    return Value();
}

// A drawing's text as entget gives it to LISP and the SDK then to the
// plug-in: escaped, then decoded. Plain ASCII without a backslash passes
// both unchanged, so it is only widened.
char16_t* groupText(const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // pass as ASCII.
        return static_cast<unsigned char>(c) < 0x80 && c != '\\';
    });
    if (!plain) {
        return newSdkText(toSdkText(lisp::escapedText(text)));
    }
    char16_t* copy = new char16_t[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = u'\0';
    return copy;
}

// One group of a drawing's list into its buffer, as the LISP value entget
// makes of it would fill it.
void fillGroup(ResultBuffer& item, GroupSlot slot, const cadhost::Value& value) {
    switch (slot) {
    case GroupSlot::Name:
        if (const auto* name = std::get_if<cadhost::EntityName>(&value)) {
            item.value.name[0] = std::int64_t(name->id());
        }
        break;
    case GroupSlot::Point:
        // A plane point sets only x and y; the third coordinate stays as acutNewRb made it.
        if (const auto* p = std::get_if<cadhost::Point2>(&value)) {
            item.value.point[0] = p->x;
            item.value.point[1] = p->y;
        } else if (const auto* q = std::get_if<cadhost::Point3>(&value)) {
            item.value.point[0] = q->x;
            item.value.point[1] = q->y;
            item.value.point[2] = q->z;
        }
        break;
    case GroupSlot::Text: {
        const std::string* text = std::get_if<std::string>(&value);
        item.value.text = text ? groupText(*text) : newSdkText(u"");
        break;
    }
    case GroupSlot::Real:
        item.value.real = cadhost::realValue(value).value_or(0);
        break;
    case GroupSlot::Short:
        item.value.shortInt = std::int16_t(cadhost::integerValue(value).value_or(0));
        break;
    case GroupSlot::Long:
        item.value.longInt = cadhost::integerValue(value).value_or(0);
        break;
    }
}

} // namespace

// Groups must come in the order of the list, since the two flags only ever go from false to true.
// The codes 5, -3, 1000, 1001, 1070 give the buffers 5, -3, 1001, 1070: the 1000 comes before an
// application is named.
void DrawingListBuffers::add(const cadhost::Group& group) {
    if (group.code == -3 && !inExtendedData_) {
        list_.add(-3);
        inExtendedData_ = true;
        return;
    }
    // Groups of extended data before the first application belong to none.
    inApplication_ = inApplication_ || (inExtendedData_ && group.code == 1001);
    if (inExtendedData_ && !inApplication_) {
        return;
    }
    // A code without a slot is dropped here, whereas entityListValue refuses the whole list for
    // it.
    if (const std::optional<GroupSlot> slot = groupSlot(group.code)) {
        fillGroup(list_.add(group.code), *slot, group.value);
    }
}

bool holdsText(int type) {
    return type == RTSTR || groupSlot(type) == GroupSlot::Text;
}

ResultList entityListBuffers(const Value& list) {
    Builder builder;
    for (Value rest = list; rest.isCons(); rest = rest.cdr()) {
        const Value& group = rest.car();
        if (!group.isCons() || group.car().kind() != Kind::Int) {
            continue;
        }
        if (group.car().asInt() == -3) {
            builder.extendedData(group.cdr());
        } else {
            builder.group(group.car().asInt(), group.cdr());
        }
    }
    return builder.take();
}

// The buffers -3, 1001 "A", 1070 5, 1001 "B" become the group (-3 ("A" (1070 . 5)) ("B")).
std::optional<Value> entityListValue(const ResultBuffer* list) {
    std::vector<Value> groups;
    std::vector<Value> applications;
    std::vector<Value> application; // name, then its groups
    // Runs when a 1001 begins the next application and once more after the loop, as nothing else
    // marks where an application's groups end. At the first 1001 there is nothing to close yet.
    const auto closeApplication = [&] {
        if (!application.empty()) {
            applications.push_back(lisp::list(std::move(application)));
            application.clear();
        }
    };
    bool inExtendedData = false;
    for (; list; list = list->next) {
        if (list->type == -3 && !inExtendedData) {
            inExtendedData = true;
            continue;
        }
        const std::optional<GroupSlot> slot = groupSlot(list->type);
        if (!slot) {
            return std::nullopt;
        }
        Value value = groupValue(*list, *slot);
        if (!inExtendedData) {
            groups.push_back(lisp::cons(Value::integer(list->type), std::move(value)));
        } else if (list->type == 1001) {
            closeApplication();
            application.push_back(std::move(value));
        } else if (list->type >= 1000 && !application.empty()) {
            application.push_back(lisp::cons(Value::integer(list->type), std::move(value)));
        } else {
            // After the marker only a 1001, or a code from 1000 up once an application is open, is
            // accepted. So extended data must come last, and a second marker fails the list.
            return std::nullopt;
        }
    }
    closeApplication();
    // A marker with no application after it still gives a -3 group, with an empty list.
    if (inExtendedData) {
        groups.push_back(lisp::cons(Value::integer(-3), lisp::list(std::move(applications))));
    }
    return lisp::list(std::move(groups));
}

} // namespace cadhost::sdk

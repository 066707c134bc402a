/*
 * Walks the host's linked argument list with one cursor, next_, which moves only past an argument
 * that was accepted. Single values go through take(), which tests the type and steps on; the typed
 * list reads first find the closing bracket with listEnd() and then jump behind it. Because a
 * refused read leaves the cursor in place, the OrNil forms can test for nil and then hand the same
 * argument to the plain read. Values are copied out, and nothing here frees the list.
 */
#include "ArgumentReader.h"

#include "EntityAccess.h"

namespace sorvan::plugin {

ArgumentReader::ArgumentReader() : next_(acedGetArgs()) {}

const ResultBuffer* ArgumentReader::take(short type) {
    if (!next_ || next_->type != type) {
        return nullptr;
    }
    const ResultBuffer* taken = next_;
    next_ = next_->next;
    return taken;
}

bool ArgumentReader::any() {
    if (!next_) {
        return false;
    }
    // A plain value leaves depth at 0, so the loop ends after one step. The list (1 2) is RTLB, 1,
    // 2, RTLE with depths 1, 1, 1, 0, so four items are passed. A list without its end runs to the
    // last argument.
    int depth = 0;
    do {
        if (next_->type == RTLB) {
            ++depth;
        } else if (next_->type == RTLE) {
            --depth;
        }
        next_ = next_->next;
    } while (next_ && depth > 0);
    return true;
}

bool ArgumentReader::text(std::u16string& out) {
    const ResultBuffer* item = take(RTSTR);
    if (!item) {
        return false;
    }
    // A string item with a null pointer reads as empty, since assigning null to a u16string is
    // undefined.
    out = item->value.text ? item->value.text : u"";
    return true;
}

bool ArgumentReader::textOrNil(std::u16string& out) {
    if (take(RTNIL)) {
        out.clear();
        return true;
    }
    return text(out);
}

bool ArgumentReader::longInteger(std::int32_t& out) {
    if (!next_ || !IsIntegerType(next_->type)) {
        return false;
    }
    const ResultBuffer* item = take(next_->type);
    // The type tells which member of the value was filled. take() cannot return null here, as it
    // was asked for the type just seen.
    out = item->type == RTSHORT ? item->value.shortInt : item->value.longInt;
    return true;
}

bool ArgumentReader::integer(std::int16_t& out) {
    std::int32_t value = 0;
    if (!longInteger(value)) {
        return false;
    }
    // Out-of-range values wrap instead of failing: 65535 gives -1 and 70000 gives 4464.
    out = std::int16_t(std::uint16_t(std::uint32_t(value) & 0xFFFF));
    return true;
}

bool ArgumentReader::integerOrNil(std::int16_t& out, std::int16_t nilValue) {
    if (take(RTNIL)) {
        out = nilValue;
        return true;
    }
    return integer(out);
}

bool ArgumentReader::real(double& out) {
    const ResultBuffer* item = take(RTREAL);
    if (!item) {
        return false;
    }
    out = item->value.real;
    return true;
}

bool ArgumentReader::switchValue(bool& out) {
    if (take(RTT)) {
        out = true;
        return true;
    }
    if (take(RTNIL)) {
        out = false;
        return true;
    }
    return false;
}

bool ArgumentReader::entity(SdkName out) {
    const ResultBuffer* item = take(RTENAME);
    if (!item) {
        return false;
    }
    out[0] = item->value.name[0];
    out[1] = item->value.name[1];
    return true;
}

bool ArgumentReader::entityOrNil(SdkName out) {
    if (take(RTNIL)) {
        out[0] = 0;
        out[1] = 0;
        return true;
    }
    return entity(out);
}

bool ArgumentReader::selectionSet(SdkName out) {
    const ResultBuffer* item = take(RTPICKS);
    if (!item) {
        return false;
    }
    out[0] = item->value.name[0];
    out[1] = item->value.name[1];
    return true;
}

const ResultBuffer* ArgumentReader::listEnd(short type, short otherType) const {
    if (!next_ || next_->type != RTLB) {
        return nullptr;
    }
    // An empty list meets its RTLE at once and is accepted; a nested list stops the scan at its
    // RTLB and is refused.
    const ResultBuffer* item = next_->next;
    while (item && (item->type == type || item->type == otherType)) {
        item = item->next;
    }
    return item && item->type == RTLE ? item : nullptr;
}

bool ArgumentReader::textListOrNil(std::vector<std::u16string>& out) {
    if (take(RTNIL)) {
        out.clear();
        return true;
    }
    const ResultBuffer* end = listEnd(RTSTR, RTSTR);
    if (!end) {
        return false;
    }
    // Cleared only after the whole list has passed the check, so a refused list leaves the
    // caller's vector as it was.
    out.clear();
    for (const ResultBuffer* item = next_->next; item != end; item = item->next) {
        out.emplace_back(item->value.text ? item->value.text : u"");
    }
    next_ = end->next;
    return true;
}

bool ArgumentReader::pointListOrNil(std::vector<Point3D>& out) {
    if (take(RTNIL)) {
        out.clear();
        return true;
    }
    const ResultBuffer* end = listEnd(RTPOINT, RT3DPOINT);
    if (!end) {
        return false;
    }
    out.clear();
    for (const ResultBuffer* item = next_->next; item != end; item = item->next) {
        const double* p = item->value.point;
        out.push_back({p[0], p[1], item->type == RT3DPOINT ? p[2] : 0.0});
    }
    next_ = end->next;
    return true;
}

} // namespace sorvan::plugin

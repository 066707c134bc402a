/*
 * Turns a run of groups into extended data kept by application, plays it back to a visitor and
 * merges updates into it. readExtendedData starts an entry at each 1001 group and passes the other
 * groups through coerceExtendedValue, so stored values have the type their code calls for. Errors
 * are returned as text, an empty result meaning success; entries added to the output before an
 * error stay there.
 */
#include "ExtendedData.h"

#include "EntityName.h"
#include "TextCase.h"
#include "Wildcard.h"

#include <cmath>
#include <limits>

namespace cadhost {

namespace {

// Brings a value to the type of its extended-data code; an error text when
// the value does not fit.
std::string coerceExtendedValue(Group& group) {
    const int code = group.code;
    const auto wrongType = [&] {
        return "extended data group " + std::to_string(code) + " has a value of the wrong type";
    };
    if (code == 1000 || code == 1002 || code == 1003 || code == 1004 || code == 1005) {
        const std::string* text = stringValue(group.value);
        if (!text)
            return wrongType();
        if (code == 1002 && *text != "{" && *text != "}")
            return std::string("extended data group 1002 must be \"{\" or \"}\"");
        // Empty text and "0" pass without parsing; anything else must parse as a handle.
        if (code == 1005 && !text->empty() && *text != "0" && !parseHandle(*text))
            return "extended data group 1005 is no handle: \"" + *text + "\"";
        return {};
    }
    if (code >= 1010 && code <= 1013) {
        const auto point = pointValue(group.value);
        // A NaN or infinity in any one coordinate refuses the whole point.
        if (!point || !std::isfinite(point->x) || !std::isfinite(point->y) ||
            !std::isfinite(point->z))
            return wrongType();
        group.value = *point;
        return {};
    }
    if (code >= 1040 && code <= 1042) {
        const auto real = realValue(group.value);
        if (!real || !std::isfinite(*real))
            return wrongType();
        group.value = *real;
        return {};
    }
    if (code == 1070) {
        const auto integer = integerValue(group.value);
        // The range is checked before narrowing, so 40000 is refused instead of being stored as a
        // different number.
        if (!integer || *integer < std::numeric_limits<std::int16_t>::min() ||
            *integer > std::numeric_limits<std::int16_t>::max())
            return wrongType();
        group.value = static_cast<std::int16_t>(*integer);
        return {};
    }
    if (code == 1071) {
        const auto integer = integerValue(group.value);
        if (!integer)
            return wrongType();
        group.value = *integer;
        return {};
    }
    // 1001 would end here too, but readExtendedData handles it before calling.
    return "group " + std::to_string(code) + " is not allowed in extended data";
}

} // namespace

std::string readExtendedData(const Group* begin, const Group* end, ExtendedData& out) {
    int braceDepth = 0;
    for (const Group* g = begin; g != end; ++g) {
        if (g->code == 1001) {
            const std::string* name = stringValue(g->value);
            if (!name || name->empty())
                return "extended data group 1001 needs an application name";
            // Braces must close within their own application. A non-zero depth means a group was
            // already stored, so out.back() exists.
            if (braceDepth != 0)
                return "unbalanced braces in the extended data of " + out.back().application;
            out.push_back({*name, {}});
            continue;
        }
        if (out.empty())
            return "extended data must start with an application name (group 1001)";
        Group group = *g;
        if (std::string error = coerceExtendedValue(group); !error.empty())
            return error;
        if (group.code == 1002) {
            // coerceExtendedValue lets only "{" and "}" through for 1002, so the pointer is not
            // null and any text but "{" closes.
            braceDepth += *stringValue(group.value) == "{" ? 1 : -1;
            // Testing at every step refuses "}" followed by "{", which would add up to 0 at the
            // end.
            if (braceDepth < 0)
                return "unbalanced braces in the extended data of " + out.back().application;
        }
        out.back().groups.push_back(std::move(group));
    }
    // Covers the last application, which has no following 1001 to trigger the check above.
    if (braceDepth != 0)
        return "unbalanced braces in the extended data of " + out.back().application;
    return {};
}

void forEachExtendedGroup(const ExtendedData& data, const std::vector<std::string>& patterns,
                          const GroupVisitor& visit) {
    // The -3 group goes out once, ahead of the first matching application; when none matches, the
    // visitor is not called at all.
    bool sentinelWritten = false;
    for (const XDataApp& app : data) {
        bool wanted = false;
        for (const std::string& pattern : patterns)
            wanted = wanted || wildcardMatch(app.application, pattern, true);
        if (!wanted)
            continue;
        if (!sentinelWritten) {
            visit(Group(-3, std::monostate{}));
            sentinelWritten = true;
        }
        visit(Group(1001, app.application));
        for (const Group& group : app.groups)
            visit(group);
    }
}

// An application without groups in the update removes its entry from the target. Otherwise its
// groups replace the old ones as a whole, keeping the entry's place and the spelling of its name,
// or a new entry is added at the end.
void mergeExtendedData(ExtendedData& target, const ExtendedData& update) {
    for (const XDataApp& app : update) {
        auto existing = target.begin();
        while (existing != target.end() &&
               !equalsIgnoringCase(existing->application, app.application))
            ++existing;
        if (app.groups.empty()) {
            if (existing != target.end())
                target.erase(existing);
        } else if (existing != target.end()) {
            existing->groups = app.groups;
        } else {
            target.push_back(app);
        }
    }
}

} // namespace cadhost

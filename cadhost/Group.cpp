/*
 * Looks up groups in an entity list and reads their values as the type a caller wants. Each find
 * reader takes the first group with the code and hands its value to the matching value reader;
 * later groups with the same code are not tried. A missing code and a value of an unfit type end
 * alike, in nullopt or null.
 */
#include "Group.h"

namespace cadhost {

// Searches from the front; the pointer leads into the list and goes stale once the list
// reallocates.
const Group* findGroup(const GroupList& list, int code) {
    for (const Group& group : list)
        if (group.code == code)
            return &group;
    return nullptr;
}

std::optional<std::int32_t> integerValue(const Value& value) {
    if (const auto* v = std::get_if<std::int16_t>(&value))
        return *v;
    if (const auto* v = std::get_if<std::int32_t>(&value))
        return *v;
    return std::nullopt;
}

std::optional<double> realValue(const Value& value) {
    if (const auto* v = std::get_if<double>(&value))
        return *v;
    // A 16-bit 5 reads as 5.0 this way; the reverse does not hold, as integerValue gives nullopt
    // for a double.
    if (const auto v = integerValue(value))
        return *v;
    return std::nullopt;
}

std::optional<Point3> pointValue(const Value& value) {
    if (const auto* v = std::get_if<Point3>(&value))
        return *v;
    if (const auto* v = std::get_if<Point2>(&value))
        return Point3{v->x, v->y, 0};
    return std::nullopt;
}

const std::string* stringValue(const Value& value) {
    return std::get_if<std::string>(&value);
}

std::optional<EntityName> nameValue(const Value& value) {
    if (const auto* v = std::get_if<EntityName>(&value))
        return *v;
    return std::nullopt;
}

std::optional<std::int32_t> findInteger(const GroupList& list, int code) {
    const Group* group = findGroup(list, code);
    return group ? integerValue(group->value) : std::nullopt;
}

std::optional<double> findReal(const GroupList& list, int code) {
    const Group* group = findGroup(list, code);
    return group ? realValue(group->value) : std::nullopt;
}

std::optional<Point3> findPoint(const GroupList& list, int code) {
    const Group* group = findGroup(list, code);
    return group ? pointValue(group->value) : std::nullopt;
}

const std::string* findString(const GroupList& list, int code) {
    const Group* group = findGroup(list, code);
    return group ? stringValue(group->value) : nullptr;
}

} // namespace cadhost

#pragma once

#include "EntityName.h"
#include "Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cadhost {

// The value of one group of an entity list. std::monostate is the value of
// the extended-data sentinel (group -3) in the flat form of a list.
using Value = std::variant<std::monostate, std::int16_t, std::int32_t, double, std::string, Point2,
                           Point3, EntityName>;

// One (group code, value) pair of an entity list, like one node of the hosts'
// result-buffer lists. Texts are UTF-8.
struct Group {
    Group() = default;
    template <typename T> Group(int code, T&& value) : code(code), value(std::forward<T>(value)) {}

    int code = 0;
    Value value;
    friend bool operator==(const Group&, const Group&) = default;
};

// An entity list in the flat form: extended data follow a group -3, each
// application starting with its group 1001.
using GroupList = std::vector<Group>;

// Takes the groups of a list one by one.
using GroupVisitor = std::function<void(const Group&)>;

// The first group with the code, or null.
const Group* findGroup(const GroupList& list, int code);

// Value readers that accept what the hosts accept in place of the exact type:
// any integer for an integer, an integer for a real, a 2-D point for a 3-D one.
std::optional<std::int32_t> integerValue(const Value& value);
std::optional<double> realValue(const Value& value);
std::optional<Point3> pointValue(const Value& value);
const std::string* stringValue(const Value& value);
std::optional<EntityName> nameValue(const Value& value);

// Typed readers of the first group with the code.
std::optional<std::int32_t> findInteger(const GroupList& list, int code);
std::optional<double> findReal(const GroupList& list, int code);
std::optional<Point3> findPoint(const GroupList& list, int code);
const std::string* findString(const GroupList& list, int code);

} // namespace cadhost

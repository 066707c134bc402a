/*
 * Short constructors for groups, so that tests can write entity lists inline, and helpers that
 * make an entity and report a failure to the running test.
 */
#pragma once

#include "Drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace cadhost::test {

inline Group text(int code, const std::string& value) {
    return {code, value};
}
// The cast fixes which of the value types the group holds, so later lookups find an integer.
inline Group integer(int code, int value) {
    return {code, static_cast<std::int32_t>(value)};
}
inline Group real(int code, double value) {
    return {code, value};
}
inline Group point(int code, double x, double y, double z = 0) {
    return {code, Point3{x, y, z}};
}
inline Group name(int code, EntityName value) {
    return {code, value};
}

// Makes an entity that must be created.
inline EntityName makeEntity(Drawing& drawing, const GroupList& list) {
    const MakeResult result = drawing.make(list);
    // A failure is recorded but does not stop the test, so the returned name may then be of no use
    // to the caller.
    EXPECT_EQ(result.status, MakeStatus::Created) << result.error;
    return result.name;
}

inline EntityName makeLine(Drawing& drawing, double x1, double y1, double x2, double y2,
                           const std::string& layer = "0") {
    return makeEntity(drawing,
                      {text(0, "LINE"), text(8, layer), point(10, x1, y1), point(11, x2, y2)});
}

} // namespace cadhost::test

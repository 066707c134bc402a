// The direction a cross section's linked object gives it.
#include "SectionLinks.h"
#include "Alignment.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "EntityScanFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace sorvan::plugin;

// Builds an L-shaped axis and a rotated insert of an anonymous block, then asks ObjectDirection
// for a direction with different combinations of link data. The insert's rotation, the section
// angle at the axis vertex or the passed default of 2.0 should come back. The names of both
// entities are taken right after they are made, since lastEntity depends on that order.
class SectionLinksTest : public EntityScanFixture {};

TEST_F(SectionLinksTest, ObjectDirectionFromInsertLinkedAxisOrDefault) {
    eval("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") "
         "(90 . 3) (70 . 0) (10 0.0 0.0) (10 10.0 0.0) (10 10.0 10.0)))");
    SdkName axis = {0, 0};
    lastEntity(axis);
    eval("(entmake '((0 . \"BLOCK\") (2 . \"*U\") (10 0.0 0.0 0.0) (70 . 1)))");
    eval("(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    // The finished block's real name, known only once ENDBLK has been made; the INSERT needs it.
    const std::string block = eval("(entmake '((0 . \"ENDBLK\")))");
    eval("(entmake (list '(0 . \"INSERT\") (cons 2 " + block +
         ") '(10 0.0 0.0 0.0) "
         "'(50 . 0.5)))");
    SdkName insert = {0, 0};
    lastEntity(insert);
    const SdkName none = {0, 0};
    sorvan::plugin::CAlignment linked;
    ASSERT_EQ(LoadAlignmentFromEntity(axis, 0, 0, 0, 0, linked), 1);
    const double atCorner = linked.SectionAngleAt(1);
    struct Case {
        const char* name;
        int kind;
        int index;
        Point3D point;
        int found;
        const SdkName& insert;
        int anonymous;
        double expected;
    };
    // The point (5, 0) lies on the axis but not at a vertex, so it gets the default, as do a link
    // not found and a kind of 0.
    const Case cases[] = {
        {"anonymous insert", 0, -1, {0, 0, 0}, 0, insert, 1, 0.5},
        {"anonymous flag without insert", 1, 1, {10, 0, 0}, 1, axis, 1, 2.0},
        {"axis vertex", 1, 1, {10, 0, 0}, 1, none, 0, atCorner},
        {"no axis vertex there", 1, 1, {5, 0, 0}, 1, none, 0, 2.0},
        {"link not found", 1, 1, {10, 0, 0}, 0, none, 0, 2.0},
        {"not connected", 0, 1, {10, 0, 0}, 1, none, 0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(
            ObjectDirection(2.0, c.kind, c.index, c.point, axis, c.found, c.insert, c.anonymous),
            c.expected);
    }
}

} // namespace

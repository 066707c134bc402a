// The slope annotation, width fitting and rectangle corners against small
// drawings in the host.
#include "SlopeAnnotation.h"
#include "EntityBuilders.h"
#include "EntityScanFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace sorvan::plugin;

// Checks slope arithmetic, the drawn slope triangle with its texts, the width factor that fits
// text into a limit, and the corners of a turned rectangle. Only the triangle test reads entities
// back; it clears the drawing between cases, so that entity 0 is the slanted line, 1 and 2 the
// texts and 3 the upright side.
class SlopeAnnotationTest : public EntityScanFixture {};

TEST_F(SlopeAnnotationTest, SlopeValueInPercentOrPerMille) {
    EXPECT_DOUBLE_EQ(SlopeValue(1, 2, 4, 1, 0), 25.0);
    // 1 / 4 / 0.5 * 1000 = 500, with the sign of the run dropped.
    EXPECT_DOUBLE_EQ(SlopeValue(1, 2, -4, 0.5, 1), 500.0);
    EXPECT_DOUBLE_EQ(SlopeValue(1, 2, 1e-11, 1, 0), 0.0);
}

TEST_F(SlopeAnnotationTest, SlopeAnnotationHypotenuseAndReadableTexts) {
    struct Case {
        const char* name;
        double slope;
        double run;
        const char* from;
        const char* to;
        double rotation;
    };
    // Text along a line pointing left is turned by half a circle to stay readable, which gives the
    // same rotation as the falling case.
    const double leftward = std::atan2(-2.0, 4.0) + 2.0 * kPi;
    const Case cases[] = {
        {"rising", 50, 4, "(6.0 1.0 0.0)", "(10.0 3.0 0.0)", std::atan2(2.0, 4.0)},
        {"falling", -50, 4, "(6.0 3.0 0.0)", "(10.0 1.0 0.0)", std::atan2(-2.0, 4.0) + 2 * kPi},
        {"level", 0, 4, "(6.0 2.0 0.0)", "(10.0 2.0 0.0)", 0.0},
        {"pointing left", 50, -4, "(14.0 1.0 0.0)", "(10.0 3.0 0.0)", leftward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eval("(foreach e (sv-ents) (entdel (cdr (assoc -1 e))))");
        DrawSlopeAnnotation(10, c.slope, c.run, 1, 3, u"STANDARD", 3, 1, 0, 0, 1);
        ASSERT_EQ(entityCount(), 4);
        EXPECT_EQ(group(0, 10), c.from);
        EXPECT_EQ(group(0, 11), c.to);
        EXPECT_EQ(group(1, 0), "\"TEXT\"");
        EXPECT_NEAR(number(group(1, 50)), c.rotation, 1e-5);
        EXPECT_NEAR(number(group(2, 50)), c.rotation, 1e-5);
        EXPECT_EQ(group(2, 1), "\"4\"");
        EXPECT_EQ(group(3, 10), "(10.0 1.0 0.0)");
        EXPECT_EQ(group(3, 11), "(10.0 3.0 0.0)");
    }
    // Nothing for a run of zero; per mille as multi-line text.
    eval("(foreach e (sv-ents) (entdel (cdr (assoc -1 e))))");
    DrawSlopeAnnotation(10, 5, 0, 1, 3, u"STANDARD", 3, 1, 0, 1, 1);
    EXPECT_EQ(entityCount(), 0);
    // The same call as above with a run of 4, so the run alone decides whether something is drawn.
    DrawSlopeAnnotation(10, 5, 4, 1, 3, u"STANDARD", 3, 1, 0, 1, 1);
    EXPECT_EQ(group(1, 0), "\"MTEXT\"");
}

TEST_F(SlopeAnnotationTest, FitWidthFactorStopsAtHalf) {
    const double width = GetTextWidth(u"ABCDEF", 2.5, 1.0, u"STANDARD");
    ASSERT_GT(width, 0.0);
    EXPECT_DOUBLE_EQ(FitWidthFactor(u"ABCDEF", 2.5, 1.0, u"STANDARD", 2 * width), 1.0);
    EXPECT_NEAR(FitWidthFactor(u"ABCDEF", 2.5, 1.0, u"STANDARD", 0.6 * width), 0.6, 1e-12);
    // Exactly one half is still applied; a limit of 0.4 in the next check falls back to 1.0.
    EXPECT_NEAR(FitWidthFactor(u"ABCDEF", 2.5, 1.0, u"STANDARD", 0.5 * width), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(FitWidthFactor(u"ABCDEF", 2.5, 1.0, u"STANDARD", 0.4 * width), 1.0);
}

TEST_F(SlopeAnnotationTest, RectangleCornersRunBackRightFirst) {
    Point2D corners[4];
    RectangleCorners(0, 0, kPi / 2, 2, 4, corners);
    // Starts back right as seen along the heading and goes round counter-clockwise.
    const Point2D expected[4] = {{1, -2}, {1, 2}, {-1, 2}, {-1, -2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-12);
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-12);
    }
}

} // namespace

// The drawing helpers against small drawings in the host: slope annotation,
// width fitting, rectangles and polylines through survey points.
#include "ScanHelpers.h"
#include "Alignment.h"
#include "CoreTestDrawing.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "PluginState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace sorvan::plugin;
using sorvan::plugin::CPointRecord;
using sorvan::plugin::kPi;
using sorvan::plugin::Point2D;
using sorvan::plugin::Point3D;

// Runs the drawing helpers inside a host drawing and checks their return values or the entities
// they made. SetUp defines a LISP function listing the drawing's entities in order; group and
// entityCount evaluate it, so they work only after SetUp. The helpers for survey points read
// BoxList, which setBox refills. Tests that draw more than once erase the earlier entities first,
// because entities are addressed by their position in that list.
class ScanHelpers : public CoreTestDrawing {
protected:
    void SetUp() override {
        CoreTestDrawing::SetUp();
        // entnext also steps through the vertices and SEQEND of an old-style polyline, so these
        // take positions of their own. The list is built back to front and reversed at the end.
        eval("(defun sv-ents (/ e r) (setq e (entnext)) "
             "(while e (setq r (cons (entget e) r) e (entnext e))) (reverse r))");
    }

    // Group `code` of the drawing's entity number n, as LISP prints it (reals to
    // six digits).
    static std::string group(int n, int code) {
        // nth counts from zero. Strings come back with their quotes, and a missing group or entity
        // comes back as nil.
        return eval("(cdr (assoc " + std::to_string(code) + " (nth " + std::to_string(n) +
                    " (sv-ents))))");
    }
    static int entityCount() { return std::stoi(eval("(length (sv-ents))")); }
    // Throws on text that does not start with a number, such as nil, which fails the test.
    static double number(const std::string& text) { return std::stod(text); }

    // Replaces the whole box, so an empty list clears it. Only the coordinates are set; the other
    // fields keep their defaults.
    static void setBox(const std::vector<Point3D>& points) {
        std::vector<CPointRecord>& box = pluginState().BoxList;
        box.clear();
        for (const Point3D& p : points) {
            CPointRecord record;
            record.X = p.x;
            record.Y = p.y;
            record.Z = p.z;
            box.push_back(record);
        }
    }
};

TEST_F(ScanHelpers, SlopeValueInPercentOrPerMille) {
    EXPECT_DOUBLE_EQ(SlopeValue(1, 2, 4, 1, 0), 25.0);
    // The height difference of 1 over a run of 4 is 0.25; divided by the factor 0.5 and taken per
    // mille that is 500. The negative run does not make the result negative.
    EXPECT_DOUBLE_EQ(SlopeValue(1, 2, -4, 0.5, 1), 500.0);
    // A run this close to zero gives 0 instead of a huge quotient.
    EXPECT_DOUBLE_EQ(SlopeValue(1, 2, 1e-11, 1, 0), 0.0);
}

TEST_F(ScanHelpers, SlopeAnnotationHypotenuseAndReadableTexts) {
    struct Case {
        const char* name;
        double slope;
        double run;
        const char* from;
        const char* to;
        double rotation;
    };
    // The line from (14, 1) to (10, 3) points up to the left at about 153 degrees, which would put
    // its text upside down. Turned by half a circle it reads at about 333 degrees, the same angle
    // as atan2(-2, 4) plus a full turn.
    const double leftward = std::atan2(-2.0, 4.0) + 2.0 * kPi;
    // The slanted line ends at x = 10 and starts one run before it, so a run of -4 starts at 14.
    // The sign of the slope decides which end gets height 1 and which gets 3; a level line lies
    // halfway, at 2.
    const Case cases[] = {
        {"rising", 50, 4, "(6.0 1.0 0.0)", "(10.0 3.0 0.0)", std::atan2(2.0, 4.0)},
        {"falling", -50, 4, "(6.0 3.0 0.0)", "(10.0 1.0 0.0)", std::atan2(-2.0, 4.0) + 2 * kPi},
        {"level", 0, 4, "(6.0 2.0 0.0)", "(10.0 2.0 0.0)", 0.0},
        {"pointing left", 50, -4, "(14.0 1.0 0.0)", "(10.0 3.0 0.0)", leftward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would find the first case's entities at positions 0 to 3.
        eval("(foreach e (sv-ents) (entdel (cdr (assoc -1 e))))");
        DrawSlopeAnnotation(10, c.slope, c.run, 1, 3, u"STANDARD", 3, 1, 0, 0, 1);
        ASSERT_EQ(entityCount(), 4);
        EXPECT_EQ(group(0, 10), c.from);
        EXPECT_EQ(group(0, 11), c.to);
        EXPECT_EQ(group(1, 0), "\"TEXT\"");
        // The angle was printed with six digits, so a tighter tolerance would fail on rounding
        // alone.
        EXPECT_NEAR(number(group(1, 50)), c.rotation, 1e-5);
        EXPECT_NEAR(number(group(2, 50)), c.rotation, 1e-5);
        // The run is written without its sign: the case with -4 also expects 4.
        EXPECT_EQ(group(2, 1), "\"4\"");
        EXPECT_EQ(group(3, 10), "(10.0 1.0 0.0)");
        EXPECT_EQ(group(3, 11), "(10.0 3.0 0.0)");
    }
    // Nothing for a run of zero; per mille as multi-line text.
    eval("(foreach e (sv-ents) (entdel (cdr (assoc -1 e))))");
    DrawSlopeAnnotation(10, 5, 0, 1, 3, u"STANDARD", 3, 1, 0, 1, 1);
    EXPECT_EQ(entityCount(), 0);
    DrawSlopeAnnotation(10, 5, 4, 1, 3, u"STANDARD", 3, 1, 0, 1, 1);
    EXPECT_EQ(group(1, 0), "\"MTEXT\"");
}

TEST_F(ScanHelpers, FitWidthFactorStopsAtHalf) {
    // Limits are given as multiples of the measured width, so the expected factors do not depend
    // on the font's metrics.
    const double width = GetTextWidth(u"ABCDEF", 2.5, 1.0, u"STANDARD");
    ASSERT_GT(width, 0.0);
    // Text with room to spare is not stretched beyond 1.
    EXPECT_DOUBLE_EQ(FitWidthFactor(u"ABCDEF", 2.5, 1.0, u"STANDARD", 2 * width), 1.0);
    EXPECT_NEAR(FitWidthFactor(u"ABCDEF", 2.5, 1.0, u"STANDARD", 0.6 * width), 0.6, 1e-12);
    EXPECT_NEAR(FitWidthFactor(u"ABCDEF", 2.5, 1.0, u"STANDARD", 0.5 * width), 0.5, 1e-12);
    // Below one half the text is not squeezed at all: the factor goes back to 1 and is not held at
    // 0.5.
    EXPECT_DOUBLE_EQ(FitWidthFactor(u"ABCDEF", 2.5, 1.0, u"STANDARD", 0.4 * width), 1.0);
}

TEST_F(ScanHelpers, RectangleCornersRunBackRightFirst) {
    Point2D corners[4];
    // Heading up the y axis, the width of 2 spans x from -1 to 1 and the length of 4 spans y from
    // -2 to 2. Right of that heading is +x, so the order is back right, front right, front left,
    // back left.
    RectangleCorners(0, 0, kPi / 2, 2, 4, corners);
    const Point2D expected[4] = {{1, -2}, {1, 2}, {-1, 2}, {-1, -2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-12);
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-12);
    }
}

TEST_F(ScanHelpers, PointsAlongSegmentInOrderWithTheEndsWidened) {
    setBox({{10.0005, 0, 3}, {5, 0.5, 7}, {-0.0005, 0, 1}, {5, 2, 0}, {10.01, 0, 0}});
    Point3D reference{5, 0.5, 0};
    int index = -2;
    double startDistance = 0;
    double endDistance = 0;
    EXPECT_EQ(DrawPointsAlongSegment({0, 0, 4}, {10, 0, 4}, 1, u"PTS", 1, 1, reference, index,
                                     startDistance, endDistance),
              1);
    EXPECT_EQ(group(0, 0), "\"POLYLINE\"");
    // Position 0 is the polyline's header, so vertices start at 1. Their heights come from the
    // points, not from the segment's z of 4.
    EXPECT_EQ(group(1, 10), "(-0.0005 0.0 1.0)");
    EXPECT_EQ(group(2, 10), "(5.0 0.5 7.0)");
    EXPECT_EQ(group(3, 10), "(10.0005 0.0 3.0)");
    EXPECT_EQ(group(4, 0), "\"SEQEND\"");
    EXPECT_NEAR(startDistance, 5.0005, 1e-9);
    EXPECT_NEAR(endDistance, 5.0005, 1e-9);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(reference.z, 7.0);
    // The distance along the segment is stored in the box record itself, and the box keeps its
    // order: the first record is still the far end.
    EXPECT_DOUBLE_EQ(pluginState().BoxList[0].value, 10.0005);

    // One point in the band draws nothing.
    eval("(foreach e (sv-ents) (entdel (cdr (assoc -1 e))))");
    setBox({{5, 0, 0}, {5, 3, 0}});
    EXPECT_EQ(DrawPointsAlongSegment({0, 0, 0}, {10, 0, 0}, 1, u"PTS", 0, 0, reference, index,
                                     startDistance, endDistance),
              0);
    EXPECT_EQ(entityCount(), 0);
}

TEST_F(ScanHelpers, ChainThatReturnsToItsStartCloses) {
    // The diagonal of 1.41 is also within the reach of 1.5, yet the chain has to follow the sides
    // and take all four corners.
    setBox({{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}});
    Point3D first{0, 0, 0};
    Point3D second{1, 0, 0};
    EXPECT_EQ(ChainPointsToPolyline(first, second, 1.5, kPi, u"CH", u"", 0), 1);
    ASSERT_EQ(entityCount(), 1);
    EXPECT_EQ(group(0, 90), "4");
    EXPECT_EQ(group(0, 70), "1");

    setBox({});
    EXPECT_EQ(ChainPointsToPolyline(first, second, 1.5, kPi, u"CH", u"", 0), 0);
}

TEST_F(ScanHelpers, ChainAroundARingOfEightPointsEnds) {
    std::vector<Point3D> ring;
    // Neighbours on the ring are about 0.77 apart and the next but one 1.41, so a reach of 1.0
    // leads only to neighbours.
    for (int k = 0; k < 8; ++k)
        ring.push_back({std::cos(k * kPi / 4), std::sin(k * kPi / 4), 0});
    setBox(ring);
    // The chain enters the ring from outside, so it never meets its first
    // point again: it ends once every ring point is taken.
    Point3D first{0, -3, 0};
    Point3D second{1, 0, 0};
    EXPECT_EQ(ChainPointsToPolyline(first, second, 1.0, 2 * kPi / 3, u"CH", u"", 0), 1);
    ASSERT_EQ(entityCount(), 1);
    EXPECT_EQ(group(0, 90), "9");
    EXPECT_EQ(group(0, 70), "0");
}

TEST_F(ScanHelpers, ObjectDirectionFromInsertLinkedAxisOrDefault) {
    eval("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") "
         "(90 . 3) (70 . 0) (10 0.0 0.0) (10 10.0 0.0) (10 10.0 10.0)))");
    SdkName axis = {0, 0};
    // The name has to be taken now, before further entities become the last one.
    lastEntity(axis);
    eval("(entmake '((0 . \"BLOCK\") (2 . \"*U\") (10 0.0 0.0 0.0) (70 . 1)))");
    eval("(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    // The host replaces *U with a name of its own and returns it here. It is printed with quotes,
    // so it can go straight into the INSERT list below.
    const std::string block = eval("(entmake '((0 . \"ENDBLK\")))");
    eval("(entmake (list '(0 . \"INSERT\") (cons 2 " + block +
         ") '(10 0.0 0.0 0.0) "
         "'(50 . 0.5)))");
    SdkName insert = {0, 0};
    lastEntity(insert);
    const SdkName none = {0, 0};
    sorvan::plugin::CAlignment linked;
    ASSERT_EQ(LoadAlignmentFromEntity(axis, 0, 0, 0, 0, linked), 1);
    // The expected angle comes from the alignment itself, so the case checks that both agree at
    // the corner.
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
    // 2.0 is the default passed in, so that value means neither source was used. The insert's
    // rotation of 0.5 counts even when no link was found, while the anonymous flag with a
    // polyline's name gives the default although the axis has a vertex at the point.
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

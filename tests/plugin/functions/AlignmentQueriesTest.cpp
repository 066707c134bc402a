// Polylines and lines asked for their chord, their run along a direction,
// lengths, end directions and vertices, and measured against the current
// alignment, called from LISP with the plug-in loaded.
#include "FunctionTestHost.h"

namespace {

// The helpers each append entities to the drawing, and most queries ask about entlast, so an
// entity needed after another is made must first be kept in a LISP variable.
class AlignmentQueries : public FunctionTestHost {
protected:
    // A lightweight polyline through the plan points, e.g. "(10 0.0 0.0) (10 5.0 0.0)".
    static void makeLwPolyline(const std::string& points, int flags = 0) {
        // The points are passed through as raw group pairs, so a caller can put other groups
        // before them, such as the elevation (38 . 2.0). Flag 1 closes the polyline.
        make("(0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (70 . " +
             std::to_string(flags) + ") " + points);
    }

    // A 3-D polyline through the points, each "x y z".
    static void make3dPolyline(const std::vector<std::string>& points) {
        // The order is fixed: the header with flag 8 for a 3-D polyline, its vertices with flag
        // 32, then SEQEND. Until SEQEND arrives the polyline is not complete and entlast does not
        // name it.
        make("(0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 8)");
        for (const std::string& p : points) {
            make("(0 . \"VERTEX\") (10 " + p + ") (70 . 32)");
        }
        make("(0 . \"SEQEND\")");
    }

    static void makeLine(const std::string& from, const std::string& to) {
        make("(0 . \"LINE\") (10 " + from + ") (11 " + to + ")");
    }

    static void makeCircle() { make("(0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)"); }

    // The last entity's name kept in the LISP variable.
    static void keepLast(const std::string& variable) { eval("(setq " + variable + " (entlast))"); }
};

TEST_F(AlignmentQueries, ChordMidpointDirectionAndHalfLength) {
    makeLine("0.0 0.0 0.0", "10.0 0.0 0.0");
    EXPECT_EQ(eval("(qvpr (entlast))"), "(5.0 0.0 0.0 0.0 5.0)");
    // The chord runs from the first vertex (0, 0) to the last (0, 8): midpoint (0, 4), direction
    // pi/2 and half length 4. The closing side has no part in it.
    makeLwPolyline("(10 0.0 0.0) (10 3.0 4.0) (10 6.0 8.0) (10 0.0 8.0)", 1);
    EXPECT_EQ(eval("(qvpr (entlast))"), "(0.0 4.0 0.0 1.5708 4.0)")
        << "a closed polyline measured as an open one";
    makeCircle();
    // A circle gives a list of zeros here, not nil.
    EXPECT_EQ(eval("(qvpr (entlast))"), "(0.0 0.0 0.0 0.0 0.0)");
}

// Infinities and NaN as arguments, and answers that overflow on coordinates
// near the limits of the reals, give nil instead of lists of them.
TEST_F(AlignmentQueries, NonFiniteArgumentsAndAnswersGiveNil) {
    makeLine("0.0 0.0 0.0", "10.0 0.0 0.0");
    keepLast("plain");
    // Each coordinate is still finite, but the sum of the two, 2.7e308, is beyond the largest
    // double, about 1.8e308.
    makeLine("1e308 1e308 0.0", "1.7e308 1.7e308 0.0");
    keepLast("huge");
    // The exponential of 710 is just past the range of a double and gives infinity; infinity minus
    // infinity gives NaN.
    eval("(setq inf (exp 710.0) nan (- inf inf))");
    const char* calls[] = {
        "(qvto plain inf 0.0 0.0)",
        "(qvto plain 0.0 (- inf) 0.0)",
        "(qvto plain 0.0 0.0 nan)",
        "(qvto plain 1e308 0.0 0.0)",
        "(qvtp plain T nil inf)",
        "(qvtp plain nil T nan)",
        "(qvpr huge)",
        "(qvto huge 0.0 0.0 0.0)",
        "(qvtp huge T nil 1.0)",
    };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        EXPECT_EQ(eval(call), "nil");
    }
    // The same line answers a finite call, so the nil replies for it above come from the
    // arguments.
    EXPECT_EQ(eval("(qvto plain 0.0 0.0 0.0)"), "(0 0 0.0 0.0 0.0 0.0 0.0 10.0)");
}

TEST_F(AlignmentQueries, RunAlongADirection) {
    const struct {
        const char* name;
        std::string points;
        std::string result;
    } cases[] = {
        {"forward", "(10 2.0 1.0) (10 5.0 -1.0) (10 9.0 0.0)", "(0 0 0.0 0.0 0.0 0.0 2.0 9.0)"},
        {"reversed", "(10 9.0 0.0) (10 5.0 -1.0) (10 2.0 1.0)", "(0 1 0.0 0.0 0.0 0.0 2.0 9.0)"},
        {"turning back", "(10 2.0 1.0) (10 5.0 -1.0) (10 4.0 0.0) (10 9.0 0.0)",
         "(1 0 5.0 -1.0 4.0 0.0 2.0 9.0)"},
    };
    // The list starts with two flags, turning back and reversed, then the points where the run
    // turns back and the smallest and largest distance along the direction. In the third case x
    // goes 2, 5, 4, 9, so the step from (5, -1) to (4, 0) is reported; a reversed line still gives
    // 2.0 before 9.0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLwPolyline(c.points);
        EXPECT_EQ(eval("(qvto (entlast) 0.0 0.0 0.0)"), c.result);
    }
    makeCircle();
    EXPECT_EQ(eval("(qvto (entlast) 0.0 0.0 0.0)"), "(0 0 0.0 0.0 0.0 0.0 0.0 0.0)");
}

TEST_F(AlignmentQueries, LengthsEndsAndDirections) {
    make3dPolyline({"0.0 0.0 0.0", "3.0 4.0 12.0", "3.0 10.0 12.0"});
    keepLast("e");
    // A 3-D polyline keeps its levels: all matched without survey points.
    const struct {
        const char* call;
        std::string result;
    } cases[] = {
        {"(qvtp e nil nil 1.0)",
         "(1 0 11.0 10.4403 0.0 0.0 0.0 0.0 0.0 0.0 3.0 10.0 12.0 0.0 0.0)"},
        {"(qvtp e nil T 1.0)", "(1 0 19.0 15.906 0.0 0.0 0.0 0.0 0.0 0.0 3.0 10.0 12.0 0.0 0.0)"},
        {"(qvtp e nil nil 1.1)",
         "(1 0 12.1 11.4843 0.0 0.0 0.0 0.0 0.0 0.0 3.0 10.0 12.0 0.0 0.0)"},
        {"(qvtp e T nil 1.0)",
         "(1 0 11.0 10.4403 0.0 0.0 0.0 0.0 0.0 0.0 3.0 10.0 12.0 5.63968 0.0)"},
    };
    // In plan the legs are 5 and 6, together 11, and the ends lie sqrt(109) = 10.4403 apart; the
    // second flag measures in space, 13 + 6 = 19 and sqrt(253) = 15.906. The scale multiplies
    // both. The first flag adds directions: the first leg runs at 0.9273, a quarter turn less
    // brought into 0 to 2 pi is 5.63968, and the last leg, at pi/2, gives 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(eval(c.call), c.result);
    }

    makeLwPolyline("(38 . 2.0) (10 1.0 1.0) (10 4.0 5.0)");
    EXPECT_EQ(eval("(qvtp (entlast) nil nil 1.0)"),
              "(0 0 5.0 5.0 1.0 1.0 2.0 1.0 1.0 2.0 4.0 5.0 2.0 0.0 0.0)")
        << "a flat polyline without survey points: its first vertex unmatched";
    // The closed flag is not set; the equal first and last vertices alone make it closed. The
    // sides 4, 3 and 5 add up to 12 and the ends are 0 apart.
    makeLwPolyline("(10 0.0 0.0) (10 4.0 0.0) (10 4.0 3.0) (10 0.0 0.0)");
    EXPECT_EQ(eval("(qvtp (entlast) nil nil 1.0)"),
              "(0 1 12.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0)")
        << "ends that meet: closed, the last point is the first";
    // Two equal vertices leave no length to measure, and the answer is nil rather than a list of
    // zeros.
    makeLwPolyline("(10 1.0 1.0) (10 1.0 1.0)");
    EXPECT_EQ(eval("(qvtp (entlast) T T 1.0)"), "nil");
}

TEST_F(AlignmentQueries, VerticesInSpaceAndByIndex) {
    make3dPolyline({"0.0 0.0 1.0", "5.0 0.0 2.0", "5.0 5.0 3.0"});
    keepLast("e");
    EXPECT_EQ(eval("(qvvp e)"), "((0.0 0.0 1.0) (5.0 0.0 2.0) (5.0 5.0 3.0))");
    EXPECT_EQ(eval("(qvpi e 0)"), "(0.0 0.0 1.0)");
    EXPECT_EQ(eval("(qvpi e 2)"), "(5.0 5.0 3.0)");
    // Indexes run from 0 to the vertex count less one; outside that range the reply is nil.
    EXPECT_EQ(eval("(qvpi e -1)"), "nil");
    EXPECT_EQ(eval("(qvpi e 3)"), "nil") << "the vertex count";
    makeCircle();
    EXPECT_EQ(eval("(qvvp (entlast))"), "nil");
    EXPECT_EQ(eval("(qvpi (entlast) 0)"), "nil");
}

TEST_F(AlignmentQueries, WhereAnEntityMeetsTheCurrentAlignment) {
    // The -1 stands where a hit gives the index of the queried entity's vertex.
    const std::string none = "(-1 0.0 0.0 0.0 0.0 0.0)";
    make3dPolyline({"0.0 0.0 0.0", "6.0 8.0 5.0", "6.0 20.0 5.0"});
    keepLast("axis");
    makeLine("10.0 8.0 5.0", "6.0 8.0 5.0");
    keepLast("cross");
    makeLine("10.0 8.0 5.0", "6.2 8.0 5.0");
    keepLast("near");
    EXPECT_EQ(eval("(qvfp cross 1.0)"), none) << "before any current alignment";

    // The cross line's vertex 1 meets the axis's vertex 1; the near line's
    // within a tolerance of 0.5 only. A scale outside 0.9 to 1.1 counts as 1.
    const struct {
        const char* set;
        const char* query;
        std::string result;
    } cases[] = {
        {"(qvfi axis nil nil)", "(qvfp cross 1.0)", "(1 10.0 6.0 8.0 5.0 5.96143)"},
        {"(qvfi axis nil nil)", "(qvfp cross 5.0)", "(1 10.0 6.0 8.0 5.0 5.96143)"},
        {"(qvfi axis T nil)", "(qvfp cross 1.0)", "(1 9.3867 6.0 8.0 5.0 5.96143)"},
        {"(qvfi axis nil T)", "(qvfp cross 1.0)", "(1 11.1803 6.0 8.0 5.0 5.96143)"},
        {"(qvfi axis nil nil)", "(qvfp near 1.0)", none},
        {"(qvfi axis nil 0.5 nil)", "(qvfp near 1.1)", "(1 11.0 6.2 8.0 5.0 5.96143)"},
        {"(qvfi axis nil 0.5 T)", "(qvfp near 1.0)", "(1 11.1803 6.2 8.0 5.0 5.96143)"},
        {"(qvfi nil nil nil)", "(qvfp cross 1.0)", none},
        {"(qvfi axis 1 nil)", "(qvfp cross 1.0)", none},
    };
    // A hit gives the distance along the axis to its vertex (6, 8, 5): 10 in plan, sqrt(125) =
    // 11.1803 in space, or 196 / sqrt(436) = 9.3867 when projected on the chord to (6, 20). The
    // point is the queried entity's own, hence 6.2 for near. The angle halves the leg directions
    // 0.9273 and 1.5708 to 1.2490, less a quarter turn: 5.96143.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Cleared before each case, so that a qvfi call that sets no alignment, such as the one
        // with 1 as a flag, is not answered from the case before.
        eval("(qvfx)");
        EXPECT_EQ(eval(c.set), "nil");
        EXPECT_EQ(eval(c.query), c.result);
    }

    eval("(qvfi axis nil nil)");
    makeLine("0.0 5.0 0.0", "1.0 5.0 0.0");
    EXPECT_EQ(eval("(qvfp (entlast) 1.0)"), none) << "no common vertex";
    EXPECT_EQ(eval("(qvfx)"), "nil");
    EXPECT_EQ(eval("(qvfp cross 1.0)"), none) << "cleared";
}

} // namespace

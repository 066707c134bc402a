// Band annotations of a profile table from LISP: level labels at stations
// (qvcz) and runs of constant grade (qvcd), on the profiles of
// tests/plugin/data/drawing.
#include "DrawingFunctionsTestHost.h"

namespace {

// Draws the annotations of a profile band through LISP and reads them back from the drawing as
// printed lists. Each test calls qvcz or qvcd with entities that SetUp loaded, then compares the
// labels, lines or texts found with the expected ones. The entities stay in the drawing between
// calls, so a test that draws more than once runs band-clear before the next call. Both functions
// give nil after drawing as well as after a refusal, so only what stands in the drawing tells the
// two apart.
class DrawingFunctionsBands : public DrawingFunctionsTestHost {
protected:
    void SetUp() override {
        DrawingFunctionsTestHost::SetUp();
        loadDrawing("profile-band.lsp");
    }
};

TEST_F(DrawingFunctionsBands, LevelLabelsOverADatumLine) {
    // The band is 20 high about y = 50, so its edges lie at 60 and 40. With the base 200 and the
    // divisor 10 a point at y = 135 over a datum at y = 100 is labelled 200 + 35 / 10 = 203.5,
    // with one decimal.
    EXPECT_EQ(eval("(qvcz nil nil 20.0 50.0 1.0 datum-line '((12.0 135.0)) 200.0 10.0 1 "
                   "\"Standard\" 2.0 1.0)"),
              "nil");
    EXPECT_EQ(eval("(band-labels)"), "((12.0 \"203.5\"))");
    EXPECT_EQ(eval("(band-lines)"), "((12.0 60.0 12.0 59.0) (12.0 41.0 12.0 40.0))")
        << "a tick on each edge of the band";
}

// The points are passed with the later station first, and the labels are expected in order of
// station. Their stations are only 0.5 apart. Without spreading the labels stay there, with it
// they end 2.125 apart, at 49.125 and 51.25.
TEST_F(DrawingFunctionsBands, CrowdedLabelsMoveApartAndTheirTicksStay) {
    const struct {
        const char* name;
        const char* spread;
        std::string labels;
    } cases[] = {
        {"kept", "nil", "((50.0 \"203.5\") (50.5 \"203.6\"))"},
        {"spread", "T", "((49.125 \"203.5\") (51.25 \"203.6\"))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eval("(band-clear)");
        EXPECT_EQ(eval(std::string("(qvcz nil ") + c.spread +
                       " 20.0 50.0 1.0 datum-line '((50.5 136.0) (50.0 135.0)) 200.0 10.0 1 "
                       "\"Standard\" 2.0 1.0)"),
                  "nil");
        EXPECT_EQ(eval("(band-labels)"), c.labels);
        // Each station has two ticks, one on each edge, so its x comes twice. The list is the same
        // in both cases because spreading must move the text alone: the ticks still mark the true
        // stations.
        EXPECT_EQ(eval("(mapcar 'car (band-lines))"), "(50.0 50.0 50.5 50.5)");
    }
}

// With T as its first argument qvcz takes a profile and a selection of lines in place of the list
// of points, and the stations come from the vertical lines among them. The label is the base plus
// the height over the reference, divided by the divisor: over the datum at y = 100 a height of
// 132.5 gives 200 + 32.5 / 10 = 203.25.
TEST_F(DrawingFunctionsBands, LevelLabelsAtVerticalLines) {
    const struct {
        const char* name;
        const char* reference;
        const char* baseAndDivisor;
        std::string labels;
    } cases[] = {
        {"over a reference polyline", "terrain", "0.0 1.0", "((10.0 \"12.50\") (30.0 \"17.50\"))"},
        {"over a datum line", "datum-line", "200.0 10.0", "((10.0 \"203.25\") (30.0 \"203.75\"))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eval("(band-clear)");
        EXPECT_EQ(eval(std::string("(qvcz T nil 20.0 50.0 1.0 ") + c.reference +
                       " level-profile station-lines " + c.baseAndDivisor +
                       " 2 \"Standard\" 2.0 1.0)"),
                  "nil");
        EXPECT_EQ(eval("(band-labels)"), c.labels)
            << "each station once; none beyond the profile nor at a sloping line";
        EXPECT_EQ(eval("(mapcar 'car (band-lines))"), "(10.0 10.0 30.0 30.0)");
    }
}

TEST_F(DrawingFunctionsBands, LevelLabelsRefuseBadArguments) {
    // The circle is an entity that exists but is no polyline, so the cases that use it test the
    // check of its type and not a missing entity.
    make("(0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)");
    eval("(setq circle (entlast))");
    const struct {
        const char* name;
        std::string call;
    } cases[] = {
        {"divisor 0",
         "(qvcz nil nil 20.0 50.0 1.0 datum-line '((1.0 2.0)) 0.0 0.0 1 \"S\" 2.0 1.0)"},
        {"one point, not a list of points",
         "(qvcz nil nil 20.0 50.0 1.0 datum-line '(1.0 2.0) 0.0 1.0 1 \"S\" 2.0 1.0)"},
        {"a text among the points",
         "(qvcz nil nil 20.0 50.0 1.0 datum-line '((1.0 2.0) \"a\") 0.0 1.0 1 \"S\" 2.0 1.0)"},
        {"no points", "(qvcz nil nil 20.0 50.0 1.0 datum-line nil 0.0 1.0 1 \"S\" 2.0 1.0)"},
        {"a circle for reference",
         "(qvcz nil nil 20.0 50.0 1.0 circle '((1.0 2.0)) 0.0 1.0 1 \"S\" 2.0 1.0)"},
        {"an empty selection",
         "(qvcz T nil 20.0 50.0 1.0 terrain level-profile (ssadd) 0.0 1.0 1 \"S\" 2.0 1.0)"},
        {"a profile that does not load",
         "(qvcz T nil 20.0 50.0 1.0 terrain circle station-lines 0.0 1.0 1 \"S\" 2.0 1.0)"},
        {"points for lines",
         "(qvcz T nil 20.0 50.0 1.0 terrain '((1.0 2.0)) station-lines 0.0 1.0 1 \"S\" 2.0 1.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), "nil");
        // The nil above is also what a successful call returns, so this is the check that proves
        // the refusal. There is no band-clear in the loop: a text drawn by one case would fail the
        // later ones too.
        EXPECT_EQ(eval("(band-entities \"TEXT\")"), "nil");
    }
}

// Neighbouring segments of equal grade merge into one run, here 0 to 20 and 20 to 30, so the texts
// hold two pairs of grade and length. A rising run is drawn from the lower edge at 45 to the upper
// at 55, a falling one the other way.
TEST_F(DrawingFunctionsBands, GradeRunsInPercentAndPerMille) {
    // Grades 2 %, 2 % and -1 %: two runs.
    EXPECT_EQ(eval("(qvcd grade-profile 10.0 50.0 1.0 2 \"Standard\" 1.0 1.0 0 2)"), "nil");
    EXPECT_EQ(eval("(band-texts \"TEXT\")"), "(\"2.00%\" \"20.00\" \"-1.00%\" \"10.00\")");
    EXPECT_EQ(eval("(band-lines)"),
              "((0.0 45.0 0.0 55.0) (0.0 45.0 20.0 55.0) (20.0 45.0 20.0 55.0) "
              "(20.0 55.0 30.0 45.0) (30.0 45.0 30.0 55.0))")
        << "the band's edge at the start, each run's slope across the band and its end";

    eval("(band-clear)");
    EXPECT_EQ(eval("(qvcd grade-profile 10.0 50.0 1.0 1 \"Standard\" 1.0 1.0 1 1)"), "nil");
    // The per mille sign is written as a \U+ code, and these grades are MTEXT while the lengths
    // remain TEXT. The backslash is escaped twice, once for C++ and once in the string as LISP
    // prints it, so four of them stand for one.
    EXPECT_EQ(eval("(band-texts \"MTEXT\")"), "(\"20.0\\\\U+2030\" \"-10.0\\\\U+2030\")");
    EXPECT_EQ(eval("(band-texts \"TEXT\")"), "(\"20.0\" \"10.0\")");

    eval("(band-clear)");
    EXPECT_EQ(eval("(qvcd grade-profile 10.0 50.0 2.0 2 \"Standard\" 1.0 1.0 0 2)"), "nil");
    // With the scale 2 the grades become 2 / 2 = 1 % and -1 / 2 = -0.5 %, while the lengths 20 and
    // 10 are not scaled.
    EXPECT_EQ(eval("(band-texts \"TEXT\")"), "(\"1.00%\" \"20.00\" \"-0.50%\" \"10.00\")")
        << "the scale factor divides the grade";
}

TEST_F(DrawingFunctionsBands, GradeRunsRefuseBadArguments) {
    const struct {
        const char* name;
        const char* call;
    } cases[] = {
        {"band height 0", "(qvcd grade-profile 0.0 50.0 1.0 2 \"Standard\" 1.0 1.0 0 2)"},
        {"scale 0", "(qvcd grade-profile 10.0 50.0 0.0 2 \"Standard\" 1.0 1.0 0 2)"},
        {"not a polyline", "(qvcd datum-line 10.0 50.0 1.0 2 \"Standard\" 1.0 1.0 0 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eval("(band-clear)");
        EXPECT_EQ(eval(c.call), "nil");
        EXPECT_EQ(eval("(band-lines)"), "nil") << "nothing drawn";
    }
}

} // namespace

// Band annotations of a profile table from LISP: level labels at stations
// (qvcz) and runs of constant grade (qvcd), on the profiles of
// tests/plugin/data/drawing.
#include "DrawingFunctionsTestHost.h"

namespace {

class DrawingFunctionsBands : public DrawingFunctionsTestHost {
protected:
    void SetUp() override {
        DrawingFunctionsTestHost::SetUp();
        loadDrawing("profile-band.lsp");
    }
};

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
    EXPECT_EQ(eval("(band-texts \"MTEXT\")"), "(\"20.0\\\\U+2030\" \"-10.0\\\\U+2030\")");
    EXPECT_EQ(eval("(band-texts \"TEXT\")"), "(\"20.0\" \"10.0\")");

    eval("(band-clear)");
    EXPECT_EQ(eval("(qvcd grade-profile 10.0 50.0 2.0 2 \"Standard\" 1.0 1.0 0 2)"), "nil");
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

// Polylines split, joined and drawn in reverse from LISP: new entities with
// the source's properties, the sources left in the drawing.
#include "DrawingFunctionsTestHost.h"

namespace {

// Builds small polylines, passes them to the functions that split (qvsl), join (qvjp) and reverse
// (qvis), and reads the vertices and properties of the results. The entities are held in LISP
// variables between the calls, so each step depends on the names that the step before it has set.
// The sources must outlive the calls: the tests go on to use them or look them up again.
class DrawingFunctionsEditing : public DrawingFunctionsTestHost {
protected:
    void SetUp() override {
        DrawingFunctionsTestHost::SetUp();
        // An entity can name a linetype only if its record is in the table, and the reverse test
        // draws a DASHED polyline.
        make("(0 . \"LTYPE\") (2 . \"DASHED\") (70 . 0) (3 . \"\") (72 . 65) (73 . 0) "
             "(40 . 0.0)");
    }
};

// The split point becomes the last vertex of the first part and the first vertex of the second, so
// the two still meet at (4 0).
TEST_F(DrawingFunctionsEditing, SplitAtAPointGivesTwoPolylines) {
    makeLwPolyline("(10 0.0 0.0) (10 10.0 0.0) (10 10.0 10.0)", "(8 . \"ROAD\") (62 . 3)");
    keepLast("e");
    eval("(setq parts (qvsl e 4.0 0.0 0.0 1.0))");
    EXPECT_EQ(eval("(length parts)"), "2");
    EXPECT_EQ(eval("(qvvp (car parts))"), "((0.0 0.0 0.0) (4.0 0.0 0.0))");
    EXPECT_EQ(eval("(qvvp (cadr parts))"), "((4.0 0.0 0.0) (10.0 0.0 0.0) (10.0 10.0 0.0))");
    EXPECT_EQ(eval("(cdr (assoc 8 (entget (cadr parts))))"), "\"ROAD\"");
    EXPECT_EQ(eval("(cdr (assoc 62 (entget (cadr parts))))"), "3");
    EXPECT_NE(eval("(entget e)"), "nil") << "the source stays";

    // A split at either end would leave one part without length, and the point (4 3) lies 3 off
    // the nearest segment. These calls use the same e, which the split above has left whole.
    const struct {
        const char* name;
        const char* call;
    } refused[] = {
        {"at the first vertex", "(qvsl e 0.0 0.0 0.0 1.0)"},
        {"at the last vertex", "(qvsl e 10.0 10.0 0.0 1.0)"},
        {"off the polyline", "(qvsl e 4.0 3.0 0.0 1.0)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), "nil");
    }
    make("(0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)");
    EXPECT_EQ(eval("(qvsl (entlast) 1.0 0.0 0.0 1.0)"), "nil");
}

// The result is a list of the new polyline and two numbers. The first polyline keeps its direction
// and the second is turned if need be. The numbers are 0 when the joined line still starts where a
// did; with 3 units put before it they are -3.
TEST_F(DrawingFunctionsEditing, JoinAtACommonEnd) {
    const struct {
        const char* name;
        std::string second;
        std::string vertices;
        std::string offsets;
    } cases[] = {
        {"appended", "(10 5.0 0.0) (10 5.0 5.0)", "((0.0 0.0 0.0) (5.0 0.0 0.0) (5.0 5.0 0.0))",
         "(0.0 0.0)"},
        {"appended reversed", "(10 5.0 5.0) (10 5.0 0.0)",
         "((0.0 0.0 0.0) (5.0 0.0 0.0) (5.0 5.0 0.0))", "(0.0 0.0)"},
        {"put before", "(10 -3.0 0.0) (10 0.0 0.0)", "((-3.0 0.0 0.0) (0.0 0.0 0.0) (5.0 0.0 0.0))",
         "(-3.0 -3.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLwPolyline("(10 0.0 0.0) (10 5.0 0.0)");
        keepLast("a");
        makeLwPolyline(c.second);
        keepLast("b");
        eval("(setq joined (qvjp a b nil 1.0))");
        EXPECT_EQ(eval("(qvvp (car joined))"), c.vertices);
        EXPECT_EQ(eval("(cdr joined)"), c.offsets);
    }
    // The variable a still holds the line from (0 0) to (5 0) of the last case, so the nearest
    // ends are 15 apart.
    makeLwPolyline("(10 20.0 0.0) (10 30.0 0.0)");
    EXPECT_EQ(eval("(qvjp a (entlast) nil 1.0)"), "nil") << "no common end";
}

TEST_F(DrawingFunctionsEditing, ReverseKeepsTheSourceAndItsProperties) {
    makeLwPolyline("(10 0.0 0.0) (10 4.0 0.0) (10 4.0 3.0)",
                   "(8 . \"EDGE\") (6 . \"DASHED\") (62 . 5)");
    keepLast("e");
    eval("(setq r (qvis e))");
    EXPECT_NE(eval("(entget e)"), "nil");
    // The vertices alone would not show whether e had been reversed in place; r has to be another
    // entity.
    EXPECT_EQ(eval("(eq r e)"), "nil");
    EXPECT_EQ(eval("(qvvp r)"), "((4.0 3.0 0.0) (4.0 0.0 0.0) (0.0 0.0 0.0))");
    for (const int code : {8, 6, 62}) {
        SCOPED_TRACE(code);
        // The text stops inside the entget call, and each use closes it with the variable's name
        // and two brackets. Layer, linetype and colour are thus compared with the source and not
        // with fixed values.
        const std::string group = "(assoc " + std::to_string(code) + " (entget ";
        EXPECT_EQ(eval(group + "r))"), eval(group + "e))"));
    }
    make("(0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)");
    EXPECT_EQ(eval("(qvis (entlast))"), "nil");
}

} // namespace

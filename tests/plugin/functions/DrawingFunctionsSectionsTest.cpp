// The product's cross sections of an axis from LISP: ordered along the axis
// (qvop) and their same-coded points linked into longitudinal polylines
// (qvjc), on the axis of tests/plugin/data/drawing/axis-sections.lsp.
#include "DrawingFunctionsTestHost.h"

namespace {

class DrawingFunctionsSections : public DrawingFunctionsTestHost {
protected:
    void SetUp() override {
        DrawingFunctionsTestHost::SetUp();
        loadDrawing("survey-points.lsp");
        loadDrawing("axis-sections.lsp");
        eval("(setq sections (ssadd))");
        // The vertices of the polylines on a layer, in drawing order.
        eval("(defun layer-polylines (layer / s i found) "
             "(if (setq s (ssget \"X\" (list '(0 . \"LWPOLYLINE\") (cons 8 layer)))) "
             "(progn (setq i 0) (repeat (sslength s) "
             "(setq found (cons (lw-vertices (ssname s i)) found) i (1+ i))))) "
             "(reverse found))");
    }

    // A section at the axis vertex, added to the LISP set `sections`.
    static void section(int vertex, const std::string& left, const std::string& right,
                        bool reversed = false) {
        ASSERT_NE(eval("(ssadd (cross-section " + std::to_string(vertex) + " '" + left + " '" +
                       right + (reversed ? " T" : " nil") + ") sections)"),
                  "nil");
    }

    // The survey points into the plug-in's point list.
    static void loadPoints() { eval("(qvif \"PCT\" 0.05 \"\" nil)"); }
};

TEST_F(DrawingFunctionsSections, OrderedByTheAxisVertexTheyCross) {
    for (const int vertex : {5, 2, 9}) {
        section(vertex, "(\"EDGE\")", "(\"EDGE\")");
    }
    // Neither a polyline without the record nor a section off the axis vertices.
    make("(0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (70 . 0) "
         "(10 30.0 3.0) (10 30.0 -3.0)");
    eval("(ssadd (entlast) sections)");
    make("(0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (70 . 0) "
         "(10 35.0 3.0) (10 35.0 0.0) (10 35.0 -3.0)");
    eval("(section-record (entlast) axis-handle \"OFF\" '(0 0 1 1 0))");
    eval("(ssadd (entlast) sections)");

    eval("(setq r (qvop axis sections))");
    EXPECT_EQ(eval("(sslength r)"), "3");
    EXPECT_EQ(eval("(mapcar '(lambda (i) (car (car (lw-vertices (ssname r i))))) '(0 1 2))"),
              "(20.0 50.0 90.0)");
    EXPECT_EQ(eval("(qvop axis (ssadd))"), "nil");
    EXPECT_EQ(eval("(qvop (ssname sections 3) sections)"), "nil") << "sections of another axis";
}

TEST_F(DrawingFunctionsSections, LinkedEdgesOnEachSideWithARunBroken) {
    for (const int vertex : {1, 2, 3, 5, 6}) {
        // The section at vertex 2 drawn from the right to the left.
        section(vertex, "(\"ROAD\" \"EDGE\")", "(\"ROAD\" \"EDGE\")", vertex == 2);
    }
    loadPoints();
    EXPECT_EQ(eval("(qvjc axis sections nil '(\"EDGE;ROAD-EDGE\"))"), "nil");
    EXPECT_EQ(eval("(layer-polylines \"ROAD-EDGE\")"),
              "(((10.0 6.0) (20.0 6.0) (30.0 6.0)) ((50.0 6.0) (60.0 6.0)) "
              "((10.0 -6.0) (20.0 -6.0) (30.0 -6.0)) ((50.0 -6.0) (60.0 -6.0)))")
        << "the left side first; vertex 4 has no section";
    EXPECT_EQ(eval("(qvjc axis sections nil '(\";NOCODE\" \"ROAD;\"))"), "nil");
    EXPECT_EQ(eval("(layer-polylines \"0\")"),
              "(((10.0 3.0) (20.0 3.0) (30.0 3.0)) ((50.0 3.0) (60.0 3.0)) "
              "((10.0 -3.0) (20.0 -3.0) (30.0 -3.0)) ((50.0 -3.0) (60.0 -3.0)))")
        << "an empty layer is the current one; a string without a code is skipped";
}

TEST_F(DrawingFunctionsSections, EightPointsOfACodeOnASide) {
    const std::string nine = "(\"E\" \"E\" \"E\" \"E\" \"E\" \"E\" \"E\" \"E\" \"E\")";
    section(7, nine, "nil");
    section(8, nine, "nil");
    loadPoints();
    EXPECT_EQ(eval("(qvjc axis sections nil '(\"E;NINE\"))"), "nil");
    EXPECT_EQ(eval("(mapcar 'cadar (layer-polylines \"NINE\"))"),
              "(3.0 6.0 9.0 12.0 15.0 18.0 21.0 24.0)")
        << "the eight nearest the axis";
}

TEST_F(DrawingFunctionsSections, ABreakKeepsTheCodesLinkedBefore) {
    section(1, "(\"ROAD\" \"EDGE\")", "(\"ROAD\" \"EDGE\")");
    section(2, "(\"ROAD\" \"EDGE\")", "(\"ROAD\" \"EDGE\")");
    // A hundred entities in the set: the host is asked once per code.
    eval("(repeat 98 (entmake '((0 . \"LINE\") (8 . \"OTHER\") (10 0.0 0.0 0.0) "
         "(11 1.0 0.0 0.0))) (ssadd (entlast) sections))");
    loadPoints();
    host().breakAfter = 2;
    EXPECT_EQ(eval("(qvjc axis sections nil '(\"EDGE;FIRST\" \"ROAD;SECOND\"))"), "nil");
    EXPECT_EQ(host().breakChecks, 2);
    EXPECT_EQ(eval("(length (layer-polylines \"FIRST\"))"), "2");
    EXPECT_EQ(eval("(layer-polylines \"SECOND\")"), "nil");
    EXPECT_FALSE(host().progressMeter.visible) << "the status bar is restored";
}

TEST_F(DrawingFunctionsSections, LinkingRefusesWhatItCannotUse) {
    section(1, "(\"EDGE\")", "(\"EDGE\")");
    const struct {
        const char* name;
        const char* call;
    } cases[] = {
        {"no code list", "(qvjc axis sections nil nil)"},
        {"no usable code", "(qvjc axis sections nil '(\";LAYER\" \"\"))"},
        {"an empty set", "(qvjc axis (ssadd) nil '(\"EDGE;L\"))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), "nil");
    }
    EXPECT_EQ(count("LWPOLYLINE"), "2") << "the axis and the section";
}

} // namespace

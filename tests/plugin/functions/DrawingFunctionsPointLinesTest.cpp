// Polylines through survey points from LISP: along a strip (qvfl), along a
// chain of one code (qvap) and across an alignment at its vertices (qvat),
// on the survey points of tests/plugin/data/drawing.
#include "DrawingFunctionsTestHost.h"

namespace {

// Draws polylines through survey points and checks their vertices, or the reason why none is
// drawn. Points are first placed in the drawing, then loadPoints brings them into the plug-in's
// list, from which qvfl and qvat work; points must therefore be in place before it is called. The
// chain test does without that step and gives qvap the block name and tolerance in the call
// itself.
class DrawingFunctionsPointLines : public DrawingFunctionsTestHost {
protected:
    void SetUp() override {
        DrawingFunctionsTestHost::SetUp();
        loadDrawing("survey-points.lsp");
    }

    // x and y go into the call unquoted, so they may be LISP expressions as well as numbers; level
    // and code are passed as strings. A failed ASSERT leaves only this function, and the test that
    // called it runs on.
    static void point(const std::string& name, const std::string& x, const std::string& y,
                      const std::string& level, const std::string& code) {
        ASSERT_NE(eval("(survey-point \"" + name + "\" " + x + " " + y + " \"" + level + "\" \"" +
                       code + "\")"),
                  "nil");
    }
    // The host refuses every lightweight polyline after the first `kept`.
    static void refusePolylinesAfter(int kept) {
        // The counter drops with each LWPOLYLINE asked for and refusal starts below 0: with 1
        // kept, the first brings it to 0 and is drawn, the second to -1 and is refused. From then
        // on other entities are refused too. Call it once in a test, since a second call would
        // save the replacement as host-entmake and it would call itself without end.
        eval("(setq *kept* " + std::to_string(kept) + " host-entmake entmake)");
        eval("(defun entmake (l) (if (= (cdr (assoc 0 l)) \"LWPOLYLINE\") "
             "(setq *kept* (1- *kept*))) (if (< *kept* 0) nil (host-entmake l)))");
    }
    // The survey points into the plug-in's point list.
    static void loadPoints() { eval("(qvif \"PCT\" 0.05 \"\" nil)"); }
};

TEST_F(DrawingFunctionsPointLines, StripAlongASegment) {
    // The points are made out of order on purpose, as the line must follow their position along
    // the segment. Their offsets 0.4 and -0.2 are within the half-width 0.5, while OFF lies 3
    // away.
    point("P3", "5.0", "0.0", "12.0", "A");
    point("P1", "1.0", "0.4", "10.0", "A");
    point("P2", "3.0", "-0.2", "11.0", "B");
    point("OFF", "2.0", "3.0", "99.0", "A");
    loadPoints();
    EXPECT_EQ(eval("(lw-vertices (qvfl 0.0 0.0 10.0 0.0 \"LINES\" 0.5 nil))"),
              "((1.0 0.4) (3.0 -0.2) (5.0 0.0))")
        << "the points of the strip in order along it, whatever their code";
    EXPECT_EQ(eval("(cdr (assoc 8 (entget (entlast))))"), "\"LINES\"");
    EXPECT_EQ(eval("(qvvp (qvfl 0.0 0.0 10.0 0.0 nil 0.5 T))"),
              "((1.0 0.4 10.0) (3.0 -0.2 11.0) (5.0 0.0 12.0))")
        << "in space, at the points' levels";
    EXPECT_EQ(eval("(cdr (assoc 0 (entget (entlast))))"), "\"POLYLINE\"");
    EXPECT_EQ(eval("(qvfl 50.0 50.0 60.0 50.0 nil 0.5 nil)"), "nil") << "no point in the box";
    // The strip now runs north from P1. P2 and OFF are 2 and 1 to the side of it, which leaves a
    // single point, too few for a line.
    EXPECT_EQ(eval("(qvfl 1.0 0.4 1.0 10.0 nil 0.5 nil)"), "nil") << "one point alone";
}

TEST_F(DrawingFunctionsPointLines, ChainSearchesAQuarterTurnAboutTheDirection) {
    // From (10 0) heading east the sector of 100 grads reaches 45 degrees to
    // each side.
    const struct {
        const char* name;
        const char* degrees;
        std::string code;
        std::string vertices;
    } cases[] = {
        {"44 degrees", "44.0", "K1", "((0.0 0.0 0.0) (10.0 0.0 0.0) (17.1934 6.94658 0.0))"},
        {"46 degrees", "46.0", "K2", "((0.0 0.0 0.0) (10.0 0.0 0.0))"},
        {"-44 degrees", "-44.0", "K3", "((0.0 0.0 0.0) (10.0 0.0 0.0) (17.1934 -6.94658 0.0))"},
    };
    // This point lies straight ahead and nearer than the others, so a chain that ignored the code
    // would pick it up.
    point("O", "15.0", "0.0", "1.0", "OTHER");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eval("(setq a (* pi (/ " + std::string(c.degrees) + " 180.0)))");
        // The point lies 10 from (10 0) at the angle a: for 44 degrees at 10 + 7.1934 and 6.94658.
        // Each case has its own code because the points of earlier cases stay in the drawing.
        point("K", "(+ 10.0 (* 10.0 (cos a)))", "(* 10.0 (sin a))", "1.0", c.code);
        EXPECT_EQ(eval("(qvvp (qvap \"" + c.code +
                       "\" 0.0 0.0 10.0 0.0 20.0 100.0 \"PCT\" 0.05 nil \"\" nil))"),
                  c.vertices);
    }
}

TEST_F(DrawingFunctionsPointLines, SectionsAtTheVerticesOfAClosedAlignment) {
    loadDrawing("closed-axis-points.lsp");
    loadPoints();
    // The chainage starts at the 100.0 given here and grows by 10 from vertex to vertex. The
    // result lists the selection of sections, the axis and then one record for each section.
    eval("(setq r (qvat closed-axis nil 3.0 3.0 0.3 100.0 nil T \"SECTIONS\" 1.0))");
    EXPECT_EQ(eval("(sslength (car r))"), "4") << "the closing vertex repeats the first";
    EXPECT_EQ(eval("(eq (cadr r) closed-axis)"), "T");
    EXPECT_EQ(eval("(mapcar '(lambda (s) (list (car s) (cadr s) (nth 4 s) (nth 6 s) (nth 7 s))) "
                   "(cddr r))"),
              "((1 100.0 50.0 2.0 2.0) (1 110.0 51.0 2.0 2.0) (1 120.0 52.0 2.0 2.0) "
              "(1 130.0 53.0 2.0 2.0))")
        << "the vertex point in the middle of each section, the vertex at its level";
    // The second section crosses the axis at (10 0), from 2 on one side to 2 on the other, and its
    // middle vertex has the level 51 that the second record shows.
    EXPECT_EQ(eval("(qvvp (ssname (car r) 1))"),
              "((10.0 2.0 40.0) (10.0 0.0 51.0) (10.0 -2.0 40.0))");
    EXPECT_EQ(eval("(cdr (assoc 8 (entget (ssname (car r) 0))))"), "\"SECTIONS\"");
}

TEST_F(DrawingFunctionsPointLines, ARefusedSectionEndsTheSectionsAtOnce) {
    loadDrawing("closed-axis-points.lsp");
    loadPoints();
    // This comes after the drawing is loaded, so the axis does not use up the one polyline that is
    // kept.
    refusePolylinesAfter(1);
    EXPECT_EQ(eval("(qvat closed-axis nil 3.0 3.0 0.3 0.0 nil nil \"SECTIONS\" 1.0)"), "T");
    EXPECT_EQ(count("LWPOLYLINE"), "2") << "the axis and the first section";
    EXPECT_FALSE(host().progressMeter.visible) << "the status bar is restored";
    // T means that points were found but the host refused the line, in contrast to the nil given
    // when there are too few points.
    EXPECT_EQ(eval("(qvfl 7.0 0.0 13.0 0.0 nil 0.5 nil)"), "T");
}

TEST_F(DrawingFunctionsPointLines, SectionsNeedWidthsAndPoints) {
    // The points are in the drawing but not yet in the plug-in's list, which the first case
    // depends on.
    loadDrawing("closed-axis-points.lsp");
    const struct {
        const char* name;
        const char* call;
    } cases[] = {
        {"no survey points loaded", "(qvat closed-axis nil 3.0 3.0 0.3 0.0 nil nil nil 1.0)"},
        {"both widths 0", "(qvat closed-axis nil 0.0 0.0 0.3 0.0 nil nil nil 1.0)"},
        {"half-width 0", "(qvat closed-axis nil 3.0 3.0 0.0 0.0 nil nil nil 1.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), "nil");
    }
    make("(0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)");
    // With the points loaded and the widths valid, the circle is the only thing left for qvat to
    // refuse.
    loadPoints();
    EXPECT_EQ(eval("(qvat (entlast) nil 3.0 3.0 0.3 0.0 nil nil nil 1.0)"), "nil");
}

} // namespace

// The boxes of texts and the frames drawn around the last text.
#include "TextFrames.h"
#include "CoreTestDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace sorvan::plugin;

// Both tests of a text's box and the framing test work on the drawing's last entity, so each one
// makes its entity first and asks about it before anything else is drawn.
class TextFramesTest : public CoreTestDrawing {
protected:
    // The LISP text of an angle holds six decimals.
    static void expectCorners(const Point2D (&corners)[4], const Point2D (&expected)[4]) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // std::to_string writes pi/2 as 1.570796, about 3.3e-7 off; for corners a few units
            // from the insertion point the error stays well below 1e-5.
            EXPECT_NEAR(corners[i].x, expected[i].x, 1e-5);
            EXPECT_NEAR(corners[i].y, expected[i].y, 1e-5);
        }
    }
    // Reads the leading number of a LISP reply; a reply such as nil makes std::stod throw, which
    // fails the test.
    static double number(const std::string& text) { return std::stod(text); }
};

TEST_F(TextFramesTest, TextBoxTurnedAboutItsInsertionPoint) {
    eval("(entmake '((0 . \"TEXT\") (10 5.0 5.0 0.0) (40 . 2.0) (1 . \"ABC\") (50 . " +
         std::to_string(kPi / 2) + ")))");
    SdkName text = {0, 0};
    lastEntity(text);
    const std::string box = eval("(textbox (entget (entlast)))");
    // textbox gives the lower left and upper right corners relative to the insertion point and
    // before rotation, so cadr picks the upper right one.
    const double right = number(eval("(car (cadr (textbox (entget (entlast)))))"));
    const double top = number(eval("(cadr (cadr (textbox (entget (entlast)))))"));
    const double left = number(eval("(car (car (textbox (entget (entlast)))))"));
    const double bottom = number(eval("(cadr (car (textbox (entget (entlast)))))"));
    Point2D corners[4];
    ASSERT_EQ(TextBoxCorners(text, corners), 1) << box;
    // A quarter turn: x along +Y, y along -X.
    const Point2D expected[4] = {
        {5 - bottom, 5 + left}, {5 - bottom, 5 + right}, {5 - top, 5 + right}, {5 - top, 5 + left}};
    // The order is lower left, lower right, upper right, upper left as the text reads. The quarter
    // turn maps a local (x, y) to (-y, x), so it lands at (5 - y, 5 + x).
    expectCorners(corners, expected);
}

TEST_F(TextFramesTest, MTextBoxByAttachmentAndDirection) {
    eval("(entmake '((0 . \"MTEXT\") (100 . \"AcDbEntity\") (100 . \"AcDbMText\") "
         "(10 10.0 0.0 0.0) (40 . 1.0) (41 . 0.0) (71 . 5) (1 . \"WIDE TEXT\") "
         "(11 0.0 1.0 0.0)))");
    SdkName mtext = {0, 0};
    lastEntity(mtext);
    // Groups 42 and 43 hold the measured width and height of the MTEXT, which depend on the font
    // and so cannot be written here as fixed numbers.
    const double width = number(eval("(cdr (assoc 42 (entget (entlast))))"));
    const double height = number(eval("(cdr (assoc 43 (entget (entlast))))"));
    ASSERT_GT(width, 0.0);
    Point2D corners[4];
    ASSERT_EQ(TextBoxCorners(mtext, corners), 1);
    // Middle centre, reading upward.
    const Point2D expected[4] = {{10 + height / 2, -width / 2},
                                 {10 + height / 2, width / 2},
                                 {10 - height / 2, width / 2},
                                 {10 - height / 2, -width / 2}};
    expectCorners(corners, expected);

    eval("(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    SdkName line = {0, 0};
    lastEntity(line);
    EXPECT_EQ(TextBoxCorners(line, corners), 0);
}

TEST_F(TextFramesTest, FramesAroundTheLastTextSquareOrRounded) {
    eval("(regapp \"KESTRA\")");
    eval("(entmake '((0 . \"TEXT\") (8 . \"NOTES\") (62 . 3) (10 0.0 0.0 0.0) (40 . 1.0) "
         "(1 . \"AB\")))");
    // Measured now, while the text is still the last entity; after framing, entlast names the
    // frame.
    const double right = number(eval("(car (cadr (textbox (entget (entlast)))))"));
    const double left = number(eval("(car (car (textbox (entget (entlast)))))"));
    const double textLength = right - left;
    // A minimum length beyond the text grows the frame at both ends.
    FrameLastEntity(0, 0.5, 0.1, textLength + 5.0);
    EXPECT_EQ(evalText("(cdr (assoc 0 (entget (entlast))))"), "LWPOLYLINE");
    EXPECT_EQ(evalText("(cdr (assoc 8 (entget (entlast))))"), "NOTES");
    EXPECT_EQ(eval("(cdr (assoc 62 (entget (entlast))))"), "3");
    EXPECT_EQ(eval("(cdr (assoc 90 (entget (entlast))))"), "4");
    EXPECT_EQ(eval("(cdr (assoc 70 (entget (entlast))))"), "1");
    // The minimum exceeds the text by 5.0, half of it at each end, so the frame starts 2.5 left of
    // the text's own left edge.
    EXPECT_NEAR(number(eval("(car (cdr (assoc 10 (entget (entlast)))))")), left - 2.5, 1e-9);
    EXPECT_EQ(eval("(cdr (assoc -3 (entget (entlast) '(\"KESTRA\"))))"), "nil");

    // With the square frame left in place, the next call would find a polyline as the last entity
    // instead of the text.
    eval("(entdel (entlast))");
    FrameLastEntity(1, 0.5, 0.0, 0.0);
    EXPECT_EQ(eval("(cdr (assoc 90 (entget (entlast))))"), "8");
    // Eight vertices are two per corner, and each of the four corner arcs has the bulge of a
    // quarter circle: tan(90 / 4 degrees) = sqrt(2) - 1, about 0.4142.
    EXPECT_EQ(eval("(length (vl-remove-if-not '(lambda (g) (and (= (car g) 42) "
                   "(equal (cdr g) (- (sqrt 2.0) 1.0) 1e-12))) (entget (entlast))))"),
              "4");
    EXPECT_EQ(eval("(cadr (assoc -3 (entget (entlast) '(\"KESTRA\"))))"),
              "(\"KESTRA\" (1070 . 2))");

    // Nothing around an entity that is no text.
    eval("(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    FrameLastEntity(0, 0.5, 0.0, 0.0);
    EXPECT_EQ(evalText("(cdr (assoc 0 (entget (entlast))))"), "LINE");
}

} // namespace

/*
 * Compares the entmake texts built for lines, circles, inserts, polylines, anonymous blocks and
 * text styles with the exact AutoLISP expected. An entity is normally written as a quoted list of
 * DXF groups, in which optional groups are left out when they would say nothing new. A lightweight
 * polyline is put together from a head, its vertices and an end, in that order, and is valid Lisp
 * only as a whole. Numbers depend on the decimal separator set in NumberFormat, which is shared
 * state, so a test that changes it has to set it back.
 */
#include "EntMakeEntities.h"
#include "LispTextCheck.h"
#include "OutputTestFixture.h"

#include "FixedNotation.h"
#include "NumberFormat.h"

#include <limits>

using EntMakeEntitiesTest = OutputTest;

// Colour 256 means "by layer" and is left out, while 0, "by block", is written. The line type
// scale appears only together with a line type and only when it is positive and not 1: 0.5 with
// DASHED gives group 48, but -2, or 0.5 without a line type, gives none.
TEST_F(EntMakeEntitiesTest, LineGroups) {
    const struct {
        int colour;
        const char* layer;
        const char* lineType;
        double ltScale;
        const char* lisp;
    } cases[] = {
        {256, "", "", 1, R"((entmake '((0 . "LINE")(10 0.0 0.0 0.0)(11 10.0 5.5 0.0)))T)"},
        {7, "L1", "DASHED", 1,
         R"((entmake '((0 . "LINE")(8 . "L1")(6 . "DASHED")(62 . 7)(10 0.0 0.0 0.0)(11 10.0 5.5 0.0)))T)"},
        {256, "", "DASHED", 0.5,
         R"((entmake '((0 . "LINE")(6 . "DASHED")(48 . 0.5)(10 0.0 0.0 0.0)(11 10.0 5.5 0.0)))T)"},
        {256, "", "DASHED", -2,
         R"((entmake '((0 . "LINE")(6 . "DASHED")(10 0.0 0.0 0.0)(11 10.0 5.5 0.0)))T)"},
        {256, "", "", 0.5, R"((entmake '((0 . "LINE")(10 0.0 0.0 0.0)(11 10.0 5.5 0.0)))T)"},
        {0, "", "", 1, R"((entmake '((0 . "LINE")(62 . 0)(10 0.0 0.0 0.0)(11 10.0 5.5 0.0)))T)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LspEntLine(0, 0, 0, 10, 5.5, 0, c.colour, L(c.layer), L(c.lineType), c.ltScale,
                             L("T"), 9),
                  L(c.lisp));
    }
    // The last argument is the number of decimals: with 2 of them 1.23456 becomes 1.23, while
    // whole numbers keep one decimal as 1.0.
    EXPECT_EQ(LspEntLine(1.23456, 0, 0, 1, 1, 1, 256, {}, {}, 1, {}, 2),
              L(R"((entmake '((0 . "LINE")(10 1.23 0.0 0.0)(11 1.0 1.0 1.0))))"));
}

TEST_F(EntMakeEntitiesTest, CircleAndInsert) {
    EXPECT_EQ(
        LspEntCircle(1, 2, 0, 2.5, 3, L("C"), L("CENTER"), 2, {}),
        L(R"((entmake '((0 . "CIRCLE")(8 . "C")(6 . "CENTER")(48 . 2.0)(62 . 3)(10 1.0 2.0 0.0)(40 . 2.5))))"));
    // A radius of zero or less makes no circle, so the builder returns an empty text that can be
    // appended without effect.
    EXPECT_EQ(LspEntCircle(1, 2, 0, 0, 3, {}, {}, 1, {}), QString());
    EXPECT_EQ(LspEntCircle(1, 2, 0, -1, 3, {}, {}, 1, {}), QString());

    EXPECT_EQ(
        LspEntInsert(10, 20, 0, 2, 1.5, L("BL"), L("ARROW"), L("X")),
        L(R"((entmake '((0 . "INSERT")(8 . "BL")(2 . "ARROW")(10 10.0 20.0 0.0)(41 . 2.0)(42 . 2.0)(43 . 2.0)(50 . 1.5)))X)"));
    EXPECT_EQ(LspEntInsert(10, 20, 0, 0, 0, {}, L("ARROW"), {}), QString());
}

TEST_F(EntMakeEntitiesTest, NamesCannotEndTheirStrings) {
    const QString line = LspEntLine(0, 0, 0, 1, 1, 0, 256, L(R"(a"b)"), L(R"(LT"x\)"), 1, {}, 9);
    const LispScan scan = ScanLisp(line);
    ASSERT_TRUE(scan.balanced);
    // In the layer name the quote is replaced, so a"b comes back as a'b; the line type name keeps
    // its quote and backslash by escaping. The scan returns the strings as Lisp would read them.
    EXPECT_EQ(scan.strings, QStringList({L("LINE"), L("a'b"), L(R"(LT"x\)")}));

    const LispScan insert = ScanLisp(LspEntInsert(0, 0, 0, 1, 0, {}, L(R"(B")(x)"), {}));
    ASSERT_TRUE(insert.balanced);
    EXPECT_EQ(insert.strings, QStringList({L("INSERT"), L(R"(B")(x)")}));
}

// A layer that is a Lisp expression would stay unevaluated inside a quoted list. The whole entity
// is then written with list and cons, so that getvar runs when entmake is called.
TEST_F(EntMakeEntitiesTest, LayerExpressionsAreEvaluated) {
    const QString layer = L(R"((getvar "CLAYER"))");
    EXPECT_EQ(
        LspEntLine(0, 0, 0, 1, 2, 0, 5, layer, L("DASHED"), 0.5, L("T"), 9),
        L(R"((entmake (list (cons 0 "LINE")(cons 8 (getvar "CLAYER"))(cons 6 "DASHED")(cons 48 0.5)(cons 62 5)(cons 10 (list 0.0 0.0 0.0))(cons 11 (list 1.0 2.0 0.0))))T)"));
    EXPECT_EQ(
        LspEntCircle(0, 0, 0, 1, 256, layer, {}, 1, {}),
        L(R"((entmake (list (cons 0 "CIRCLE")(cons 8 (getvar "CLAYER"))(cons 10 (list 0.0 0.0 0.0))(cons 40 1.0))))"));
    EXPECT_EQ(
        LspEntPolylineHead(false, 0, 256, layer),
        L(R"((entmake (list (cons 0 "POLYLINE")(cons 8 (getvar "CLAYER"))(cons 66 1)(cons 70 8)(cons 40 0.0)(cons 41 0.0))))"));
    EXPECT_TRUE(ScanLisp(LspEntInsert(0, 0, 0, 1, 0, layer, L("B"), {})).balanced);
}

TEST_F(EntMakeEntitiesTest, LwPolylineRectangle) {
    // The vertex count goes into group 90 of the head before a vertex is written, so it has to
    // match the number of vertices that follow. The head leaves two brackets open, which
    // LspEntLwPolyEnd closes.
    QString text = LspEntLwPolyHead(4, 256, false, 0.5, 0, true, {}, {}, 1, false, {});
    for (const auto& p : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}, {0.0, 5.0}}) {
        text += LspEntLwPolyVertex(p.first, p.second, 0, 0, 0, 8);
    }
    text += LspEntLwPolyEnd({});
    EXPECT_EQ(
        text,
        L(R"((entmake '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(100 . "AcDbPolyline")(90 . 4)(70 . 1)(43 . 0.5)(38 . 0.0)(10 0.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 10.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 10.0 5.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 0.0 5.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0))))"));
}

TEST_F(EntMakeEntitiesTest, LwPolylineHeadGroups) {
    // Group 70 adds 1 for a closed outline and 128 for a line type generated along the whole
    // polyline, so both give 129. The 128 counts only with a line type, as the third case shows
    // with 1. The force flag writes colour 256 that would otherwise be left out, and a variable
    // name turns the entmake into a setq.
    const struct {
        int colour;
        bool force;
        bool closed;
        const char* lineType;
        double ltScale;
        bool ltGen;
        const char* var;
        const char* lisp;
    } cases[] = {
        {256, true, false, "", 1, false, "",
         R"((entmake '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(8 . "P")(62 . 256)(100 . "AcDbPolyline")(90 . 2)(70 . 0)(43 . 0.0)(38 . 1.25))"},
        {256, false, true, "HIDDEN", 1, true, "",
         R"((entmake '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(8 . "P")(6 . "HIDDEN")(100 . "AcDbPolyline")(90 . 2)(70 . 129)(43 . 0.0)(38 . 1.25))"},
        {3, false, true, "", 1, true, "lst",
         R"((setq lst '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(8 . "P")(62 . 3)(100 . "AcDbPolyline")(90 . 2)(70 . 1)(43 . 0.0)(38 . 1.25))"},
        {256, false, false, "HIDDEN", 0.25, true, "",
         R"((entmake '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(8 . "P")(6 . "HIDDEN")(48 . 0.25)(100 . "AcDbPolyline")(90 . 2)(70 . 128)(43 . 0.0)(38 . 1.25))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LspEntLwPolyHead(2, c.colour, c.force, 0, 1.25, c.closed, L("P"), L(c.lineType),
                                   c.ltScale, c.ltGen, L(c.var)),
                  L(c.lisp));
    }
    // A negative width gives an empty head; a width of 0 is accepted, as in the cases above.
    EXPECT_EQ(LspEntLwPolyHead(2, 256, false, -0.1, 0, false, {}, {}, 1, false, {}), QString());
    // The bulge comes before the two widths in the arguments but after them in the text, as group
    // 42 behind 40 and 41.
    EXPECT_EQ(LspEntLwPolyVertex(1.23456, 2, 0.5, 0.1, 0.2, 3),
              L("(10 1.235 2.0 0.0)(40 . 0.1)(41 . 0.2)(42 . 0.5)"));
    EXPECT_EQ(LspEntLwPolyEnd(L("(princ)")), L("))(princ)"));
}

// Vertices one after another, alike but for one value each time: their width
// and bulge groups follow every change, also of the decimal separator; a value
// that is not finite is counted for every vertex that holds it.
TEST_F(EntMakeEntitiesTest, VertexWidthGroupsFollowEveryValue) {
    const struct {
        double bulge, startWidth, endWidth;
        const char* groups;
    } cases[] = {
        {0, 0, 0, "(10 1.0 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)"},
        {0, 0, 0, "(10 1.0 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)"},
        {0.5, 0, 0, "(10 1.0 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.5)"},
        {0, 0.25, 0, "(10 1.0 2.0 0.0)(40 . 0.25)(41 . 0.0)(42 . 0.0)"},
        {0, 0, 0.75, "(10 1.0 2.0 0.0)(40 . 0.0)(41 . 0.75)(42 . 0.0)"},
        {-0.0, 0, 0, "(10 1.0 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)"},
        {0, 0, 0, "(10 1.0 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LspEntLwPolyVertex(1, 2, c.bulge, c.startWidth, c.endWidth, 8), L(c.groups))
            << c.groups;
    }
    // The vertex is the same as the last one in the table, so a text kept from before the change
    // would show up here with its points. The fixed Z value 0.0 does not follow the separator.
    NumberFormat::setSeparators(QChar(u','), QChar());
    EXPECT_EQ(LspEntLwPolyVertex(1, 2, 0, 0, 0, 8),
              L("(10 1,0 2,0 0.0)(40 . 0,0)(41 . 0,0)(42 . 0,0)"));
    SetPointDecimalSeparator();
    // The counter keeps running across calls, so the test compares with its value before: two
    // vertices with NaN and one with infinity add 3.
    const int counted = NonFiniteNumberTexts();
    LspEntLwPolyVertex(1, 2, std::numeric_limits<double>::quiet_NaN(), 0, 0, 8);
    LspEntLwPolyVertex(1, 2, std::numeric_limits<double>::quiet_NaN(), 0, 0, 8);
    LspEntLwPolyVertex(1, 2, 0, std::numeric_limits<double>::infinity(), 0, 8);
    EXPECT_EQ(NonFiniteNumberTexts(), counted + 3);
    // Plain zeros straight after the values that were not finite must give their usual text again.
    EXPECT_EQ(LspEntLwPolyVertex(1, 2, 0, 0, 0, 8),
              L("(10 1.0 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)"));
}

// The head has to be evaluated for the layer, while the vertices come as quoted groups. So the
// head becomes a lambda that appends its argument LwVertices to the evaluated list, and the
// vertices are that argument. Vertex and end texts stay the same in both forms: here the two
// closing brackets end the vertex list and the call of the lambda.
TEST_F(EntMakeEntitiesTest, LwPolylineWithLayerExpression) {
    const QString layer = L(R"((getvar "CLAYER"))");
    const QString vertices = LspEntLwPolyVertex(0, 0, 0, 0, 0, 8) +
                             LspEntLwPolyVertex(1, 1, 0, 0, 0, 8) + LspEntLwPolyEnd({});
    const QString made =
        LspEntLwPolyHead(2, 256, false, 0, 0, false, layer, {}, 1, false, {}) + vertices;
    EXPECT_EQ(
        made,
        L(R"(((lambda (LwVertices) (entmake (append (list (cons 0 "LWPOLYLINE")(cons 100 "AcDbEntity")(cons 8 (getvar "CLAYER"))(cons 100 "AcDbPolyline")(cons 90 2)(cons 70 0)(cons 43 0.0)(cons 38 0.0)) LwVertices))) '((10 0.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 1.0 1.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0))))"));
    const QString assigned =
        LspEntLwPolyHead(2, 256, false, 0, 0, false, layer, {}, 1, false, L("pl")) + vertices;
    EXPECT_TRUE(assigned.startsWith(L("((lambda (LwVertices) (setq pl (append (list ")));
    EXPECT_TRUE(ScanLisp(assigned).balanced);
}

TEST_F(EntMakeEntitiesTest, Polyline3D) {
    // The old style polyline is a chain of complete entmake calls, so no bracket stays open
    // between them. Its flag 9 is 8 for 3D plus 1 for closed, and the one width goes into both 40
    // and 41.
    const QString text = LspEntPolylineHead(true, 0.5, 2, L("3D")) + LspEntVertex(1, 2, 3) +
                         LspEntSeqEnd(L("(princ)"));
    EXPECT_EQ(
        text,
        L(R"((entmake '((0 . "POLYLINE")(8 . "3D")(62 . 2)(66 . 1)(70 . 9)(40 . 0.5)(41 . 0.5)))(entmake '((0 . "VERTEX")(10 1.0 2.0 3.0)(70 . 32)))(entmake '((0 . "SEQEND")))(princ))"));
    EXPECT_EQ(LspEntPolylineHead(false, 0, 256, {}),
              L(R"((entmake '((0 . "POLYLINE")(66 . 1)(70 . 8)(40 . 0.0)(41 . 0.0))))"));
}

TEST_F(EntMakeEntitiesTest, AnonymousBlock) {
    EXPECT_EQ(LspAntetBlkAnonim(1, 2, 0),
              L(R"((entmake '((0 . "BLOCK")(2 . "*U")(8 . "0")(10 1.0 2.0 0.0)(70 . 1))))"));
    // The entmake that ends the block returns the name chosen for "*U", and the inserts below take
    // it from BlkName. When the block failed, BlkName is nil and nothing is inserted.
    EXPECT_EQ(LspEndBlkAnonim(), L(R"((setq BlkName (entmake '((0 . "ENDBLK")))))"));
    EXPECT_EQ(
        LspInsertBlkAnonim(1, 2, 0, L("PRF"), 7, true, {}),
        L(R"((if BlkName (entmake (list(cons 0 "INSERT")(cons 2 BlkName)(cons 8 "PRF")(cons 10 (list 1.0 2.0 0.0))(cons -3 (list (list "KESTRA" (cons 1070 7))))))))"));
    // Without the mark the number 7 is not written at all, and the point expression replaces the
    // coordinates.
    EXPECT_EQ(LspInsertBlkAnonim(1, 2, 0, {}, 7, false, L("pt")),
              L(R"((if BlkName (entmake (list(cons 0 "INSERT")(cons 2 BlkName)(cons 10 pt)))))"));
    EXPECT_EQ(
        LspInsertBlkAnonimAtViewCtr(L("L"), 3, false),
        L(R"((if BlkName (entmake (list(cons 0 "INSERT")(cons 2 BlkName)(cons 8 "L")(cons 10 (list (car (getvar "VIEWCTR")) (cadr (getvar "VIEWCTR")) 0.0))))))"));
}

// The Lisp makes the style when it is missing; otherwise it exchanges the font in group 3, and
// only if the names differ when case is ignored.
TEST_F(EntMakeEntitiesTest, TextStyleAndPiValues) {
    const QString s = L("ROMANS");
    const QString f = L("romans.shx");
    const QString expected =
        L(R"((if (null (tblsearch \"STYLE\" \")") + s +
        L(R"(\"))(progn (entmake)(entmake(list(cons 0 \"STYLE\")(cons 100 \"AcDbSymbolTableRecord\")(cons 100 \"AcDbTextStyleTableRecord\")(cons 2 \")") +
        s +
        L(R"(\")(cons 70 0)(cons 40 0.0)(cons 41 1.0)(cons 50 0.0)(cons 71 0)(cons 42 0.2)(cons 3 \")") +
        f + L(R"(\"))))(progn (setq entsty (tblobjname \"STYLE\" \")") + s +
        L(R"(\"))(if entsty (progn (setq entsty (entget entsty))(if (and entsty (assoc 3 entsty) (/= (strcase (cdr (assoc 3 entsty))) (strcase \")") +
        f + L(R"(\")))(progn (setq entsty (subst (cons 3 \")") + f +
        L(R"(\") (assoc 3 entsty) entsty))(entmod entsty))))))))");
    // The raw strings above keep the backslash of each \", so these pairs are turned into plain
    // quotes before the comparison.
    EXPECT_EQ(LspTextStyle(s, f), QString(expected).replace(L(R"(\")"), L(R"(")")));
    EXPECT_EQ(LspSetPiValues(),
              L("(setq U2pi (* 2.0 pi) Upi1_2 (/ pi 2.0) Upi3_2 (* 3.0 Upi1_2) Upi1_4 (/ pi 4.0) "
                "Upi3_4 (* 3.0 Upi1_4) Upi5_4 (* 5.0 Upi1_4) Upi7_4 (* 7.0 Upi1_4))"));
    const LispScan odd = ScanLisp(LspTextStyle(L(R"(S"\)"), L(R"(c:\f.shx)")));
    ASSERT_TRUE(odd.balanced);
    // The style name is written three times: in the search, in the new record and in the lookup of
    // an existing one.
    EXPECT_EQ(odd.strings.count(L(R"(S"\)")), 3);
}

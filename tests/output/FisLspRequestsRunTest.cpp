// A whole drawing program built from the container's requests, written and
// loaded by the stand-in CAD host.
#include "FisLsp.h"
#include "HostRunFixture.h"
#include "LispTextCheck.h"

#include <FisLay.h>
#include <FontMeasure.h>
#include <TempProgramFolder.h>

#include <vector>

namespace {

// The points of every group 10 of the list, in order.
std::vector<cadhost::Point3> Vertices(const cadhost::GroupList& groups) {
    // A group 10 whose value is not a point is left out, so the size checks on the result also
    // catch a malformed vertex.
    std::vector<cadhost::Point3> points;
    for (const cadhost::Group& group : groups) {
        if (group.code == 10) {
            if (const auto point = cadhost::pointValue(group.value)) {
                points.push_back(*point);
            }
        }
    }
    return points;
}

} // namespace

class FisLspRequestsRunContainer : public HostRunTest {
protected:
    // Adds the library definitions the program's lines call.
    static void AddLibrary(TLspContainer& lsp) {
        // The file is evaluated from top to bottom, so these definitions must be added before the
        // requests whose lines call them. The version for one attribute is enough here, as the
        // title block has only NR.
        lsp.AddSetPiValues();
        lsp.AddFunctionGetCulLay();
        lsp.AddFunctionGetValidLW();
        lsp.AddFunctionMakeLay();
        lsp.AddFunctionLayOn();
        lsp.AddFunctionSetLayLock();
        lsp.AddFunctionSetLayTrueColor();
        lsp.AddFunctionEntMake2();
        lsp.AddFunctionDelBlockNameInWin();
        lsp.AddFunctionInsertBlkWithAtrib(1);
    }

    // A block TITLE with a line and the attribute NR, and one old insert of
    // it at (50, 50).
    void DefineTitleBlock() {
        // entmake builds a block from separate calls in a fixed order: BLOCK, its entities, then
        // ENDBLK. The final INSERT names the finished block, and at (50, 50) it lies inside the
        // window from (0, 0) to (100, 100) that the title request clears.
        Run(L(
            R"((entmake '((0 . "BLOCK")(2 . "TITLE")(10 0.0 0.0 0.0)(70 . 2))))"
            R"((entmake '((0 . "LINE")(10 0.0 0.0 0.0)(11 1.0 1.0 0.0))))"
            R"((entmake '((0 . "ATTDEF")(10 0.0 0.0 0.0)(40 . 1.0)(1 . "")(3 . "?")(2 . "NR")(70 . 0))))"
            R"((entmake '((0 . "ENDBLK"))))"
            R"((entmake '((0 . "INSERT")(2 . "TITLE")(10 50.0 50.0 0.0))))"));
    }
};

TEST_F(FisLspRequestsRunContainer, LayerAndBlockNamesOutsideAsciiReachTheirCommands) {
    // A comma and "|" in a layer name are replaced by characters outside
    // ASCII, which reach the LAYER command as \U+XXXX escapes.
    Run(L(R"((entmake '((0 . "BLOCK")(2 . "Bornă")(10 0.0 0.0 0.0)(70 . 0))))"
          R"((entmake '((0 . "LINE")(10 0.0 0.0 0.0)(11 1.0 1.0 0.0))))"
          R"((entmake '((0 . "ENDBLK"))))"));
    TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("names.lsp"));
    TLspContainer lsp;
    lsp.OpenLspFile(path, false);
    lsp.InitParamLisp(L("KESTRA"), {}, {}, {});
    AddLibrary(lsp);
    // The colours 3 and 4 differ so that the lookups below can tell which layer was made under
    // which name.
    lsp.MakeSetLayer(L("Cotă, km"), 3, 0.25, true, true, false, false);
    lsp.MakeSetLayer(L("Ax|1"), 4, 0.25, true, true, false, false);
    lsp.AddInsertBlock(L("Bornă"), {}, L("Cotă, km"), 10, 20, 0, 1, false);
    lsp.DoneParamLisp();
    ASSERT_TRUE(lsp.CloseLspFile());

    const cadhost::lisp::RunResult result = host.runFile(path.toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();
    const QString cota = NormalizeLayerName(L("Cotă, km"));
    const QString axis = NormalizeLayerName(L("Ax|1"));
    // Guards the premise: had the name come through unchanged, the comma would not have been
    // replaced and the checks below would prove less.
    EXPECT_NE(cota, L("Cotă, km"));
    // tblsearch finds the layer only under its normalised name; for a missing layer the expression
    // gives nil instead of the colour.
    EXPECT_EQ(Eval(L(R"((cdr (assoc 62 (tblsearch "LAYER" ")") + cota + L(R"("))))")), "3");
    EXPECT_EQ(Eval(L(R"((cdr (assoc 62 (tblsearch "LAYER" ")") + axis + L(R"("))))")), "4");
    const cadhost::GroupList insert = Only("INSERT");
    EXPECT_EQ(Str(insert, 2), "Bornă");
    EXPECT_EQ(Str(insert, 8), cota.toStdString());
    ExpectPoint(Pt(insert, 10), 10, 20, 0);
}

TEST_F(FisLspRequestsRunContainer, CompleteProgramDrawsEveryRequestAndRestoresTheSystemVariables) {
    // The starting values to find again at the end; CLAYER has to be 0 there too, although the
    // program makes PRF current in between.
    Run(L(R"((setvar "OSMODE" 37)(setvar "ATTREQ" 1)(setvar "CMDECHO" 1))"));
    DefineTitleBlock();
    TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("requests.lsp"));
    TLspContainer lsp;
    lsp.OpenLspFile(path, false);
    lsp.InitParamLisp(L("KESTRA"), {}, {}, {});
    AddLibrary(lsp);
    lsp.MakeSetLayer(L("PRF"), 3, 0.25, true, true, false, false);
    lsp.MakeSetLayer(L("SHEET"), 5, 0.5, true, true, false, false);
    lsp.SetCurrentLayer(L("PRF"));
    lsp.MakeTextStyle(L("PRF"), L("romans.shx"));
    lsp.MakeTextStyle(L("DejaVu Sans"), L("DejaVuSans.ttf"));

    lsp.AddLine(0, 0, 0, 10, 5, 0, 256, L("PRF"), {}, 1);
    lsp.AddCircle(5, 5, 0, 2, 1, L("PRF"), {}, 1);
    const QString kote = QString::fromUtf8("Kote é");
    lsp.AddText(20, 10, 0, 2.5, 0.8, 0, 0, 0, 256, kote, L("DejaVu Sans"), L("PRF"), false, {});
    // The text holds a backslash and r, then a backslash and n, as typed characters instead of a
    // real line break. The pair becomes the one MTEXT paragraph code \P.
    lsp.AddMText(20, 20, 0, 2.5, 1, 40, 0, false, 1, 256, L("Two\\r\\nlines"), L("PRF"), L("PRF"));
    lsp.AddPoly({{0, 30}, {10, 30}, {10, 35}}, 0.5, 0, false, 2, false, L("PRF"), {}, 1, false, {},
                3);
    // The frame runs down from its top-left corner (0, 100): 80 wide and 60 high puts the opposite
    // corner at (80, 40).
    lsp.DrawFrame(0, 100, 80, 60, 0.7, L("SHEET"));
    lsp.AddPoly3D({{0, 0, 1}, {5, 0, 2}, {5, 5, 3}}, false, 256, L("PRF"));
    lsp.AddPoly3D({{0, 0, 1}, {5, 0, 2}, {5, 5, 3}}, true, 4, L("PRF"));

    // Entities requested between the head and the end belong to the anonymous block, not to the
    // drawing itself. That is why the line and the rectangle below do not disturb the LINE and
    // LWPOLYLINE counts, and why the insert has to follow the end, when the block has its name.
    lsp.AddAntetBlkAnonim(200, 0, 0);
    lsp.AddLine(200, 0, 0, 210, 0, 0, 256, {}, {}, 1);
    lsp.AddChen(200, 0, 210, 5, 0, 256, {}, {}, 1);
    lsp.AddEndBlkAnonim();
    lsp.AddInsertBlkAnonim(200, 0, 0, L("PRF"), 7, true, {});

    // Clearing the window removes the old insert at (50, 50) before the new one is made at (60,
    // 40), which lies in the same window and would go too if the order were reversed.
    lsp.AddInserBlock(L("TITLE"), {}, L("SHEET"), 60, 40, 0, 1, 0.8, true, 0, 0, 100, 100, L("12"),
                      L("NR"));

    // DrawEntTextViaLsp gets names instead of numbers, so the program must set these variables
    // first, and sel must already be a selection set for ssadd.
    lsp.WriteLnText(L("(setq sel (ssadd) xt 300.0 yt 10.0 wt 1.0)"));
    lsp.DrawEntTextViaLsp(L("sel"), L("xt"), L("yt"), L("wt"), 2.5, 0, 1, 2, 256, L("Via"),
                          L("PRF"), L("SHEET"), true);
    lsp.DoneParamLisp();
    ASSERT_TRUE(lsp.CloseLspFile());

    const cadhost::lisp::RunResult result = host.runFile(path.toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();

    const cadhost::GroupList line = Only("LINE");
    EXPECT_EQ(Str(line, 8), "PRF");
    ExpectPoint(Pt(line, 11), 10, 5, 0);
    EXPECT_DOUBLE_EQ(Real(Only("CIRCLE"), 40), 2);

    const auto texts = host.entities("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(Str(texts[0].groups, 1), kote.toStdString());
    double abcA = 0, abcC = 0, descent = 0;
    // Measured with the height and width factor passed to AddText, so abcA is the same offset that
    // the request takes off the x of 20.
    GetTextWidthFactorScaled(kote, 2.5, 0.8, L("DejaVu Sans"), abcA, abcC, descent);
    EXPECT_NEAR(Pt(texts[0].groups, 10).x, 20 - abcA, 1e-9) << "left bearing taken off";
    EXPECT_EQ(Str(texts[1].groups, 1), "Via");
    EXPECT_EQ(Str(texts[1].groups, 8), "SHEET");
    // The last argument of DrawEntTextViaLsp marks the font as SHX, so no bearing or descent moves
    // the point from xt and yt.
    ExpectPoint(Pt(texts[1].groups, 10), 300, 10, 0);
    EXPECT_EQ(Eval(L("(sslength sel)")), "1");
    EXPECT_EQ(Str(Only("MTEXT"), 1), "Two\\Plines");

    const auto polylines = host.entities("LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(Int(polylines[0].groups, 70), 0);
    EXPECT_EQ(Int(polylines[0].groups, 62), 2);
    EXPECT_EQ(Vertices(polylines[0].groups).size(), 3u);
    EXPECT_EQ(Int(polylines[1].groups, 70), 1);
    EXPECT_EQ(Str(polylines[1].groups, 8), "SHEET");
    const auto frame = Vertices(polylines[1].groups);
    ASSERT_EQ(frame.size(), 4u);
    ExpectPoint(frame[2], 80, 40, 0);

    const auto polylines3D = host.entities("POLYLINE");
    ASSERT_EQ(polylines3D.size(), 2u);
    // Only bit 1 means closed; the mask drops the 3-D bit 8, which both polylines carry.
    EXPECT_EQ(Int(polylines3D[0].groups, 70) & 1, 0) << "open";
    EXPECT_EQ(Int(polylines3D[1].groups, 70) & 1, 1) << "closed";
    const auto vertices = host.subEntities(polylines3D[0].name);
    ASSERT_EQ(vertices.size(), 4u) << "three vertices and the end";
    ExpectPoint(Pt(vertices[2].groups, 10), 5, 5, 3);

    const auto inserts = host.entities("INSERT");
    ASSERT_EQ(inserts.size(), 2u) << "the old title insert inside the window is gone";
    // Inserts come back in drawing order: the anonymous one was requested before the title.
    const cadhost::GroupList& anonymous = inserts[0].groups;
    EXPECT_EQ(Str(anonymous, 2).substr(0, 2), "*U");
    EXPECT_EQ(Str(anonymous, 1001), "KESTRA");
    EXPECT_EQ(Int(anonymous, 1070), 7);
    EXPECT_EQ(host.blockEntities(Str(anonymous, 2)).size(), 2u);
    const cadhost::GroupList& title = inserts[1].groups;
    EXPECT_EQ(Str(title, 2), "TITLE");
    EXPECT_EQ(Str(title, 8), "SHEET");
    ExpectPoint(Pt(title, 10), 60, 40, 0);
    const auto attributes = host.subEntities(inserts[1].name);
    ASSERT_FALSE(attributes.empty());
    EXPECT_EQ(Str(attributes[0].groups, 1), "12");
    EXPECT_DOUBLE_EQ(Real(attributes[0].groups, 41), 0.8);

    EXPECT_EQ(Eval(L(R"((list (getvar "OSMODE") (getvar "ATTREQ") (getvar "CMDECHO")
                              (getvar "CLAYER")))")),
              "(37 1 1 \"0\")");
}

TEST_F(FisLspRequestsRunContainer, SheetCornersAndFrameAtKnownAndLispPositions) {
    // The corner marks drawn from the program's numbers and those drawn from
    // LISP variables of the same sheet lie on each other.
    TPaperProp paper;
    // The printable area leaves 210 - 5 - 200 = 5 on the right and 297 - 5 - 287 = 5 at the
    // bottom, room enough for its own corner marks.
    paper.Wpag = 210;
    paper.Hpag = 297;
    paper.Wprn = 200;
    paper.Hprn = 287;
    paper.MgPrinStg = 5;
    paper.MgPrinSus = 5;
    TLspContainer known;
    known.DrawColturi(1000, 500, 210, 297, 10, 256, L("COLT"), false);
    TLspContainer viaLisp;
    viaLisp.AddFunctionEntMake2();
    viaLisp.WriteLnText(L("(setq sel (ssadd) Xins 1000.0 Yins 500.0 Wpag 210.0 Hpag 297.0 "
                          "MgPrinStg 5.0 MgPrinSus 5.0)"));
    viaLisp.DrawColturiViaLsp(L("sel"), 1, paper, L("COLT"));
    viaLisp.AddFunctionDesTabelFromLst();
    paper.MgChenStg = 20;
    paper.MgChenSus = 10;
    paper.Wchen = 180;
    paper.Hchen = 277;
    paper.GrChen = 0.5;
    // The frame starts at 1000 + 20 and 500 - 10, then spans 180 and 277, so its corners run from
    // (1020, 490) to (1200, 213).
    viaLisp.DrawChenPageViaLsp(L("sel"), paper, L("PAGE"));
    // The known marks run first and so take places 0 to 3 in the drawing; the marks from LISP
    // variables follow from 4 on.
    for (int i = 0; i < known.CountLines(); ++i) {
        Run(known.ItemLsp(i));
    }
    TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("sheet.lsp"));
    viaLisp.OpenLspFile(path, false);
    ASSERT_TRUE(viaLisp.CloseLspFile());
    const cadhost::lisp::RunResult result = host.runFile(path.toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();

    const auto marks = host.entities("LWPOLYLINE");
    ASSERT_EQ(marks.size(), 13u) << "4 known, 4 of the sheet, 4 of the printable area, the frame";
    // The four known marks are not in sel: 13 - 4 = 9.
    EXPECT_EQ(Eval(L("(sslength sel)")), "9");
    const cadhost::GroupList& frame = marks[12].groups;
    EXPECT_EQ(Str(frame, 8), "PAGE");
    EXPECT_EQ(Int(frame, 70) & 1, 1);
    EXPECT_DOUBLE_EQ(Real(frame, 43), 0.5);
    const auto corners = Vertices(frame);
    ASSERT_EQ(corners.size(), 4u);
    ExpectPoint(corners[0], 1020, 490, 0);
    ExpectPoint(corners[2], 1200, 213, 0);
    for (int k = 0; k < 4; ++k) {
        const auto a = Vertices(marks[k].groups);
        const auto b = Vertices(marks[k + 4].groups);
        ASSERT_EQ(a.size(), 3u);
        ASSERT_EQ(b.size(), 3u);
        for (int v = 0; v < 3; ++v) {
            ExpectPoint(b[v], a[v].x, a[v].y, 0);
        }
        EXPECT_EQ(Str(marks[k + 4].groups, 8), "COLT");
    }
    // Top-right corner of the sheet: legs of 10 along both edges.
    const auto topRight = Vertices(marks[1].groups);
    ExpectPoint(topRight[0], 1200, 500, 0);
    ExpectPoint(topRight[1], 1210, 500, 0);
    ExpectPoint(topRight[2], 1210, 490, 0);
    // The printable area's top-left mark points outwards, closed, in red.
    const cadhost::GroupList& printable = marks[8].groups;
    EXPECT_EQ(Int(printable, 70), 1);
    EXPECT_EQ(Int(printable, 62), 1);
    const auto outwards = Vertices(printable);
    // The corner itself is (1000 + 5, 500 - 5); a leg length of -3 turns both legs away from the
    // area, to y 498 and x 1002.
    ExpectPoint(outwards[0], 1005, 498, 0);
    ExpectPoint(outwards[1], 1005, 495, 0);
    ExpectPoint(outwards[2], 1002, 495, 0);
}

// The requests of the LISP program container: the lines each one adds.
#include "EntMakeCalls.h"
#include "EntMakeEntities.h"
#include "EntMakeLibrary.h"
#include "EntMakeParcel.h"
#include "EntMakeTable.h"
#include "EntMakeTextMeasure.h"
#include "EntMakeTexts.h"
#include "FisLsp.h"
#include "LispTextCheck.h"
#include "OutputTestFixture.h"

#include <FisLay.h>

#include <functional>

namespace {

// One request and what it must leave in a fresh container. An empty list in lines means that
// nothing was added, while a list holding one null QString means that an empty line was added; the
// two are different results.
struct RequestCase {
    const char* name;
    std::function<void(TLspContainer&)> request;
    QStringList lines;
};

// Runs each case on its own container, so no case sees the lines of an earlier one. A mismatch
// does not stop the loop, so one run reports each failing case.
void ExpectLines(const std::vector<RequestCase>& cases) {
    for (const RequestCase& c : cases) {
        TLspContainer lsp;
        c.request(lsp);
        // As one text each, so that a failure shows the lines.
        EXPECT_EQ(Lines(lsp).join(u'\n').toStdString(), c.lines.join(u'\n').toStdString())
            << c.name << " (" << Lines(lsp).size() << " lines)";
        // The joined texts cannot tell no lines from one empty line, since both join to an empty
        // text; the count can.
        EXPECT_EQ(Lines(lsp).size(), c.lines.size()) << c.name;
    }
}

// The rectangle from (0, 0) to (10, 5) as one closed polyline (70 is 1) of width 0.5 (43), its
// corners listed counter-clockwise from the first. Layer, colour, linetype and scale groups are
// missing because the request leaves them at their defaults: no name, 256 and 1.
const QString rectangle = L(
    R"((entmake '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(100 . "AcDbPolyline")(90 . 4)(70 . 1)(43 . 0.5)(38 . 0.0))"
    R"((10 0.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 10.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0))"
    R"((10 10.0 5.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 0.0 5.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0))))");

} // namespace

using FisLspRequests = OutputTest;

TEST_F(FisLspRequests, EntityRequestsAddTheirEntityText) {
    const TPoint2DArray two{{0, 0}, {1.5, 2}};
    const TPoint3DArray path{{1, 2, 3}, {4, 5, 6}};
    // The header, the vertices and the SEQEND form a single line of the container, in the order
    // entmake needs, closed by CR and LF. The header's flag is left open as %1: 8 marks a 3-D
    // polyline, and 1 more closes it, giving 9.
    const QString polyline3D =
        L(R"((entmake '((0 . "POLYLINE")(8 . "ROAD")(66 . 1)(70 . %1)(40 . 0.0)(41 . 0.0))))"
          R"((entmake '((0 . "VERTEX")(10 1.0 2.0 3.0)(70 . 32))))"
          R"((entmake '((0 . "VERTEX")(10 4.0 5.0 6.0)(70 . 32))))"
          R"((entmake '((0 . "SEQEND"))))"
          "\r\n");
    ExpectLines({
        {"line",
         [](TLspContainer& l) { l.AddLine(0, 0, 0, 10, 5.5, 0, 256, {}, {}, 1); },
         {L(R"((entmake '((0 . "LINE")(10 0.0 0.0 0.0)(11 10.0 5.5 0.0))))")}},
        {"rectangle",
         [](TLspContainer& l) { l.AddChen(0, 0, 10, 5, 0.5, 256, {}, {}, 1); },
         {rectangle}},
        {"text with metrics and a tail",
         [](TLspContainer& l) {
             // Left-aligned text moves back by its left bearing abcA, so x becomes 100 - 0.1 =
             // 99.9 in group 10 and group 11 alike. The empty argument after the layer is the
             // tail, which here adds nothing.
             l.AddText(100, 50, 0, 2.5, 1, 0, 0.1, 0, 0, 0, 0, 256, L("KM 0+100"), L("ROMANS"),
                       L("PRF_TAB"), {}, false, {});
         },
         {L(R"((entmake '((0 . "TEXT")(8 . "PRF_TAB")(10 99.9 50.0 0.0)(40 . 2.5)(1 . "KM 0+100"))"
            R"((50 . 0.0)(41 . 1.0)(7 . "ROMANS")(72 . 0)(11 99.9 50.0 0.0)(73 . 0))))")}},
        {"polyline of one point",
         [](TLspContainer& l) {
             // A polyline needs two points; with fewer the request adds no line at all, unlike a
             // rejected entity further down, which leaves an empty line.
             l.AddPoly({{1, 1}}, 0, 0, false, 256, false, {}, {}, 1, false, {}, 8);
         },
         {}},
        {"polyline of two points",
         [&](TLspContainer& l) {
             l.AddPoly(two, 0, 0, false, 256, false, {}, {}, 1, false, {}, 8);
         },
         {L(R"((entmake '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(100 . "AcDbPolyline")(90 . 2)(70 . 0)(43 . 0.0)(38 . 0.0))"
            R"((10 0.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 1.5 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0))))")}},
        {"polyline list with forced colour and linetype generation",
         [&](TLspContainer& l) {
             // Given a variable name, the request stores the list with setq instead of drawing it.
             // The flag 129 is 1 for closed plus 128 for linetype generation, and the forced
             // colour writes group 62 even for 256, which is otherwise left out. The height 1.25
             // goes to group 38.
             l.AddPoly(two, 0, 1.25, true, 256, true, L("A"), L("DASHED"), 0.5, true, L("pl"), 2);
         },
         {L(R"((setq pl '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(8 . "A")(6 . "DASHED")(48 . 0.5)(62 . 256))"
            R"((100 . "AcDbPolyline")(90 . 2)(70 . 129)(43 . 0.0)(38 . 1.25))"
            R"((10 0.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 1.5 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0))))")}},
        {"polyline on a layer expression",
         [&](TLspContainer& l) {
             // A quoted list is not evaluated, so a layer given as an expression would end up as
             // plain data. The head is therefore built with list and cons, while the vertices, all
             // constants, stay a quoted list that the lambda receives and append joins on.
             l.AddPoly(two, 0, 0, false, 256, false, L("(getvar \"CLAYER\")"), {}, 1, false, {}, 1);
         },
         {L(R"(((lambda (LwVertices) (entmake (append (list (cons 0 "LWPOLYLINE")(cons 100 "AcDbEntity"))"
            R"((cons 8 (getvar "CLAYER"))(cons 100 "AcDbPolyline")(cons 90 2)(cons 70 0)(cons 43 0.0))"
            R"((cons 38 0.0)) LwVertices))) '((10 0.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0))"
            R"((10 1.5 2.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0))))")}},
        // Without its head the vertices would break the program.
        {"polyline of negative width",
         [&](TLspContainer& l) {
             // A width below 0 drops the whole entity, vertices included, but still leaves one
             // empty line.
             l.AddPoly(two, -1, 0, false, 256, false, {}, {}, 1, false, {}, 8);
         },
         {QString()}},
        {"3-D polyline of one point",
         [](TLspContainer& l) {
             l.AddPoly3D({{1, 2, 3}}, true, 256, {});
         },
         {}},
        {"open 3-D polyline",
         [&](TLspContainer& l) { l.AddPoly3D(path, false, 256, L("ROAD")); },
         {polyline3D.arg(8)}},
        {"closed 3-D polyline",
         [&](TLspContainer& l) { l.AddPoly3D(path, true, 256, L("ROAD")); },
         {polyline3D.arg(9)}},
        {"circle of radius 0",
         [](TLspContainer& l) { l.AddCircle(0, 0, 0, 0, 1, {}, {}, 1); },
         {QString()}},
        {"insert of scale 0",
         [](TLspContainer& l) { l.AddInsert(0, 0, 0, 0, 0, {}, L("B")); },
         {QString()}},
        {"circle",
         [](TLspContainer& l) { l.AddCircle(1, 2, 0, 3, 5, L("C"), {}, 1); },
         {LspEntCircle(1, 2, 0, 3, 5, L("C"), {}, 1, {})}},
        {"insert",
         [](TLspContainer& l) { l.AddInsert(1, 2, 0, 2, 0.5, L("C"), L("B")); },
         {LspEntInsert(1, 2, 0, 2, 0.5, L("C"), L("B"), {})}},
        {"multiline text",
         [](TLspContainer& l) {
             // The expected text comes from the LspEnt function itself, so this checks only that
             // the request hands over its arguments in the right places; the differing values help
             // a swap to show.
             l.AddMText(1, 2, 0, 2.5, 0.8, 40, 0, true, 5, 3, L("a\"b"), L("ARIAL"), L("T"));
         },
         {LspEntMText(1, 2, 0, 2.5, 0.8, 40, 0, true, 5, 3, L("a\"b"), L("ARIAL"), L("T"), {})}},
        {"pi values", [](TLspContainer& l) { l.AddSetPiValues(); }, {LspSetPiValues()}},
    });
}

TEST_F(FisLspRequests, TextOverloadsPassTheirMetricsAndTail) {
    // Only the overload with a tail keeps the text as given; a face that
    // cannot be measured gives no bearings.
    TLspContainer lsp;
    // The numbers after the rotation are abcA, abcC and the descent, then the horizontal and
    // vertical alignment. With right and bottom alignment x is 5 + 0.25 / 4 = 5.0625 and y is 5 -
    // 0.3 = 4.7; the abcA of 0.5 has no part in it.
    lsp.AddText(5, 5, 0, 2, 1, 0, 0.5, 0.25, 0.3, 2, 1, 256, L("K 1"), L("ROMANS"), {}, L("(x)"),
                false, {});
    lsp.AddText(5, 5, 0, 2, 1, 0, 0.5, 0.25, 0.3, 2, 1, 256, L("K 1"), L("ROMANS"), {}, false,
                L("tv"));
    lsp.AddText(5, 5, 0, 2, 1, 0, 1, 0, 256, L("K 2"), L("NoSuchFace"), {}, false, {});
    ASSERT_EQ(lsp.CountLines(), 3);
    // Right-aligned, ending in 1, ROMANS: a quarter of abcC forward; bottom:
    // the descent down.
    EXPECT_EQ(lsp.ItemLsp(0),
              L(R"((entmake '((0 . "TEXT")(10 5.0625 4.7 0.0)(40 . 2.0)(1 . "K 1")(50 . 0.0))"
                R"((41 . 1.0)(7 . "ROMANS")(72 . 2)(11 5.0625 4.7 0.0)(73 . 1)))(x))"));
    EXPECT_TRUE(lsp.ItemLsp(1).startsWith(L("(setq tv '((0 . \"TEXT\")(10 5.0625 4.7 0.0)")));
    EXPECT_EQ(lsp.ItemLsp(2), LspEntText(5, 5, 0, 2, 1, 0, 0, 0, 0, 1, 0, 256, L("K 2"),
                                         L("NoSuchFace"), {}, {}, false, {}));
}

TEST_F(FisLspRequests, TextsTakeTheUnitsTheirFontLacksFromAscii) {
    // DejaVu Sans Mono has ș but not ả; DejaVu Sans has both.
    const QString text = QString::fromUtf8("ș ả");
    TLspContainer lsp;
    // Replacement works character by character: only ả becomes a, while ș, which the font has,
    // stays.
    lsp.AddText(0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 256, text, L("DejaVu Sans Mono"), {}, false, {});
    lsp.AddText(0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 256, text, L("DejaVu Sans"), {}, false, {});
    // The tail picks the overload that leaves the text alone, so the same font now keeps ả.
    lsp.AddText(0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 256, text, L("DejaVu Sans Mono"), {}, L("(x)"),
                false, {});
    ASSERT_EQ(lsp.CountLines(), 3);
    EXPECT_TRUE(lsp.ItemLsp(0).contains(QString::fromUtf8("(1 . \"ș a\")")))
        << lsp.ItemLsp(0).toStdString();
    EXPECT_TRUE(lsp.ItemLsp(1).contains(QString::fromUtf8("(1 . \"ș ả\")")))
        << lsp.ItemLsp(1).toStdString();
    EXPECT_TRUE(lsp.ItemLsp(2).contains(QString::fromUtf8("(1 . \"ș ả\")")))
        << lsp.ItemLsp(2).toStdString();
}

TEST_F(FisLspRequests, BlockRequestsAddTheirSnippets) {
    ExpectLines({
        {"anonymous block head",
         [](TLspContainer& l) { l.AddAntetBlkAnonim(1, 2, 3); },
         {LspAntetBlkAnonim(1, 2, 3)}},
        {"anonymous block end", [](TLspContainer& l) { l.AddEndBlkAnonim(); }, {LspEndBlkAnonim()}},
        {"insert at a variable's point without extended data",
         [](TLspContainer& l) { l.AddInsertBlkAnonim(7, 8, 9, {}, 3, false, L("pt")); },
         {L(R"((if BlkName (entmake (list(cons 0 "INSERT")(cons 2 BlkName)(cons 10 pt)))))")}},
        {"insert with extended data",
         [](TLspContainer& l) { l.AddInsertBlkAnonim(7, 8, 9, L("PRF"), 3, true, {}); },
         {L(R"((if BlkName (entmake (list(cons 0 "INSERT")(cons 2 BlkName)(cons 8 "PRF"))"
            R"((cons 10 (list 7.0 8.0 9.0))(cons -3 (list (list "KESTRA" (cons 1070 3))))))))")}},
        {"insert at the view centre",
         [](TLspContainer& l) { l.AddInsertBlkAnonim(L("PRF"), 4, true); },
         {LspInsertBlkAnonimAtViewCtr(L("PRF"), 4, true)}},
        {"delete by extended data",
         [](TLspContainer& l) {
             // The definition and the call are separate requests, and the call does not bring the
             // definition along; a program has to add the definition first.
             l.AddFunctionDeleteBlkXdata();
             l.AddDeleteBlkWithXdata(12);
         },
         {LspFctDelBlkXdata(), L("(DelBlkXdata 12)")}},
        {"insert functions by attribute count",
         [](TLspContainer& l) {
             // Only 2 and 3 have versions of their own; 0, 1 and 7 all fall back to the function
             // for one attribute.
             for (int count : {0, 1, 7, 2, 3}) {
                 l.AddFunctionInsertBlkWithAtrib(count);
             }
         },
         {LspFctIBK_1(), LspFctIBK_1(), LspFctIBK_1(), LspFctIBK_2(), LspFctIBK_3()}},
        {"inserts with attributes",
         [](TLspContainer& l) {
             l.AddInsertBlkWith_1Atrib(L("T"), L("P"), L("NR"), L("1"), 1, 2, 3, 0.8, true);
             l.AddInsertBlkWith_2Atrib(L("T"), L("P"), L("A"), L("B"), L("1"), L("2"), 1, 2, 3,
                                       false);
             l.AddInsertBlkWith_3Atrib(L("T"), L("P"), L("A"), L("B"), L("C"), L("1"), L("2"),
                                       L("3"), 1, 2, 3, false);
         },
         {LspCallIBK_1(L("T"), L("P"), L("NR"), L("1"), 1, 2, 3, 0.8, true, {}),
          LspCallIBK_2(L("T"), L("P"), L("A"), L("B"), L("1"), L("2"), 1, 2, 3, false, {}),
          LspCallIBK_3(L("T"), L("P"), L("A"), L("B"), L("C"), L("1"), L("2"), L("3"), 1, 2, 3,
                       false, {})}},
        {"deletions",
         [](TLspContainer& l) {
             l.AddDelAllBlock(L("T"));
             l.AddDelBlockInsideWin(L("T"), 0, 0, 5, 5);
             l.AddDelBlockWithAttrInsideWin(L("T"), L("NR"), L("4"), 0, 0, 5, 5);
         },
         {LspCallDelAllBlockName(L("T")), LspCallDelBlockNameInWin(L("T"), 0, 0, 5, 5),
          LspCallDelBlockWithAttr(L("T"), L("NR"), L("4"), 0, 0, 5, 5)}},
        {"insert from a file",
         [](TLspContainer& l) { l.AddInsertBlock(L("T"), L("/b/"), L("P"), 1, 2, 3, 2, true); },
         {LspInsertBlockFromFile(L("T"), L("/b/"), L("P"), 1, 2, 3, 2, true, {})}},
        {"plain insert without clean-up",
         [](TLspContainer& l) {
             // With no attribute value and the clean-up switched off, the request comes down to an
             // insert from the file, and the window, the 0.8 and the name NR go unused.
             l.AddInserBlock(L("T"), L("/b/"), L("P"), 1, 2, 3, 2, 0.8, false, 0, 0, 9, 9, {},
                             L("NR"));
         },
         {LspInsertBlockFromFile(L("T"), L("/b/"), L("P"), 1, 2, 3, 2, false, {})}},
        {"insert with attribute after clearing the window",
         [](TLspContainer& l) {
             // An attribute value switches to the attribute function, which takes no folder: the
             // block name, layer, x 1, y 2, scale 2 and 0.8 are passed on, but /b/ and the 3 are
             // not. The deletion has to come first, because the new insert at (1, 2) lies in the
             // window from (0, 0) to (9, 9) and would be removed with the old ones.
             l.AddInserBlock(L("T"), L("/b/"), L("P"), 1, 2, 3, 2, 0.8, true, 0, 0, 9, 9, L("12"),
                             L("NR"));
         },
         {LspCallDelBlockNameInWin(L("T"), 0, 0, 9, 9),
          LspCallIBK_1(L("T"), L("P"), L("NR"), L("12"), 1, 2, 2, 0.8, false, {})}},
        {"insert with attribute after clearing that attribute's inserts",
         [](TLspContainer& l) {
             // The same insert, but the deletion is narrowed to the attribute NR with the value
             // 12, so inserts of T with another number stay. It too must come before the insert,
             // which carries that very value.
             l.AddInserBlockWithAttr(L("T"), L("/b/"), L("P"), 1, 2, 3, 2, 0.8, true, 0, 0, 9, 9,
                                     L("12"), L("NR"));
         },
         {LspCallDelBlockWithAttr(L("T"), L("NR"), L("12"), 0, 0, 9, 9),
          LspCallIBK_1(L("T"), L("P"), L("NR"), L("12"), 1, 2, 2, 0.8, false, {})}},
    });
}

TEST_F(FisLspRequests, CommandRequestsAddTheirSnippets) {
    ExpectLines({
        {"view and edit",
         [](TLspContainer& l) {
             // All six go into one container, so this also fixes that each adds one line and that
             // the lines keep the order of the calls.
             l.AddRotLastEnt(1, 2, 0.5);
             l.AddZoomWin(0, 0, 10, 10);
             l.AddZoomFact(0.5);
             l.AddZoomCentr(1, 2, 30);
             l.AddZoomEnt(L("sel"));
             l.AddCommandMove(L("sel"), 1, 2, L("pt"));
         },
         {LspCallRotLastEnt(1, 2, 0.5), LspZoomWin(0, 0, 10, 10), LspZoomFact(0.5),
          LspZoomCentr(1, 2, 30), LspZoomEnt(L("sel")), LspCommandMove(L("sel"), 1, 2, L("pt"))}},
        {"plot",
         [](TLspContainer& l) {
             l.AddFunctionCheckPlot();
             l.AddPlotWithCheck(L("Dev"), L("A4"), L("mono.ctb"), L("_L"), L("/o/p.pdf"), 0, 297,
                                210, 297, 1, L("no device"), L("no paper"), L("no table"), {}, {});
             l.AddPlotPrevious(L("/o/p.pdf"));
         },
         {LspFctCheckPlot(),
          LspPlotWithCheck(L("Dev"), L("A4"), L("mono.ctb"), L("_L"), L("/o/p.pdf"), 0, 297, 210,
                           297, 1, L("no device"), L("no paper"), L("no table"), {}, {}),
          LspPlotPrevious(L("/o/p.pdf"))}},
    });
}

TEST_F(FisLspRequests, LibraryRequestsAddTheirDefinitions) {
    using Request = void (TLspContainer::*)();
    // Requests without arguments, each paired with the function that gives its definition. A new
    // one of this kind needs only a row here.
    const std::pair<Request, QString> definitions[] = {
        {&TLspContainer::AddFunctionFixReal, LspFctFixReal()},
        {&TLspContainer::AddFunctionRoundReal, LspFctRoundReal()},
        {&TLspContainer::AddFunctionRoundToInt, LspFctRoundToInt()},
        {&TLspContainer::AddFunctionDespSir, LspFctDespSir()},
        {&TLspContainer::AddFunctionVerNumToInt, LspFctVerNumToInt()},
        {&TLspContainer::AddFunctionSetProdCad, LspSetProdCad()},
        {&TLspContainer::AddFunctionSetVerCad, LspSetVerCad()},
        {&TLspContainer::AddFunctionGetValidLW, LspFctGetValidW()},
        {&TLspContainer::AddFunctionRotLastEnt, LspFctRotLastEnt()},
        {&TLspContainer::AddFunctionSetPt2D, LspFctSetPt2D()},
        {&TLspContainer::AddFunctionGetPtMed, LspFctGetPtMed()},
        {&TLspContainer::AddFunctionGetValEnt, LspFctGetValEnt()},
        {&TLspContainer::AddFunctionGetPntFromEnt2, LspFctGetPntFromEnt2()},
        {&TLspContainer::AddFunctionGetEntName, LspFctGetEntName()},
        {&TLspContainer::AddFunctionEntNameIs, LspFctEntNameIs()},
        {&TLspContainer::AddFunctionEntGet2, LspFctEntGet2()},
        {&TLspContainer::AddFunctionEntGet3, LspFctEntGet3()},
        {&TLspContainer::AddFunctionEntMake2, LspFctEntMake2()},
        {&TLspContainer::AddFunctionHandEnt2, LspFctHandEnt2()},
        {&TLspContainer::AddFunctionGetHndEnt, LspFctGetHndEnt()},
        {&TLspContainer::AddFunctionGetCulEnt, LspFctGetCulEnt()},
        {&TLspContainer::AddFunctionGetNmLay, LspFctGetNmLay()},
        {&TLspContainer::AddFunctionSSaddset, LspFctSSaddset()},
        {&TLspContainer::AddFunctionGetCulLay, LspFctGetCulLay()},
        {&TLspContainer::AddFunctionMakeLay, LspFctMakeLay()},
        {&TLspContainer::AddFunctionLayOn, LspFctLayOn()},
        {&TLspContainer::AddFunctionSetLayLock, LspFctSetLayLock()},
        {&TLspContainer::AddFunctionSetLayTrueColor, LspFctSetLayTrueColor()},
        {&TLspContainer::AddFunctionTestTextPoly, LspFctTestTextPoly()},
        {&TLspContainer::AddFunctionMarcLstPct, LspFctMarcLstPct()},
        {&TLspContainer::AddFunctionDeMarcLstPct, LspFctDeMarcLstPct()},
        {&TLspContainer::AddFunctionMarcEntPoly, LspFctMarcEntPoly()},
        {&TLspContainer::AddFunctionDeMarcEntPoly, LspFctDeMarcEntPoly()},
        {&TLspContainer::AddFunctionGetNrWord, LspFctGetNrWord()},
        {&TLspContainer::AddFunctionTestFlagPoly, LspFctTestFlagPoly()},
        {&TLspContainer::AddFunctionGetNrVxPoly2D, LspFctGetNrVxPoly2D()},
        {&TLspContainer::AddFunctionDrawLstPoly2D, LspFctDrawLstPoly2D()},
        {&TLspContainer::AddFunctionEntModLst, LspFctEntModLst()},
        {&TLspContainer::AddFunctionDelEntLstEnt, LspFctDelEntLstEnt()},
        {&TLspContainer::AddFunctionGetBoxText, LspFctGetBoxText()},
        {&TLspContainer::AddFunctionGetBoxTextOffset, LspFctGetBoxTextOffset()},
        {&TLspContainer::AddFunctionFindEntText, LspFctFindEntText()},
        {&TLspContainer::AddFunctionFindEntTextAndReplace, LspFctFindEntTextAndReplace()},
        {&TLspContainer::AddFunctionMakeGetNewScaleForRect, LspFctMakeGetNewScaleForRect()},
        {&TLspContainer::AddFunctionDelAllBlockName, LspFctDelAllBlockName()},
        {&TLspContainer::AddFunctionDelBlockNameInWin, LspFctDelBlockNameInWin()},
        {&TLspContainer::AddFunctionDelBlkWithNameAndPoz, LspFctDelBlkWithNameAndPoz()},
        {&TLspContainer::AddFunctionDelBlockWithAttr, LspFctDelBlockWithAttr()},
        {&TLspContainer::AddFunctionTestIsBlkCuAttr, LspFctTestIsBlkCuAttr()},
        {&TLspContainer::AddFunctionMakeAnonimBlkExData, LspFctMakeAnonimBlkExData()},
        {&TLspContainer::AddFunctionGetLngTextBox, LspFctGetLngTextBox()},
        {&TLspContainer::AddFunctionGetLngText, LspFctGetLngText()},
        {&TLspContainer::AddFunctionGetFactWidthText, LspFctGetFactWidthText()},
        {&TLspContainer::AddFunctionGetAlignMText, LspFctGetAlignMText()},
        {&TLspContainer::AddFunctionDesText, LspFctDesText()},
        {&TLspContainer::AddFunctionGetBoxHeight, LspFctGetBoxHeight()},
        {&TLspContainer::AddFunctionDesMText, LspFctDesMText()},
        {&TLspContainer::AddFunctionDesTabelFromLst, LspFctDesTabelFromLst()},
        {&TLspContainer::AddFunctionEntHasVloLdata, LspFctEntHasVloLdata()},
        {&TLspContainer::AddFunctionDlgConfWriImob, LspFctDlgConfWriImob()},
        {&TLspContainer::AddFunctionConfirmImob, LspFctConfirmImob()},
        {&TLspContainer::AddFunctionActualDpEntPct2, LspFctActualDpEntPct2()},
        {&TLspContainer::AddFunctionHasEntsInsideRect, LspFctHasEntsInsideRect()},
        {&TLspContainer::AddFunctionFindFreePosCirc, LspFctFindFreePosCirc()},
    };
    // A fresh container for each pair and a comparison with a list of exactly one line: a request
    // adds its own definition and no other. A program must therefore also request the helpers that
    // a definition calls.
    for (const auto& [request, definition] : definitions) {
        TLspContainer lsp;
        (lsp.*request)();
        EXPECT_EQ(Lines(lsp), QStringList{definition});
    }
    // Requests whose definitions take the program's values.
    const QString app = L("KESTRA");
    const QString key = L("IMOB");
    ExpectLines({
        {"with values",
         [&](TLspContainer& l) {
             l.AddFunctionAddPolyEntToLst(L("Polys"));
             l.AddFunctionDrawBoxText(500);
             l.AddFunctionDelEntLdata(key);
             l.AddFunctionGetLstImobData_ParcIDXData(app);
             l.AddFunctionGetLstImobData_ParcIDLData(key);
             l.AddFunctionSetIDXDataUsed(app);
             l.AddFunctionGetLstEntEti_ParcIDXdata(app);
             l.AddFunctionGetLstEntConstr_ParcIDXdata(app);
             l.AddFunctionGetLstEntSubparc_ParcIDXdata(app);
             l.AddFunctionSetAllData_ParcIDXData(app, key);
             l.AddFunctionUpdateParcTCX(app, 500);
             l.AddFunctionFinalizeSaveImob(4242, L("/tmp/a b.txt"));
             l.AddFunctionAddPctExData(app);
             l.AddFunctionGetPctExData(app);
             l.AddFunctionEntIsPct2(L("PCT"));
             l.AddFunctionFindPct(L("PCT"), 0.5);
             l.AddFunctionInsBlkPnt2(L("PTS"), L("PCT"), L("A1"), L("A2"), L("A3"));
             l.AddFunctionInsPt(0.001);
         },
         {LspFctAddPolyEntToLst(L("Polys")), LspFctDrawBoxText(500), LspFctDelEntLdata(key),
          LspFctGetLstImobData_ParcIDXData(app), LspFctGetLstImobData_ParcIDLData(key),
          LspFctSetIDXDataUsed(app), LspFctGetLstEntEti_ParcIDXdata(app),
          LspFctGetLstEntConstr_ParcIDXdata(app), LspFctGetLstEntSubparc_ParcIDXdata(app),
          LspFctSetAllData_ParcIDXData(app, key), LspFctUpdateParcTCX(app, 500),
          LspFctFinalizeSaveImob(4242, L("/tmp/a b.txt")), LspFctAddPctExData(app),
          LspFctGetPctExData(app), LspFctEntIsPct2(L("PCT")), LspFctFindPct(L("PCT"), 0.5),
          LspFctInsBlkPnt2(L("PTS"), L("PCT"), L("A1"), L("A2"), L("A3")), LspFctInsPt(0.001)}},
    });
}

TEST_F(FisLspRequests, SheetCornersViaLispVariables) {
    TLspContainer lsp;
    // The position and the sheet size are given as names of LISP variables, so the lines carry
    // names where a program with known numbers would carry values. The leg length 5, the colour 1
    // and the closed flag are fixed while the lines are written.
    lsp.DrawColturiViaLsp(L("sel"), L("Xins"), L("Yins"), L("Wpag"), L("Hpag"), 5, 1, L("COLT"),
                          true);
    const QStringList lines = Lines(lsp);
    // One line sets Dcolt, the first corner takes eight and the other three seven each, as they
    // change only one coordinate: 1 + 8 + 3 * 7 = 30.
    ASSERT_EQ(lines.size(), 30);
    const QString vertex =
        L("(cons 10 (list %1 %2 0.0)) (cons 40 0.0) (cons 41 0.0) (cons 42 0.0)");
    // One entity is spread over five lines: the head, three vertices and the closing parentheses,
    // so none of these may be moved or dropped alone. The middle vertex is the corner itself, with
    // one leg going down and the other going right from it by Dcolt.
    EXPECT_EQ(
        lines.mid(0, 9),
        (QStringList{
            L("(setq Dcolt 5.0)"), L("(setq X Xins)"), L("(setq Y Yins)"),
            L(R"((setq ent (EntMake2 (list (cons 0 "LWPOLYLINE") (cons 100 "AcDbEntity") )"
              R"((cons 8 "COLT") (cons 100 "AcDbPolyline") (cons 62 1) (cons 90 3) (cons 70 1))"
              R"( (cons 43 0.0) (cons 38 0.0))"),
            vertex.arg(L("X"), L("(- Y Dcolt)")), vertex.arg(L("X"), L("Y")),
            vertex.arg(L("(+ X Dcolt)"), L("Y")), L(")))"), L("(if ent (ssadd ent sel))")}));
    // The corners go clockwise from the top left, and X and Y keep their values between them:
    // first X moves right, then Y moves down, then X goes back to Xins. Leaving a step out would
    // misplace the corners after it.
    EXPECT_EQ(lines[9], L("(setq X (+ Xins Wpag))"));
    EXPECT_EQ(lines[16], L("(setq Y (- Yins Hpag))"));
    EXPECT_EQ(lines[23], L("(setq X Xins)"));
    // Only the joined lines can be checked for balance, as the head of a mark opens parentheses
    // that are closed four lines later.
    EXPECT_TRUE(ScanLisp(lines.join(u'\n')).balanced);

    // By layer and open, on the current layer.
    lsp.Clear();
    lsp.DrawColturiViaLsp(L("sel"), L("Xins"), L("Yins"), L("Wpag"), L("Hpag"), 5, 256, {}, false);
    EXPECT_EQ(
        lsp.ItemLsp(3),
        L(R"((setq ent (EntMake2 (list (cons 0 "LWPOLYLINE") (cons 100 "AcDbEntity") )"
          R"((cons 100 "AcDbPolyline") (cons 90 3) (cons 70 0) (cons 43 0.0) (cons 38 0.0))"));
}

TEST_F(FisLspRequests, PaperCornersOnlyWhenTheMarginsLeaveRoom) {
    TPaperProp paper;
    paper.Wpag = 210;
    paper.Hpag = 297;
    paper.Wprn = 200;
    paper.Hprn = 287;
    paper.MgPrinStg = 5;
    paper.MgPrinSus = 5;
    // The printable area gets corner marks with legs of the smallest of mmpl * 3 and the margins
    // around it, and only when that exceeds mmpl * 0.3. With mmpl 1 a margin of 0.5 passes and 0.2
    // does not; with mmpl 10 a margin of 2.9 fails against 3.
    struct Case {
        double mmpl;
        double rightMargin; // Wpag - MgPrinStg - Wprn
        // 30 lines are the sheet's marks alone; 64 add four lines for Xprn, Yprn, Wprn and Hprn
        // and another 30 for the marks of the printable area.
        int lines;
        // Negative, so that the legs point away from the printable area; null where these marks
        // are not drawn.
        const char* dcolt; // of the printable area's corners
    } cases[] = {
        {1, 5, 64, "(setq Dcolt -3.0)"},   // mmpl x 3 is the smallest
        {1, 0.5, 64, "(setq Dcolt -0.5)"}, // a margin is the smallest
        {1, 0.2, 30, nullptr},             // no more than mmpl x 0.3
        {10, 2.9, 30, nullptr},
    };
    for (const Case& c : cases) {
        // Only the right margin varies; the others stay at 5. For a margin of 0.5 the width
        // becomes 210 - 5 - 0.5 = 204.5.
        paper.Wprn = paper.Wpag - paper.MgPrinStg - c.rightMargin;
        TLspContainer lsp;
        lsp.DrawColturiViaLsp(L("sel"), c.mmpl, paper, L("COLT"));
        const QStringList lines = Lines(lsp);
        ASSERT_EQ(lines.size(), c.lines) << c.rightMargin;
        EXPECT_EQ(lines[0], L("(setq Dcolt %1)").arg(c.mmpl * 10, 0, 'f', 1));
        if (c.dcolt) {
            // The second set begins where the sheet's 30 lines end. Its origin comes from
            // variables of the program, but its width and height are written as numbers from
            // paper.
            EXPECT_EQ(lines.mid(30, 5), (QStringList{L("(setq Xprn (+ Xins MgPrinStg))"),
                                                     L("(setq Yprn (- Yins MgPrinSus))"),
                                                     L("(setq Wprn %1)").arg(paper.Wprn, 0, 'f', 1),
                                                     L("(setq Hprn 287.0)"), L(c.dcolt)}));
            EXPECT_TRUE(lines[37].contains(L("(cons 62 1) (cons 90 3) (cons 70 1)")));
        }
    }
}

TEST_F(FisLspRequests, SheetFrameViaLispVariables) {
    TPaperProp paper;
    paper.MgChenStg = 20;
    paper.MgChenSus = 10.5;
    paper.Wchen = 180;
    paper.Hchen = 277.25;
    paper.GrChen = 0.5;
    TLspContainer lsp;
    // Each corner is derived from an earlier one, clockwise from the top left, so the lines must
    // stay in this order and Xins and Yins must be set before them. The last two lines draw the
    // polygon with width GrChen and add it to sel if it was made.
    lsp.DrawChenPageViaLsp(L("sel"), paper, L("PAGE"));
    EXPECT_EQ(
        Lines(lsp),
        (QStringList{
            L("(setq Xc0 (+ Xins 20.0))"), L("(setq Yc0 (- Yins 10.5))"),
            L("(setq Xc1 (+ Xc0 180.0))"), L("(setq Yc1 Yc0)"), L("(setq Xc2 Xc1)"),
            L("(setq Yc2 (- Yc1 277.25))"), L("(setq Xc3 Xc0)"), L("(setq Yc3 Yc2)"),
            L(R"((setq ent (EntMakeBoxPoly "PAGE" 0.5 (list Xc0 Yc0) (list Xc1 Yc1) (list Xc2 Yc2) (list Xc3 Yc3))))"),
            L("(if ent (ssadd ent sel))")}));
}

TEST_F(FisLspRequests, TextViaLispVariables) {
    struct Case {
        const char* txt;
        const char* font;
        double htxt;
        int alignH;
        int alignV;
        bool isShx;
        // Right alignment shifts by abcC, or by a quarter of it when the text ends in 1 and the
        // font is ROMANS or ROMAND; left alignment shifts by abcA. An SHX font gets no shift at
        // all.
        const char* shift; // the line that moves the point along the text, or none
        // There are 11 lines without any shift. A shift along the text by Uti adds one line and a
        // shift along U adds two: right-aligned and bottom gives 11 + 1 + 2 = 14, left-aligned 11
        // + 2 = 13.
        int lines;
    } cases[] = {
        {"KM 1", "ROMANS", 2.5, 2, 0, false, "(setq pti (polar pti Uti (/ abcC 4.0)))", 12},
        {"KM 2", "ROMANS", 2.5, 2, 0, false, "(setq pti (polar pti Uti abcC))", 12},
        {"KM 1", "ROMAND", 2.5, 2, 1, false, "(setq pti (polar pti Uti (/ abcC 4.0)))", 14},
        {"KM 1", "ROMANS", 2.5, 2, 0, true, nullptr, 11},
        {"KM 1", "ROMANS", 2.5, 0, 0, false, "(setq pti (polar pti U abcA))", 13},
        {"KM 1", "ROMANS", 2.5, 1, 1, false, "(setq pti (polar pti U otmDescent))", 13},
        {"KM 1", "ROMANS", 0, 0, 0, false, nullptr, 0},
        {"", "ROMANS", 2.5, 0, 0, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        TLspContainer lsp;
        lsp.DrawEntTextViaLsp(L("sel"), L("xt"), L("yt"), L("wt"), c.htxt, 0.5, c.alignH, c.alignV,
                              3, L(c.txt), L(c.font), L("PRF"), c.isShx);
        const QStringList lines = Lines(lsp);
        ASSERT_EQ(lines.size(), c.lines) << c.txt << c.font << c.alignH;
        // A height of 0 or an empty text adds nothing, not even the metrics.
        if (c.lines == 0) {
            continue;
        }
        // The bearings are scaled in the program because the width factor wt is known only when it
        // runs.
        EXPECT_EQ(lines[1], L("(setq abcA (* abcA wt))"));
        EXPECT_EQ(lines.mid(5, 3), (QStringList{L("(setq Hti 2.5)"), L("(setq Uti 0.5)"),
                                                L("(setq pti (list xt yt 0.0))")}));
        EXPECT_EQ(c.shift != nullptr, lines.contains(L(c.shift ? c.shift : "")))
            << c.txt << c.font << c.alignH;
        // Counted from the end, since the number of shift lines before it varies.
        EXPECT_EQ(lines[c.lines - 3], L(R"((setq ATxt "%1"))").arg(L(c.txt)));
        EXPECT_EQ(lines.last(), L("(if ent (ssadd ent sel))"));
    }
    // The layer is made a valid layer name and the style name a LISP string.
    TLspContainer lsp;
    // Three texts that would break the program if written as they are. The text and the style keep
    // their characters by escaping, while the layer is changed into a valid name.
    lsp.DrawEntTextViaLsp(L("sel"), L("xt"), L("yt"), L("wt"), 2.5, 0, 1, 2, 256, L("a\"b"),
                          L(R"(ROM"S\)"), L(R"( P"R\F )"), true);
    const QString layer = NormalizeLayerName(L(R"( P"R\F )"));
    // The expected line puts the layer between quotes without escaping it, which works only if it
    // has neither character.
    ASSERT_FALSE(layer.contains(u'"'));
    ASSERT_FALSE(layer.contains(u'\\'));
    // The last line but one makes the entity. Colour 256 leaves out group 62, and the alignments 1
    // and 2 end up in groups 72 and 73.
    EXPECT_EQ(lsp.ItemLsp(lsp.CountLines() - 2).toStdString(),
              (L(R"((setq ent (EntMake2 (list (cons 0 "TEXT") (cons 8 ")") + layer +
               L(R"(") (cons 10 pti) (cons 40 Hti) (cons 1 ATxt) (cons 50 Uti) (cons 41 wt))"
                 R"( (cons 7 "ROM\"S\\") (cons 72 1) (cons 11 pti) (cons 73 2)))))"))
                  .toStdString());
    const LispScan scan = ScanLisp(Lines(lsp).join(u'\n'));
    EXPECT_TRUE(scan.balanced);
    EXPECT_TRUE(scan.strings.contains(L("a\"b")));
}

/*
 * Compares the AutoLISP text that the call builders return with the exact text expected, without
 * running it. The builders turn C++ values into calls of library functions or into CAD commands:
 * strings are quoted and escaped, booleans become T or nil, and a tail given by the caller is
 * appended as it stands. Where the whole text matters less than its structure, ScanLisp splits it
 * into code and string contents and tells whether it is balanced.
 */
#include "EntMakeCalls.h"
#include "LispTextCheck.h"
#include "OutputTestFixture.h"

using EntMakeCallsTest = OutputTest;

TEST_F(EntMakeCallsTest, BlockCalls) {
    EXPECT_EQ(LspCallDelBlkXdata(12), L("(DelBlkXdata 12)"));
    EXPECT_EQ(LspCallIBK_1(L("TITLE"), L("PAGE"), L("NR"), L("12"), 10, 20.5, 1, 0.8, false,
                           L("(princ)")),
              L(R"((IBK_1 "TITLE" 10.0 20.5 1.0 "NR" "12" nil "PAGE" 0.8)(princ))"));
    // The factor is written with four decimals, so 0.12346 becomes 0.1235, and an empty layer
    // still takes its place as "" because the arguments are positional.
    EXPECT_EQ(LspCallIBK_1(L("T"), {}, L("NR"), L("1"), 0, 0, 2, 0.12346, true, {}),
              L(R"((IBK_1 "T" 0.0 0.0 2.0 "NR" "1" T "" 0.1235))"));
    // The builder takes the tags first and then the values, but the Lisp call wants them in pairs:
    // A with 1, B with 2.
    EXPECT_EQ(LspCallIBK_2(L("T"), L("P"), L("A"), L("B"), L("1"), L("2"), 1, 2, 3, true, L("x")),
              L(R"((IBK_2 "T" 1.0 2.0 3.0 "A" "1" "B" "2" T "P")x)"));
    EXPECT_EQ(LspCallIBK_3(L("T"), L("P"), L("A"), L("B"), L("C"), L("1"), L("2"), L("3"), 1, 2, 3,
                           false, {}),
              L(R"((IBK_3 "T" 1.0 2.0 3.0 "A" "1" "B" "2" "C" "3" nil "P"))"));
    EXPECT_EQ(LspCallDelAllBlockName(L("PT")), L(R"((DelAllBlockName "PT"))"));
    EXPECT_EQ(LspCallDelBlockNameInWin(L("PT"), 0, 1, 2.5, 3),
              L(R"((DelBlockNameInWin "PT" (list 0.0 1.0) (list 2.5 3.0)))"));
    EXPECT_EQ(LspCallDelBlockWithAttr(L("PT"), L("NR"), L("7"), 0, 1, 2, 3),
              L(R"((DelBlockWithAttr "PT" "NR" "7" (list 0.0 1.0) (list 2.0 3.0) nil))"));
    EXPECT_EQ(LspCallRotLastEnt(10, 0, 1.5), L("(RotLastEnt (list 10 0) 1.5)"));
}

TEST_F(EntMakeCallsTest, ValuesCannotEndTheirStrings) {
    // The backslash before the quote matters: escaping the quote alone would give \\", which Lisp
    // reads as one backslash and the end of the string.
    const QString hostile = L(R"(x\" (command "ERASE" "ALL" "") ")");
    const QString calls[] = {
        LspCallIBK_1(hostile, hostile, hostile, hostile, 0, 0, 1, 0, false, {}),
        LspCallIBK_3(hostile, hostile, hostile, hostile, hostile, hostile, hostile, hostile, 0, 0,
                     1, false, {}),
        LspCallDelAllBlockName(hostile),
        LspCallDelBlockWithAttr(hostile, hostile, hostile, 0, 0, 1, 1),
        LspInsertBlockFromFile(hostile, hostile, hostile, 0, 0, 0, 1, false, {}),
        LspPlotWithCheck(hostile, hostile, hostile, hostile, hostile, 0, 0, 1, 1, 1, hostile,
                         hostile, hostile, {}, {}),
        LspPlotPrevious(hostile),
    };
    for (const QString& call : calls) {
        const LispScan scan = ScanLisp(call);
        EXPECT_TRUE(scan.balanced) << call.toStdString();
        // String contents are kept apart from the code, so ERASE may turn up in the code only if a
        // value has ended its string too early.
        EXPECT_FALSE(scan.code.contains(L("ERASE"))) << call.toStdString();
    }
}

// Folder and extension are cut from the block name, so /blocks/Arrow.dwg becomes Arrow; the
// drawing's own block of that name goes before a file. The layer is made current only when it
// exists.
TEST_F(EntMakeCallsTest, InsertBlockFromFile) {
    EXPECT_EQ(
        LspInsertBlockFromFile(L("/blocks/Arrow.dwg"), L(R"(C:\Blocks\)"), L("SIGNS"), 1, 2, 0, 0.5,
                               false, {}),
        L(R"((setq BlkName "Arrow")(if (tblsearch "LAYER" "SIGNS")(setvar "CLAYER" "SIGNS"))(if (null (tblsearch "BLOCK" BlkName))(setq BlkName (findfile (strcat "C:\\Blocks\\" BlkName ".dwg"))))(if BlkName(progn (command "._INSERT" BlkName (list 1.0 2.0 0.0) 0.5 0.5 ""))))"));
    EXPECT_EQ(
        LspInsertBlockFromFile(L("Arrow"), L("/b/"), {}, 1, 2, 0, 1, true, L("pt ")),
        L(R"((setq BlkName "Arrow")(if (null (tblsearch "BLOCK" BlkName))(setq BlkName (findfile (strcat "/b/" BlkName ".dwg"))))(if BlkName(progn (command "._INSERT" BlkName pt 1.0 1.0 "")(entdel (entlast)))))"));
}

TEST_F(EntMakeCallsTest, PlotWithCheck) {
    // The checks are nested ifs whose failing branch shows the alert, so the first failure stops
    // the rest. The four closing brackets at the end belong to the progn and the three ifs.
    const QString checks =
        L("(if (and (/= \"DWG To PDF.pc3\" \"\") (null (PrinterExists \"DWG To PDF.pc3\"))) "
          "(alert \"No device\")\r\n"
          "(if (and (/= \"DWG To PDF.pc3\" \"\") (/= \"ISO A4\" \"\") (null (PaperSizeExists "
          "\"DWG To PDF.pc3\" \"ISO A4\")))(alert \"No paper\")\r\n"
          "(if (and (/= \"mono.ctb\" \"\") (null (PlotStyleTableExists \"mono.ctb\")))"
          "(alert \"No table\")\r\n(progn \r\n");
    EXPECT_EQ(
        LspPlotWithCheck(L("DWG To PDF.pc3"), L("ISO A4"), L("mono.ctb"), L("_L"),
                         L(R"(C:\out\sheet 1.pdf)"), 0, 297, 420, 297, 1000, L("No device"),
                         L("No paper"), L("No table"), {}, {}),
        checks +
            L(R"((command "._-PLOT" "_Y" "" "DWG To PDF.pc3" "ISO A4" "_M" "_L" "_N" "_W" (list 0.0 297) (list 420 0.0) "1=1000" "_C" "_Y" "mono.ctb" "_Y" "" "C:\\out\\sheet 1.pdf" "_Y" "_Y"))") +
            L("\r\n))))"));
    // This device gets no file name, just "_N" in its place, and the point expressions p1 and p2
    // replace the computed corners. Above, the second corner was 0 + 420 and 297 - 297.
    const QString pdf =
        LspPlotWithCheck(L("Microsoft Print to PDF"), L("A4"), {}, L("_P"), L("x.pdf"), 0, 0, 1, 1,
                         0.5, L("a"), L("b"), L("c"), L("p1"), L("p2"));
    EXPECT_TRUE(pdf.endsWith(
        L(R"((command "._-PLOT" "_Y" "" "Microsoft Print to PDF" "A4" "_M" "_P" "_N" "_W" p1 p2 "1=0.5" "_C" "_Y" "" "_Y" "" "_N" "_Y" "_Y"))") +
        L("\r\n))))")));
    EXPECT_FALSE(pdf.contains(L("x.pdf")));
    EXPECT_TRUE(ScanLisp(pdf).balanced);
    EXPECT_EQ(LspPlotPrevious(L(R"(C:\a.pdf)")),
              L(R"((command "._-PLOT" "_N" "" "PREVIOUS PLOT" "" "C:\\a.pdf" "_N" "_Y"))"));
}

TEST_F(EntMakeCallsTest, MoveAndZoom) {
    // The raw string needs its own delimiter, since the expected text itself holds a bracket
    // followed by a quote.
    EXPECT_EQ(LspCommandMove(L("ss"), 1, 0, L("pt")),
              L(R"-((COMMAND "._MOVE" ss "" "_NONE" (list 1 0.0)"_NONE" pt))-"));
    EXPECT_EQ(LspZoomWin(0, 0, 10, 5.5),
              L(R"((command "._ZOOM" "_W" (list 0.0 0.0)(list 10.0 5.5)))"));
    // Corners 5e-9 apart count as one point, and the window zoom turns into a centre zoom with
    // height 10.
    EXPECT_EQ(LspZoomWin(3, 4, 3 + 5e-9, 4 - 5e-9),
              L(R"((command "._ZOOM" "_C" (list 3.0 4.0) 10.0))"));
    EXPECT_EQ(LspZoomFact(0.5), L(R"((command "._ZOOM" "0.5X"))"));
    EXPECT_EQ(LspZoomFact(2.346), L(R"((command "._ZOOM" "2.35X"))"));
    EXPECT_EQ(LspZoomCentr(1, 2, 30), L(R"((command "._ZOOM" "_C" (list 1.0 2.0) 30.0))"));
    EXPECT_EQ(LspZoomEnt(L("(entlast)")), L(R"((command "._ZOOM" "_OBject" (entlast) ""))"));
}

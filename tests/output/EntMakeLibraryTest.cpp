/*
 * Checks generated LISP definitions as plain text, without running them. A table pairs the output
 * of many generator functions with the expected start of the definition, and one loop tests name,
 * parameter list, balance and single-line form. The other tests pin down what that loop can't see:
 * exact texts, the split between arguments and local variables, the scale written into the code,
 * and the line layout of the plot functions. The tests share no state, so they can run in any
 * order.
 */
#include "EntMakeLibrary.h"
#include "LispTextCheck.h"
#include "OutputTestFixture.h"

#include <QRegularExpression>

using EntMakeLibraryTest = OutputTest;

namespace {

// The head stops before the closing parenthesis because the text may go on with either ")" or " /
// locals)". Table entries leave out "(defun ", which the loop puts in front.
struct Definition {
    QString text;
    const char* head; // "(defun Name (parameters"
};

} // namespace

TEST_F(EntMakeLibraryTest, DefinitionsHaveTheirNamesAndParameters) {
    // The defined name can differ from the generator's, as with GetBoxTxtOffset and
    // GetNewScaleForRect. The comparison is case-sensitive although LISP symbols are not, so a
    // changed capital fails here. A generator that needs an argument gets a sample value.
    const Definition definitions[] = {
        {LspFctFixReal(), "FixReal (rl"},
        {LspFctRoundReal(), "RoundReal (rl"},
        {LspFctRoundToInt(), "RoundToInt (rl"},
        {LspFctDespSir(), "DespSir (sk chd"},
        {LspFctVerNumToInt(), "VerNumToInt (sir1 sir2"},
        {LspFctSetPt2D(), "SetPt2D (pt3d"},
        {LspFctGetPtMed(), "GetPtMed (ptd1 ptd2"},
        {LspFctGetNrWord(), "GetNrWord (nri"},
        {LspFctMakeGetNewScaleForRect(), "GetNewScaleForRect (RintW RintH RmaxW RmaxH"},
        {LspFctGetValEnt(), "GetValEnt (nrassoc entgin"},
        {LspFctGetPntFromEnt2(), "GetPntFromEnt2 (NrAssoc EntG"},
        {LspFctGetEntName(), "GetEntName (entgin"},
        {LspFctEntNameIs(), "EntNameIs (entgin nment"},
        {LspFctEntGet2(), "EntGet2 (entin"},
        {LspFctEntGet3(), "EntGet3 (entin NmApp"},
        {LspFctEntMake2(), "EntMake2 (entgin"},
        {LspFctHandEnt2(), "HandEnt2 (hnd"},
        {LspFctGetHndEnt(), "GetHndEnt (EntIn"},
        {LspFctGetCulEnt(), "GetCulEnt (entgin CulIni UseTrueColor"},
        {LspFctGetNmLay(), "GetNmLay (EntG"},
        {LspFctSSaddset(), "ssaddset (SelFrom SelTo"},
        {LspFctEntModLst(), "EntModLst (entg LstAsocEnt"},
        {LspFctDelEntLstEnt(), "DelEntLstEnt (LstEnt"},
        {LspFctTestTextPoly(), "TestTextPoly (stxt"},
        {LspFctTestFlagPoly(), "TestFlagPoly (flag"},
        {LspFctGetNrVxPoly2D(), "GetNrVxPoly2D (entgpoly"},
        {LspFctDrawLstPoly2D(), "DrawLstPoly2D (LstVxPl Ly cul gros flagClo ltyp hpoly"},
        {LspFctAddPolyEntToLst(L("HndLst")), "AddPolyEntToLst (LstEnt"},
        {LspFctFindEntText(), "FindEntText (IdentText"},
        {LspFctFindEntTextAndReplace(), "FindEntTextAndReplace (IdentText ReplaceWith"},
        {LspFctGetCulLay(), "GetCulLay (NmLay CulIni UseTrueColor"},
        {LspFctGetValidW(), "GetValidW (W"},
        {LspFctMakeLay(), "MakeLay (NmLay CulLay GrosLin LayIsOn LayPlot LayLock"},
        {LspFctLayOn(), "LayOn (NmLay"},
        {LspFctSetLayLock(), "SetLayLock (NmLay LayLock"},
        {LspFctSetLayTrueColor(), "SetLayTrueColor (denly R G B"},
        {LspFctIBK_1(), "IBK_1 (P1 P2 P3 P4 A1 B1 P7 P8 P9"},
        {LspFctIBK_2(), "IBK_2 (P1 P2 P3 P4 A1 B1 A2 B2 P7 P8"},
        {LspFctIBK_3(), "IBK_3 (P1 P2 P3 P4 A1 B1 A2 B2 A3 B3 P7 P8"},
        {LspFctDelBlkXdata(), "DelBlkXdata (idxd"},
        {LspFctDelAllBlockName(), "DelAllBlockName (BlkName"},
        {LspFctDelBlockNameInWin(), "DelBlockNameInWin (BlkName pt1 pt2"},
        {LspFctDelBlkWithNameAndPoz(), "DelBlkWithNameAndPoz (BlkName ptins Dst"},
        {LspFctDelBlockWithAttr(), "DelBlockWithAttr (BlkName AttrName AttrVal pt1 pt2 SelAll"},
        {LspFctTestIsBlkCuAttr(), "TestIsBlkCuAttr (entg"},
        {LspFctMakeAnonimBlkExData(), "MakeAnonimBlkExData (SelIn pins Sc IdXdata"},
        {LspFctRotLastEnt(), "RotLastEnt (ptrot urot"},
        {LspFctGetBoxText(), "GetBoxText (enttxt"},
        {LspFctGetBoxTextOffset(), "GetBoxTxtOffset (Lpct dsp"},
        {LspFctDrawBoxText(1000), "DrawBoxText (enttxt sp gr colt"},
        {LspFctMarcLstPct(), "MarcLstPct (LstPt cul HiLight"},
        {LspFctDeMarcLstPct(), "DeMarcLstPct ("},
        {LspFctMarcEntPoly(), "MarcEntPoly (entplg cul HiLight"},
        {LspFctDeMarcEntPoly(), "DeMarcEntPoly ("},
    };
    // "(defun Name (parameters / locals)" or "(defun Name (parameters)".
    const QRegularExpression parameterList(QStringLiteral(R"(^\(defun \S+ \(([^/)]*)[/)])"));
    for (const Definition& d : definitions) {
        const QString head = L("(defun ") + L(d.head);
        EXPECT_TRUE(d.text.startsWith(head)) << d.text.toStdString();
        const QRegularExpressionMatch match = parameterList.match(d.text);
        // Leaves the test at the first text without a parameter list, so the entries after it go
        // unchecked in that run.
        ASSERT_TRUE(match.hasMatch()) << d.head;
        // The prefix check alone would accept an extra parameter at the end. For FixReal the
        // second "(" of the head is at index 15, so mid(16) gives "rl", which must equal
        // everything captured before "/" or ")". A function without parameters compares two empty
        // strings.
        EXPECT_EQ(match.captured(1).trimmed(), head.mid(head.indexOf(u'(', 1) + 1)) << d.head;
        EXPECT_TRUE(ScanLisp(d.text).balanced) << d.head;
        EXPECT_FALSE(d.text.contains(u'\n')) << d.head;
    }
}

TEST_F(EntMakeLibraryTest, FixedTexts) {
    // The argument is written into the text as the name of the variable that collects the handles.
    // HndLst is not among the locals after the slash, so the definition appends to a variable
    // outside itself.
    EXPECT_EQ(LspFctAddPolyEntToLst(L("HndLst")),
              L("(defun AddPolyEntToLst (LstEnt / entpl ssHnd)(while LstEnt (setq ssHnd (car "
                "LstEnt) LstEnt (cdr LstEnt) entpl (HandEnt2 ssHnd))(if (and entpl (TestTextPoly "
                "(GetEntName (EntGet2 entpl))))(setq HndLst (append HndLst (list ssHnd))))))"));
    // PRODUCT is put in capitals before the case-sensitive search, and nil becomes "" because
    // strcase needs a string. A match at position 0 still counts, since only nil is false in LISP.
    // ProdCad stays 0 when none of the three names is found.
    EXPECT_EQ(
        LspSetProdCad(),
        L(R"((setq ProdCad 0 sprod (getvar "PRODUCT"))(if (null sprod) (setq sprod ""))(setq sprod (strcase sprod))(if (vl-string-search "BRICSCAD" sprod)(setq ProdCad 1)(if (vl-string-search "ZWCAD" sprod)(setq ProdCad 2)(if (vl-string-search "GSTARCAD" sprod)(setq ProdCad 3)))))"));
    EXPECT_TRUE(ScanLisp(LspSetVerCad()).balanced);
    EXPECT_TRUE(LspSetVerCad().startsWith(L("(setq VerCad 0)")));
}

TEST_F(EntMakeLibraryTest, DelBlockWithAttrKeepsItsVariablesLocal) {
    const QString text = LspFctDelBlockWithAttr();
    const qsizetype slash = text.indexOf(u'/');
    // Cuts out what stands between the first slash and the next closing parenthesis, which is the
    // list of locals in the defun header.
    const QString locals = text.mid(slash + 1, text.indexOf(u')', slash) - slash - 1);
    const QStringList names = locals.split(u' ', Qt::SkipEmptyParts);
    // A variable set without being declared after the slash would outlive the call and could
    // overwrite a global of the same name.
    for (const char* local : {"ns", "entblk", "ent", "entg"}) {
        EXPECT_TRUE(names.contains(L(local))) << local;
    }
    for (const char* argument : {"pt1", "pt2", "BlkName"}) {
        EXPECT_FALSE(names.contains(L(argument))) << argument;
    }
}

TEST_F(EntMakeLibraryTest, DrawBoxTextUsesTheDrawingScale) {
    // The scale is fixed when the text is generated: 500 appears as "500" without decimals and
    // 0.25 as "0.25". Another scale needs a newly generated definition.
    const QString text = LspFctDrawBoxText(500);
    EXPECT_TRUE(text.contains(L("(* sp 500)")));
    EXPECT_TRUE(text.contains(L("(* gr 500)")));
    EXPECT_TRUE(LspFctDrawBoxText(0.25).contains(L("(* sp 0.25)")));
}

TEST_F(EntMakeLibraryTest, PlotFunctionsOneALine) {
    const QStringList lines = LspFctCheckPlot().split(L("\r\n"));
    // One loading line and twelve definitions. The assertion also protects the indexing below.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], L("(vl-load-com)"));
    // An entry ending in ")" also proves that the function declares no locals. One that ends open
    // leaves the rest of its header unchecked.
    const char* names[] = {"GetActLay ()",
                           "GetActivePlotDevice ()",
                           "GetLayout (LayoutName",
                           "RefreshPlotDeviceInfo (LayoutObj",
                           "SetActivePlotDevice (PlotDeviceName)",
                           "GetActivePlotStyleTable ()",
                           "GetPlotDeviceNamesList (",
                           "GetPlotStyleTableNamesList (",
                           "GetPaperSizeList (PlotDeviceName",
                           "PrinterExists (PlotDeviceName)",
                           "PlotStyleTableExists (PlotStyleTableName)",
                           "PaperSizeExists (PlotDeviceName PaperSizeName)"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(lines[i + 1].startsWith(L("(defun ") + L(names[i])))
            << lines[i + 1].toStdString();
        EXPECT_TRUE(ScanLisp(lines[i + 1]).balanced) << names[i];
    }
}

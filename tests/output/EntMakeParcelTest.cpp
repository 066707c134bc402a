// The texts of the parcel and point-data definitions: whole forms, and the
// values the program puts into them.
#include "EntMakeParcel.h"
#include "LispTextCheck.h"

#include <gtest/gtest.h>

// Each builder gets short throwaway arguments, then its text is scanned for closed brackets and
// for a leftover @. None of the arguments here may contain @ itself, since a value such as the
// @APP used in the next test would fail that check.
TEST(EntMakeParcel, EveryTextIsWholeForms) {
    const QString texts[] = {
        LspFctEntHasVloLdata(),
        LspFctDelEntLdata(L("K")),
        LspFctGetLstImobData_ParcIDXData(L("a")),
        LspFctGetLstImobData_ParcIDLData(L("K")),
        LspFctSetIDXDataUsed(L("a")),
        LspFctGetLstEntEti_ParcIDXdata(L("a")),
        LspFctGetLstEntConstr_ParcIDXdata(L("a")),
        LspFctGetLstEntSubparc_ParcIDXdata(L("a")),
        LspFctSetAllData_ParcIDXData(L("a"), L("K")),
        LspFctDlgConfWriImob(),
        LspFctConfirmImob(),
        LspFctUpdateParcTCX(L("a"), 1),
        LspFctFinalizeSaveImob(1, L("f")),
        LspFctAddPctExData(L("a")),
        LspFctGetPctExData(L("a")),
        LspFctEntIsPct2(L("P")),
        LspFctFindPct(L("P"), 1),
        LspFctActualDpEntPct2(),
        LspFctInsBlkPnt2(L("L"), L("B"), L("A1"), L("A2"), L("A3")),
        LspFctInsPt(1),
        LspFctHasEntsInsideRect(),
        LspFctFindFreePosCirc(),
    };
    for (const QString& text : texts) {
        EXPECT_TRUE(ScanLisp(text).balanced) << text.toStdString();
        EXPECT_FALSE(text.contains(u'@')) << "every value filled in: " << text.toStdString();
    }
    // The split must give exactly four lines, so a CRLF after the last function would add an empty
    // fifth and fail. The assertion stops the test there, before lines[i] is indexed.
    const QStringList lines = LspFctFindFreePosCirc().split(L("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    const char* names[] = {"GetLstPtHex (pt Rhex", "HasTextEntsInside (pt Rhex",
                           "GetNrEntsInside (pt Rhex", "FindFreePosCirc (pt RzOb Dmax"};
    // The order of the definitions counts. Only the name and the first arguments are compared, so
    // the locals that follow can change without touching the test.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[i].startsWith(L("(defun ") + L(names[i]))) << lines[i].toStdString();
        EXPECT_TRUE(ScanLisp(lines[i]).balanced) << lines[i].toStdString();
    }
    // ssHnd is an argument only: a symbol may not be both.
    EXPECT_TRUE(LspFctConfirmImob().startsWith(L("(defun ConfirmImob (ssHnd IdTeren IdRow)(")));
}

TEST(EntMakeParcel, ValuesInTheTexts) {
    // The handle comes out as a quoted string of seven plain digits, with no exponent or grouping.
    EXPECT_TRUE(LspFctFinalizeSaveImob(1234567, L(R"(C:\tmp\a "b".txt)"))
                    .startsWith(L("(defun FinalizeSaveImob (SendBackEnt / ElPl ssHnd DestHnd)(setq "
                                  "DestHnd \"1234567\")")));
    // The path is compared with the string as Lisp reads it, so its backslashes and inner quotes
    // must have been escaped in the text.
    EXPECT_TRUE(ScanLisp(LspFctFinalizeSaveImob(1, L(R"(C:\tmp\a "b".txt)")))
                    .strings.contains(L(R"(C:\tmp\a "b".txt)")));
    // Application names in capitals, keys and block names unchanged; every
    // value read back as given.
    const struct {
        QString text;
        QString value;
    } quoted[] = {
        {LspFctSetIDXDataUsed(L("topo\"x")), L("TOPO\"X")},
        {LspFctGetLstEntEti_ParcIDXdata(L("Topo")), L("TOPO")},
        {LspFctDelEntLdata(L("Imob\\Data")), L("Imob\\Data")},
        {LspFctSetAllData_ParcIDXData(L("topo"), L("@APP")), L("@APP")},
        {LspFctEntIsPct2(L("Pct")), L("Pct")},
        {LspFctInsBlkPnt2(L("LAY"), L("BLK"), L("T\"1"), L("T2"), L("T3")), L("T\"1")},
    };
    for (const auto& q : quoted) {
        EXPECT_TRUE(ScanLisp(q.text).strings.contains(q.value))
            << q.text.toStdString() << " " << q.value.toStdString();
    }
    EXPECT_EQ(LspFctSetAllData_ParcIDXData(L("topo"), L("@APP")).count(L("\"TOPO\"")), 2);
    // The product is left for Lisp to work out: 2.5 goes in as (* 1.5 2.5), in both places.
    EXPECT_EQ(LspFctFindPct(L("PCT"), 2.5).count(L("(* 1.5 2.5)")), 2);
    // Zero keeps its decimal point, since Lisp reads a bare 0 as an integer.
    EXPECT_TRUE(LspFctInsPt(0).contains(L("(FindPct pt 0.0)")));
    EXPECT_TRUE(LspFctInsPt(0.005).contains(L("(FindPct pt 0.005)")));
    EXPECT_TRUE(LspFctUpdateParcTCX(L("a"), 500).contains(L("(cadr pttxt1) 500 AttrName")));
}

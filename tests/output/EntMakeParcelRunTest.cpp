// The parcel and point-data definitions run in the stand-in CAD host; the
// CAD-side functions they call (qqmc, qqow, ...) are recorders with scripted
// answers.
#include "EntMakeEntities.h"
#include "EntMakeLibrary.h"
#include "EntMakeParcel.h"
#include "HostRunFixture.h"
#include "LispTextCheck.h"

#include <map>
#include <numbers>

namespace {

// Gives every test a host with the definitions already loaded, plus helpers that draw texts and
// parcels and leave their handles or entity names in LISP variables. Tests change those variables
// and the globals of the definitions, so the steps within a test depend on their order.
class EntMakeParcelRunTest : public HostRunTest {
protected:
    void SetUp() override {
        HostRunTest::SetUp();
        const QString app = L("topo"); // written in capitals
        // Name under which the land-register data are kept as LDATA. The tests read it back in
        // this spelling.
        const QString key = L("ImobData");
        // Each definition follows what it calls.
        const QString definitions[] = {
            LspSetPiValues(),
            LspFctFixReal(),
            LspFctGetPtMed(),
            LspFctGetNrWord(),
            LspFctGetValEnt(),
            LspFctGetPntFromEnt2(),
            LspFctGetEntName(),
            LspFctEntNameIs(),
            LspFctEntGet2(),
            LspFctEntGet3(),
            LspFctEntMake2(),
            LspFctHandEnt2(),
            LspFctGetHndEnt(),
            LspFctGetCulEnt(),
            LspFctGetNmLay(),
            LspFctEntModLst(),
            LspFctDelEntLstEnt(),
            LspFctTestTextPoly(),
            LspFctTestFlagPoly(),
            LspFctGetNrVxPoly2D(),
            LspFctDrawLstPoly2D(),
            LspFctIBK_1(),
            LspFctDelBlockNameInWin(),
            LspFctDelBlkWithNameAndPoz(),
            LspFctDelBlockWithAttr(),
            LspFctGetBoxText(),
            LspFctGetBoxTextOffset(),
            LspFctSetIDXDataUsed(app),
            LspFctDrawBoxText(1000),
            LspFctMarcLstPct(),
            LspFctMarcEntPoly(),
            LspFctDeMarcEntPoly(),
            LspFctEntHasVloLdata(),
            LspFctDelEntLdata(key),
            LspFctGetLstImobData_ParcIDXData(app),
            LspFctGetLstImobData_ParcIDLData(key),
            LspFctGetLstEntEti_ParcIDXdata(app),
            LspFctGetLstEntConstr_ParcIDXdata(app),
            LspFctGetLstEntSubparc_ParcIDXdata(app),
            LspFctSetAllData_ParcIDXData(app, key),
            LspFctDlgConfWriImob(),
            LspFctConfirmImob(),
            LspFctUpdateParcTCX(app, 1000),
            LspFctFinalizeSaveImob(4242, L(R"(C:\tmp\"parc".txt)")),
            LspFctAddPctExData(app),
            LspFctGetPctExData(app),
            LspFctEntIsPct2(L("PCT")),
            LspFctActualDpEntPct2(),
            LspFctInsBlkPnt2(L("PUNCTE"), L("PCT"), L("NR"), L("Z"), L("COD")),
            LspFctHasEntsInsideRect(),
            LspFctFindFreePosCirc(),
        };
        for (const QString& definition : definitions) {
            Run(definition);
        }
        // The application has to be registered before entities can carry its extended data, so
        // this must come before any parcel is drawn. ATTREQ 0 keeps insertions from asking for
        // attribute values. ProdCad and VerCad are globals that the LDATA functions depend on; a
        // test that changes them alters which branch runs.
        Run(L(
            R"((regapp "TOPO")(setvar "ATTREQ" 0)(setq CurrTabSpace (getvar "CTAB") ProdCad 0 VerCad 0)(vl-load-com))"));
    }

    // A text at (x y); its handle is left in the LISP variable `var`.
    void Text(const char* var, double x, double y, const char* value) {
        // The text is centred (group 72 is 1), so group 11 is its real anchor and is given along
        // with group 10. The value goes into a LISP string unescaped and must hold no quotes or
        // backslashes. The handle is read at once, while the text is still the last entity.
        Run(QStringLiteral(
                "(entmake (list '(0 . \"TEXT\") '(8 . \"ETI\") (list 10 %1 %2 0.0) (list "
                "11 %1 %2 0.0) '(40 . 2.0) '(72 . 1) '(1 . \"%3\")))(setq %4 "
                "(GetHndEnt (entlast)))")
                .arg(x)
                .arg(y)
                .arg(L(value), L(var)));
    }
    // A closed square polyline of side `side` at (x y) with the parcel data
    // `xdata` (LISP expressions of groups after the application name); its
    // entity name is left in `var`.
    void Parcel(const char* var, double x, double y, double side, const char* xdata) {
        // Corners run counter-clockwise: (40 0) with side 2 gives (40 0), (42 0), (42 2), (40 2).
        // The data are spliced into a call of list and evaluated there, so constant groups need a
        // quote while (cons 1005 h1) picks up a handle. An empty string leaves just the
        // application name.
        Run(QStringLiteral("(entmake (list '(0 . \"LWPOLYLINE\") '(100 . \"AcDbEntity\") '(8 . "
                           "\"PARC\") '(100 . \"AcDbPolyline\") '(90 . 4) '(70 . 1) (list 10 %1 "
                           "%2) (list 10 %3 %2) (list 10 %3 %4) (list 10 %1 %4) (list -3 (list "
                           "\"TOPO\" %5))))(setq %6 (entlast))")
                .arg(x)
                .arg(y)
                .arg(x + side)
                .arg(y + side)
                .arg(L(xdata), L(var)));
    }
    // The data of TOPO on an entity, as LISP text.
    std::string Data(const char* var) {
        // The -3 group holds one list per application. cadr takes the one for TOPO and cdr drops
        // its name, leaving the bare groups; an entity without such data gives "nil".
        return Eval(QStringLiteral("(cdr (cadr (assoc -3 (entget %1 '(\"TOPO\")))))").arg(L(var)));
    }
};

} // namespace

TEST_F(EntMakeParcelRunTest, ParcelDataReaders) {
    Text("h1", 0, 0, "S=100");
    Text("h2", 0, 5, "Ion");
    Text("h3", 0, 10, "12");
    // The readers take an entity list, so most cases use literal lists that are not in the
    // drawing. They return pairs of entity name and handle, hence car and cadr. Fewer than four
    // leading handles count as no labels at all. The 1070 group says how many constructions
    // follow: with 2, c1 and c2 are taken and s1 is left to the sub-parcels. Without it, all
    // remaining handles, even s1 after 1071, are read as constructions.
    const char* cases[][2] = {
        // Labels: the first four handles; an absent one (or one not in the
        // drawing) has no entity.
        {R"((equal (list h1 h2 h3 "") (mapcar 'cadr (GetLstEntEti_ParcIDXdata (list (list -3 (list "TOPO" (cons 1005 h1) (cons 1005 h2) (cons 1005 h3) '(1005 . "") '(1070 . 0) '(1071 . 0))))))))",
         "T"},
        {R"((mapcar '(lambda (p) (= (type (car p)) 'ENAME)) (GetLstEntEti_ParcIDXdata (list (list -3 (list "TOPO" (cons 1005 h1) (cons 1005 h2) (cons 1005 h3) '(1005 . "FFF")))))))",
         "(T T T nil)"},
        {R"((GetLstEntEti_ParcIDXdata '((-3 ("TOPO" (1005 . "1") (1005 . "2") (1005 . "3"))))))",
         "nil"},
        {R"((GetLstEntEti_ParcIDXdata '((-3 ("OTHER" (1005 . "1") (1005 . "2") (1005 . "3") (1005 . "4"))))))",
         "nil"},
        // Constructions and sub-parcels after the labels.
        {R"((mapcar 'cadr (GetLstEntConstr_ParcIDXdata '((-3 ("TOPO" (1005 . "a1") (1005 . "a2") (1005 . "a3") (1005 . "a4") (1070 . 2) (1005 . "c1") (1005 . "c2") (1071 . 1) (1005 . "s1")))))))",
         R"(("c1" "c2"))"},
        {R"((mapcar 'cadr (GetLstEntSubparc_ParcIDXdata '((-3 ("TOPO" (1005 . "a1") (1005 . "a2") (1005 . "a3") (1005 . "a4") (1070 . 2) (1005 . "c1") (1005 . "c2") (1071 . 1) (1005 . "s1")))))))",
         R"(("s1"))"},
        {R"((mapcar 'cadr (GetLstEntConstr_ParcIDXdata '((-3 ("TOPO" (1005 . "a1") (1005 . "a2") (1005 . "a3") (1005 . "a4") (1005 . "c1") (1071 . 1) (1005 . "s1")))))))",
         R"(("c1" "s1"))"},
        {R"((GetLstEntSubparc_ParcIDXdata '((-3 ("TOPO" (1005 . "a1") (1005 . "a2") (1005 . "a3") (1005 . "a4") (1070 . 1) (1005 . "c1"))))))",
         "nil"},
        {R"((GetLstEntConstr_ParcIDXdata '((-3 ("TOPO" (1005 . "a1") (1005 . "a2") (1005 . "a3") (1005 . "a4"))))))",
         "nil"},
        // Land-register data of the older form: a braced group is one item.
        {R"((GetLstImobData_ParcIDXData '((-3 ("TOPO" (1000 . "a") (1002 . "{") (1000 . "b") (1000 . "c") (1002 . "}") (1000 . "d"))))))",
         R"(("a" "bc" "d"))"},
        {R"((GetLstImobData_ParcIDXData '((-3 ("OTHER" (1000 . "a")) ("TOPO" (1000 . "b"))))))",
         "nil"},
        {R"((SetIDXDataUsed '((0 . "LINE")) 2))", R"(((0 . "LINE") (-3 ("TOPO" (1070 . 2)))))"},
        {"(SetIDXDataUsed nil 2)", "nil"},
    };
    for (const auto& [lisp, value] : cases) {
        EXPECT_EQ(Eval(L(lisp)), value) << lisp;
    }
}

TEST_F(EntMakeParcelRunTest, SetAllDataWritesHandlesAndLandRegisterData) {
    Text("ha", 0, 0, "a");
    Text("hb", 0, 5, "b");
    Parcel("pl", 0, 0, 10,
           R"('(1000 . "old") '(1002 . "{") '(1000 . "x") '(1000 . "y") '(1002 . "}"))");
    // The labels a and b, no constructions; the older data become LDATA.
    Run(L("(entmod (SetAllData_ParcIDXData pl (list ha hb) T T nil \"\"))"));
    // Handles are given out by the host, so the comparison is made in LISP against ha and hb
    // instead of against fixed text.
    EXPECT_EQ(Eval(L("(equal (list (cons 1005 ha) (cons 1005 hb)) (list (nth 0 (cdr (cadr (assoc "
                     "-3 (entget pl '(\"TOPO\")))))) (nth 1 (cdr (cadr (assoc -3 (entget pl "
                     "'(\"TOPO\"))))))))")),
              "T");
    // The label part is filled up to four handles with empty ones, so its length stays fixed for
    // the readers. Counts of 0 follow, and no 1000 strings remain behind them.
    EXPECT_EQ(Data("pl").substr(Data("pl").find("(1005 . \"\")")),
              R"((1005 . "") (1005 . "") (1070 . 0) (1071 . 0)))");
    // The braced strings "x" and "y" arrive as the single item "xy", just as the reader of the
    // older form joins them.
    EXPECT_EQ(Eval(L(R"((vlax-ldata-get pl "ImobData"))")), R"(("old" "xy"))");
    EXPECT_EQ(Eval(L("(GetLstImobData_ParcIDLData pl (EntGet3 pl \"TOPO\"))")), R"(("old" "xy"))");

    // Lists not given are read back; given data replace the LDATA.
    Run(L("(entmod (SetAllData_ParcIDXData pl nil (list hb) nil '(\"new\") \"\"))"));
    EXPECT_EQ(Eval(L("(mapcar 'cadr (GetLstEntConstr_ParcIDXdata (EntGet3 pl \"TOPO\")))")),
              Eval(L("(list hb)")));
    EXPECT_EQ(Eval(L("(mapcar 'cadr (GetLstEntEti_ParcIDXdata (EntGet3 pl \"TOPO\")))")),
              Eval(L("(list ha hb \"\" \"\")")));
    EXPECT_EQ(Eval(L(R"((vlax-ldata-get pl "ImobData"))")), R"(("new"))");

    // An older host of product 2 finds no LDATA without an extension
    // dictionary: it keeps it and reads the XDATA.
    Run(L("(setq ProdCad 2 VerCad 20190101)"));
    EXPECT_EQ(Eval(L("(EntHasVloLdata (EntGet2 pl) \"ImobData\")")), "nil");
    Run(L("(DelEntLdata pl (EntGet2 pl))"));
    EXPECT_EQ(Eval(L(R"((vlax-ldata-get pl "ImobData"))")), R"(("new"))");
    // The extended data no longer hold any 1000 strings, because the first call moved them to
    // LDATA. Reading from there therefore gives nil although the LDATA still exist.
    EXPECT_EQ(Eval(L("(GetLstImobData_ParcIDLData pl (EntGet3 pl \"TOPO\"))")), "nil");
    // With ProdCad back at 0 the same deletion works, which shows that the product check alone had
    // held it back.
    Run(L("(setq ProdCad 0)(DelEntLdata pl (EntGet2 pl))"));
    EXPECT_EQ(Eval(L(R"((vlax-ldata-get pl "ImobData"))")), "nil");
    EXPECT_EQ(Eval(L("(GetLstImobData_ParcIDLData nil nil)")), "nil");
}

namespace {

// UpdateParcTCX with the templates and settings of a drawing at 1:1000: the
// number text at (5 5), the owner at (5 2), the area at (5 -1), labels on
// layer ETI with a box, number block NRBLK with attribute NR.
class EntMakeParcelRunParcelUpdate : public EntMakeParcelRunTest {
protected:
    void SetUp() override {
        EntMakeParcelRunTest::SetUp();
        // Relative to the number, the owner lies at (0 -3) and the area at (0 -6); the tests of a
        // moved number rely on these offsets. vx4 is a 20 by 20 square and vx3 a triangle made
        // from three of its corners, so switching between them changes the vertex count.
        Run(L(
            R"((setq tplNr '((0 . "TEXT") (8 . "ETI") (10 5.0 5.0 0.0) (11 5.0 5.0 0.0) (40 . 2.0) (72 . 1) (1 . "12"))
                  tplNm '((0 . "TEXT") (8 . "ETI") (10 5.0 2.0 0.0) (40 . 2.0) (1 . "Ion"))
                  tplSup '((0 . "TEXT") (8 . "ETI") (10 5.0 -1.0 0.0) (40 . 2.0) (1 . "S=100"))
                  vx4 '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "PARC") (100 . "AcDbPolyline") (90 . 4) (70 . 1) (10 0.0 0.0) (10 20.0 0.0) (10 20.0 20.0) (10 0.0 20.0))
                  vx3 '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "PARC") (100 . "AcDbPolyline") (90 . 3) (70 . 1) (10 0.0 0.0) (10 20.0 0.0) (10 20.0 20.0))))"));
        // Wraps the long call so that a test gives just the ten values it varies. Sub-parcels are
        // always passed as nil here, and blk is handed on twice. The result starts with the number
        // of updated and of new parcels, followed by the parcel's handle.
        Run(L(R"((defun Upd (entpl vx nv nr nm sup poz lstC lstImob blk)
                  (UpdateParcTCX entpl vx nv tplNr tplNm tplSup nr nm sup '(5.0 5.0) '(5.0 2.0) '(5.0 -1.0) 0.0
                   lstC nil lstImob "PARC" "ETI" "STANDARD" 2.0 1.0 0.0005 0.00025 T T T T T poz blk blk "NRBLK" "NR" 0.8)))"));
    }
    // The texts of the drawing, value to entity.
    std::map<std::string, cadhost::GroupList> Texts() {
        // Keyed by text value, so two texts with the same value would fall together and lower the
        // count. Tests that compare sizes need distinct values.
        std::map<std::string, cadhost::GroupList> texts;
        for (const auto& text : host.entities("TEXT")) {
            texts[Str(text.groups, 1)] = text.groups;
        }
        return texts;
    }
};

} // namespace

TEST_F(EntMakeParcelRunParcelUpdate, NewParcelGetsLabelsBoxAndData) {
    // No outline, or one with two vertices, gives nil and draws nothing. Three vertices are
    // enough, as a later update with vx3 shows.
    EXPECT_EQ(Eval(L(R"((Upd nil nil 0 "12" "Ion" "S=100" nil nil nil nil))")), "nil");
    EXPECT_EQ(Eval(L(R"((Upd nil vx4 2 "12" "Ion" "S=100" nil nil nil nil))")), "nil");
    Run(L(
        R"((setq r (Upd nil vx4 4 "12" "Ion" "S=100" nil nil '("a" "b") nil) pl (handent (caddr r))))"));
    // A new parcel counts as 0 updated and 1 drawn.
    EXPECT_EQ(Eval(L("(list (car r) (cadr r))")), "(0 1)");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    const auto polylines = host.entities("LWPOLYLINE");
    // Guards the index below. The parcel is drawn before the box, so the box is element 1.
    ASSERT_EQ(polylines.size(), 2u) << "the parcel and the box around its number";
    EXPECT_EQ(Int(polylines[1].groups, 1070), 2) << "the box is marked";
    EXPECT_EQ(Str(polylines[1].groups, 8), "ETI");
    // The width 0.00025 passed by Upd is multiplied by the drawing scale: 0.00025 * 1000 = 0.25.
    EXPECT_DOUBLE_EQ(Real(polylines[1].groups, 43), 0.25);
    // Fixes the order of the four label handles: area, owner, number, box. Other tests pick labels
    // by this position, so a change of order breaks them as well as the readers' callers. The two
    // zeros mean no constructions and no sub-parcels.
    EXPECT_EQ(Data("pl"), "(" + std::string("(1005 . \"") + Str(texts.at("S=100"), 5) +
                              "\") (1005 . \"" + Str(texts.at("Ion"), 5) + "\") (1005 . \"" +
                              Str(texts.at("12"), 5) + "\") (1005 . \"" +
                              Str(polylines[1].groups, 5) + "\") (1070 . 0) (1071 . 0))");
    EXPECT_EQ(Eval(L(R"((vlax-ldata-get pl "ImobData"))")), R"(("a" "b"))");

    // Without a new polyline to draw nothing is made.
    Run(L(
        R"((UpdateParcTCX nil vx4 4 tplNr tplNm tplSup "1" "" "" '(0 0) '(0 0) '(0 0) 0.0 nil nil nil "P" "E" "S" 1 1 1 1 nil T T T T T nil nil "" "" 1))"));
    EXPECT_EQ(host.entities("LWPOLYLINE").size(), 2u);
}

TEST_F(EntMakeParcelRunParcelUpdate, ExistingLabelsFollowTheMovedNumber) {
    Run(L(R"((setq pl (handent (caddr (Upd nil vx4 4 "12" "Ion" "S=100" nil nil '("a") nil)))))"));
    // The user turned the number a quarter turn and moved it to (8 8); the
    // area text was erased.
    Run(L(R"((setq nr (car (nth 2 (GetLstEntEti_ParcIDXdata (EntGet3 pl "TOPO"))))
                  box (car (nth 3 (GetLstEntEti_ParcIDXdata (EntGet3 pl "TOPO")))))
             (EntModLst (entget nr) (list (list 11 '(8.0 8.0 0.0)) (list 50 (/ pi 2))))
             (entdel (car (nth 0 (GetLstEntEti_ParcIDXdata (EntGet3 pl "TOPO"))))))"));
    Run(L(R"((setq r (Upd pl vx4 4 "13" "Ion Pop" "S=101" nil nil nil nil)))"));
    // The vertex count is still 4, so the polyline is changed in place and keeps its identity. It
    // counts as updated, not as drawn.
    EXPECT_EQ(Eval(L("(list (car r) (cadr r) (eq (handent (caddr r)) pl))")), "(1 0 T)");
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    // Surviving labels take the value passed in the call. The erased area text is a copy of its
    // template instead, which is why it is looked up as "S=100" although the call passes "S=101".
    EXPECT_EQ(texts.count("13"), 1u) << "the number takes its new value";
    EXPECT_EQ(Str(texts.at("Ion Pop"), 8), "ETI");
    // The area text is made anew where it lies for the turned number: its
    // offset (0 -6) from the number turned a quarter turn is (6 0).
    ExpectPoint(Pt(texts.at("S=100"), 10), 14, 8, 0);
    // The new text takes over the rotation of the number as well as its position.
    EXPECT_NEAR(Real(texts.at("S=100"), 50), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(Eval(L("(entget box)")), "nil") << "the old box is erased";
    EXPECT_EQ(host.entities("LWPOLYLINE").size(), 2u) << "a new box";

    // Another vertex count replaces the polyline; the labels stay.
    Run(L(R"((setq r (Upd pl vx3 3 "13" "" "S=101" nil nil nil nil)))"));
    // The old polyline is erased and a new one drawn, yet the parcel still counts as updated. pl
    // now names an erased entity, so it has to be set again from the returned handle before
    // further use.
    EXPECT_EQ(Eval(L("(list (car r) (cadr r) (null (entget pl)))")), "(1 0 T)");
    Run(L("(setq pl (handent (caddr r)))"));
    EXPECT_EQ(Eval(L("(GetNrVxPoly2D (entget pl))")), "3");
    texts = Texts();
    EXPECT_EQ(texts.count("Ion Pop"), 0u) << "an owner that is not to be drawn is erased";
    // Only position 1, the owner, has lost its entity. The list keeps its four places, so number
    // and box stay where the readers expect them.
    EXPECT_EQ(Eval(L("(mapcar '(lambda (p) (null (car p))) (GetLstEntEti_ParcIDXdata (EntGet3 pl "
                     "\"TOPO\")))")),
              "(nil T nil nil)");
}

// Updates without land-register data or construction lists keep those of the
// parcel, also when its polyline is drawn anew.
TEST_F(EntMakeParcelRunParcelUpdate, ParcelKeepsItsDataThroughUpdates) {
    Parcel("c1", 40, 0, 2, "");
    // Four empty label handles, then one construction and no sub-parcels. The empty handles are
    // needed: with fewer than four the readers would see no labels.
    Parcel(
        "pl", 0, 0, 20,
        R"('(1005 . "") '(1005 . "") '(1005 . "") '(1005 . "") '(1070 . 1) (cons 1005 (GetHndEnt c1)) '(1071 . 0))");
    // The nested list checks that LDATA survive as structured values, and the colour is a property
    // that the outline list vx4 does not contain.
    Run(L(R"((vlax-ldata-put pl "ImobData" '("d" ("e" 1)))(EntModLst (entget pl) '((62 3))))"));
    Run(L(R"((Upd pl vx4 4 "12" "" "" nil nil nil nil))"));
    EXPECT_EQ(Eval(L(R"((vlax-ldata-get pl "ImobData"))")), R"(("d" ("e" 1)))");
    EXPECT_EQ(Eval(L("(cdr (assoc 62 (entget pl)))")), "3") << "the parcel keeps its colour";

    // Here the vertex count changes and the parcel gets a new polyline. LDATA belong to an entity
    // and would vanish with the old one, so they must be carried over, as must the construction
    // handles.
    Run(L(R"((setq r (Upd pl vx3 3 "12" "" "" nil nil nil nil) pl (handent (caddr r))))"));
    EXPECT_EQ(Eval(L("(GetNrVxPoly2D (entget pl))")), "3");
    EXPECT_EQ(Eval(L(R"((vlax-ldata-get pl "ImobData"))")), R"(("d" ("e" 1)))");
    EXPECT_EQ(Eval(L("(equal (mapcar 'cadr (GetLstEntConstr_ParcIDXdata (EntGet3 pl \"TOPO\"))) "
                     "(list (GetHndEnt c1)))")),
              "T");
}

// Three handles are one short of a label set, so the reader returns nil and the update treats the
// parcel as unlabelled. It draws area, owner and number anew and leaves the old texts alone: 3 + 3
// = 6.
TEST_F(EntMakeParcelRunParcelUpdate, ThreeLabelHandlesAreRelabelled) {
    Text("h1", 0, 0, "old1");
    Text("h2", 0, 5, "old2");
    Text("h3", 0, 10, "old3");
    Parcel("pl", 0, 0, 20, "(cons 1005 h1) (cons 1005 h2) (cons 1005 h3)");
    Run(L(R"((Upd pl vx4 4 "12" "Ion" "S=100" nil nil nil nil))"));
    EXPECT_EQ(Texts().size(), 6u) << "three new labels; the three old handles were no labels";
    // The three new texts and the box, so every label position now leads to an entity.
    EXPECT_EQ(Eval(L("(length (vl-remove nil (mapcar 'car (GetLstEntEti_ParcIDXdata (EntGet3 pl "
                     "\"TOPO\")))))")),
              "4");
}

TEST_F(EntMakeParcelRunParcelUpdate, UnlistedConstructionsAndSubparcelsGoWithTheirLabels) {
    Text("t1", 50, 0, "C1");
    Text("t2", 50, 5, "C2");
    Text("t3", 50, 10, "S1");
    // Each small parcel holds its text in the first label position and three empty handles after
    // it. This link is how the texts can be erased together with their parcel.
    Parcel("c1", 40, 0, 2, R"((cons 1005 t1) '(1005 . "") '(1005 . "") '(1005 . ""))");
    Parcel("c2", 40, 5, 2, R"((cons 1005 t2) '(1005 . "") '(1005 . "") '(1005 . ""))");
    Parcel("s1", 40, 10, 2, R"((cons 1005 t3) '(1005 . "") '(1005 . "") '(1005 . ""))");
    Parcel(
        "pl", 0, 0, 20,
        R"('(1005 . "") '(1005 . "") '(1005 . "") '(1005 . "") '(1070 . 2) (cons 1005 (GetHndEnt c1)) (cons 1005 (GetHndEnt c2)) '(1071 . 1) (cons 1005 (GetHndEnt s1)))");
    // Without land-register data nothing is deleted.
    Run(L(R"((Upd pl vx4 4 "12" "" "" T nil nil nil))"));
    EXPECT_EQ(Eval(L("(mapcar '(lambda (e) (null (entget e))) (list c1 c2 s1))")), "(nil nil nil)");

    // Now land-register data are given, so the passed lists decide what stays. c1 is listed and
    // survives; c2 is not, and the sub-parcel list is nil, so c2 and s1 are erased with the texts
    // C2 and S1.
    Run(L(R"((Upd pl vx4 4 "12" "" "" T (list (GetHndEnt c1)) '("d") nil))"));
    EXPECT_EQ(Eval(L("(mapcar '(lambda (e) (null (entget e))) (list c1 c2 s1))")), "(nil T T)");
    EXPECT_EQ(Texts().count("C2") + Texts().count("S1"), 0u);
    EXPECT_EQ(Texts().count("C1"), 1u);
    // The parcel data must agree with the drawing: one construction is left, the handle of c1, and
    // the count of sub-parcels falls to 0.
    EXPECT_EQ(Data("pl").substr(Data("pl").find("(1070")),
              "(1070 . 1) (1005 . " + Eval(L("(GetHndEnt c1)")) + ") (1071 . 0))");
}

TEST_F(EntMakeParcelRunParcelUpdate, NumberBlockInsteadOfLabels) {
    // A block is built by entmake as a sequence: header, contents, ENDBLK. It has to exist before
    // the update can insert it, and its attribute tag NR is the one Upd passes.
    Run(L(R"((entmake '((0 . "BLOCK") (2 . "NRBLK") (10 0.0 0.0 0.0) (70 . 2)))
             (entmake '((0 . "ATTDEF") (10 0.0 0.0 0.0) (40 . 1.0) (1 . "") (3 . "?") (2 . "NR") (70 . 0)))
             (entmake '((0 . "ENDBLK"))))"));
    Run(L(R"((setq pl (handent (caddr (Upd nil vx4 4 "12" "" "" nil nil nil T)))))"));
    // Repeats the update with the same number. Without removal of the earlier insertion there
    // would be two blocks on the same spot.
    Run(L(R"((Upd pl vx4 4 "12" "" "" nil nil nil T))"));
    const auto inserts = host.entities("INSERT");
    ASSERT_EQ(inserts.size(), 1u) << "the earlier block of the number is erased";
    ExpectPoint(Pt(inserts[0].groups, 10), 5, 5, 0);
    // The block is scaled by 1000, the scale given when the definition was generated. The 0.8
    // passed by Upd arrives as the attribute's width factor below.
    EXPECT_DOUBLE_EQ(Real(inserts[0].groups, 41), 1000);
    const auto attributes = host.subEntities(inserts[0].name);
    ASSERT_FALSE(attributes.empty());
    EXPECT_EQ(Str(attributes[0].groups, 1), "12");
    EXPECT_DOUBLE_EQ(Real(attributes[0].groups, 41), 0.8);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(EntMakeParcelRunTest, ConfirmationAnswers) {
    Parcel("pl", 0, 0, 20, "");
    // One scripted answer for each row of the table, used up in order. The rows also share LISP
    // globals, so they can't be reordered or run singly.
    host.addRecorder("qqmc", {"6", "7", "2", "600", "600", "700"});
    Run(L(R"((setq DrawHasEnts T codEntExist nil msgRslt nil entpltVx (entget pl) IDmsgbox 77
                   SmsgLin1 "Parcela " SmsgLin2 "Scrieți datele "))"));
    // Answer 6 sets codDrawNew to T and 7 sets it to nil. Answer 2 stops before the variable is
    // touched, so the symbol set beforehand is still there. 600 draws and 700 stops with nil. The
    // first 600 leaves four vectors, one per side of the square, and the count is unchanged in the
    // last two rows, where entpltVx is nil.
    const struct {
        const char* call;
        bool stops;
        const char* codDrawNew;
        size_t marks; // temporary vectors afterwards
    } answers[] = {
        {R"((ConfirmImob "2A" "" 3))", false, "T", 0},
        {R"((ConfirmImob "2A" "T12" 3))", false, "nil", 0},
        {R"((setq codDrawNew 'keep)(ConfirmImob "2A" "" 3))", true, "KEEP", 0},
        {R"((ConfirmImob "2A" "" 3))", false, "T", 4},
        // Yes for all spares the marking: the outline stays as it was.
        {R"((setq entpltVx nil)(ConfirmImob "2B" "" 4))", false, "T", 4},
        {R"((ConfirmImob "2C" "" 5))", true, "nil", 4},
    };
    for (const auto& a : answers) {
        const std::string result = Eval(L(a.call));
        // A stop is a LISP error, which Eval returns as text beginning with "error".
        EXPECT_EQ(result.starts_with("error"), a.stops) << a.call << " " << result;
        EXPECT_EQ(Eval(L("codDrawNew")), a.codDrawNew) << a.call;
        EXPECT_EQ(host.session().temporaryVectors().size(), a.marks) << a.call;
    }
    const auto calls = host.recordedCalls("qqmc");
    // Every row asked its question, so an earlier answer of 600 does not by itself silence the
    // next call.
    ASSERT_EQ(calls.size(), 6u);
    // Characters from 128 up reach the host as \U+XXXX escapes.
    EXPECT_EQ(
        calls[0],
        R"(("Confirmare" "Parcela 2A!\nScrie\\U+021Bi datele de pe r\\U+00E2ndul 3?" T T 77))");
    // A non-empty second argument replaces the words about the row: "T12" appears where the first
    // call named row 3.
    EXPECT_EQ(calls[1], R"(("Confirmare" "Parcela 2A!\nScrie\\U+021Bi datele T12?" T T 77))");

    // No question without a handle, without entities to draw or for an
    // existing entity.
    for (const char* skip :
         {R"((ConfirmImob "" "" 1))", R"((setq DrawHasEnts nil)(ConfirmImob "2D" "" 1))",
          R"((setq DrawHasEnts T codEntExist T)(ConfirmImob "2D" "" 1))"}) {
        // The last entry sets DrawHasEnts back to T, so that codEntExist is the only condition
        // left to suppress the question.
        Run(L(skip));
    }
    EXPECT_EQ(host.recordedCalls("qqmc").size(), 6u);
}

TEST_F(EntMakeParcelRunTest, WithoutTheCadSideTheConfirmationStops) {
    // msgRslt is already 600, yet the missing function is still called and raises the error.
    // Nothing is then taken as confirmed.
    Run(L("(setq DrawHasEnts T codEntExist nil msgRslt 600 SmsgLin1 \"\" SmsgLin2 \"\")"));
    EXPECT_TRUE(Eval(L(R"((ConfirmImob "1" "" 1))")).starts_with("error")) << "qqmc is not defined";
}

TEST_F(EntMakeParcelRunTest, FinalReport) {
    for (const char* name : {"qqow", "qqlw", "qqcw", "qqsm", "qqbf"}) {
        host.addRecorder(name, {});
    }
    // The second parcel has an empty handle in first place and must be left out of the report. The
    // first has two constructions, one sub-parcel and one further item.
    Run(L(R"((setq npa 2 npt 1 nptm 3 npti 4 nsm 0 nsd 0 ncm 1 ncd 2 npm 5 npd 6 UseZoom nil
                   LstAllEnt '(1) LstImobData '(2) entpltVx '(3) entplcVx '(4) entplsVx '(5)
                   LstPolyOut '(("1A" x "imob" ("c1" "c2") ("s1") ("u1")) ("" x "none" nil nil nil))))"));
    host.clearOutput();
    Run(L("(FinalizeSaveImob T)"));
    EXPECT_EQ(host.recordedCalls("qqow"),
              std::vector<std::string>{R"(("C:\\tmp\\\"parc\".txt" "w" "UNICODE"))"});
    const auto records = host.recordedCalls("qqlw");
    // One record for the drawing and seven for the parcel: its head, then three lists, each
    // followed by its end mark. A parcel without a handle adds none.
    ASSERT_EQ(records.size(), 8u) << "the drawing and one parcel";
    EXPECT_TRUE(records[0].starts_with("(T (\"DWG_FILE\" \"")) << records[0];
    EXPECT_TRUE(records[0].ends_with("Drawing1.dwg\"))")) << records[0];
    const std::vector<std::string> parcel(records.begin() + 1, records.end());
    EXPECT_EQ(parcel,
              (std::vector<std::string>{R"((T ("PARC_IMOB" "1A" "imob")))", R"((T ("c1" "c2")))",
                                        R"((T ("ENDC")))", R"((T ("s1")))", R"((T ("ENDS")))",
                                        R"((T ("u1")))", R"((T ("ENDU")))"}));
    // The recorder prints the argument list, so "nil" means a call without arguments.
    EXPECT_EQ(host.recordedCalls("qqcw"), std::vector<std::string>{"nil"});
    EXPECT_EQ(host.recordedCalls("qqsm"), std::vector<std::string>{R"(("4242" "DONE"))"});
    EXPECT_EQ(host.recordedCalls("qqbf"), std::vector<std::string>{R"(("4242"))"});
    // Each line shows modified before drawn, as in 3/4 from nptm and npti. The pair nsm and nsd is
    // 0 here and gives no line; npa supplies the last count.
    EXPECT_EQ(host.output(), "\nNumăr puncte modificate/desenate: 3/4"
                             "\nNumăr construcţii modificate/desenate: 1/2"
                             "\nNumăr parcele modificate/desenate: 5/6"
                             "\nNumăr parcele pentru care s-a facut actualizarea datelor: 2");
    // The working lists are emptied so that the next run does not start with entities of this one.
    EXPECT_EQ(Eval(L("(list LstAllEnt LstImobData entpltVx entplcVx entplsVx)")),
              "(nil nil nil nil nil)");

    // Nothing updated: no report, no counts, the focus still goes back; the
    // view zooms to the window and out a little.
    Run(L("(setq npa 0 UseZoom T ptmin '(0.0 0.0) ptmax '(90.0 90.0))"));
    host.clearOutput();
    Run(L("(FinalizeSaveImob T)"));
    EXPECT_EQ(host.recordedCalls("qqow").size(), 1u);
    EXPECT_EQ(host.recordedCalls("qqbf").size(), 2u);
    EXPECT_EQ(host.output(), "");
    EXPECT_NEAR(host.session().currentViewCentre().x, 45, 1e-6);
    EXPECT_NEAR(host.session().realVariable("VIEWSIZE"), 100, 1e-6);
}

TEST_F(EntMakeParcelRunTest, PointBlocks) {
    Run(L(
        R"((entmake '((0 . "BLOCK") (2 . "PCT") (10 0.0 0.0 0.0) (70 . 2)))(entmake '((0 . "CIRCLE") (10 0.0 0.0 0.0) (40 . 0.5)))(entmake '((0 . "ENDBLK"))))"));
    // Loading FindPct also sets HasPct from what the drawing holds at that moment. The block is
    // defined but not yet inserted, so it becomes nil and searches return nil at once.
    Run(LspFctFindPct(L("PCT"), 2.0) + LspFctInsPt(0.01));
    EXPECT_EQ(Eval(L("HasPct")), "nil");
    EXPECT_EQ(Eval(L("(FindPct '(10.0 20.0) 1.0)")), "nil");

    Run(L(R"((setq first (InsBlkPnt2 '(10.0 20.0) "101")))"));
    const cadhost::GroupList insert = Only("INSERT");
    EXPECT_EQ(Str(insert, 8), "PUNCTE");
    // The returned name is that of the insertion, not of an attribute or the closing SEQEND.
    EXPECT_EQ(Eval(L("(eq first (entlast))")), "T");
    const struct {
        const char* tag;
        const char* value;
        double y;
    } attributes[] = {{"NR", "101", 20}, {"Z", "0.0", 17.5}, {"COD", "", 15}};
    const auto subs = host.subEntities(host.entities("INSERT")[0].name);
    // Three attributes and the SEQEND that closes the sequence; the loop below relies on this
    // count.
    ASSERT_EQ(subs.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Str(subs[i].groups, 2), attributes[i].tag);
        EXPECT_EQ(Str(subs[i].groups, 1), attributes[i].value);
        ExpectPoint(Pt(subs[i].groups, 10), 11.4, attributes[i].y, 0);
        // Flag 1 marks an attribute as invisible.
        EXPECT_EQ(Int(subs[i].groups, 70), 1);
        EXPECT_EQ(Str(subs[i].groups, 8), "0");
        EXPECT_DOUBLE_EQ(Real(subs[i].groups, 40), 1.5);
        EXPECT_EQ(Str(subs[i].groups, 7), "STANDARD");
    }
    EXPECT_EQ(subs[3].type, "SEQEND");

    // The search stays off until InsPt draws a point block itself.
    Run(L(R"((setq nptm 0 npti 0
                   egtxt '((0 . "TEXT") (8 . "PUNCTE") (10 51.0 51.0 0.0) (40 . 1.0) (1 . "202"))
                   egplm '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "PUNCTE") (100 . "AcDbPolyline") (90 . 2) (70 . 0) (10 49.0 50.0) (10 51.0 50.0))))"));
    Run(L(R"((InsPt "202" '(50.0 50.0)))"));
    Run(L(R"((setq blk (FindPct '(50.0 50.0) 0.01) data (GetPctExData blk)))"));
    // The data list has five places: the block itself, its polyline, its text and two that are
    // empty here. The counters show one point drawn and none modified.
    EXPECT_EQ(Eval(L("(list nptm npti (length data) (eq (car data) blk) (GetEntName (EntGet2 (cadr "
                     "data))) (GetEntName (EntGet2 (caddr data))) (nth 3 data) (nth 4 data))")),
              R"((0 1 5 T "LWPOLYLINE" "TEXT" nil nil))");
    // The same place again, within the 0.01 given to LspFctInsPt, so the existing point is changed
    // instead of doubled. Its first attribute and its linked text both take "203".
    Run(L(R"((InsPt "203" '(50.0 50.0)))"));
    EXPECT_EQ(Eval(L("(list nptm npti (cdr (assoc 1 (entget (entnext blk)))) (cdr (assoc 1 (entget "
                     "(caddr data)))))")),
              R"((1 1 "203" "203"))");
    EXPECT_EQ(host.entities("INSERT").size(), 2u);
    // Running the definition again repeats the check of the drawing, which now finds insertions.
    Run(L("(setq HasPct nil)") + LspFctFindPct(L("PCT"), 2.0));
    EXPECT_EQ(Eval(L("HasPct")), "T") << "the drawing holds point blocks";

    // The point drawn directly by InsBlkPnt2 has no linked entities, so GetPctExData gives nil for
    // it. A block half a unit away is outside the tolerance of 0.01, and an attribute of a point
    // block is not itself a point.
    const char* searches[][2] = {
        {"(eq (FindPct '(10.0 20.0) 0.01) first)", "T"}, {"(FindPct '(10.5 20.0) 0.01)", "nil"},
        {"(FindPct '(80.0 80.0) 5.0)", "nil"},           {"(EntIsPct2 (entget first))", "T"},
        {"(EntIsPct2 (entget (entnext first)))", "nil"}, {"(GetPctExData first)", "nil"},
    };
    for (const auto& [lisp, value] : searches) {
        EXPECT_EQ(Eval(L(lisp)), value) << lisp;
    }
}

TEST_F(EntMakeParcelRunTest, FreePlaces) {
    EXPECT_EQ(Eval(L("(HasEntsInsideRect '(0.0 0.0) 1.0 1.0 1.0 1.0)")), "nil");
    // Six corners counter-clockwise from the positive x axis, 60 degrees apart. For radius 2 the
    // second is (2 cos 60°, 2 sin 60°) = (1, sqrt 3). The order matters because the search takes
    // the first suitable place.
    EXPECT_EQ(Eval(L("(equal (GetLstPtHex '(0.0 0.0) 2.0) (list '(2.0 0.0) (list 1.0 (sqrt 3.0)) "
                     "(list -1.0 (sqrt 3.0)) '(-2.0 0.0) (list -1.0 (- (sqrt 3.0))) (list 1.0 (- "
                     "(sqrt 3.0)))) 1e-9)")),
              "T");
    // A free point is the place; the view is centred on it.
    EXPECT_EQ(Eval(L("(FindFreePosCirc '(100.0 100.0) 1.0 10.0)")), "(100.0 100.0)");
    EXPECT_NEAR(host.session().currentViewCentre().x, 100, 1e-9);
    EXPECT_NEAR(host.session().realVariable("VIEWSIZE"), 2.2 * 9, 1e-9);

    // Occupies the origin, so the search that just returned its own starting point now has to move
    // away.
    Run(L(R"((entmake '((0 . "CIRCLE") (10 0.0 0.0 0.0) (40 . 0.5))))"));
    EXPECT_EQ(Eval(L("(HasEntsInsideRect '(0.0 0.0) 1.0 1.0 1.0 1.0)")), "T");
    EXPECT_EQ(Eval(L("(HasEntsInsideRect '(5.0 0.0) 1.0 1.0 1.0 1.0)")), "nil");
    EXPECT_EQ(Eval(L("(list (GetNrEntsInside '(0.0 0.0) 1.0) (GetNrEntsInside '(9.0 0.0) 1.0))")),
              "(1 0)");
    const char* places[][2] = {
        // The first free place on the rings around the point.
        {"(FindFreePosCirc '(0.0 0.0) 1.0 10.0)", "(2.0 0.0)"},
        // Only the first ring within reach: the crowded place without texts.
        {"(FindFreePosCirc '(0.0 0.0) 1.0 2.0)", "(1.0 0.0)"},
    };
    for (const auto& [lisp, value] : places) {
        EXPECT_EQ(Eval(L(lisp)), value) << lisp;
    }
    // A text near every place of the first ring: no place qualifies.
    Run(L(R"((entmake '((0 . "TEXT") (10 0.0 0.0 0.0) (40 . 0.5) (1 . "X"))))"));
    // When no place qualifies the starting point itself comes back, not nil, so a caller can't
    // tell this from a free starting point by the result.
    EXPECT_EQ(Eval(L("(FindFreePosCirc '(0.0 0.0) 1.0 2.0)")), "(0.0 0.0)");
}

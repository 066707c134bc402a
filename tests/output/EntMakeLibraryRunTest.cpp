// The library definitions and their calls run in the stand-in CAD host.
#include "EntMakeCalls.h"
#include "EntMakeEntities.h"
#include "EntMakeLibrary.h"
#include "EntMakeParcel.h"
#include "EntMakeTexts.h"
#include "HostRunFixture.h"
#include "LispTextCheck.h"

#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <numbers>

namespace {

// Puts the whole library into the host before the body of each test, so that a test can call the
// Lisp functions by name. Lisp variables set with setq at the top level live on between the Run
// and Eval calls of a test, and many tests build on that.
class EntMakeLibraryRunTest : public HostRunTest {
protected:
    void SetUp() override {
        // The base set-up has to be called by hand, since this override takes its place.
        HostRunTest::SetUp();
        // The definitions in an order in which each follows what it calls.
        const QString definitions[] = {
            LspSetPiValues(),
            LspFctFixReal(),
            LspFctRoundReal(),
            LspFctRoundToInt(),
            LspFctDespSir(),
            LspFctVerNumToInt(),
            LspFctSetPt2D(),
            LspFctGetPtMed(),
            LspFctGetNrWord(),
            LspFctMakeGetNewScaleForRect(),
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
            LspFctSSaddset(),
            LspFctEntModLst(),
            LspFctDelEntLstEnt(),
            LspFctTestTextPoly(),
            LspFctTestFlagPoly(),
            LspFctGetNrVxPoly2D(),
            LspFctDrawLstPoly2D(),
            LspFctAddPolyEntToLst(L("PolyHandles")),
            LspFctFindEntText(),
            LspFctFindEntTextAndReplace(),
            LspFctGetCulLay(),
            LspFctGetValidW(),
            LspFctMakeLay(),
            LspFctLayOn(),
            LspFctSetLayLock(),
            LspFctSetLayTrueColor(),
            LspFctIBK_1(),
            LspFctIBK_2(),
            LspFctIBK_3(),
            LspFctDelBlkXdata(),
            LspFctDelAllBlockName(),
            LspFctDelBlockNameInWin(),
            LspFctDelBlkWithNameAndPoz(),
            LspFctDelBlockWithAttr(),
            LspFctTestIsBlkCuAttr(),
            LspFctMakeAnonimBlkExData(),
            LspFctRotLastEnt(),
            LspFctGetBoxText(),
            LspFctGetBoxTextOffset(),
            LspFctDrawBoxText(1000),
            LspFctMarcLstPct(),
            LspFctDeMarcLstPct(),
            LspFctMarcEntPoly(),
            LspFctDeMarcEntPoly(),
        };
        // The definitions go in one at a time and in array order; a new one belongs after the
        // functions it calls.
        for (const QString& definition : definitions) {
            Run(definition);
        }
        // The set-up of every program: answers come from the program, not
        // from attribute prompts; the current layout is known.
        Run(L(R"((regapp "KESTRA")(setvar "ATTREQ" 0)(setq CurrTabSpace (getvar "CTAB")))"));
    }

    // Defines block `name` with a line and attributes tagged by `tags`.
    void DefineBlock(const char* name, QStringList tags) {
        // The names are put between the quotes as they are, without escaping, so a block name or
        // tag here must hold no quote or backslash. The texts from BLOCK to ENDBLK run in one go,
        // as the entities between them belong to the block. Flag 70 with the value 2 says that the
        // block has attribute definitions.
        QString text =
            L(R"((entmake '((0 . "BLOCK")(2 . ")") + L(name) +
            L(R"(")(10 0.0 0.0 0.0)(70 . 2)))(entmake '((0 . "LINE")(10 0.0 0.0 0.0)(11 1.0 1.0 0.0))))");
        for (const QString& tag : tags) {
            // The default value is empty, so an attribute that no call fills reads as "".
            text +=
                L(R"((entmake '((0 . "ATTDEF")(10 0.0 0.0 0.0)(40 . 1.0)(1 . "")(3 . "?")(2 . ")") +
                tag + L(R"(")(70 . 0))))");
        }
        Run(text + L(R"((entmake '((0 . "ENDBLK"))))"));
    }

    // The ATTRIB entities of an insert, tag to value and width factor.
    std::map<std::string, std::pair<std::string, double>> Attributes(cadhost::EntityName insert) {
        // Group 2 is the tag, 1 the value and 41 the width factor. If a tag occurs twice, the
        // later attribute replaces the earlier one.
        std::map<std::string, std::pair<std::string, double>> values;
        for (const auto& sub : host.subEntities(insert)) {
            if (sub.type == "ATTRIB") {
                values[Str(sub.groups, 2)] = {Str(sub.groups, 1), Real(sub.groups, 41)};
            }
        }
        return values;
    }
};

} // namespace

TEST_F(EntMakeLibraryRunTest, NumbersAndStrings) {
    // FixReal cuts off the decimals but forgives a tiny shortfall: 1e-13 below 3 still gives 3.0,
    // while 1e-9 below gives 2.0. RoundReal takes halves away from zero, so -2.5 gives -3.0.
    // DespSir keeps the empty field between two separators. GetNrWord reads -1 as an unsigned
    // 16-bit number, 65535. VerNumToInt depends on ProdCad and builds major * 10000 + minor * 100
    // + the third part: 24.3 gives 240300 and 2020.01.07 gives 20200107.
    const char* cases[][2] = {
        {"(FixReal 2.9999999999999)", "3.0"},
        {"(FixReal 2.999999999)", "2.0"},
        {"(RoundReal 2.5)", "3.0"},
        {"(RoundReal -2.5)", "-3.0"},
        {"(RoundReal 2.4999)", "2.0"},
        {"(RoundToInt 7.5)", "8"},
        {R"((DespSir "a,,b" ","))", R"(("a" "" "b"))"},
        {R"((DespSir "a,,b" ""))", "nil"},
        {R"((DespSir "" ","))", "nil"},
        {"(SetPt2D '(1.0 2.0 3.0))", "(1.0 2.0)"},
        {"(GetPtMed '(0.0 0.0) '(2.0 4.0 9.0))", "(1.0 2.0)"},
        {"(GetNrWord -1)", "65535"},
        {"(GetNrWord 12)", "12"},
        {"(GetNewScaleForRect 300 100 1000 1000)", "500.0"},
        {"(GetNewScaleForRect 300000 1000 1000 1000)", "301000.0"},
        {"(GetNewScaleForRect 10 10 0 0)", "2000.0"},
        {"(setq ProdCad 0)(VerNumToInt \"24.3s (LMS Tech)\" nil)", "240300"},
        {"(setq ProdCad 0)(VerNumToInt nil \"25\")", "250000"},
        {"(setq ProdCad 0)(VerNumToInt nil nil)", "0"},
        {"(setq ProdCad 2)(VerNumToInt \"2020.01.07_x64\" nil)", "20200107"},
        {"(setq ProdCad 2)(VerNumToInt \"ZW_2023.1_Win32\" nil)", "20230100"},
        {"(setq ProdCad 3)(VerNumToInt \"R23.2\" nil)", "230200"},
        {"(TestTextPoly \"POLYLINE\")", "T"},
        {"(TestTextPoly \"LINE\")", "nil"},
    };
    // Where a row holds two expressions, the value compared is that of the last; the setq before
    // it prepares ProdCad.
    for (const auto& [lisp, value] : cases) {
        EXPECT_EQ(Eval(L(lisp)), value) << lisp;
    }
}

TEST_F(EntMakeLibraryRunTest, LineweightsAndPolylineKinds) {
    // The width in mm goes to the nearest standard lineweight in hundredths: 0.22 is closer to 20
    // and 0.23 closer to 25. 0.11 lies midway between 9 and 13 and goes up. Widths above the
    // largest one stop at 211, and -1 passes through as a special value.
    const struct {
        double mm;
        int code;
    } weights[] = {{0.25, 25}, {0.22, 20}, {0.23, 25}, {0.11, 13},
                   {3.0, 211}, {-1, -1},   {0.004, 0}, {2.11, 211}};
    for (const auto& w : weights) {
        EXPECT_EQ(Eval(L("(GetValidW ") + QString::number(w.mm) + u')'), std::to_string(w.code))
            << w.mm;
    }
    // The flag is a sum of bits, of which 1 and 128 do not change the kind. Combinations have
    // their own results: 4 gives 2 and 8 gives 4, but 12 gives 3 and 28 gives 7. With 6 the bit 2
    // decides.
    const int kinds[][2] = {{0, 0}, {1, 0},  {2, 1},  {6, 1},  {4, 2},   {12, 3}, {28, 7},
                            {8, 4}, {16, 5}, {32, 5}, {64, 6}, {128, 0}, {129, 0}};
    for (const auto& [flag, kind] : kinds) {
        EXPECT_EQ(Eval(L("(TestFlagPoly ") + QString::number(flag) + u')'), std::to_string(kind))
            << flag;
    }
}

TEST_F(EntMakeLibraryRunTest, ProductAndVersion) {
    Run(LspSetProdCad());
    Run(LspSetVerCad());
    const std::string product = Eval(L(R"((strcase (getvar "PRODUCT")))"));
    // The expected number is worked out from the product name the host reports, so the test does
    // not depend on which product the host plays.
    const std::string expected = product.find("BRICSCAD") != std::string::npos   ? "1"
                                 : product.find("ZWCAD") != std::string::npos    ? "2"
                                 : product.find("GSTARCAD") != std::string::npos ? "3"
                                                                                 : "0";
    EXPECT_EQ(Eval(L("ProdCad")), expected) << product;
    EXPECT_EQ(Eval(L("(numberp VerCad)")), "T");
    // ProdCad chooses how a version text is read, so it is set to 0 before ACADVER is converted
    // for the comparison with VerCad.
    Run(L(R"((setq ProdCad 0))"));
    EXPECT_EQ(Eval(L(R"((VerNumToInt (getvar "ACADVER") nil))")), Eval(L("VerCad")));
}

TEST_F(EntMakeLibraryRunTest, EntityAccess) {
    // The point is erased at once, but the layer L2 that entmake created with it stays in the
    // drawing for the EntModLst call further down.
    Run(L(R"((entmake '((0 . "POINT")(8 . "L2")(10 0.0 0.0 0.0)))(entdel (entlast)))"));
    Run(L(R"((entmake '((0 . "LINE")(8 . "L1")(62 . 0)(10 0.0 0.0 0.0)(11 5.0 0.0 0.0))))"));
    // The list g is a copy of the entity data at this moment; later changes to the line do not
    // reach it. Both ln and g are used by the rows below.
    Run(L("(setq ln (entlast) g (EntGet2 ln))"));
    // GetCulEnt returns the colour passed in when the entity has colour 0 or when there is no
    // entity. With T as last argument a true colour in group 420 wins and comes back negated, so
    // that 255 as -255 cannot be taken for an index. HandEnt2 finds the line by its handle while
    // CurrTabSpace names the current layout, and gives nil after the row that sets it to
    // "Layout1". EntMake2 gives nil for a circle that cannot be made.
    const char* cases[][2] = {
        {"(GetEntName g)", "\"LINE\""},
        {"(EntNameIs g \"LINE\")", "T"},
        {"(GetPntFromEnt2 11 g)", "(5.0 0.0 0.0)"},
        {"(GetNmLay g)", "\"L1\""},
        {"(GetNmLay nil)", "\"0\""},
        {"(GetCulEnt g 4 nil)", "4"},
        {"(GetCulEnt nil 9 nil)", "9"},
        {"(GetCulEnt (subst '(62 . 3) '(62 . 0) g) 4 T)", "3"},
        {"(GetCulEnt (append g '((420 . 255))) 4 T)", "-255"},
        {"(EntGet2 nil)", "nil"},
        {"(eq (HandEnt2 (GetHndEnt ln)) ln)", "T"},
        {"(HandEnt2 42)", "nil"},
        {"(setq CurrTabSpace \"Layout1\")(HandEnt2 (GetHndEnt ln))", "nil"},
        {"(EntMake2 nil)", "nil"},
        {"(EntMake2 '((0 . \"CIRCLE\")(10 0.0 0.0 0.0)(40 . -1.0)))", "nil"},
        {"(EntNameIs (EntGet2 (EntMake2 '((0 . \"CIRCLE\")(10 0.0 0.0 0.0)(40 . 1.0)))) "
         "\"CIRCLE\")",
         "T"},
    };
    // The order of the rows counts: CurrTabSpace stays at "Layout1" after its row, and the last
    // row leaves a circle as the newest entity.
    for (const auto& [lisp, value] : cases) {
        EXPECT_EQ(Eval(L(lisp)), value) << lisp;
    }

    // The changes are two-element lists of group code and value, not dotted pairs; a point is a
    // list in second place.
    Run(L(R"((EntModLst (EntGet2 ln) '((8 "L2") (62 5) (11 (1.0 2.0 0.0)))))"));
    const cadhost::GroupList line = Only("LINE");
    EXPECT_EQ(Str(line, 8), "L2");
    EXPECT_EQ(Int(line, 62), 5);
    ExpectPoint(Pt(line, 11), 1, 2, 0);

    // Here entlast is the circle from the last row above. The members of the first set are added
    // to the second, so s2 grows to 2 while s1 keeps its one line.
    Run(L("(setq s1 (ssadd ln) s2 (ssadd (entlast)))(ssaddset s1 s2)"));
    EXPECT_EQ(Eval(L("(sslength s2)")), "2");
    EXPECT_EQ(Eval(L("(sslength (ssaddset s1 nil))")), "1");
    // The entity is the first item of each inner list. An entry that is nil or starts with
    // something other than an entity is passed over.
    Run(L("(DelEntLstEnt (list (list ln 1) nil (list 2 3)))"));
    EXPECT_TRUE(host.entities("LINE").empty());
}

TEST_F(EntMakeLibraryRunTest, Polylines) {
    Run(L(
        R"((setq lw (EntMake2 '((0 . "LWPOLYLINE")(100 . "AcDbEntity")(100 . "AcDbPolyline")(90 . 3)(70 . 0)(10 0.0 0.0)(10 1.0 0.0)(10 1.0 1.0)))))"));
    // After SEQEND, entlast gives the polyline itself and not its last vertex, so p3 can be handed
    // to the functions as the whole entity. The same holds for mesh.
    Run(L(
        R"((entmake '((0 . "POLYLINE")(66 . 1)(70 . 8)))(entmake '((0 . "VERTEX")(10 0.0 0.0 0.0)(70 . 32)))(entmake '((0 . "VERTEX")(10 1.0 0.0 0.0)(70 . 32)))(entmake '((0 . "SEQEND")))(setq p3 (entlast)))"));
    Run(L(
        R"((entmake '((0 . "POLYLINE")(66 . 1)(70 . 16)))(entmake '((0 . "VERTEX")(10 0.0 0.0 0.0)(70 . 64)))(entmake '((0 . "SEQEND")))(setq mesh (entlast)))"));
    EXPECT_EQ(Eval(L("(GetNrVxPoly2D (EntGet2 lw))")), "3");
    EXPECT_EQ(Eval(L("(GetNrVxPoly2D (EntGet2 p3))")), "2");
    // Flag 16 makes this polyline a mesh, which has no plain run of vertices to count, so the
    // answer is 0.
    EXPECT_EQ(Eval(L("(GetNrVxPoly2D (EntGet2 mesh))")), "0");

    // The list starts empty because the function adds to it. The handle "FFFF" belongs to no
    // entity here and must not get into the list.
    Run(L("(setq PolyHandles nil)(AddPolyEntToLst (list (GetHndEnt lw) (GetHndEnt p3) \"FFFF\"))"));
    EXPECT_EQ(Eval(L("(equal PolyHandles (list (GetHndEnt lw) (GetHndEnt p3)))")), "T");

    Run(L(
        R"((setq dp (DrawLstPoly2D '((0 0.0 0.0 0.0 0.0) (1 4.0 0.0 0.0 0.5) (2 4.0 3.0 0.0 0.0)) "DP" 3 0.25 1 "" 2.0)))"));
    // The newest polyline stands last; the one in lw was made earlier and is still in the drawing.
    const cadhost::GroupList drawn = host.entities("LWPOLYLINE").back().groups;
    EXPECT_EQ(Str(drawn, 8), "DP");
    EXPECT_EQ(Int(drawn, 62), 3);
    EXPECT_EQ(Int(drawn, 90), 3);
    EXPECT_EQ(Int(drawn, 70), 1);
    EXPECT_DOUBLE_EQ(Real(drawn, 43), 0.25);
    EXPECT_DOUBLE_EQ(Real(drawn, 38), 2);
    // Without points nothing is drawn and the result is nil.
    EXPECT_EQ(Eval(L("(DrawLstPoly2D nil \"DP\" 3 0.25 1 \"\" 0.0)")), "nil");
}

TEST_F(EntMakeLibraryRunTest, FindAndReplaceTexts) {
    Run(L(R"((entmake '((0 . "TEXT")(10 0.0 0.0 0.0)(40 . 1.0)(1 . "Sheet 1"))))"));
    Run(L(
        R"((entmake '((0 . "MTEXT")(100 . "AcDbEntity")(100 . "AcDbMText")(10 0.0 5.0 0.0)(40 . 1.0)(1 . "TITLE"))))"));
    // The search covers TEXT and MTEXT and ignores case, so "title" finds "TITLE". A text that is
    // not found gives nil, and replacing it changes nothing.
    EXPECT_EQ(Eval(L(R"((GetEntName (EntGet2 (FindEntText "title"))))")), "\"MTEXT\"");
    EXPECT_EQ(Eval(L(R"((FindEntText "none"))")), "nil");
    Run(L(R"((FindEntTextAndReplace "SHEET 1" "Sheet 2")(FindEntTextAndReplace "none" "x"))"));
    EXPECT_EQ(Str(Only("TEXT"), 1), "Sheet 2");
}

TEST_F(EntMakeLibraryRunTest, TextsOutsideAsciiAreFoundReplacedAndMatchedAsWritten) {
    // The texts go in as the program writes them (\U+XXXX escapes) and
    // entget gives them back the same way, so comparisons match.
    Run(L(R"((entmake '((0 . "TEXT")(10 0.0 0.0 0.0)(40 . 1.0)(1 . "Cotă ș 1"))))"));
    EXPECT_EQ(Eval(L(R"((= (cdr (assoc 1 (entget (entlast)))) "Cotă ș 1"))")), "T");
    EXPECT_EQ(Eval(L(R"((wcmatch (cdr (assoc 1 (entget (entlast)))) "Cotă*"))")), "T");
    EXPECT_EQ(Eval(L(R"((GetEntName (EntGet2 (FindEntText "cotă ș 1"))))")), "\"TEXT\"");
    Run(L(R"((FindEntTextAndReplace "Cotă ș 1" "Bornă 2"))"));
    // This reads the entity straight from the host and not through Lisp, so it shows the real
    // letters and not the escapes.
    EXPECT_EQ(Str(Only("TEXT"), 1), "Bornă 2");

    DefineBlock("BORNĂ", {L("NUMĂR")});
    // The two inserts share block, place and size and differ only in the first letter of the
    // value, so the delete call below has nothing but that letter to tell them apart.
    for (const char* value : {"Ștefan", "Stefan"}) {
        Run(LspCallIBK_1(L("BORNĂ"), {}, L("NUMĂR"), L(value), 10, 20, 1, 1, false, {}));
    }
    EXPECT_EQ(Attributes(host.entities("INSERT")[0].name)["NUMĂR"].first, "Ștefan");
    // With nil for both corners and T at the end, the whole drawing is searched and no window.
    Run(L(R"((DelBlockWithAttr "BORNĂ" "NUMĂR" "Ștefan" nil nil T))"));
    const auto inserts = host.entities("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(Attributes(inserts[0].name)["NUMĂR"].first, "Stefan");
}

TEST_F(EntMakeLibraryRunTest, LayersThroughTheLayerCommand) {
    // The three switches after the lineweight are on, plotted and locked. They can be read back
    // from the layer: a positive colour in group 62 means on, 290 is the plot flag, 4 in group 70
    // means locked, and 370 holds the lineweight, 0.35 mm as 35.
    Run(L(R"((MakeLay "PRF" 3 0.35 T nil T))"));
    auto layer = [&](const char* name) {
        return Eval(L(R"((cdr (assoc 62 (tblsearch "LAYER" ")") + L(name) + L(R"("))))"));
    };
    EXPECT_EQ(layer("PRF"), "3");
    EXPECT_EQ(Eval(L(R"((cdr (assoc 70 (tblsearch "LAYER" "PRF"))))")), "4") << "locked";
    EXPECT_EQ(Eval(L(R"((cdr (assoc 290 (entget (tblobjname "LAYER" "PRF")))))")), "0");
    EXPECT_EQ(Eval(L(R"((cdr (assoc 370 (entget (tblobjname "LAYER" "PRF")))))")), "35");

    Run(L(R"((MakeLay "PRF" 5 0.5 nil T nil))"));
    EXPECT_EQ(layer("PRF"), "-3") << "an existing layer keeps its colour and is turned off";
    EXPECT_EQ(Eval(L(R"((cdr (assoc 70 (tblsearch "LAYER" "PRF"))))")), "0");
    // The calls build on the state left above: LayOn turns the -3 back into 3, and the lock sets
    // the 4 again.
    Run(L(R"((LayOn "PRF")(SetLayLock "PRF" T)(SetLayTrueColor "PRF" 10 20 30))"));
    EXPECT_EQ(layer("PRF"), "3");
    EXPECT_EQ(Eval(L(R"((cdr (assoc 70 (tblsearch "LAYER" "PRF"))))")), "4");
    // The three parts are packed into one number: 10 * 65536 + 20 * 256 + 30 = 660510.
    EXPECT_EQ(Eval(L(R"((cdr (assoc 420 (tblsearch "LAYER" "PRF"))))")), "660510");
    // With T the true colour is preferred and comes back negated, as in GetCulEnt; with nil the
    // index colour is given. For a layer that does not exist the colour passed in is returned.
    EXPECT_EQ(Eval(L(R"((GetCulLay "PRF" 7 T))")), "-660510");
    EXPECT_EQ(Eval(L(R"((GetCulLay "PRF" 7 nil))")), "3");
    EXPECT_EQ(Eval(L(R"((GetCulLay "NOPE" 7 nil))")), "7");

    Run(L(R"((MakeLay "" 1 0.25 T T nil)(MakeLay nil 1 0.25 T T nil)(LayOn "NOPE"))"));
    // No colour is given here, so the new layer keeps the default 7.
    Run(L(R"((MakeLay "NEW" nil 0.25 T T nil))"));
    EXPECT_EQ(layer("NEW"), "7");
}

TEST_F(EntMakeLibraryRunTest, LayersThroughActiveX) {
    // With the ActiveX functions loaded, the layer calls are checked once more and have to lead to
    // the same groups as through the command.
    Run(L("(vl-load-com)"));
    Run(L(R"((MakeLay "AX" 4 0.18 nil T T))"));
    EXPECT_EQ(Eval(L(R"((cdr (assoc 62 (tblsearch "LAYER" "AX"))))")), "-4") << "off";
    EXPECT_EQ(Eval(L(R"((cdr (assoc 70 (tblsearch "LAYER" "AX"))))")), "4") << "locked";
    EXPECT_EQ(Eval(L(R"((cdr (assoc 370 (entget (tblobjname "LAYER" "AX")))))")), "18");
    Run(L(R"((LayOn "AX")(SetLayLock "AX" nil))"));
    EXPECT_EQ(Eval(L(R"((cdr (assoc 62 (tblsearch "LAYER" "AX"))))")), "4");
    EXPECT_EQ(Eval(L(R"((cdr (assoc 70 (tblsearch "LAYER" "AX"))))")), "0");
}

TEST_F(EntMakeLibraryRunTest, BlocksWithAttributes) {
    DefineBlock("TITLE", {L("NR"), L("NAME"), L("DATE")});
    // The tag is given in lower case and must still match NR. The value contains quotes, which
    // have to reach the attribute unchanged.
    Run(LspCallIBK_1(L("TITLE"), L("PAGE"), L("nr"), L(R"(1 "A")"), 10, 20, 2, 0.8, false, {}));
    Run(LspCallIBK_3(L("TITLE"), {}, L("NR"), L("NAME"), L("DATE"), L("7"), L("Road"), L("2024"),
                     30, 20, 1, false, {}));
    const auto inserts = host.entities("INSERT");
    // An ASSERT, because the lines below index into the list and would read past its end if an
    // insert were missing.
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(Str(inserts[0].groups, 8), "PAGE");
    ExpectPoint(Pt(inserts[0].groups, 10), 10, 20, 0);
    EXPECT_DOUBLE_EQ(Real(inserts[0].groups, 41), 2);
    EXPECT_DOUBLE_EQ(Real(inserts[0].groups, 42), 2);
    auto first = Attributes(inserts[0].name);
    EXPECT_EQ(first["NR"].first, R"(1 "A")");
    // The factor 0.8 goes to the attribute as its text width, while the scale 2 goes to the
    // insert.
    EXPECT_DOUBLE_EQ(first["NR"].second, 0.8);
    EXPECT_EQ(first["NAME"].first, "");
    EXPECT_EQ(Str(inserts[1].groups, 8), "0") << "no layer given";
    auto third = Attributes(inserts[1].name);
    EXPECT_EQ(third["NR"].first, "7");
    EXPECT_EQ(third["NAME"].first, "Road");
    EXPECT_EQ(third["DATE"].first, "2024");

    Run(LspCallIBK_2(L("TITLE"), L("PAGE"), L("NR"), L("DATE"), L("8"), L("2025"), 50, 20, 1, false,
                     {}));
    auto second = Attributes(host.entities("INSERT").back().name);
    EXPECT_EQ(second["NR"].first, "8");
    EXPECT_EQ(second["DATE"].first, "2025");
    EXPECT_EQ(Eval(L("(TestIsBlkCuAttr (entget (entlast)))")), "T");

    // Inserts whose attribute matches are erased, inside the window only.
    Run(LspCallDelBlockWithAttr(L("TITLE"), L("nr"), L("7"), 0, 0, 40, 40));
    // The insert with value 7 stands at (30, 20), inside the window from (0, 0) to (40, 40), so
    // three inserts become two. The one with value 8 stands at (50, 20) and survives the next call
    // although its value matches.
    EXPECT_EQ(host.entities("INSERT").size(), 2u);
    Run(LspCallDelBlockWithAttr(L("TITLE"), L("NR"), L("8"), 0, 0, 40, 40));
    EXPECT_EQ(host.entities("INSERT").size(), 2u) << "outside the window";
    // A variable that is not declared local in a Lisp function stays set after the call and could
    // disturb other programs, hence the look at these four names.
    EXPECT_EQ(Eval(L("(list ns entblk ent entg)")), "(nil nil nil nil)")
        << "its variables stay local";
    // Without a window the same tag and value now find the insert at (50, 20).
    Run(L(R"((DelBlockWithAttr "TITLE" "NR" "8" nil nil T))"));
    EXPECT_EQ(host.entities("INSERT").size(), 1u);
}

TEST_F(EntMakeLibraryRunTest, DeletingInserts) {
    DefineBlock("PT", {});
    for (const auto& p : {std::pair{0.0, 0.0}, {10.0, 0.0}, {100.0, 100.0}}) {
        Run(LspEntInsert(p.first, p.second, 0, 1, 0, {}, L("PT"), {}));
    }
    // The window from -5 to 5 takes in just the insert at (0, 0); the next call removes the one at
    // (10, 0) by its position with a tolerance of 5.
    Run(LspCallDelBlockNameInWin(L("PT"), -5, -5, 5, 5));
    EXPECT_EQ(host.entities("INSERT").size(), 2u);
    Run(L("(DelBlkWithNameAndPoz \"PT\" '(10.0 0.0) 5.0)"));
    EXPECT_EQ(host.entities("INSERT").size(), 1u);
    // The second call finds no insert left and has to cope with an empty selection.
    Run(LspCallDelAllBlockName(L("PT")) + LspCallDelAllBlockName(L("PT")));
    EXPECT_TRUE(host.entities("INSERT").empty());

    // The number is stored with the insert as its mark, so the first and the third insert share
    // the mark 1.
    for (int id : {1, 2, 1}) {
        Run(LspAntetBlkAnonim(0, 0, 0) + LspEntLine(0, 0, 0, 1, 0, 0, 256, {}, {}, 1, {}, 9) +
            LspEndBlkAnonim() + LspInsertBlkAnonim(0, 0, 0, {}, id, true, {}));
    }
    // BlkName still holds the name from the last round, so this insert shows the same block again,
    // but without a mark.
    Run(LspInsertBlkAnonim(0, 0, 0, {}, 1, false, {}));
    Run(LspCallDelBlkXdata(1));
    const auto left = host.entities("INSERT");
    // Of four inserts the two marked 1 are gone. The drawing keeps their order, so the one marked
    // 2 comes first and the unmarked one second.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(Int(left[0].groups, 1070), 2);
    EXPECT_EQ(Int(left[1].groups, 1070), -999) << "an insert without the mark stays";
}

TEST_F(EntMakeLibraryRunTest, AnonymousBlockFromASelection) {
    Run(L(R"((entmake '((0 . "LINE")(10 0.0 0.0 0.0)(11 1.0 0.0 0.0))))"));
    Run(LspEntPolylineHead(false, 0, 256, {}) + LspEntVertex(0, 0, 0) + LspEntVertex(1, 1, 1) +
        LspEntSeqEnd({}));
    // The selection takes in everything drawn so far, a simple entity and one with sub-entities,
    // since the two have to be copied into the block in different ways.
    Run(L(R"((setvar "CLAYER" "0")(setq ss (ssget "_X")))"));
    Run(L("(setq blk (MakeAnonimBlkExData ss '(5.0 5.0 0.0) 2.0 42))"));
    // The originals are erased once they are in the block, so the drawing shows them through the
    // insert alone.
    EXPECT_TRUE(host.entities("LINE").empty());
    EXPECT_TRUE(host.entities("POLYLINE").empty());
    const cadhost::GroupList insert = Only("INSERT");
    EXPECT_EQ(Str(insert, 2).substr(0, 2), "*U");
    std::vector<std::string> types;
    for (const auto& entity : host.blockEntities(Str(insert, 2))) {
        types.push_back(entity.type);
    }
    // The vertices have to follow their polyline directly and SEQEND has to close it, otherwise
    // the block would hold a broken polyline.
    EXPECT_EQ(types, (std::vector<std::string>{"LINE", "POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
    ExpectPoint(Pt(insert, 10), 5, 5, 0);
    EXPECT_DOUBLE_EQ(Real(insert, 43), 2);
    EXPECT_EQ(Int(insert, 1070), 42);
    // The function returns the insert it made; without a selection it returns nil.
    EXPECT_EQ(Eval(L("(eq blk (entlast))")), "T");
    EXPECT_EQ(Eval(L("(MakeAnonimBlkExData nil '(0 0 0) 1.0 1)")), "nil");
}

TEST_F(EntMakeLibraryRunTest, InsertBlockFromAFileOnTheSupportPath) {
    // The folder is deleted when this object goes out of scope, so it must live until the last
    // insert of the test.
    const QTemporaryDir blocks;
    ASSERT_TRUE(blocks.isValid());
    const QString folder = blocks.path();
    {
        // A second host draws the block file, so that ARROW is not yet known in the drawing under
        // test. An empty text from saveDrawing means success.
        cadhost::lisp::LispTestHost maker;
        ASSERT_TRUE(maker.run(R"((entmake '((0 . "CIRCLE")(10 0.0 0.0 0.0)(40 . 1.0))))").ok);
        ASSERT_EQ(maker.saveDrawing((folder + L("/ARROW.dxf")).toStdString()), "");
    }
    // The insert below is given no folder, so the file can be found only through this path.
    host.addSupportPath(folder.toStdString());
    // The layer has to exist beforehand, as the generated Lisp makes it current only if the layer
    // table has it.
    Run(L(R"((command "._LAYER" "_N" "SIGNS" ""))"));
    Run(LspInsertBlockFromFile(L("/elsewhere/ARROW.dwg"), {}, L("SIGNS"), 1, 2, 0, 0.5, false, {}));
    const cadhost::GroupList insert = Only("INSERT");
    EXPECT_EQ(Str(insert, 2), "ARROW");
    EXPECT_EQ(Str(insert, 8), "SIGNS");
    ExpectPoint(Pt(insert, 10), 1, 2, 0);
    EXPECT_DOUBLE_EQ(Real(insert, 41), 0.5);
    // The current layer is not put back after the insert.
    EXPECT_EQ(Eval(L(R"((getvar "CLAYER"))")), "\"SIGNS\"");

    // A block the drawing has is not looked up; with DelInserted only the
    // definition stays.
    Run(LspInsertBlockFromFile(L("ARROW"), L("/nowhere/"), L("NOPE"), 0, 0, 0, 1, true, {}));
    // The count stays at 1 because the insert made by this call was deleted again right away.
    EXPECT_EQ(host.entities("INSERT").size(), 1u);
    Run(L("(setq pt (list 7.0 8.0 0.0))"));
    // The point comes from the Lisp variable pt, so the zeros passed as coordinates have no
    // effect.
    Run(LspInsertBlockFromFile(L("ARROW"), folder + u'/', {}, 0, 0, 0, 1, false, L("pt ")));
    ExpectPoint(Pt(host.entities("INSERT").back().groups, 10), 7, 8, 0);
    // A missing file inserts nothing.
    Run(LspInsertBlockFromFile(L("MISSING"), folder + u'/', {}, 0, 0, 0, 1, false, {}));
    EXPECT_EQ(host.entities("INSERT").size(), 2u);
}

TEST_F(EntMakeLibraryRunTest, RotateMoveAndZoom) {
    Run(L(R"((entmake '((0 . "LINE")(10 10.0 0.0 0.0)(11 12.0 0.0 0.0))))"));
    // A quarter turn about (10, 0) keeps the start point and takes the end from (12, 0) to (10,
    // 2).
    Run(LspCallRotLastEnt(10, 0, std::numbers::pi / 2));
    cadhost::GroupList line = Only("LINE");
    ExpectPoint(Pt(line, 10), 10, 0, 0);
    ExpectPoint(Pt(line, 11), 10, 2, 0);

    Run(L("(setq ss (ssadd (entlast)) to (list 20.0 5.0))"));
    // The move goes from (10, 0) to the point in the variable to, which adds 10 to X and 5 to Y.
    Run(LspCommandMove(L("ss"), 10, 0, L("to")));
    line = Only("LINE");
    ExpectPoint(Pt(line, 10), 20, 5, 0);
    ExpectPoint(Pt(line, 11), 20, 7, 0);

    // The view is read anew with each call, so a check sees the result of the zoom just before it.
    auto view = [&] {
        return std::pair{host.session().currentViewCentre(),
                         host.session().realVariable("VIEWSIZE")};
    };
    Run(LspZoomWin(0, 0, 10, 4));
    EXPECT_NEAR(view().first.x, 5, 1e-9);
    EXPECT_NEAR(view().first.y, 2, 1e-9);
    Run(LspZoomCentr(100, 50, 30));
    EXPECT_NEAR(view().first.x, 100, 1e-9);
    EXPECT_NEAR(view().second, 30, 1e-9);
    // Half the magnification shows twice as much, so the view height goes from 30 to 60.
    Run(LspZoomFact(0.5));
    EXPECT_NEAR(view().second, 60, 1e-9);
    // A window without size becomes a zoom to its point with the fixed height 10.
    Run(LspZoomWin(3, 4, 3, 4));
    EXPECT_NEAR(view().first.x, 3, 1e-9);
    EXPECT_NEAR(view().second, 10, 1e-9);
    // The line runs from (20, 5) to (20, 7), so its middle (20, 6) becomes the centre of the view.
    Run(LspZoomEnt(L("ss")));
    EXPECT_NEAR(view().first.x, 20, 1e-9);
    EXPECT_NEAR(view().first.y, 6, 1e-9);
}

TEST_F(EntMakeLibraryRunTest, TextBoxesAndMarks) {
    Run(LspFctSetIDXDataUsed(L("kestra")));
    Run(L(
        R"((entmake '((0 . "TEXT")(8 . "LBL")(62 . 2)(10 10.0 10.0 0.0)(40 . 2.0)(1 . "P12")(50 . 0.0)))(setq tx (entlast)))"));
    const std::string box = Eval(L("(GetBoxText tx)"));
    const std::string textbox = Eval(L("(textbox (entget tx))"));
    EXPECT_EQ(Eval(L("(length (GetBoxText tx))")), "4") << box;
    // textbox measures from the insertion point, so (10, 10) is added to its lower left corner.
    // mapcar stops at the shorter list, which drops the Z value.
    EXPECT_EQ(Eval(L("(equal (car (GetBoxText tx)) (mapcar '+ '(10.0 10.0) (car (textbox (entget "
                     "tx)))) 1e-9)")),
              "T")
        << box << textbox;
    EXPECT_EQ(Eval(L("(GetBoxText (entlast))") + L("(GetBoxText nil)")), "nil");
    // The corners move outwards along both axes, here from (4, 2) to (5, 3); an offset of 0 gives
    // the box back unchanged.
    EXPECT_EQ(Eval(L("(GetBoxTxtOffset '((0.0 0.0) (4.0 0.0) (4.0 2.0) (0.0 2.0)) 1.0)")),
              "((-1.0 -1.0) (5.0 -1.0) (5.0 3.0) (-1.0 3.0))");
    EXPECT_EQ(Eval(L("(GetBoxTxtOffset '((0.0 0.0) (4.0 0.0) (4.0 2.0) (0.0 2.0)) 0)")),
              "((0.0 0.0) (4.0 0.0) (4.0 2.0) (0.0 2.0))");

    // The sizes are multiplied by the 1000 given to LspFctDrawBoxText in the set-up, so 0.00025
    // becomes the line width 0.25. The last argument asks for rounded corners.
    Run(L("(DrawBoxText tx 0.0005 0.00025 nil)(DrawBoxText tx 0.0 0.0 T)"));
    const auto boxes = host.entities("LWPOLYLINE");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Int(boxes[0].groups, 90), 4);
    EXPECT_EQ(Int(boxes[0].groups, 70), 1);
    // Layer and colour are taken over from the text.
    EXPECT_EQ(Str(boxes[0].groups, 8), "LBL");
    EXPECT_EQ(Int(boxes[0].groups, 62), 2);
    EXPECT_DOUBLE_EQ(Real(boxes[0].groups, 43), 0.25);
    EXPECT_EQ(Int(boxes[0].groups, 1070), 2);
    // Each corner is cut into two vertices joined by an arc, which makes 8. A quarter circle has
    // the bulge tan(22.5°), about 0.414, so the test below counts bulges above 0.4.
    EXPECT_EQ(Int(boxes[1].groups, 90), 8);
    EXPECT_EQ(Eval(L("(length (vl-remove-if-not '(lambda (g) (and (= (car g) 42) (> (cdr g) 0.4))) "
                     "(entget (entlast))))")),
              "4")
        << "four rounded corners";

    // Three points give two sides and one more back to the start. These are temporary vectors on
    // the screen and not entities, so they are cleared by a call of their own.
    Run(L("(MarcLstPct '((0.0 0.0) (1.0 0.0) (1.0 1.0)) 1 0)"));
    EXPECT_EQ(host.session().temporaryVectors().size(), 3u) << "a closed outline";
    Run(L("(DeMarcLstPct)"));
    EXPECT_TRUE(host.session().temporaryVectors().empty());
    Run(L("(MarcEntPoly (entget (entlast)) 2 1)"));
    // One vector is drawn for each of the 8 sides of the rounded box, the arcs included.
    EXPECT_EQ(host.session().temporaryVectors().size(), 8u);
    Run(L("(DeMarcEntPoly)"));
    EXPECT_TRUE(host.session().temporaryVectors().empty());
}

TEST_F(EntMakeLibraryRunTest, PlotAfterChecks) {
    Run(LspFctCheckPlot());
    // The sheet and the messages stay the same, so that the three names alone decide which check
    // fails. Quotes in the file name and in a message test the escaping.
    auto plot = [&](const char* device, const char* paper, const char* table) {
        return LspPlotWithCheck(L(device), L(paper), L(table), L("_L"),
                                L(R"(C:\out\sheet "1".pdf)"), 0, 297, 420, 297, 1000,
                                L(R"(No "device")"), L("No paper"), L("No table"), {}, {});
    };
    Run(plot("DWG To PDF.pc3", "ISO full bleed A3 (297.00 x 420.00 MM)", "monochrome.ctb"));
    ASSERT_EQ(host.commands().size(), 1u);
    const cadhost::lisp::CommandRecord& record = host.commands()[0];
    EXPECT_EQ(record.name, "-PLOT");
    EXPECT_TRUE(record.completed);
    const std::vector<std::string> answers = record.answers;
    ASSERT_GE(answers.size(), 16u);
    // The answers are numbered in the order of the -PLOT prompts and recorded as Lisp prints them,
    // so strings keep their quotes and escapes: 2 is the device, 8 and 9 the corners, 10 the
    // scale, 13 the table and 16 the file.
    EXPECT_EQ(answers[2], "\"DWG To PDF.pc3\"");
    EXPECT_EQ(answers[8], "(0.0 297)");
    EXPECT_EQ(answers[9], "(420 0.0)");
    EXPECT_EQ(answers[10], "\"1=1000\"");
    EXPECT_EQ(answers[13], "\"monochrome.ctb\"");
    EXPECT_EQ(answers[16], R"("C:\\out\\sheet \"1\".pdf")");
    EXPECT_TRUE(host.alerts().empty());

    Run(plot("Nowhere", "A4", ""));
    Run(plot("Microsoft Print to PDF", "A0", ""));
    Run(plot("Microsoft Print to PDF", "A4", "nothing.ctb"));
    // One name is wrong in each call, further down the chain each time, so a call shows the alert
    // of its own check and no other.
    EXPECT_EQ(host.alerts(), (std::vector<std::string>{R"(No "device")", "No paper", "No table"}));
    EXPECT_EQ(host.commands().size(), 1u) << "nothing more was plotted";

    // Empty names are not checked, so this plot goes through and is the second command; the
    // previous plot is the third.
    Run(plot("", "", ""));
    Run(LspPlotPrevious(L("/tmp/out.pdf")));
    ASSERT_EQ(host.commands().size(), 3u);
    EXPECT_EQ(host.commands()[2].answers[4], "\"/tmp/out.pdf\"");
}

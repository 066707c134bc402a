/*
 * Checks the way a profile configuration goes into the options form's control values and back.
 * CfgToControlValues turns the configuration into a map, a test changes an entry, and
 * ReadControlsToCfg checks and stores the map step by step until a check fails. Messages and
 * questions go to a recording port that answers from a script, so their order, text and rows can
 * be compared. The later tests cover helpers without the fixture: page numbers, loader messages,
 * widths, and the backups of definition files.
 */
#include "CfgProfFolder.h"
#include "TempProgramFolder.h"

#include <ProfCfgFile.h>
#include <core/CfgDefinitionBackups.h>
#include <core/CfgProfRules.h>

#include <QFile>

#include <QStringPrintTo.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// What the checks showed and asked; questions answered from a script.
class RecordingCheckPorts : public TCfgCheckPorts {
public:
    // Errors, notices and questions share one list, so a test sees them in the order in which they
    // were raised.
    void ShowErr(int nr, const QString& text) override { shown.push_back({nr, text}); }
    void ShowAtent(int nr) override { shown.push_back({nr, QString()}); }
    // The last parameter is left as it is: the recorder never ticks "do not show again", so a
    // repeated collection asks the same question again.
    int ConfirmOnce(int nr, const QString& text, bool&) override {
        shown.push_back({nr, text});
        return answer;
    }
    // Row pairs are kept apart from the messages, because a duplicate produces both: a question in
    // shown and the rows to point at here.
    void ShowDuplicateRows(int page, const QString& grid, int first, int second) override {
        rowsShown.push_back({page, grid, first, second});
    }
    struct Shown {
        int nr;
        QString text;
    };
    struct RowShown {
        int page;
        QString grid;
        int first;
        int second;
        // Lets EXPECT_EQ compare whole vectors of row pairs.
        bool operator==(const RowShown&) const = default;
    };
    std::vector<Shown> shown;
    std::vector<RowShown> rowsShown;
    // The scale factor cases below use 6 for Yes, 7 for No and 2 for Cancel. Starting with Yes
    // lets a collection go on past any question unless a test says otherwise.
    int answer = 6;
};

// Holds a configuration together with what is needed to collect into it. The context keeps the
// addresses of noShow and ports, so a test can change either one between collections without
// setting up the context again.
class CfgProfRulesTest : public ::testing::Test {
protected:
    CfgProfRulesTest() {
        WriteCfgProfFiles(folder.path());
        context.ProgramFolder = folder.path();
        context.NoShow = &noShow;
        context.Ports = &ports;
    }

    // The configuration as it was made.
    void reset() {
        // Puts back the default configuration and nothing else. Messages recorded so far, the
        // scripted answer and noShow stay, so loops clear or set those themselves.
        const TProfCfgFile initial;
        cfg.CopyFrom(initial);
    }

    // Collects the configuration's own values with one control changed.
    TCfgCheckResult collect(const char* control, const QVariant& value) {
        // The map is rebuilt from cfg on each call, so whatever an earlier call stored is the
        // starting point of the next one. Tests that need the defaults call reset() first.
        values = CfgToControlValues(cfg);
        // A null control name means that nothing is changed and the configuration is collected as
        // it stands.
        if (control)
            values.insert(QString::fromLatin1(control), value);
        // The map is passed as a member because the collection also writes to it: completed file
        // names can be read from values afterwards, even when a check has failed.
        return ReadControlsToCfg(values, cfg, context);
    }

    TempProgramFolder folder;
    TProfCfgFile cfg;
    TCfgControlValues values;
    TCfgProfNoShow noShow;
    RecordingCheckPorts ports;
    TCfgCollectContext context;
};

TEST(CfgProfRulesFieldTableTest, BindsEachControlOnceInTheOrderOfCollection) {
    std::set<std::string_view> names;
    // Holds the step of the previous entry. Steps may repeat but must not go back, since the order
    // of the table is the order in which fields are collected and a failing step leaves the later
    // ones untouched.
    int step = 0;
    std::set<int> pages;
    for (const CfgFieldBinding& field : CfgFieldTable()) {
        SCOPED_TRACE(std::string(field.control));
        EXPECT_TRUE(names.insert(field.control).second) << "bound twice";
        EXPECT_GE(field.step, step) << "out of the collection's order";
        EXPECT_LE(field.step, 14);
        step = field.step;
        EXPECT_GE(field.page, 0);
        EXPECT_LT(field.page, CfgProfPageCount);
        pages.insert(field.page);
        // Holds in both directions: a text control must have a text rule, and a control of another
        // kind must have none.
        EXPECT_EQ(field.kind == CfgControlKind::Text, field.rule != CfgTextRule::None);
        EXPECT_NE(field.load, nullptr);
        EXPECT_NE(field.collect, nullptr);
        // Compares addresses, not contents: the lookup has to return this very entry of the table.
        // With a name bound twice, at least one of the two entries would fail here.
        EXPECT_EQ(FindCfgField(field.control), &field);
    }
    EXPECT_EQ(pages.size(), std::size_t(CfgProfPageCount)) << "every page holds fields";
}

TEST_F(CfgProfRulesTest, TheConfigurationComesBackAsItWasLoaded) {
    TProfCfgFile before;
    before.CopyFrom(cfg);
    // Nothing is edited, so whatever differs afterwards was changed by the trip through the
    // control values itself.
    const TCfgCheckResult result = collect(nullptr, {});
    EXPECT_TRUE(result.Ok) << result.Message << ' ' << result.Focus.toStdString();
    EXPECT_TRUE(ports.shown.empty());
    EXPECT_EQ(cfg.CfgFile, before.CfgFile);
    EXPECT_EQ(cfg.CfgPlan, before.CfgPlan);
    EXPECT_EQ(cfg.CfgPT, before.CfgPT);
    EXPECT_EQ(cfg.CfgPlnPL, before.CfgPlnPL);
    EXPECT_EQ(cfg.CfgPlnPT, before.CfgPlnPT);
    EXPECT_EQ(cfg.CfgExpDate, before.CfgExpDate);
    EXPECT_EQ(cfg.CfgUnits, before.CfgUnits);
    // These two marks are taken over from the result before the comparison, so a difference in
    // them is accepted while the rest of CfgPL still has to match.
    before.CfgPL.ChgFontStartMark = cfg.CfgPL.ChgFontStartMark;
    before.CfgPL.ChgFontEndMark = cfg.CfgPL.ChgFontEndMark;
    EXPECT_EQ(cfg.CfgPL, before.CfgPL);
}

// Each check fails with its message on its page and control; the fields
// before it already hold their new values.
TEST_F(CfgProfRulesTest, EachCheckFailsWithItsMessagePageAndControl) {
    // The file exists but holds just blanks, which separates message 106 (no codes in it) from 105
    // (no such file).
    folder.writeTextFile(QStringLiteral("empty.cod"), {QStringLiteral("   ")});
    struct Case {
        const char* name;
        const char* control;
        QVariant value;
        int message;
        QString text;
        int page;
    };
    // The text shown is the completed name for a missing block, so "none" is reported as
    // "none.dwg", and the extension wanted for a file of the wrong kind, so "Sorvan.lay" given as
    // band table is reported with ".rtb". The other messages carry no text.
    const Case cases[] = {
        {"empty point block", "EditDenBlocPct", QStringLiteral("  "), 101, {}, 0},
        {"missing point block", "EditDenBlocPct", QStringLiteral("none"), 102,
         QStringLiteral("none.dwg"), 0},
        {"missing decline block", "EditPL_DateTabBlocDecliv", QStringLiteral("d.dwg"), 102,
         QStringLiteral("d.dwg"), 1},
        {"missing cross title block", "EditPlnBlocCartusPT", QStringLiteral("t"), 102,
         QStringLiteral("t.dwg"), 3},
        {"empty band table", "EditFis_Rtb", QString(), 104, {}, 5},
        {"band table of another kind", "EditFis_Rtb", QStringLiteral("Sorvan.lay"), 103,
         QStringLiteral(".rtb"), 5},
        {"missing band table", "EditFis_Rtb", QStringLiteral("none.rtb"), 104, {}, 5},
        {"missing code file", "EditFis_Cod", QStringLiteral("none"), 105, {}, 5},
        {"code file without codes", "EditFis_Cod", QStringLiteral("empty.cod"), 106, {}, 5},
        {"empty layer file", "EditFis_Lay", QString(), 107, {}, 5},
        {"missing layer file", "EditFis_Lay", QStringLiteral("none"), 107, {}, 5},
        {"linetype file of another kind", "EditFis_Lin", QStringLiteral("Sorvan.lay"), 103,
         QStringLiteral(".lin"), 5},
        {"missing linetype file", "EditFis_Lin", QStringLiteral("none.lin"), 108, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed collection leaves the configuration partly changed, so each case has to start
        // again from the defaults.
        reset();
        ports.shown.clear();
        const TCfgCheckResult result = collect(c.control, c.value);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(result.Page, c.page);
        EXPECT_EQ(result.Focus, QString::fromLatin1(c.control));
        // Stops here when nothing was recorded, since the next lines read the first element.
        ASSERT_EQ(ports.shown.size(), 1u);
        EXPECT_EQ(ports.shown[0].nr, c.message);
        EXPECT_EQ(ports.shown[0].text, c.text);
    }
}

TEST_F(CfgProfRulesTest, OnlyTheFirstFailingStepShowsItsMessage) {
    values = CfgToControlValues(cfg);
    // Three entries are changed at once. The block is checked before the layer file, so message
    // 101 is the one shown and 107 is never reached. The axis code belongs to a later step than
    // the block: had that step run, "A,B" would have been stored as "A_B", but "AX" is still
    // there.
    values.insert(QStringLiteral("EditFis_Lay"), QString());
    values.insert(QStringLiteral("EditDenBlocPct"), QString());
    values.insert(QStringLiteral("EditCodAx"), QStringLiteral("A,B"));
    const TCfgCheckResult result = ReadControlsToCfg(values, cfg, context);
    EXPECT_EQ(result.Message, 101);
    ASSERT_EQ(ports.shown.size(), 1u);
    EXPECT_EQ(cfg.CfgPlan.CodAx, QStringLiteral("AX")) << "step 4 not reached";
}

TEST_F(CfgProfRulesTest, AcceptedValuesAreStoredByTheirTextRules) {
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    // There is a drawn.dxf but no drawn.dwg. The title block "drawn" is accepted all the same and
    // stored as "drawn.dwg".
    folder.writeFile(QStringLiteral("drawn.dxf"), "block");
    struct Case {
        const char* name;
        const char* control;
        QVariant value;
        // Reads the one field that the case is about, so a single loop can check values from
        // different parts of the configuration.
        std::function<QString(const TProfCfgFile&)> stored;
        QString expected;
    };
    // Block names are trimmed and get the extension .dwg, in place of another one if need be: "
    // pct " and "pct.txt" both give "pct.dwg". Codes are trimmed and lose their commas, so " A,X "
    // gives "A_X". Attributes are stored as typed, blanks and comma included. An empty CSV
    // separator falls back to a semicolon, while the empty names listed here are accepted and stay
    // empty.
    const Case cases[] = {
        {"block without extension", "EditDenBlocPct", QStringLiteral(" pct "),
         [](const TProfCfgFile& c) { return c.CfgPlan.DenBloc; }, QStringLiteral("pct.dwg")},
        {"block of another extension", "EditDenBlocPct", QStringLiteral("pct.txt"),
         [](const TProfCfgFile& c) { return c.CfgPlan.DenBloc; }, QStringLiteral("pct.dwg")},
        {"block read from the drawing beside it", "EditPlnBlocCartusPT", QStringLiteral("drawn"),
         [](const TProfCfgFile& c) { return c.CfgPlnPT.BlocCartus; }, QStringLiteral("drawn.dwg")},
        {"comma in the axis code", "EditCodAx", QStringLiteral(" A,X "),
         [](const TProfCfgFile& c) { return c.CfgPlan.CodAx; }, QStringLiteral("A_X")},
        {"empty decline block", "EditPL_DateTabBlocDecliv", QString(),
         [](const TProfCfgFile& c) { return c.CfgPL.BlocDecliv; }, QString()},
        {"empty title block", "EditPlnBlocCartusPL", QString(),
         [](const TProfCfgFile& c) { return c.CfgPlnPL.BlocCartus; }, QString()},
        {"empty code file", "EditFis_Cod", QString(),
         [](const TProfCfgFile& c) { return c.CfgFile.DFcod; }, QString()},
        {"code file completed", "EditFis_Cod", QStringLiteral("codes"),
         [](const TProfCfgFile& c) { return c.CfgFile.DFcod; }, QStringLiteral("codes.cod")},
        {"empty linetype file", "EditFis_Lin", QString(),
         [](const TProfCfgFile& c) { return c.CfgFile.DFlin; }, QString()},
        {"attribute as typed", "EditPlnAtribScLungPL", QStringLiteral(" SC,L "),
         [](const TProfCfgFile& c) { return c.CfgPlnPL.AtribScLung; }, QStringLiteral(" SC,L ")},
        {"empty CSV separator", "EditChCsv", QString(),
         [](const TProfCfgFile& c) { return QString(QChar(c.CfgPlan.BChCsv)); },
         QStringLiteral(";")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const TCfgCheckResult result = collect(c.control, c.value);
        EXPECT_TRUE(result.Ok) << result.Message;
        EXPECT_EQ(c.stored(cfg), c.expected);
    }
}

// Point codes hold at most 20 characters and line types 30, code points
// counted after the text is trimmed: a stored text shows as, and a typed one is
// stored as, the same first characters, never half a surrogate pair.
TEST_F(CfgProfRulesTest, CodesAndLineTypesKeepTheirFirstCharactersOnly) {
    struct Case {
        const char* control;
        int most;
        // Returns a reference, so the same function puts the raw text into the configuration and
        // later reads what was stored there.
        QString& (*field)(TProfCfgFile&);
    };
    const Case cases[] = {
        {"EditCodAx", 20, [](TProfCfgFile& c) -> QString& { return c.CfgPlan.CodAx; }},
        {"EditExpDate_CodAxIn", 20, [](TProfCfgFile& c) -> QString& { return c.CfgExpDate.CodAx; }},
        {"EditExpDate_CodAxOut", 20,
         [](TProfCfgFile& c) -> QString& { return c.CfgExpDate.CodAxTrad; }},
        {"EditExpDate_CodMgStgIn", 20,
         [](TProfCfgFile& c) -> QString& { return c.CfgExpDate.CodMgDrStg; }},
        {"EditExpDate_CodMgStgOut", 20,
         [](TProfCfgFile& c) -> QString& { return c.CfgExpDate.CodMgDrStgTrad; }},
        {"EditExpDate_CodMgDreIn", 20,
         [](TProfCfgFile& c) -> QString& { return c.CfgExpDate.CodMgDrDre; }},
        {"EditExpDate_CodMgDreOut", 20,
         [](TProfCfgFile& c) -> QString& { return c.CfgExpDate.CodMgDrDreTrad; }},
        {"EditPL_TipLinSect", 30,
         [](TProfCfgFile& c) -> QString& { return c.CfgPL.TipLinSectProf; }},
        {"EditPL_TipLinPolyPlan", 30,
         [](TProfCfgFile& c) -> QString& { return c.CfgPL.TipLinPlan; }},
        {"EditPT_TipLinSectProf", 30,
         [](TProfCfgFile& c) -> QString& { return c.CfgPT.TipLinSectProf; }},
        {"EditPT_TipLinSectPlan", 30,
         [](TProfCfgFile& c) -> QString& { return c.CfgPT.TipLinPlan; }},
        {"EditPT_TipLinCnxProf", 30,
         [](TProfCfgFile& c) -> QString& { return c.CfgPT.TipLinCnxProf; }},
    };
    // One code point that QString holds as two UTF-16 units. A limit counted in units would give a
    // different result from one counted in code points, or would cut the character in half.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Text builds the input and kept the expected result, both from the same run of letters, so
    // each row fits fields of 20 and of 30 characters alike.
    struct Text {
        const char* why;
        QString (*text)(const QString& letters, const QString& smile);
        QString (*kept)(const QString& letters, const QString& smile);
    };
    // letters: as many letters as the field holds.
    const Text texts[] = {
        {"spaces around", [](const QString& l, const QString&) { return "  " + l + "  "; },
         [](const QString& l, const QString&) { return l; }},
        {"exactly the most", [](const QString& l, const QString&) { return l; },
         [](const QString& l, const QString&) { return l; }},
        {"one more", [](const QString& l, const QString&) { return l + "x"; },
         [](const QString& l, const QString&) { return l; }},
        {"a pair as the last character",
         [](const QString& l, const QString& s) { return l.chopped(1) + s + "x"; },
         [](const QString& l, const QString& s) { return l.chopped(1) + s; }},
        {"a pair one beyond", [](const QString& l, const QString& s) { return l + s; },
         [](const QString& l, const QString&) { return l; }},
        {"a pair counts once", [](const QString& l, const QString& s) { return s + l; },
         [](const QString& l, const QString& s) { return s + l.chopped(1); }},
        {"a cut after a blank",
         [](const QString& l, const QString&) { return l.chopped(1) + " yz"; },
         [](const QString& l, const QString&) { return l.chopped(1); }},
    };
    for (const Case& c : cases) {
        // For a limit of 20 the letters are A to T. "A pair as the last character" is then 19
        // letters, the pair and "x": 21 code points, of which 20 are kept, taking 21 units. "A cut
        // after a blank" is 19 letters and " yz": the first 20 code points end in the blank, which
        // is dropped too, so 19 letters remain. The alphabet has 36 characters, so a field with a
        // higher limit would need a longer one.
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").left(c.most);
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(c.control) + ", " + t.why);
            const QString text = t.text(letters, smile);
            const QString kept = t.kept(letters, smile);
            reset();
            // The text goes straight into the field, past the rules of collection, so that this
            // check covers loading alone.
            c.field(cfg) = text;
            EXPECT_EQ(CfgToControlValues(cfg).value(QString::fromLatin1(c.control)).toString(),
                      kept)
                << "loaded";
            // The raw text replaces the value that loading has already shortened, so collection
            // has to trim and cut by itself.
            const TCfgCheckResult result = collect(c.control, text);
            EXPECT_TRUE(result.Ok) << result.Message;
            EXPECT_EQ(c.field(cfg), kept) << "collected";
        }
    }
}

TEST_F(CfgProfRulesTest, CodeFileIsCompletedInItsEditEvenWhenTheCheckFails) {
    folder.writeTextFile(QStringLiteral("codes.lay"), {QStringLiteral("x")});
    // "other" has no file behind it, so the check fails with 105, yet the edit already shows
    // "other.cod": the name is completed before the file is looked for.
    const TCfgCheckResult result = collect("EditFis_Cod", QStringLiteral("other"));
    EXPECT_EQ(result.Message, 105);
    EXPECT_EQ(values.value(QStringLiteral("EditFis_Cod")), QStringLiteral("other.cod"));
    reset();
    // An extension of another kind is replaced, not added to: "nolayer.txt" becomes "nolayer.lay",
    // not "nolayer.txt.lay".
    collect("EditFis_Lay", QStringLiteral("nolayer.txt"));
    EXPECT_EQ(values.value(QStringLiteral("EditFis_Lay")), QStringLiteral("nolayer.lay"));
}

TEST_F(CfgProfRulesTest, BandTableWithoutBandsWarnsAndGoesOn) {
    // The file can be found but has no band in it: one line with a blank name and one empty line.
    // That is why 705 appears here as a mere warning, whereas a missing band table stops the
    // collection with 104.
    folder.writeTextFile(QStringLiteral("blank.rtb"), {QStringLiteral("  ;"), QString()});
    const TCfgCheckResult result = collect("EditFis_Rtb", QStringLiteral("blank.rtb"));
    EXPECT_TRUE(result.Ok);
    ASSERT_EQ(ports.shown.size(), 1u);
    EXPECT_EQ(ports.shown[0].nr, 705);
}

TEST_F(CfgProfRulesTest, ScaleFactorQuestionKeepsResetsOrCancels) {
    struct Case {
        const char* name;
        int answer;
        bool suppressed;
        bool ok;
        double stored;
        std::size_t asked;
    };
    // A factor of 1.00000001 is so close to 1 that the user is asked about it. No replaces it with
    // 1 and Yes keeps it. Cancel fails, but by then the factor has already been stored. In the
    // suppressed case the scripted answer is No, and the factor is kept nonetheless, which proves
    // that the question was never put.
    const Case cases[] = {
        {"No stores exactly 1", 7, false, true, 1.0, 1},
        {"Yes keeps the factor", 6, false, true, 1.00000001, 1},
        {"Cancel fails", 2, false, false, 1.00000001, 1},
        {"suppressed counts as Yes", 7, true, true, 1.00000001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        ports.shown.clear();
        ports.answer = c.answer;
        // Set for each case, because reset() does not touch noShow.
        noShow.Scara2 = c.suppressed;
        const TCfgCheckResult result = collect("EditRealUM_FactScaleDist", 1.00000001);
        EXPECT_EQ(result.Ok, c.ok);
        // Compared exactly: 1.0 and 1.00000001 must not pass for one another.
        EXPECT_EQ(cfg.CfgUnits.FactScaleDist, c.stored);
        EXPECT_EQ(ports.shown.size(), c.asked);
        if (!c.ok) {
            EXPECT_EQ(result.Page, 6);
            // The focus goes to the list of scale kinds, not to the edit that was changed.
            EXPECT_EQ(result.Focus, QStringLiteral("ComboBoxUM_ScaleTipUM"));
        }
    }
}

TEST_F(CfgProfRulesTest, ScaleFactorIsCollectedFromTheKindShown) {
    values = CfgToControlValues(cfg);
    // With kind 1 the edit shows parts per million: 250 is stored as 1 + 250 / 1000000 = 1.00025.
    // Loading goes the other way, (1.00025 - 1) * 1000000, and the subtraction loses some digits,
    // hence the tolerance of 1e-6 below.
    values.insert(QStringLiteral("ComboBoxUM_ScaleTipUM"), 1);
    values.insert(QStringLiteral("EditRealUM_FactScaleDist"), 250.0);
    ASSERT_TRUE(ReadControlsToCfg(values, cfg, context).Ok);
    EXPECT_DOUBLE_EQ(cfg.CfgUnits.FactScaleDist, 1.00025);
    EXPECT_EQ(cfg.CfgUnits.ScaleTipUM, 1);
    EXPECT_NEAR(
        CfgToControlValues(cfg).value(QStringLiteral("EditRealUM_FactScaleDist")).toDouble(), 250.0,
        1e-6);
}

TEST_F(CfgProfRulesTest, DuplicatesAreAskedAboutWithTheirRows) {
    // "BOR" and "bor" are the same code, as case does not count. Rows are numbered from 1, so the
    // pair is 1 and 3.
    cfg.CfgLstJoin = {QStringLiteral("BOR;L1"), QStringLiteral("GARD;L2"),
                      QStringLiteral("bor;L3")};
    ports.answer = 7;
    TCfgCheckResult result = collect(nullptr, {});
    EXPECT_FALSE(result.Ok);
    // A question answered No stops the collection without an error number: 904 is recorded as the
    // question, while the result's message stays 0.
    EXPECT_EQ(result.Message, 0);
    EXPECT_EQ(result.Focus, QStringLiteral("XStringGridLstMJoin"));
    EXPECT_EQ(ports.rowsShown,
              (std::vector<RecordingCheckPorts::RowShown>{{0, "XStringGridLstMJoin", 1, 3}}));
    ASSERT_EQ(ports.shown.size(), 1u);
    EXPECT_EQ(ports.shown[0].nr, 904);
    EXPECT_EQ(ports.shown[0].text, QStringLiteral("1, 3"));

    // Yes goes on; duplicate bands are asked about next and kept with Yes.
    ports.answer = 6;
    ports.shown.clear();
    // Both rows end in 3, the band they stand for, so they are duplicates although their other
    // values differ. The join list still has its own duplicate, which is asked about first; 903 is
    // therefore the second entry.
    cfg.CfgRub.LstRubPT = QStringLiteral("10,2.5,0.9,1.5,0.85,3;8,2.5,0.9,2,0.85,3;");
    result = collect(nullptr, {});
    EXPECT_TRUE(result.Ok);
    ASSERT_EQ(ports.shown.size(), 2u);
    EXPECT_EQ(ports.shown[1].nr, 903);
    EXPECT_EQ(ports.shown[1].text, QStringLiteral("1, 2"));
    EXPECT_EQ(cfg.CfgRub.LstRubPT, QStringLiteral("10,2.5,0.9,1.5,0.85,3;8,2.5,0.9,2,0.85,3;"));
    EXPECT_EQ(cfg.CfgLstJoin.size(), 3);

    // Rows without band are no duplicates.
    ports.shown.clear();
    // A last value of -1 means that the row has no band. Two such rows raise no question, and just
    // the one about the join list is left.
    cfg.CfgRub.LstRubPT = QStringLiteral("10,2.5,0.9,1.5,0.85,-1;8,2.5,0.9,2,0.85,-1;");
    EXPECT_TRUE(collect(nullptr, {}).Ok);
    ASSERT_EQ(ports.shown.size(), 1u);
    EXPECT_EQ(ports.shown[0].nr, 904);
}

// The join list is built from the grid's rows, and a code given twice is
// named by the rows the grid shows (rows without code count): the first row
// is compared with every later one before the second row is.
TEST_F(CfgProfRulesTest, DuplicateJoinCodesAreNamedByTheirGridRowsFirstRowFirst) {
    // Row 2 has no code: it is left out of the stored list but still counts in the numbering. " b"
    // is stored trimmed and equals "B", so rows 3 and 4 form a pair as well. The pair 1 and 5 is
    // the one reported, because row 1 is compared with all later rows first.
    context.JoinRows =
        QList<TJoinRow>{{"A", "L1"}, {"", "L2"}, {"B", "L3"}, {" b", "L4"}, {"A", "L5"}};
    ports.answer = 2;
    const TCfgCheckResult result = collect(nullptr, {});
    EXPECT_FALSE(result.Ok);
    ASSERT_EQ(ports.shown.size(), 1u);
    EXPECT_EQ(ports.shown[0].text, QStringLiteral("1, 5"));
    EXPECT_EQ(ports.rowsShown,
              (std::vector<RecordingCheckPorts::RowShown>{{0, "XStringGridLstMJoin", 1, 5}}));
    // The list has already been rebuilt from the rows when Cancel ends the collection.
    EXPECT_EQ(cfg.CfgLstJoin, (QStringList{"A;L1", "B;L3", "b;L4", "A;L5"}));

    // The two searches differ on this list. FirstEqualPair takes the earliest row that has a
    // partner, A in rows 1 and 4. FirstDuplicate takes the repetition that is complete first, B in
    // rows 2 and 3. Empty entries match nothing, and 0, 0 means no pair.
    const QStringList abba{"A", "B", "B", "A"};
    EXPECT_EQ(FirstEqualPair(abba), std::pair(1, 4));
    EXPECT_EQ(FirstDuplicate(abba), std::pair(2, 3));
    EXPECT_EQ(FirstEqualPair({"", "", "C"}), std::pair(0, 0));
}

// Quoted items of the omitted-code list come back as they were after a save
// and a reload, however often.
TEST_F(CfgProfRulesTest, OmittedCodesSurviveSaveAndReloadUnchanged) {
    // The first three items hold a blank, a quote and the separator itself, so written without
    // quoting they could not be told apart when split again.
    const QStringList items{QStringLiteral("A B"), QStringLiteral("x\"y"), QStringLiteral("C;D"),
                            QStringLiteral("E")};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(collect("ListBoxPlanLstCodOmis", items).Ok);
        TProfCfgFile reloaded;
        reloaded.ReadCfgFromBytes(cfg.CfgFileBytes(), true);
        EXPECT_EQ(CfgToControlValues(reloaded).value(QStringLiteral("ListBoxPlanLstCodOmis")),
                  QVariant(items));
        cfg.CopyFrom(reloaded);
    }
    // A semicolon at the end closes the last item and does not open an empty one. An empty last
    // item therefore has to be written in a way of its own, or it would be lost.
    EXPECT_EQ(SplitDelimitedItems(QStringLiteral("A;B;")), (QStringList{"A", "B"}));
    EXPECT_TRUE(SplitDelimitedItems(QString()).isEmpty());
    // An empty last item is written so that it comes back.
    for (const QStringList& withEmpty :
         {QStringList{"A", ""}, QStringList{""}, QStringList{"", ""}})
        EXPECT_EQ(SplitDelimitedItems(JoinDelimitedItems(withEmpty)), withEmpty)
            << JoinDelimitedItems(withEmpty).toStdString();
}

TEST_F(CfgProfRulesTest, SheetWithoutPrinterOrTitleBlockGetsTheExampleOne) {
    // With the printer "None" and no title block, the control values get the example block and its
    // insertion position. This happens on loading: a title block emptied in the form afterwards is
    // stored empty, as an earlier case shows.
    cfg.CfgPlnPL.PrnPaperPlansa.PrinterName = QStringLiteral("None");
    cfg.CfgPlnPL.BlocCartus.clear();
    cfg.CfgPlnPT.PrnPaperPlansa.PrinterName = QStringLiteral("None");
    cfg.CfgPlnPT.BlocCartus.clear();
    const TCfgControlValues shown = CfgToControlValues(cfg);
    EXPECT_EQ(shown.value(QStringLiteral("EditPlnBlocCartusPL")), QStringLiteral("CartExLong.dwg"));
    EXPECT_EQ(shown.value(QStringLiteral("UpDownPlnPozInsCartusPL")), 2);
    EXPECT_EQ(shown.value(QStringLiteral("EditPlnBlocCartusPT")), QStringLiteral("CartExTran.dwg"));
    EXPECT_EQ(shown.value(QStringLiteral("UpDownPlnPozInsCartusPT")), 4);
}

TEST(CfgProfRulesFunctionsTest, PagesMessagesAndWidths) {
    // Indexes from 0 to 6 are pages; anything outside, such as -1, 7 or 9, falls back to page 0.
    for (const auto& [index, page] :
         {std::pair{9, 0}, std::pair{-1, 0}, std::pair{7, 0}, std::pair{6, 6}, std::pair{3, 3}})
        EXPECT_EQ(CfgProfPageOf(index), page) << index;
    EXPECT_EQ(CfgProfHelpTopic(5), QStringLiteral("cfgFilesTab"));
    EXPECT_EQ(CfgProfHelpTopic(-1), QStringLiteral("ProfCfg"));
    // Loader result 0 is success and gives no message. 110 means a file without codes, and the
    // other failures tried, 109 and 3, are reported as a missing file.
    for (const auto& [loader, message] :
         {std::pair{0, 0}, std::pair{109, 105}, std::pair{110, 106}, std::pair{3, 105}})
        EXPECT_EQ(CodeFileMessage(loader), message) << loader;

    TCfgWidthParts parts;
    parts.SplitViewWidth = 180;
    parts.SplitViewMarginLeft = 4;
    parts.SplitViewMarginRight = 4;
    parts.SplitterWidth = 5;
    parts.PageControlBorders = 2;
    parts.NonClientWidth = 16;
    // The smallest width is the sum of the parts: 180 + 4 + 4 + 5 + 2 + 16 = 211.
    EXPECT_EQ(CfgProfMinWidth(parts), 211);
    // At 96 pixels per inch: the box less a 17-pixel scroll bar and 2 pixels.
    EXPECT_FALSE(StyleNameNeedsHint(100, 119, 17, 96));
    // The room is 119 - 17 - 2 = 100 pixels, so a name of 100 still fits and one of 101 needs the
    // hint.
    EXPECT_TRUE(StyleNameNeedsHint(101, 119, 17, 96));
    // A narrow box gets a wider list, 120 becoming 184 at 96 pixels per inch and 200 becoming 266
    // at 144. A box that is wide enough keeps its width, as 300 does.
    EXPECT_EQ(StyleDropDownWidth(120, 96), 184);
    EXPECT_EQ(StyleDropDownWidth(300, 144), 300);
    EXPECT_EQ(StyleDropDownWidth(200, 144), 266);
}

TEST(CfgDefinitionBackupsTest, PutsBackOnlyChangedFilesAsTheyWereFirstSeen) {
    TempProgramFolder folder;
    const QString cod = folder.writeFile(QStringLiteral("a.cod"), "first");
    const QString lay = folder.writeFile(QStringLiteral("a.lay"), "layers");
    TCfgDefinitionBackups backups;
    backups.Remember(cod);
    backups.Remember(lay);
    // A file that does not exist is not remembered, so restoring has nothing to do for it and does
    // not create it.
    backups.Remember(folder.filePath(QStringLiteral("missing.rtb")));
    EXPECT_FALSE(backups.IsRemembered(folder.filePath(QStringLiteral("missing.rtb"))));
    folder.writeFile(QStringLiteral("a.cod"), "second");
    backups.Remember(cod); // seen again: the first bytes stay
    // The list is empty although a.cod was put back, so it does not name the restored files.
    EXPECT_TRUE(backups.RestoreChanged().isEmpty());
    QFile file(cod);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("first"));
}

} // namespace

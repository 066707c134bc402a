/*
 * Checks how ReadCfgFromFile turns the lines of a file into fields. Most cases take the lines of a
 * new configuration, replace one or more, write them to a file and compare the fields read from
 * it. The unit system decides the ranges and fallbacks of the records and also sets the globals
 * FactRedLaScPl and Size1000mm. Passing true puts the initial values back before reading, while
 * false keeps what the object held. A read marks the object as loaded and further reads are then
 * skipped, so a case that reads twice into one object clears the mark in between.
 */
#include "FileReadError.h"
#include "ProfCfgLine.h"
#include "ProfCfgTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

enum { LinePlan = 7, LinePuncte = 8, LinePL = 9, LinePT = 10, LinePlnPL = 11, LineUnits = 14 };

// A record line of `count` empty fields with some of them set.
QString RecordLine(int count, std::initializer_list<std::pair<int, QString>> fields) {
    // Positions count from 0 and must stay below the count. Fields not named remain empty, and
    // reading gives them their fallbacks.
    QStringList texts(count);
    for (const auto& [position, text] : fields)
        texts[position] = text;
    // The added comma closes the last field: a count of 3 with "x" at position 1 gives ",x,,",
    // three commas for three fields. A text with a comma of its own would move the fields after
    // it.
    return texts.join(u',') + u',';
}

// The units line of the imperial system.
const QString ImperialUnits = RecordLine(16, {{11, QStringLiteral("1")}});

} // namespace

TEST(ProfCfgLine, FieldsAreSplitAtCommasAndTrimmedOfBlanks) {
    // A comma at the end closes the last field and opens no further one, so the first two cases
    // give the same four fields. Spaces are trimmed but tabs are kept. An empty line has no fields
    // at all, while a line of blanks has one empty field, a difference that decides whether a
    // record is kept or filled with fallbacks.
    const struct {
        QString line;
        QStringList fields;
    } cases[] = {
        {QStringLiteral("a, b,,c"), {"a", "b", "", "c"}},
        {QStringLiteral("a, b,,c,"), {"a", "b", "", "c"}},
        {QStringLiteral(" x ,\ty\t,"), {"x", "\ty\t"}},
        {QStringLiteral(","), {""}},
        {QStringLiteral("   "), {""}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCfgLine(c.line), c.fields) << c.line.toStdString();
}
class ProfCfgReadTest : public ProfCfgTest {};


TEST_F(ProfCfgReadTest, MissingOrEmptyFilesLeaveTheValuesAndMarkTheConfigurationLoaded) {
    const QString empty = folder_.writeFile(QStringLiteral("empty.cfg"), QByteArray());
    const QString bomOnly = WriteCfg({}, QStringLiteral("bom.cfg"));
    for (const QString& name : {folder_.filePath(QStringLiteral("missing.cfg")), empty, bomOnly}) {
        TProfCfgFile initial;
        TProfCfgFile cfg;
        // This value and the list entry differ from the initial ones, so the read with false shows
        // that nothing was touched and the later one with true that both were reset.
        cfg.CfgPL.CulObj = 99;
        cfg.CfgLstJoin = QStringList{QStringLiteral("A;B")};
        cfg.ReadCfgFromFile(name, false);
        EXPECT_TRUE(cfg.CfgLoaded());
        EXPECT_EQ(cfg.CfgPL.CulObj, 99);
        EXPECT_EQ(cfg.CfgLstJoin.size(), 1);

        // Even a missing file marks the configuration as loaded. Without clearing the mark the
        // second read would be skipped and the reset never seen.
        cfg.SetCfgLoaded(false);
        cfg.ReadCfgFromFile(name, true);
        EXPECT_EQ(cfg.CfgPL, initial.CfgPL);
        EXPECT_EQ(cfg.CfgFile, initial.CfgFile);
        EXPECT_TRUE(cfg.CfgLstJoin.isEmpty());
    }
}

TEST_F(ProfCfgReadTest, ALoadedConfigurationIsNotReadAgain) {
    const QString name = WriteCfg(InitialLinesWith(LinePuncte, RecordLine(12, {{0, "4"}})));
    TProfCfgFile cfg;
    cfg.ReadCfgFromFile(name, true);
    EXPECT_EQ(cfg.CfgPuncte.TipText, 4);
    // The file still says 4. Keeping the 2 shows that the second call neither reads nor resets,
    // although it passes true.
    cfg.CfgPuncte.TipText = 2;
    cfg.ReadCfgFromFile(name, true);
    EXPECT_EQ(cfg.CfgPuncte.TipText, 2);
}

TEST_F(ProfCfgReadTest, AnUnreadableFileReachesTheCallerAndLeavesTheConfigurationUnloaded) {
    TProfCfgFile cfg;
    EXPECT_THROW(cfg.ReadCfgFromFile(UnreadableFile, true), FileReadError);
    // Unlike a missing file, one that cannot be read leaves the mark unset, so a later call tries
    // again.
    EXPECT_FALSE(cfg.CfgLoaded());
}

TEST_F(ProfCfgReadTest, AnImperialFileTakesConvertedRangesAndFallbacks) {
    // The units line is the last of the records but governs the ranges of those before it, so the
    // unit system has to be known before they are checked. Apart from 0.39 for Dpct and 1.5 for
    // DistProfO, the record values set below are out of range and take a metric fallback converted
    // to feet or inches.
    QStringList lines =
        InitialLinesWith(LineUnits, RecordLine(16, {{4, "2"},     // NrZecM
                                                    {5, "11"},    // NrCharM: NrZecM + 2
                                                    {7, "1"},     // FactKmToM: 5280
                                                    {10, "6000"}, // FactHmToM above FactKmToM: 528
                                                    {11, "1"},    // TipSysUnits
                                                    {12, "1.2"}})); // FactScaleDist: 1
    lines[LinePlan] = RecordLine(11, {{0, "-1"}, {3, "5"}});
    lines[LinePuncte] = RecordLine(12, {{3, "2"}, {6, "0.39"}});
    // In inches 39.38 is 1000.25 mm and is refused, so DimCapTab becomes 50 mm, or about 1.9685
    // inches.
    lines[LinePL] = RecordLine(51, {{5, "39.38"}, {24, "40"}, {25, "1.5"}, {41, "0"}, {42, "3"}});
    lines[LinePlnPL] = RecordLine(26, {{11, "40"}, {15, "0.2"}, {19, "-39.4"}});
    const QString name = WriteCfg(lines);

    TProfCfgFile cfg;
    cfg.ReadCfgFromFile(name, true);
    // Feet in one metre, about 3.2808. The Dmin fallback of 0.03 m thus becomes about 0.0984 ft.
    const double ft = 1000 / 304.8;
    const struct {
        const char* field;
        double value, expected;
    } cases[] = {
        {"NrCharM", double(cfg.CfgUnits.NrCharM), 4},
        {"FactKmToM", cfg.CfgUnits.FactKmToM, 5280},
        {"FactHmToM", cfg.CfgUnits.FactHmToM, 528},
        {"FactScaleDist", cfg.CfgUnits.FactScaleDist, 1},
        {"Scpl", cfg.CfgPlan.Scpl, 1000},
        {"Dmin", cfg.CfgPlan.Dmin, 0.03 * ft},
        {"Htxt", cfg.CfgPuncte.Htxt, 1.5 / 25.4},
        {"Dpct", cfg.CfgPuncte.Dpct, 0.39},
        {"DimCapTab", cfg.CfgPL.DimCapTab, 50 / 25.4},
        {"DistProfV", cfg.CfgPL.DistProfV, 30 / 25.4},
        {"DistProfO", cfg.CfgPL.DistProfO, 1.5},
        {"DstMarkTxt", cfg.CfgPL.DstMarkTxt, 20 * ft},
        {"HtxtCalc", cfg.CfgPL.HtxtCalc, 2.5 / 25.4},
        {"DistMinLin", cfg.CfgPL.DistMinLin, 2 / 25.4},
        {"MgChenStg", cfg.CfgPlnPL.PrnPaperPlansa.MgChenStg, 20 / 25.4},
        {"MgChenDre", cfg.CfgPlnPL.PrnPaperPlansa.MgChenDre, 5 / 25.4},
        {"GrChen", cfg.CfgPlnPL.PrnPaperPlansa.GrChen, 0.5 / 25.4},
        {"DimXcart", cfg.CfgPlnPL.DimXcart, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-12) << c.field;
    EXPECT_EQ(cfg.CfgUnits.TipSysUnits, UnitSystemImperial);
    EXPECT_EQ(FactRedLaScPl, 12);
    EXPECT_NEAR(Size1000mm, 1000 / 25.4, 1e-12);
}

TEST_F(ProfCfgReadTest, WithoutAUnitsLineTheRangesStayInTheUnitSystemHeldBefore) {
    const QString imperial =
        WriteCfg(InitialLinesWith(LineUnits, ImperialUnits), QStringLiteral("imperial.cfg"));
    QStringList lines = InitialLinesWith(LinePlan, RecordLine(11, {{3, "1"}}));
    // Drops the units line, the last one at index 14, and leaves 14 lines.
    lines.removeLast();
    const QString noUnits = WriteCfg(lines, QStringLiteral("14lines.cfg"));

    TProfCfgFile cfg;
    cfg.ReadCfgFromFile(imperial, true);
    cfg.SetCfgLoaded(false);
    // Passing false keeps the imperial system of the first read. The limit of 0.5 m is then about
    // 1.64 ft, and a Dmin of 1 is accepted.
    cfg.ReadCfgFromFile(noUnits, false);
    EXPECT_EQ(cfg.CfgUnits.TipSysUnits, UnitSystemImperial);
    EXPECT_DOUBLE_EQ(cfg.CfgPlan.Dmin, 1); // 1 ft lies within 0.5 m in feet
    EXPECT_EQ(FactRedLaScPl, 12);

    // Read afresh, the configuration is metric again and 1 m is too much.
    TProfCfgFile fresh;
    // The earlier reads left FactRedLaScPl at 12. This one has to bring it back to 1000 as well,
    // although the file names no unit system.
    fresh.ReadCfgFromFile(noUnits, true);
    EXPECT_EQ(fresh.CfgUnits.TipSysUnits, UnitSystemMetric);
    EXPECT_DOUBLE_EQ(fresh.CfgPlan.Dmin, 0.03);
    EXPECT_EQ(FactRedLaScPl, 1000);
}

TEST_F(ProfCfgReadTest, ShortFilesEmptyTheTextLinesAndKeepTheRecords) {
    const QString name =
        WriteCfg({QStringLiteral("a.rtb"), QStringLiteral("b.cod"), QStringLiteral("c.lay")});
    TProfCfgFile cfg;
    // Read with false, so a record whose line is absent shows the value set here. Text lines and
    // the joining list behave differently: when absent they become empty.
    cfg.CfgPL.CulObj = 99;
    cfg.CfgUnits.NrZecCoo = 5;
    cfg.CfgLstJoin = QStringList{QStringLiteral("A;B")};
    cfg.ReadCfgFromFile(name, false);
    EXPECT_EQ(cfg.CfgFile.DFrtb, "a.rtb");
    EXPECT_EQ(cfg.CfgFile.DFlay, "c.lay");
    EXPECT_TRUE(cfg.CfgFile.DFlin.isEmpty());
    EXPECT_TRUE(cfg.CfgRub.LstRubPL1.isEmpty());
    EXPECT_TRUE(cfg.CfgRub.LstRubPT.isEmpty());
    EXPECT_EQ(cfg.CfgPL.CulObj, 99);
    EXPECT_EQ(cfg.CfgUnits.NrZecCoo, 5);
    EXPECT_TRUE(cfg.CfgLstJoin.isEmpty());
}

TEST_F(ProfCfgReadTest, TheLinesAfterTheUnitsAreThePointJoiningList) {
    for (const int extra : {0, 1, 2}) {
        QStringList lines = InitialLinesWith(LinePlan, RecordLine(11, {}));
        // Takes no entry, the empty one, or both. Entries come back exactly as written, with their
        // outer blanks and the comma, and a lone empty line counts as one entry.
        const QStringList join =
            QStringList{QString(), QStringLiteral(" K1 ; LAYER, 2 ")}.mid(0, extra);
        lines += join;
        TProfCfgFile cfg;
        cfg.CfgLstJoin = QStringList{QStringLiteral("old")};
        cfg.ReadCfgFromFile(WriteCfg(lines), false);
        EXPECT_EQ(cfg.CfgLstJoin, join) << extra;
    }
}

TEST_F(ProfCfgReadTest, MissingFieldsTakeTheirFallbacksWhateverTheObjectHeld) {
    // Line 9 of a new configuration, cut after position 41.
    QStringList lines = InitialLines();
    // Keeps positions 0 to 41 of 51. DstMarkTxt at 41 is the last field still read from the line,
    // and HtxtCalc at 42 is the first one missing.
    lines[LinePL] = SplitCfgLine(lines[LinePL]).mid(0, 42).join(u',') + u',';
    TProfCfgFile cfg;
    cfg.CfgPL.HtxtCalc = 9;
    cfg.CfgPL.WtxtCalc = 1.4;
    cfg.CfgPL.IsOptVertTxt = cfg.CfgPL.IsDrawObjUp = cfg.CfgPL.IsDrawObjDown = false;
    cfg.CfgPL.DistMinLin = 9;
    cfg.ReadCfgFromFile(WriteCfg(lines), false);
    // The result is the fallback 2.5, neither the 9 held before nor the initial 2. A field missing
    // from a present line is replaced, whereas a record whose whole line is absent keeps its
    // values.
    EXPECT_EQ(cfg.CfgPL.HtxtCalc, 2.5);
    EXPECT_EQ(cfg.CfgPL.WtxtCalc, 0.85);
    EXPECT_TRUE(cfg.CfgPL.IsOptVertTxt);
    EXPECT_TRUE(cfg.CfgPL.IsDrawObjUp);
    EXPECT_TRUE(cfg.CfgPL.IsDrawObjDown);
    EXPECT_EQ(cfg.CfgPL.DistMinLin, 2);
    EXPECT_EQ(cfg.CfgPL.DstMarkTxt, 20);

    // An empty cross-section line leaves the record; a blank one is a line
    // of missing fields.
    lines[LinePT] = QStringLiteral(" ");
    cfg.CfgPT.CulLinCnxProf = 3;
    cfg.CfgPT.IsOrgDstCumAx = false;
    cfg.CfgPT.FontEti = QStringLiteral("X");
    // The first read marked the object as loaded, so without this the blank line would not be
    // read.
    cfg.SetCfgLoaded(false);
    cfg.ReadCfgFromFile(WriteCfg(lines), false);
    EXPECT_EQ(cfg.CfgPT.CulLinCnxProf, 0);
    EXPECT_TRUE(cfg.CfgPT.IsOrgDstCumAx);
    EXPECT_TRUE(cfg.CfgPT.IsDstCumStNeg);
    EXPECT_TRUE(cfg.CfgPT.FontEti.isEmpty());
    EXPECT_EQ(cfg.CfgPT.LmbCapTab, 2); // the language file's default
}

TEST_F(ProfCfgReadTest, ValuesOutsideTheirRangesTakeTheirFallbacks) {
    // NrRowPln is refused at 51 here and accepted at 50 in the cross-section line below. TipAlign
    // 3 is likewise refused here and accepted there, so the two records have different limits. The
    // texts NAN and INF do not enter the record but give 0.5 and 100. "1yes" reads as true
    // although a new configuration writes 0 for that flag.
    QStringList lines = InitialLinesWith(LinePL, RecordLine(51, {{3, "3"},
                                                                 {22, "0"},
                                                                 {23, "51"},
                                                                 {26, "3"},
                                                                 {6, "256"},
                                                                 {10, "x"},
                                                                 {11, "1yes"},
                                                                 {15, "NAN"},
                                                                 {1, "INF"}}));
    lines[LinePT] = RecordLine(40, {{20, "3"}, {29, "256"}, {22, "1e3"}, {16, "8"}, {17, "50"}});
    // The blanks around 4 are trimmed and the value is accepted, while 400 and 1.6 give way to 100
    // and 0.85.
    lines[LinePuncte] = RecordLine(12, {{5, "400"}, {4, "1.6"}, {0, " 4 "}});
    TProfCfgFile cfg;
    cfg.ReadCfgFromFile(WriteCfg(lines), true);
    const TCfgPLRec& pl = cfg.CfgPL;
    EXPECT_EQ(pl.LmbCapTab, 2);
    EXPECT_EQ(pl.NrColPln, 1);
    EXPECT_EQ(pl.NrRowPln, 0);
    EXPECT_EQ(pl.TipAlign, 0);
    EXPECT_EQ(pl.CulDenNr, 1);
    EXPECT_TRUE(pl.IsForceW);
    EXPECT_TRUE(pl.IsDistSectObj);
    EXPECT_EQ(pl.DifMinDecliv, 0.5);
    EXPECT_EQ(pl.ScCote, 100);
    const TCfgPTRec& pt = cfg.CfgPT;
    EXPECT_EQ(pt.TipAlign, 3);
    EXPECT_EQ(pt.CulLinCnxProf, 0);
    EXPECT_EQ(pt.DimLngFix, 1000);
    EXPECT_EQ(pt.NrColPln, 8);
    EXPECT_EQ(pt.NrRowPln, 50);
    EXPECT_EQ(cfg.CfgPuncte.Utxt, 100);
    EXPECT_EQ(cfg.CfgPuncte.Wtxt, 0.85);
    EXPECT_EQ(cfg.CfgPuncte.TipText, 4);
}

TEST_F(ProfCfgReadTest, TheCsvSeparatorIsReadAsItsCode) {
    // A comma cannot stand as itself in a comma-separated line, so a backquote means 44, the
    // comma's code. Digits are read as a code, not as a character: "9" gives 9, not 57. Codes run
    // from 1 to 255, and other texts give 59, the semicolon.
    const struct {
        const char* text;
        int code;
    } cases[] = {{";", 59}, {"`", 44},   {"9", 9}, {"44", 44}, {"255", 255},
                 {"0", 59}, {"256", 59}, {"", 59}, {"a", 59},  {"``", 59}};
    for (const auto& c : cases) {
        TProfCfgFile cfg;
        // Set to 1 and read with false, so that a 59 must come from the fallback and not from the
        // initial value, which is also 59.
        cfg.CfgPlan.BChCsv = 1;
        cfg.ReadCfgFromFile(
            WriteCfg(InitialLinesWith(LinePlan, RecordLine(11, {{9, QString::fromUtf8(c.text)}}))),
            false);
        EXPECT_EQ(cfg.CfgPlan.BChCsv, c.code) << c.text;
    }
}

TEST_F(ProfCfgReadTest, ARecordLineWithMoreFieldsReadsItsOwnAndIgnoresTheRest) {
    TProfCfgFile cfg;
    // The record has 12 fields, and x, y and z come after them. The flags 0,0,1,0,0,0 are the
    // reverse of those in a new configuration, so values left unread would show.
    cfg.ReadCfgFromFile(
        WriteCfg(InitialLinesWith(LineUnits - 1, QStringLiteral("a,b,c,d,e,f,0,0,1,0,0,0,x,y,z,"))),
        true);
    EXPECT_EQ(cfg.CfgExpDate.CodMgDrDreTrad, "f");
    EXPECT_FALSE(cfg.CfgExpDate.AddCapTab);
    EXPECT_TRUE(cfg.CfgExpDate.AddKmToNr);
    EXPECT_FALSE(cfg.CfgExpDate.SortSelProf);
}

TEST_F(ProfCfgReadTest, AFileWithoutByteOrderMarkIsReadAsUtf8WhenValidElseAsAnsi) {
    // In a Western code page ü is the single byte FC, which is not valid UTF-8, so the reader
    // turns to ANSI. As UTF-8 it is C3 BC, which passes the check.
    for (const auto encoding : {platform::TextEncoding::Ansi, platform::TextEncoding::Utf8NoMark}) {
        SCOPED_TRACE(int(encoding));
        QStringList lines =
            InitialLinesWith(LinePlan, RecordLine(11, {{2, QStringLiteral(u"Pünkt")}}));
        const QString name = folder_.writeTextFile(QStringLiteral("nomark.cfg"), lines, encoding);
        TProfCfgFile cfg;
        cfg.ReadCfgFromFile(name, true);
        EXPECT_EQ(cfg.CfgPlan.DenBloc, QStringLiteral(u"Pünkt"));
    }
}

TEST_F(ProfCfgReadTest, FileNamesAreKeptRelativeToTheProgramFolder) {
    // The fixture's folder acts as the program folder, and the files created in it decide which
    // names are found.
    const QString program = folder_.path();
    folder_.writeFile(QStringLiteral("Sorvan.rtb"), "x");
    folder_.writeFile(QStringLiteral("in-program.lay"), "x");
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/sub")));
    folder_.writeFile(QStringLiteral("sub/x.cod"), "x");
    const QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("else.cod"));
    QFile(elsewhere).open(QIODevice::WriteOnly);
    const QString savedCurrent = QDir::currentPath();
    // Lets the bare name else.cod be found through the current folder. It is then stored with its
    // full path, because a relative name in the configuration refers to the program folder.
    ASSERT_TRUE(QDir::setCurrent(outside.path()));

    // A file inside the program folder is stored relative to it, subfolder included. A path from
    // elsewhere is reduced to its last part when the program folder has a file of that name, with
    // backslashes also taken as separators. Other existing files get a full path without "." or
    // ".." parts, and names not found stay as written, backslashes included.
    const struct {
        QString line, stored;
    } cases[] = {
        {QStringLiteral("Sorvan.rtb"), QStringLiteral("Sorvan.rtb")},
        {program + QStringLiteral("/Sorvan.rtb"), QStringLiteral("Sorvan.rtb")},
        {program + QStringLiteral("/sub/x.cod"), QStringLiteral("sub/x.cod")},
        {QStringLiteral("/nowhere/in-program.lay"), QStringLiteral("in-program.lay")},
        {QStringLiteral("C:\\Prog\\Sorvan.rtb"), QStringLiteral("Sorvan.rtb")},
        {QStringLiteral("D:\\a/b\\in-program.lay"), QStringLiteral("in-program.lay")},
        {QStringLiteral("C:\\Prog\\missing.lay"), QStringLiteral("C:\\Prog\\missing.lay")},
        {QStringLiteral("else.cod"), elsewhere},
        {elsewhere, elsewhere},
        {QStringLiteral("../") + QDir(outside.path()).dirName() + QStringLiteral("/./else.cod"),
         elsewhere},
        {QStringLiteral("nowhere.lin"), QStringLiteral("nowhere.lin")},
        {QStringLiteral("sub"), QStringLiteral("sub")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        TProfCfgFile cfg;
        cfg.ReadCfgFromFile(WriteCfg(InitialLinesWith(1, c.line)), true);
        EXPECT_EQ(cfg.CfgFile.DFcod, c.stored) << c.line.toStdString();
    }
    // The current folder belongs to the whole process. It is put back before the temporary folder
    // is removed and before other tests run.
    QDir::setCurrent(savedCurrent);
}

TEST_F(ProfCfgReadTest, ASheetInInchKeepsItsFrameMarginsAsWritten) {
    QStringList lines = InitialLinesWith(LineUnits, ImperialUnits);
    // Position 24 set to 1 makes this sheet an inch sheet. Its margins 1.5 and 0.25 are taken
    // unchanged, while the missing MgChenSus still gets 5 mm in inches, about 0.197. The other
    // sheet's line is untouched and stays in millimetres, although the file is imperial.
    lines[LinePlnPL] = RecordLine(26, {{11, "1.5"}, {12, "0.25"}, {24, "1"}});
    TProfCfgFile cfg;
    cfg.ReadCfgFromFile(WriteCfg(lines), true);
    const TPrnPaper& paper = cfg.CfgPlnPL.PrnPaperPlansa;
    EXPECT_EQ(paper.PageUM(), puInch);
    EXPECT_EQ(paper.MgChenStg, 1.5);
    EXPECT_EQ(paper.MgChenDre, 0.25);
    EXPECT_NEAR(paper.MgChenSus, 5 / 25.4, 1e-12);
    EXPECT_EQ(cfg.CfgPlnPT.PrnPaperPlansa.PageUM(), puMM);
}

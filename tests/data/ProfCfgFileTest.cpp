/*
 * Exercises the writing side of TProfCfgFile and its round trip: a configuration is filled or left
 * at its initial values, written to a file in the fixture's folder, and then compared as bytes, as
 * single lines or after reading into a second object. SetEveryField supplies the filled
 * configuration for the round trip, copy and reset cases. The unit system also reaches the globals
 * FactRedLaScPl and Size1000mm, which outlive a configuration object, so several cases check them
 * beside the fields. The default font choice, copying, resetting and a failed write are covered
 * too.
 */
#include "FontLst.h"
#include "ProfCfgTestSupport.h"
#include <RecordingMessageSink.h>

#include <QDir>

namespace {

const QString WinFont = QStringLiteral("DEJAVU SANS;DEJAVUSANS.TTF");

// Every field of the configuration set to a value other than its initial
// one, valid under both unit systems; texts hold commas.
void SetEveryField(TProfCfgFile& cfg, int unitSystem) {
    // Reading looks these names up and stores a found file under its resolved name, so they must
    // match no file in the program folder or the current one. Names that are not found come back
    // as written.
    cfg.CfgFile = {QStringLiteral("/elsewhere/a.rtb"), QStringLiteral("codes.cod"),
                   QStringLiteral("b.lay"), QStringLiteral("c.lin")};
    // The commas here separate the values within an entry. These lines are written as they stand,
    // unlike a record's text field, where a comma is replaced.
    cfg.CfgRub = {QStringLiteral("9.0,2.0,1.0,1.5,0.85,1;"),
                  QStringLiteral("8.0,2.0,1.0,1.5,0.8,2;"),
                  QStringLiteral("7.0,2.0,1.0,1.5,0.8,3;")};

    TCfgPlanRec& plan = cfg.CfgPlan;
    plan = {500.5,
            true,
            QStringLiteral("Block, attributed.dwg"),
            0.125,
            QStringLiteral("AXA"),
            1,
            QStringLiteral("X;Y"),
            true,
            false,
            9,
            QStringLiteral("ARIAL;ARIAL.TTF")};

    cfg.CfgPuncte = {
        3,     false, QStringLiteral("TXT.SHX"), 1.25, 1.1, 123.25, 0.25, false, false, false,
        false, false};

    TCfgPLRec& pl = cfg.CfgPL;
    pl.ScLung = 2000;
    pl.ScCote = 250.5;
    pl.FontCapTab = QStringLiteral("A;A.TTF");
    pl.LmbCapTab = 1;
    pl.NumeProf = QStringLiteral("PROFILE, LONG");
    pl.DimCapTab = 12.5;
    pl.CulDenNr = 255;
    pl.FontDateTab = QStringLiteral("B.SHX");
    pl.NrZecCote = 8;
    pl.NrZecDist = 0;
    pl.IsForceW = false;
    pl.IsDistSectObj = true;
    pl.IsKmCalc3D = true;
    pl.IsOrgDstCumIKm = true;
    pl.IsOrgDstCumOKm = true;
    pl.DifMinDecliv = 99.75;
    pl.BlocDecliv = QStringLiteral("Slope.dwg");
    pl.IsDrawCodes = false;
    pl.CulObj = 0;
    pl.DenObjLmb1 = QStringLiteral("OBJ1");
    pl.DenObjLmb2 = QStringLiteral("OBJ2");
    pl.CodIdObj = QStringLiteral("ID");
    pl.NrColPln = 8;
    pl.NrRowPln = 50;
    pl.DistProfV = 12.5;
    pl.DistProfO = 0;
    pl.TipAlign = 2;
    pl.IsIncadrBanda = true;
    pl.DimBanda = 150.5;
    pl.IsSplitLng = true;
    pl.DimSplitLng = 300.25;
    pl.TipLinPlan = QStringLiteral("L1");
    pl.TipLinSectProf = QStringLiteral("L2");
    pl.CulLinSectProf = 6;
    pl.IsDrawMark = false;
    pl.CulMark = 8;
    pl.FontMark = QStringLiteral("C;C.TTF");
    pl.HtxtMark = 1.25;
    pl.WtxtMark = 1.5;
    pl.TxtStartMark = QStringLiteral("START, HERE");
    pl.TxtEndMark = QStringLiteral("END");
    pl.DstMarkTxt = 7.5;
    pl.HtxtCalc = 1.75;
    pl.WtxtCalc = 0.5;
    pl.IsOptVertTxt = false;
    pl.IsDrawObjUp = false;
    pl.IsDrawObjDown = false;
    pl.ChgFontStartMark = true;
    pl.ChgFontEndMark = true;
    pl.UseDistMinLin = true;
    pl.DistMinLin = 3.5;

    TCfgPTRec& pt = cfg.CfgPT;
    pt.ScLung = 50;
    pt.ScCote = 20;
    pt.FontCapTab = QStringLiteral("D;D.TTF");
    pt.LmbCapTab = 0;
    pt.NumeProf = QStringLiteral("SECTION");
    pt.DimCapTab = 25.5;
    pt.CulDenNr = 2;
    pt.IsDrawKmCapTab = false;
    pt.FontDateTab = QStringLiteral("E.SHX");
    pt.NrZecCote = 3;
    pt.NrZecDist = 4;
    pt.IsForceW = false;
    pt.IsDstPrtStNeg = false;
    pt.IsOrgDstCumAx = true;
    pt.IsDstCumStNeg = true;
    pt.IsDrawCodes = false;
    pt.NrColPln = 3;
    pt.NrRowPln = 4;
    pt.DistProfV = 10;
    pt.DistProfO = 11;
    pt.TipAlign = 3;
    pt.IsLngFix = true;
    pt.DimLngFix = 200;
    pt.IsCutLng = true;
    pt.DimCutLng = 210;
    pt.TipLinPlan = QStringLiteral("L3");
    pt.TipLinSectProf = QStringLiteral("L4");
    pt.CulLinSectProf = 9;
    pt.TipLinCnxProf = QStringLiteral("L5");
    pt.CulLinCnxProf = 10;
    pt.FontEti = QStringLiteral("F.SHX");
    pt.HtxtEti = 1.5;
    pt.WtxtEti = 1.2;
    pt.IsDrawKmEti = false;
    pt.HtxtCalc = 1.25;
    pt.WtxtCalc = 0.75;
    pt.IsOptVertTxt = false;
    pt.UseDistMinLin = true;
    pt.DistMinLin = 4.5;
    pt.OrgAxDistMinLin = false;

    for (TCfgPlanseRec* sheet : {&cfg.CfgPlnPL, &cfg.CfgPlnPT}) {
        TPrnPaper& paper = sheet->PrnPaperPlansa;
        paper.PrinterName = QStringLiteral("Printer, office");
        paper.Orientation = 0;
        paper.PaperName = QStringLiteral("Custom");
        paper.PrintArea = QStringLiteral("1 x 2 mm");
        paper.WpagInch = 33.1102;
        paper.HpagInch = 46.8110;
        paper.MgPrinStgInch = 0.25;
        paper.MgPrinDreInch = 0.5;
        paper.MgPrinSusInch = 0.75;
        paper.MgPrinJosInch = 3;
        paper.CorAreaInch = -0.125;
        paper.MgChenStg = 7.5;
        paper.MgChenDre = 2.25;
        paper.MgChenSus = 0;
        paper.MgChenJos = 39;
        paper.GrChen = 0.125;
        sheet->BlocCartus = QStringLiteral("Title.dwg");
        sheet->PozInsCartus = 7;
        sheet->AtribNoPage = QStringLiteral("NO");
        sheet->DimXcart = -12.5;
        sheet->DimYcart = 39;
        sheet->AtribScLung = QStringLiteral("SL");
        sheet->AtribScCote = QStringLiteral("SC");
        paper.PaperSource = -7;
        paper.DrawChen = false;
    }
    // A sheet in inch keeps its frame margins as written.
    cfg.CfgPlnPT.PrnPaperPlansa.SetPageUM(puInch);
    // The loop gave both sheets 7.5 and the same texts. The other unit and the 1.5 here make the
    // two sheets differ, so reading one sheet's line into the other would show up.
    cfg.CfgPlnPT.PrnPaperPlansa.MgChenStg = 1.5;

    cfg.CfgExpDate = {QStringLiteral("A1"),
                      QStringLiteral("A2"),
                      QStringLiteral("A3"),
                      QStringLiteral("A4"),
                      QStringLiteral("A5"),
                      QStringLiteral("A6, B"),
                      false,
                      false,
                      true,
                      false,
                      false,
                      false};

    // Values go by position, so their order must follow the record's. The factor 300.25 has to
    // stay below 3000.5, because reading replaces a FactHmToM greater than FactKmToM by its
    // fallback. The unit system is the caller's, and for metric it equals the initial value.
    cfg.CfgUnits = {15,
                    0,
                    8,
                    QStringLiteral("ft"),
                    15,
                    10,
                    QStringLiteral("Mi"),
                    3000.5,
                    false,
                    QStringLiteral("tenth"),
                    300.25,
                    unitSystem,
                    0.9996,
                    3,
                    1,
                    15};
    // The empty middle entry shows that a blank line within the list is neither dropped nor taken
    // as its end, and the comma in the last one that list lines are not split into fields.
    cfg.CfgLstJoin = {QStringLiteral("K1;KERB"), QString(), QStringLiteral("F;FENCE, WOOD")};
}

} // namespace
class ProfCfgFileTest : public ProfCfgTest {};

TEST_F(ProfCfgFileTest, NewConfigurationIsWrittenAsTheMetricInitialLines) {
    TProfCfgFile cfg;
    // The SHX font depends on the catalogue in use, so the expected lines take it from the same
    // function instead of a fixed name.
    const QString shx = DefaultCfgShxFont(FontCatalogue());
    const QString name = folder_.filePath(QStringLiteral("new.cfg"));
    ASSERT_TRUE(cfg.WriteCfgToFile(name));
    // Fifteen lines: four file names, three lines of semicolon-ended entries, then eight records.
    // The joining list is empty and adds no line. Each record field is closed by a comma, the last
    // one included, so the plan line has 11 commas for 11 fields. Reals keep at least one decimal,
    // as in 1000.0, while whole numbers and flags have none.
    const QStringList expected = {
        QStringLiteral("Sorvan.rtb"),
        QString(),
        QStringLiteral("Sorvan.lay"),
        QStringLiteral("Sorvan.lin"),
        QStringLiteral("10.0,2.5,1.0,1.5,0.85,12;10.0,2.5,1.0,1.5,0.85,13;10.0,2.5,1.0,1.5,0.85,3;"
                       "8.0,2.5,1.0,2.0,0.85,4;12.0,2.5,1.0,1.5,0.85,5;5.0,2.5,1.0,2.0,0.85,8;"
                       "10.0,2.5,1.0,1.5,0.85,14;8.0,2.5,1.0,1.5,0.85,9;"),
        QString(),
        QStringLiteral("10.0,2.5,0.9,1.5,0.85,3;10.0,2.5,0.8,1.5,0.85,13;8.0,2.5,0.9,2.0,0.85,4;"),
        "1000.0,0,P647,0.03,AX,0,,0,1,59," + WinFont + ",",
        "1,1," + shx + ",1.5,0.85,100.0,0.5,1,1,1,1,1,",
        "1000.0,100.0," + WinFont + ",2,P650,50.0,1," + shx +
            ",2,2,1,0,0,0,0,0.5,Decliv.dwg,1,34,P652,P653,STL,1,0,30.0,30.0,0,0,220.0,0,380.0,"
            "LAX,LSECT,5,1,7," +
            WinFont + ",2.5,0.85,P654,P655,20.0,2.0,0.85,1,1,1,0,0,0,2.0,",
        "100.0,100.0," + WinFont + ",2,P651,30.0,1,1," + shx +
            ",2,2,1,1,0,0,1,1,0,30.0,30.0,0,0,380.0,0,380.0,LSECT,LSECT,5,LAX,1," + shx +
            ",1.8,0.85,1,2.0,0.85,1,0,2.0,1,",
        QStringLiteral(
            "None,1,A2 420 x 594 mm,None,23.3858,16.5354,0.0,0.0,0.0,0.0,0.01965,20.0,"
            "5.0,5.0,5.0,0.5,P648,2,NO_PLAN,-60.0,-180.0,SCALE_LENGTH,SCALE_ELEV,0,0,1,"),
        QStringLiteral("None,1,A3 297 x 420 mm,None,16.5354,11.6929,0.0,0.0,0.0,0.0,0.01965,20.0,"
                       "5.0,5.0,5.0,0.5,P649,4,SHEET,-170.0,36.0,SCALE,,0,0,1,"),
        QStringLiteral("AX,CL,,KERB1,,KERB2,1,1,0,1,1,1,"),
        QStringLiteral("3,3,0,m,3,7,Km,1000.0,1,hm,100.0,0,1.0,0,0,2,"),
    };
    // Comparing bytes instead of lines makes the encoding and the line ends part of the expected
    // result.
    EXPECT_EQ(FileBytes(name), TextFileBytes(expected));
    EXPECT_EQ(FactRedLaScPl, 1000);
    EXPECT_EQ(Size1000mm, 1000);
}

TEST_F(ProfCfgFileTest, ShxFontIsTheFirstOfTheChainThatTheCatalogueKnows) {
    // With nothing loaded into the catalogue the name carries its extension, ROMANS.SHX. A loaded
    // catalogue that knows no font of the chain gives the bare ROMANS, as the first two cases
    // below expect.
    EXPECT_EQ(DefaultCfgShxFont(TFontLst()), "ROMANS.SHX");
    const struct {
        QStringList shxFiles;
        QString font;
    } cases[] = {
        {{}, QStringLiteral("ROMANS")},
        {{QStringLiteral("other.shx")}, QStringLiteral("ROMANS")},
        {{QStringLiteral("txt.shx"), QStringLiteral("ic-dim.shx")}, QStringLiteral("IC-DIM.SHX")},
        {{QStringLiteral("txt.shx"), QStringLiteral("romans.shx")}, QStringLiteral("ROMANS.SHX")},
        {{QStringLiteral("TXT.shx")}, QStringLiteral("TXT.SHX")},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a folder of its own, shx1 to shx5, so that font files of an earlier case
        // cannot enter the catalogue. The counter is raised here and reused when the files are
        // written, which puts them in the same folder.
        const QString shxFolder = folder_.filePath(QStringLiteral("shx%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(shxFolder));
        for (const QString& file : c.shxFiles)
            folder_.writeFile(QStringLiteral("shx%1/").arg(n) + file, QByteArray("x"));
        TFontLst catalogue;
        catalogue.LoadFontsFrom({}, shxFolder, false, false, 0);
        // The first case has an empty folder. It must still count as loaded, or it would repeat
        // the unloaded catalogue checked above. In the third case txt.shx is listed first and
        // IC-DIM.SHX still wins, so the chain sets the order, not the files.
        ASSERT_TRUE(catalogue.FontLoaded());
        EXPECT_EQ(DefaultCfgShxFont(catalogue), c.font) << c.shxFiles.join(u' ').toStdString();
    }
}

TEST_F(ProfCfgFileTest, EveryFieldSurvivesWritingAndReadingBackUnderBothUnitSystems) {
    // Metric comes first, so the imperial pass also has to move FactRedLaScPl from 1000 to 12.
    // Both passes use the same file name, and the second write replaces the first file.
    for (const int unitSystem : {UnitSystemMetric, UnitSystemImperial}) {
        SCOPED_TRACE(unitSystem);
        TProfCfgFile written;
        SetEveryField(written, unitSystem);
        const QString name = folder_.filePath(QStringLiteral("full.cfg"));
        ASSERT_TRUE(written.WriteCfgToFile(name));

        TProfCfgFile read;
        // A fresh object holds initial values, so a field that reading skipped would differ from
        // the written one.
        read.ReadCfgFromFile(name, true);
        EXPECT_TRUE(read.CfgLoaded());
        EXPECT_EQ(read.CfgFile, written.CfgFile);
        EXPECT_EQ(read.CfgRub, written.CfgRub);
        EXPECT_EQ(read.CfgPlan, written.CfgPlan);
        EXPECT_EQ(read.CfgPuncte, written.CfgPuncte);
        EXPECT_EQ(read.CfgPL, written.CfgPL);
        EXPECT_EQ(read.CfgPT, written.CfgPT);
        EXPECT_EQ(read.CfgPlnPL, written.CfgPlnPL);
        EXPECT_EQ(read.CfgPlnPT, written.CfgPlnPT);
        EXPECT_EQ(read.CfgPlnPT.PrnPaperPlansa.PageUM(), puInch);
        EXPECT_EQ(read.CfgExpDate, written.CfgExpDate);
        EXPECT_EQ(read.CfgUnits, written.CfgUnits);
        EXPECT_EQ(read.CfgLstJoin, written.CfgLstJoin);
        EXPECT_EQ(FactRedLaScPl, unitSystem == UnitSystemImperial ? 12 : 1000);

        // A comma inside a text field cannot stand in its line: it is written
        // as U+201A and every record line keeps its field count.
        QStringList lines;
        ASSERT_TRUE(LoadListFromFileForTest(name, lines));
        EXPECT_TRUE(lines[7].contains(QStringLiteral(u"Block\u201A attributed.dwg")));
        const int fieldCounts[] = {11, 12, 51, 40, 26, 26, 12, 16};
        for (int line = 7; line <= 14; ++line)
            EXPECT_EQ(lines[line].count(u','), fieldCounts[line - 7]) << line;
        // The point-joining entries are lines of their own, commas and all.
        EXPECT_EQ(lines.mid(15), written.CfgLstJoin);
    }
}

TEST_F(ProfCfgFileTest, RealsAreWrittenWithTheirDecimalsAndReadBackRounded) {
    TProfCfgFile cfg;
    cfg.CfgPlan.Scpl = 1.0 / 3;                        // 12 decimals
    cfg.CfgPuncte.Utxt = 99.123456;                    // 4 decimals
    // The value is 1.0000333333333333 with 16 decimals, which makes 17 digits. The limit of 16
    // digits leaves 15 decimals, hence the 1.000033333333333 expected below.
    cfg.CfgUnits.FactScaleDist = 1.0 + 1.0 / 3 * 1e-4; // 16 decimals, 16 digits at most
    const QString name = folder_.filePath(QStringLiteral("reals.cfg"));
    ASSERT_TRUE(cfg.WriteCfgToFile(name));
    QStringList lines;
    ASSERT_TRUE(LoadListFromFileForTest(name, lines));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("0.333333333333,")));
    EXPECT_TRUE(lines[8].contains(QStringLiteral(",99.1235,")));
    EXPECT_TRUE(lines[14].contains(QStringLiteral(",1.000033333333333,")));

    TProfCfgFile read;
    read.ReadCfgFromFile(name, true);
    // The expected numbers are the written texts, not the values set above: digits cut off in
    // writing are not recovered.
    EXPECT_DOUBLE_EQ(read.CfgPlan.Scpl, 0.333333333333);
    EXPECT_DOUBLE_EQ(read.CfgPuncte.Utxt, 99.1235);
}

TEST_F(ProfCfgFileTest, CopyFromGivesAnIndependentCopyAndKeepsTheOwnState) {
    TProfCfgFile source;
    SetEveryField(source, UnitSystemImperial);
    source.SetCfgLoaded(true);
    TProfCfgFile copy;
    copy.CopyFrom(source);
    // The loaded mark stays the copy's own. Were it copied, a later ReadCfgFromFile on the copy
    // would do nothing, because a loaded configuration is not read again.
    EXPECT_FALSE(copy.CfgLoaded());
    EXPECT_EQ(copy.CfgPL, source.CfgPL);
    EXPECT_EQ(copy.CfgPlnPT, source.CfgPlnPT);
    EXPECT_EQ(copy.CfgUnits, source.CfgUnits);
    ASSERT_EQ(copy.CfgLstJoin, source.CfgLstJoin);
    ASSERT_EQ(copy.CfgLstJoin.size(), 3);

    // Qt lists and strings share their data until one side changes it, so independence shows only
    // after a change. An element, the list's length and a text in a record are changed in the
    // copy, and the source must keep its own.
    copy.CfgLstJoin[0] = QStringLiteral("changed");
    copy.CfgLstJoin.append(QStringLiteral("added"));
    copy.CfgPlan.DenBloc = QStringLiteral("changed");
    EXPECT_EQ(source.CfgLstJoin.size(), 3);
    EXPECT_EQ(source.CfgLstJoin[0], "K1;KERB");
    EXPECT_EQ(source.CfgPlan.DenBloc, "Block, attributed.dwg");
}

TEST_F(ProfCfgFileTest, InitValCfgPutsBackTheInitialValuesAndTheMetricSizes) {
    TProfCfgFile cfg;
    TProfCfgFile changed;
    SetEveryField(changed, UnitSystemImperial);
    SetUnitSizes(UnitSystemMetric, UnitSystemImperial);
    // Set by hand to the imperial value, so that the 1000 checked below has to come from
    // InitValCfg.
    FactRedLaScPl = 12;
    changed.InitValCfg();
    EXPECT_EQ(changed.CfgPlan, cfg.CfgPlan);
    EXPECT_EQ(changed.CfgPL, cfg.CfgPL);
    EXPECT_EQ(changed.CfgPT, cfg.CfgPT);
    EXPECT_EQ(changed.CfgPlnPT, cfg.CfgPlnPT);
    EXPECT_EQ(changed.CfgUnits, cfg.CfgUnits);
    EXPECT_TRUE(changed.CfgLstJoin.isEmpty());
    EXPECT_EQ(Size1000mm, 1000);
    EXPECT_EQ(FactRedLaScPl, 1000);
    // The four fields whose fallback differs start with their own values.
    EXPECT_EQ(cfg.CfgPL.HtxtCalc, 2);
    EXPECT_EQ(cfg.CfgPT.HtxtCalc, 2);
    // A line that lacks these fields reads as true for both flags and as 0 for CulLinCnxProf. The
    // initial values are therefore separate from the reading fallbacks and must not be merged with
    // them.
    EXPECT_FALSE(cfg.CfgPT.IsOrgDstCumAx);
    EXPECT_FALSE(cfg.CfgPT.IsDstCumStNeg);
    EXPECT_EQ(cfg.CfgPT.CulLinCnxProf, 1);
}

TEST_F(ProfCfgFileTest, AFileThatCannotBeWrittenIsReportedAndNotCreated) {
    // The sink is not handed to the configuration, so it has to exist before the write in order to
    // catch the message.
    RecordingMessageSink sink;
    TProfCfgFile cfg;
    const QString name = folder_.filePath(QStringLiteral("missing-folder/test.cfg"));
    EXPECT_FALSE(cfg.WriteCfgToFile(name));
    // Exactly one message is expected, and it carries the full name that was passed in.
    EXPECT_EQ(sink.cannotSave, QStringList{name});
    EXPECT_FALSE(QFile::exists(name));
}

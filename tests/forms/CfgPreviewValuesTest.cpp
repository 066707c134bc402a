/*
 * Checks the values behind the options form's previews by numbers and records, without drawing.
 * Small rules come first: the object code example, the dashed line test and the pixel layout of
 * the label sample. Then a configuration is turned into control values, which are handed to the
 * preview object page by page, and whole records are compared to see that unlisted fields stay as
 * they were. The last test builds the sample data straight from control values.
 */
#include <core/CfgPreviewValues.h>
#include <core/CfgProfFields.h>

#include <DrawPrevProf.h>
#include <ProfCfgFile.h>
#include <QStringPrintTo.h>

#include <gtest/gtest.h>

namespace {

TEST(CfgPreviewValuesTest, ObjectCodeExampleAndPlanLineKind) {
    // The code is put in front of four fixed endings; an empty code gives the second argument
    // instead.
    EXPECT_EQ(ObjCodeExample(QStringLiteral("OB"), QStringLiteral("none")),
              QStringLiteral("Ex. OB123, OB-123, OB12a, OB_12a"));
    EXPECT_EQ(ObjCodeExample(QString(), QStringLiteral("none")), QStringLiteral("none"));

    // An empty type and "continuous" in any case are solid. The whole name is compared, not its
    // beginning, so CONTINUOUS2 counts as dashed.
    const std::pair<const char*, bool> lineTypes[] = {
        {"", false},      {"CONTINUOUS", false}, {"continuous", false}, {"Continuous", false},
        {"DASHED", true}, {"HIDDEN2", true},     {"CONTINUOUS2", true},
    };
    for (const auto& [type, dashed] : lineTypes)
        EXPECT_EQ(IsDashedPlanLine(QString::fromLatin1(type)), dashed) << type;
}

// The label sample's pixels at two densities, with and without chainage.
TEST(CfgPreviewValuesTest, LabelSampleLayoutByNumbers) {
    TLabelSampleInput input;
    input.pictureWidth = 300;
    input.numberTextWidth = 7;
    input.lineType = QStringLiteral(" dashed ");
    TLabelSampleLayout layout = LabelSampleLayout(input);
    // g = max(7, 9) + 10 = 19; x = 4 + 4 + 9 = 17.
    EXPECT_EQ(layout.chainageWidth, 0);
    EXPECT_EQ(layout.numberAt, QPoint(17, 7));
    // The circle starts 5 left of and 1 above the number: 17 - 5 = 12, 7 - 1 = 6. Its far corner
    // adds g + 1 = 20, giving 32 and 26. The line leaves that right edge at half of g: 6 + 9 = 15.
    EXPECT_EQ(layout.circleFrom, QPoint(12, 6));
    EXPECT_EQ(layout.circleTo, QPoint(32, 26));
    EXPECT_EQ(layout.lineFrom, QPoint(32, 15));
    EXPECT_EQ(layout.lineToX, 299);
    EXPECT_TRUE(layout.dashed);
    EXPECT_EQ(layout.dash, 4);

    input.ppi = 144;
    input.drawChainage = true;
    input.chainageTextWidth = 101;
    input.widthFactor = 0.85;
    input.numberTextWidth = 20;
    input.lineType = QStringLiteral("Continuous");
    layout = LabelSampleLayout(input);
    // Scaled pixels round half away from zero: 4 -> 6, 7 -> 11, 9 -> 14,
    // 5 -> 8, 1 -> 2. Chainage 101 * 0.85 = 85.85 -> 86 from x = 6;
    // g = max(20, 14) + 15 = 35; x = 6 + 86 + 6 + 17 = 115.
    EXPECT_EQ(layout.chainageAt, QPoint(6, 11));
    EXPECT_EQ(layout.chainageWidth, 86);
    EXPECT_EQ(layout.numberAt, QPoint(115, 11));
    // The same steps with scaled pixels: 115 - 8 = 107 and 11 - 2 = 9, then g + 2 = 37 further
    // gives 144 and 46. Half of 35 is cut to 17, so the line lies at 9 + 17 = 26, and it ends 2
    // pixels short of the width of 300.
    EXPECT_EQ(layout.circleFrom, QPoint(107, 9));
    EXPECT_EQ(layout.circleTo, QPoint(144, 46));
    EXPECT_EQ(layout.lineFrom, QPoint(144, 26));
    EXPECT_EQ(layout.lineToX, 298);
    EXPECT_FALSE(layout.dashed);
}

// A refresh hands over the page's listed values only (texts trimmed); the
// others wait for the whole configuration.
TEST(CfgPreviewValuesTest, RefreshHandsTheListedValuesOnly) {
    TProfCfgFile cfg;
    cfg.CfgPL.ScLung = 500;
    cfg.CfgPL.NumeProf = QStringLiteral("Profil");
    cfg.CfgPL.CodIdObj = QStringLiteral("OB");
    // Flipped, not set, so it differs from the default whatever that is.
    cfg.CfgPL.IsDrawMark = !cfg.CfgPL.IsDrawMark;
    cfg.CfgPL.CulObj = 5;
    cfg.CfgPL.TipAlign = 2;
    cfg.CfgPL.HtxtCalc = 7;   // not listed
    cfg.CfgPL.DistProfV = 55; // not listed
    cfg.CfgPT.DimCutLng = 123;
    cfg.CfgPT.TipLinCnxProf = QStringLiteral("DASHED");
    cfg.CfgPT.HtxtEti = 3; // not listed
    cfg.CfgUnits.IsUseHm = false;
    cfg.CfgUnits.FactHmToM = 250;
    cfg.CfgUnits.TipSysUnits = 1;
    TCfgControlValues values = CfgToControlValues(cfg);
    // Replaces the entry made from the configuration with a padded one, while the expected record
    // keeps "Profil"; the hand-over has to trim it.
    values.insert(QStringLiteral("EditPL_CapTabNumeProf"), QStringLiteral("  Profil  "));

    TDrawPrevProf prev;
    // Copies taken before the hand-over; they supply the expected values of the fields that must
    // not change.
    const TCfgPLRec beforePL = prev.PrevCfgPL();
    const TCfgPTRec beforePT = prev.PrevCfgPT();
    HandPreviewValuesPL(prev, values, true, false);
    // Starts from the full configuration and puts the unlisted fields back. Comparing the whole
    // record also catches a field handed over by mistake.
    TCfgPLRec expectedPL = cfg.CfgPL;
    expectedPL.HtxtCalc = beforePL.HtxtCalc;
    expectedPL.DistProfV = beforePL.DistProfV;
    expectedPL.ChgFontStartMark = true;
    EXPECT_EQ(prev.PrevCfgPL(), expectedPL);

    HandPreviewValuesPT(prev, values);
    TCfgPTRec expectedPT = cfg.CfgPT;
    expectedPT.HtxtEti = beforePT.HtxtEti;
    expectedPT.FontEti = beforePT.FontEti;
    EXPECT_EQ(prev.PrevCfgPT(), expectedPT);

    // The subdivision's factor as its edit shows it, used or not.
    HandPreviewValuesUM(prev, values);
    EXPECT_EQ(prev.PrevCfgUnits().FactHmToM, 250);
    EXPECT_FALSE(prev.PrevCfgUnits().IsUseHm);
    EXPECT_EQ(prev.PrevCfgUnits().TipSysUnits, 1);
}

TEST(CfgPreviewValuesTest, SampleDataFromTheControls) {
    TCfgControlValues values;
    values.insert(QStringLiteral("EditRealUM_FactScaleDist"), 100.0);
    values.insert(QStringLiteral("ComboBoxUM_ScaleTipUM"), 1); // ppm
    values.insert(QStringLiteral("EditFis_Lay"), QStringLiteral(" layers.lay "));
    values.insert(QStringLiteral("ComboBoxDefUniFont"), QStringLiteral("Arial;arial.ttf"));
    const TCfgPreviewData data = PreviewData(values, QStringLiteral("/prog/"));
    // The control holds parts per million: 1 + 100 / 1000000 = 1.0001.
    EXPECT_NEAR(data.FactScaleDist, 1.0001, 1e-12);
    // The file name is trimmed before it is joined to the folder, which brings its own trailing
    // slash.
    EXPECT_EQ(data.LayFile, QStringLiteral("/prog/layers.lay"));
    EXPECT_EQ(data.FontDefUni, QStringLiteral("Arial;arial.ttf"));
}

} // namespace

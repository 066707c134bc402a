/*
 * Checks the unit rules of the configuration pages: the sample texts and picture for a reference
 * level, the defaults of each unit system, and the conversions that run when the system or the
 * page unit changes. Expected values are written out as literals or as short quotients such as 50
 * / 25.4, so a changed rule shows as a number. The conversion tests usually go from metric to
 * imperial and then back on the same object, because rounding in one direction must not creep into
 * the values in the other. The margin test also carries one record of entered values through all
 * its conversions, and that record has to stay the same object throughout.
 */
#include <core/CfgProfFields.h>
#include <core/CfgUnitConversion.h>
#include <core/CfgUnitsPage.h>
#include <core/CfgZrefSample.h>

#include <PrnPaper.h>
#include <ProfCfgRecords.h>
#include <QStringPrintTo.h>
#include <StylePalette.h>
#include <UnitSystems.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The lower level is cut, not rounded, to one decimal more than asked and padded to six: with 2
// decimals 100.987654 gives 100.987000. The reference level is cut to the asked decimals and
// written with one more, which gives 100.980. Decimals of -3 act as 0 and 40 acts as 5.
TEST(CfgZrefSampleTest, TextsRoundTheLevelDownToTheDecimalsAndTheirNext) {
    struct Case {
        int decimals;
        const char* zmin;
        const char* zref;
    };
    for (const Case& c : {Case{0, "Zmin = 100.900000", "Zref = 100.0"},
                          Case{2, "Zmin = 100.987000", "Zref = 100.980"},
                          Case{5, "Zmin = 100.987654", "Zref = 100.987650"},
                          // Decimals beyond the spin edit's range are brought within.
                          Case{-3, "Zmin = 100.900000", "Zref = 100.0"},
                          Case{40, "Zmin = 100.987654", "Zref = 100.987650"}}) {
        SCOPED_TRACE(c.decimals);
        const TZrefSampleTexts texts = ZrefSampleTexts(c.decimals);
        EXPECT_EQ(texts.zmin, QString::fromLatin1(c.zmin));
        EXPECT_EQ(texts.zref, QString::fromLatin1(c.zref));
    }
}

TEST(CfgZrefSampleTest, LayoutScalesWithTheDensityAndFollowsTheLabelWidth) {
    TZrefSampleLayout at96 = ZrefSampleLayout(64, 40, 96);
    EXPECT_EQ(at96.zminAt, QPoint(24, 8));
    EXPECT_EQ(at96.zrefAt, QPoint(24, 29));
    // The points run from the right corner of a triangle down to its tip at (14, 56), up to the
    // left corner, then right along the top. The last stroke passes over the first point again, so
    // it closes the triangle and draws the underline in one line.
    const std::array<QPoint, 4> line96{QPoint(20, 44), QPoint(14, 56), QPoint(8, 44),
                                       QPoint(68, 44)};
    EXPECT_EQ(at96.underline, line96);
    // Both sizes and the density are doubled here, so each coordinate has to double as well: 29
    // becomes 58 and the line's end goes from 68 to 136.
    TZrefSampleLayout at192 = ZrefSampleLayout(128, 80, 192);
    EXPECT_EQ(at192.zminAt, QPoint(48, 16));
    EXPECT_EQ(at192.zrefAt, QPoint(48, 58));
    EXPECT_EQ(at192.underline[3], QPoint(136, 88));
    // No density is taken as the design one.
    EXPECT_EQ(ZrefSampleLayout(64, 40, 0).zrefAt, QPoint(24, 29));
}

// The contrast of two colours as the accessibility guidelines measure it
// (4.5 and more reads as body text).
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel is first turned from its sRGB value into linear light, then
    // weighted by how bright the eye sees it. The weights add up to 1, so white gives 1 and black
    // gives 0.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour is always the numerator, so the order of the arguments does not matter
    // and the result is at least 1. The 0.05 keeps black from dividing by zero; black on white
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The inks read on the picture's background of the program's stock style
// (dark blue) and stay blue and red on white.
TEST(CfgZrefSampleTest, InksReadOnTheStyleBackground) {
    const int stock = IndexOfStyleInfo(QStringLiteral("Material Oxford Blue SE"));
    // The index is cast to an unsigned type on the next line, so a negative one has to stop the
    // test here. Index 0 stops it too.
    ASSERT_GT(stock, 0);
    const QColor dark = StylePalette(StyleInfoTable[std::size_t(stock)]).color(QPalette::Base);
    for (const Qt::GlobalColor ink : {Qt::blue, Qt::red}) {
        SCOPED_TRACE(int(ink));
        EXPECT_GE(Contrast(ZrefSampleInk(ink, dark), dark), 4.5);
        // An equal hue means that only lightness or saturation may change to reach the contrast,
        // so blue stays a blue and red stays a red.
        EXPECT_EQ(ZrefSampleInk(ink, dark).hslHue(), QColor(ink).hslHue());
        EXPECT_EQ(ZrefSampleInk(ink, Qt::white), QColor(ink));
    }
}

TEST(CfgUnitsPageTest, ScaleFactorKindsShowTheFactorAndGiveItBack) {
    const double factor = 1.0001;
    // One expected value for each kind, in the order of the kinds; a new kind needs its value
    // here, or the loop reads past the end. The last three show the excess over 1, here 0.0001,
    // times 1000000, 100000 and 5280.
    const double shown[] = {1.0001, 100, 10, 0.528};
    for (int kind = 0; kind < ScaleFactorKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const TScaleFactorKind& k = ScaleFactorKind(kind);
        // Half a step of the last decimal shown, the most that rounding to these decimals can move
        // a value: 0.0005 for three decimals.
        const double tolerance = 0.5 * std::pow(10.0, -k.decimals);
        const double value = ScaleFactorShown(factor, kind);
        EXPECT_NEAR(value, shown[kind], tolerance);
        // The value as the edit shows it gives the same factor back.
        const double written = QString::number(value, 'f', k.decimals).toDouble();
        // The tolerance is far below any step the edit can show, so a kind with too few decimals
        // for this factor would fail here.
        EXPECT_NEAR(ScaleFactorFromShown(written, kind), factor, 1e-15);
        // The limits are 0.9, 1.1 and 1 in the kind.
        EXPECT_NEAR(k.min, ScaleFactorShown(0.9, kind), 1e-9);
        EXPECT_NEAR(k.max, ScaleFactorShown(1.1, kind), 1e-9);
        EXPECT_NEAR(k.initial, ScaleFactorShown(1, kind), 1e-9);
    }
    // A stored kind that is none is the plain factor.
    EXPECT_EQ(KnownScaleFactorKind(7), 0);
    // An index outside the table is answered with the plain factor's row, so a caller may pass a
    // stored number unchecked.
    EXPECT_STREQ(ScaleFactorKind(-1).text, "factor");
}

TEST(CfgUnitsPageTest, DefaultsOfEachUnitSystemAndTheDeclineUnit) {
    const TCfgControlValues metric = CfgUnitPageDefaults(UnitSystemMetric);
    const TCfgControlValues imperial = CfgUnitPageDefaults(UnitSystemImperial);
    const auto value = [](const TCfgControlValues& values, const char* name) {
        return values.value(QString::fromLatin1(name)).toString();
    };
    EXPECT_EQ(value(metric, "EditUM_DenM"), QStringLiteral("m"));
    EXPECT_EQ(value(imperial, "EditUM_DenM"), QStringLiteral("feet"));
    EXPECT_EQ(value(metric, "SpinEditUM_NrZecM"), QStringLiteral("3"));
    EXPECT_EQ(value(imperial, "SpinEditUM_NrZecM"), QStringLiteral("2"));
    EXPECT_EQ(value(imperial, "SpinEditUM_NrCharM"), QStringLiteral("7"));
    EXPECT_EQ(value(imperial, "EditUM_DenKm"), QStringLiteral("Mile"));
    EXPECT_EQ(value(imperial, "EditRealUM_FactKmToM"), QStringLiteral("5280"));
    // The imperial middle unit is a tenth of a mile, 5280 / 10 = 528 feet, where the metric one is
    // the usual 100 m.
    EXPECT_EQ(value(imperial, "EditUM_DenHm"), QStringLiteral("0."));
    EXPECT_EQ(value(imperial, "EditRealUM_FactHmToM"), QStringLiteral("528"));
    EXPECT_EQ(value(metric, "EditUM_DenHm"), QStringLiteral("hm"));
    EXPECT_EQ(value(metric, "EditRealUM_FactHmToM"), QStringLiteral("100"));
    // The defaults are keyed by control name as plain text, so a misspelt key would compile;
    // looking each one up among the known fields catches it.
    for (auto it = imperial.cbegin(); it != imperial.cend(); ++it)
        EXPECT_NE(FindCfgField(it.key().toStdString()), nullptr) << it.key().toStdString();
    EXPECT_EQ(DeclineUnitText(0), QStringLiteral("%"));
    EXPECT_EQ(DeclineUnitText(1), QStringLiteral("\u2030"));
    EXPECT_EQ(MinimumChainageCharacters(5), 7);
}

TEST(CfgUnitConversionTest, EditsTakeTheirSystemsUnitDecimalsAndLimits) {
    // Each edit that converts must also be a configuration field holding a real number. The lookup
    // is asserted because the next check dereferences it.
    for (const TCfgUnitEdit& unit : CfgUnitEdits()) {
        const CfgFieldBinding* field = FindCfgField(unit.control);
        ASSERT_NE(field, nullptr) << unit.control;
        EXPECT_EQ(field->kind, CfgControlKind::Real) << unit.control;
    }
    const TCfgUnitEdit* header = FindCfgUnitEdit("EditRealPL_CapTabDim");
    ASSERT_NE(header, nullptr);
    TCfgUnitOptions options = CfgUnitOptions(*header, UnitSystemMetric);
    EXPECT_EQ(options.unitText, QStringLiteral("mm"));
    EXPECT_EQ(options.decimals, 2);
    EXPECT_EQ(options.max, 1000);
    EXPECT_EQ(options.initial, 50);
    options = CfgUnitOptions(*header, UnitSystemImperial);
    EXPECT_EQ(options.unitText, QStringLiteral("inch"));
    EXPECT_EQ(options.decimals, 4);
    // The limits are kept in millimetres and divided without rounding: 1000 mm becomes about 39.37
    // inch and 50 mm about 1.9685 inch.
    EXPECT_DOUBLE_EQ(options.max, 1000 / 25.4);
    EXPECT_DOUBLE_EQ(options.initial, 50 / 25.4);

    const TCfgUnitEdit* tolerance = FindCfgUnitEdit("EditRealDmin");
    ASSERT_NE(tolerance, nullptr);
    options = CfgUnitOptions(*tolerance, UnitSystemImperial);
    EXPECT_EQ(options.unitText, QStringLiteral("feet"));
    EXPECT_EQ(options.decimals, 15);
    // This edit is kept in metres: 0.5 m / 0.3048 is 1.6404 feet, and 0.03 m is 0.0984 feet.
    EXPECT_NEAR(options.max, 1.6404, 1e-4);
    EXPECT_NEAR(options.initial, 0.0984, 1e-4);
    EXPECT_EQ(options.min, 0);
    EXPECT_TRUE(FindCfgField("EditRealDmin")->minExcluded); // the lower limit stays exclusive
    // A unit system that is none is metric.
    EXPECT_EQ(CfgUnitOptions(*tolerance, 5).unitText, QStringLiteral("m"));

    // Scales keep their decimals and have no unit text.
    EXPECT_DOUBLE_EQ(CfgUnitFactor(TCfgLengthKind::Scale, 0, 1), 1.2);
    // The two factors undo each other: 1000 times 1.2 is 1200, and 1200 times 0.8333 is 1000
    // again.
    EXPECT_DOUBLE_EQ(CfgUnitFactor(TCfgLengthKind::Scale, 1, 0), 0.8333333333333334);
    EXPECT_EQ(CfgUnitDecimals(TCfgLengthKind::Scale, 1, 12), 12);
    EXPECT_TRUE(CfgUnitText(TCfgLengthKind::Scale, 1).isEmpty());
    // The data text heights stay in mm.
    EXPECT_EQ(FindCfgUnitEdit("EditRealPL_DateHtxt"), nullptr);
}

// The print-area correction, kept in inch, shows in the set-up's page unit
// (0.5 inch either way) and keeps its stored value while the edit shows it.
TEST(CfgUnitConversionTest, PrintAreaCorrectionShowsInThePageUnit) {
    const TCfgUnitEdit* correction = FindCfgUnitEdit("EditRealPlnCorPrinAreaPT");
    ASSERT_NE(correction, nullptr);
    TCfgUnitOptions options = CfgUnitOptions(*correction, UnitSystemMetric);
    EXPECT_EQ(options.unitText, QStringLiteral("mm"));
    // The base unit here is the inch, so the metric side is the multiplied one: 0.5 * 25.4 = 12.7
    // mm.
    EXPECT_DOUBLE_EQ(options.max, 12.7);
    EXPECT_NEAR(options.initial, 0.07 * 25.4, 1e-12);
    options = CfgUnitOptions(*correction, UnitSystemImperial);
    EXPECT_EQ(options.unitText, QStringLiteral("inch"));
    EXPECT_NEAR(options.max, 0.5, 1e-12);
    EXPECT_NEAR(options.initial, 0.07, 1e-12);

    struct Case {
        double shown;
        int decimals;
        TPageUM unit;
        double stored;
        double expected;
    };
    // The stored 0.01965 inch is 0.49911 mm and shows as 0.50, so reading 0.50 back must keep it
    // rather than give 0.50 / 25.4 = 0.019685. At four decimals it lies halfway between 0.0196 and
    // 0.0197, and both count as unchanged. A value that differs in the last decimal, such as 0.51
    // or 0.0199, is taken as typed, and so is a negative one.
    for (const Case c :
         {Case{0.50, 2, puMM, 0.01965, 0.01965}, Case{0.0197, 4, puInch, 0.01965, 0.01965},
          Case{0.0196, 4, puInch, 0.01965, 0.01965}, Case{0.51, 2, puMM, 0.5 / 25.4, 0.51 / 25.4},
          Case{0.49, 2, puMM, 0.01965, 0.49 / 25.4}, Case{0.0199, 4, puInch, 0.01965, 0.0199},
          Case{-1.27, 2, puMM, 0.3, -0.05}}) {
        SCOPED_TRACE(testing::Message() << c.shown << (c.unit == puMM ? " mm" : " inch"));
        EXPECT_NEAR(CorrectionInchFromEdit(c.shown, c.decimals, c.unit, c.stored), c.expected,
                    1e-15);
    }
}

TEST(CfgUnitConversionTest, DefaultBlocksChangeWithTheSystemOthersStay) {
    const auto block = [](std::string_view control) {
        for (const TCfgDefaultBlock& b : CfgDefaultBlocks())
            if (b.control == control)
                return b;
        return TCfgDefaultBlock{};
    };
    const TCfgDefaultBlock decline = block("EditPL_DateTabBlocDecliv");
    const TCfgDefaultBlock longSheet = block("EditPlnBlocCartusPL");
    struct Case {
        TCfgDefaultBlock block;
        const char* name;
        int from;
        int to;
        const char* expected;
    };
    // A name changes only when it is this block's default in the system being left. Letter case
    // and a leading folder are ignored in the comparison, and the result is the bare default name,
    // so "blocks/DECLIV.DWG" loses its folder. A user's own name, another block's default, an
    // empty name, or a default that already belongs to the target system stays as it is.
    for (const Case& c : {
             Case{decline, "Decliv.dwg", 0, 1, "DeclivInch.dwg"},
             Case{decline, "DeclivInch.dwg", 1, 0, "Decliv.dwg"},
             Case{decline, "blocks/DECLIV.DWG", 0, 1, "DeclivInch.dwg"},
             Case{decline, "MyDecliv.dwg", 0, 1, "MyDecliv.dwg"},
             Case{decline, "Decliv.dwg", 1, 0, "Decliv.dwg"},
             Case{decline, "Decliv.dwg", 0, 0, "Decliv.dwg"},
             Case{decline, "CartExLong.dwg", 0, 1, "CartExLong.dwg"},
             Case{decline, "", 0, 1, ""},
             Case{longSheet, "CartExLong.dwg", 0, 1, "CartExLongInch.dwg"},
             Case{block("EditPlnBlocCartusPT"), "cartextraninch.dwg", 1, 0, "CartExTran.dwg"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertDefaultBlockName(QString::fromLatin1(c.name), c.block, c.from, c.to),
                  QString::fromLatin1(c.expected));
    }
}

TEST(CfgUnitConversionTest, BandSizesPointSizesAndMarginsConvertAndComeBack) {
    TBandGridRow row;
    row.Cells = {QStringLiteral("1"),   QStringLiteral("Cote"), QStringLiteral("10.0"),
                 QStringLiteral("2.5"), QStringLiteral("0.85"), QStringLiteral("abc"),
                 QStringLiteral("0.85")};
    TBandGridRows rows{row};
    // Cells 2 and 3 hold lengths and are written with four decimals in inch: 10.0 / 25.4 = 0.3937
    // and 2.5 / 25.4 = 0.0984. Text that is no number passes through untouched.
    ConvertBandGridSizes(rows, UnitSystemMetric, UnitSystemImperial);
    EXPECT_EQ(rows[0].Cells[2], QStringLiteral("0.3937"));
    EXPECT_EQ(rows[0].Cells[3], QStringLiteral("0.0984"));
    EXPECT_EQ(rows[0].Cells[4], QStringLiteral("0.85")); // a width factor has no unit
    EXPECT_EQ(rows[0].Cells[5], QStringLiteral("abc"));
    ConvertBandGridSizes(rows, UnitSystemImperial, UnitSystemMetric);
    // 0.3937 * 25.4 is 9.99998, so only the rounding to one decimal on the way back restores 10.0.
    EXPECT_EQ(rows[0].Cells[2], QStringLiteral("10.0"));
    EXPECT_EQ(rows[0].Cells[3], QStringLiteral("2.5"));

    TCfgPuncteRec points;
    ConvertPointSizes(points, UnitSystemMetric, UnitSystemImperial);
    // The record's own initial sizes, 1.5 and 0.5 mm, are converted and rounded to four decimals.
    // On the way back 0.0591 * 25.4 = 1.50114 is rounded to 1.5 again.
    EXPECT_DOUBLE_EQ(points.Htxt, 0.0591);
    EXPECT_DOUBLE_EQ(points.Dpct, 0.0197);
    ConvertPointSizes(points, UnitSystemImperial, UnitSystemMetric);
    EXPECT_DOUBLE_EQ(points.Htxt, 1.5);
    EXPECT_DOUBLE_EQ(points.Dpct, 0.5);

    // The record of entered margins starts empty and goes into each conversion below. Working back
    // from the converted value alone could give 4.999999999999999 for 5, which the exact
    // comparisons in the loop would refuse.
    TPrnPaper paper;
    TEnteredMargins entered;
    paper.MgChenStg = 25.4;
    paper.MgChenDre = paper.MgChenSus = paper.MgChenJos = 5;
    ConvertFrameMargins(paper, UnitSystemImperial, entered);
    EXPECT_EQ(paper.PageUM(), puInch);
    EXPECT_DOUBLE_EQ(paper.MgChenStg, 1);
    // Back in millimetres, many times over, the margins are the ones entered.
    for (int i = 0; i < 3; ++i) {
        ConvertFrameMargins(paper, UnitSystemMetric, entered);
        EXPECT_EQ(paper.MgChenStg, 25.4);
        EXPECT_EQ(paper.MgChenDre, 5) << "not 4.999999999999999";
        EXPECT_EQ(paper.MgChenJos, 5);
        ConvertFrameMargins(paper, UnitSystemImperial, entered);
    }
    // The loop ends in inches, so this returns the sheet to millimetres before the area texts are
    // checked.
    ConvertFrameMargins(paper, UnitSystemMetric, entered);

    // The printable area is written in the page unit; a sheet without printer
    // keeps "None".
    RefreshPrintAreaText(paper);
    EXPECT_EQ(paper.PrintArea, QStringLiteral("None"));
    paper.PrinterName = QStringLiteral("A4 printer");
    paper.WpagInch = 8.5;
    paper.HpagInch = 11;
    paper.MgPrinStgInch = paper.MgPrinDreInch = 0.25;
    paper.CorAreaInch = 0;
    ConvertFrameMargins(paper, UnitSystemImperial, entered);
    RefreshPrintAreaText(paper);
    // The width is the sheet less both side margins, 8.5 - 0.25 - 0.25 = 8.0. The same area in
    // millimetres is 8.0 * 25.4 = 203.2 by 11 * 25.4 = 279.4. The text is refreshed after each
    // conversion because the conversion sets the page unit it is written in.
    EXPECT_EQ(paper.PrintArea, QStringLiteral("8.0 x 11.0 inch"));
    ConvertFrameMargins(paper, UnitSystemMetric, entered);
    RefreshPrintAreaText(paper);
    EXPECT_EQ(paper.PrintArea, QStringLiteral("203.2 x 279.4 mm"));
}

} // namespace

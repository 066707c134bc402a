/*
 * Runs TPrnPaper through its whole life: initialised by unit and sheet kind, converted between mm
 * and inch, turned to landscape, compared, checked against the printer's margins, stored in
 * settings and filled from a printer. Frame margins are held in the current page unit, while sheet
 * size and printer margins stay in inches, so many expected values carry a factor of 25.4. The
 * correction CorAreaInch, 0.01965 inch or about 0.499 mm, is taken off the printable area, half of
 * it on each side. The printer tests replace the printer backend through their fixture, and the
 * settings tests write to a temporary folder.
 */
#include "PrnPaper.h"
#include "FakePrinters.h"
#include "MyIniFis.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// Both helpers return the margins as left, right, top, bottom, which is the order of the expected
// lists below.
std::vector<double> frameMargins(const TPrnPaper& p) {
    return {p.MgChenStg, p.MgChenDre, p.MgChenSus, p.MgChenJos};
}

std::vector<double> printerMargins(const TPrnPaper& p) {
    return {p.MgPrinStgInch, p.MgPrinDreInch, p.MgPrinSusInch, p.MgPrinJosInch};
}

TEST(PrnPaper, InitByUnitAndSheetKind) {
    struct Case {
        TPageUM unit;
        bool mapPlan;
        const char* paper;
        double w, h;
        std::vector<double> frame;
        double lineWidth;
    };
    // The inch frames are round values of their own, not converted ones: 25 mm would be 0.984
    // inch, yet 1 is expected. Only the plan's line width is converted, 0.5 mm to 0.5 / 25.4 inch.
    const Case cases[] = {
        {puMM, false, "A4", 8.2677, 11.6929, {25, 10, 15, 15}, 0},
        {puMM, true, "A4", 8.2677, 11.6929, {20, 5, 5, 5}, 0.5},
        {puInch, false, "Letter 8.5\"x11\"", 8.5, 11, {1, 0.4, 0.6, 0.6}, 0},
        {puInch, true, "Letter 8.5\"x11\"", 8.5, 11, {0.8, 0.2, 0.2, 0.2}, 0.5 / 25.4},
    };
    for (const Case& c : cases) {
        TPrnPaper p;
        // The three values set here differ from what Init must leave, so the checks below show
        // that it resets them.
        p.PrinterName = "Office Laser";
        p.MgPrinJosInch = 1;
        p.Orientation = 1;
        p.Init(c.unit, c.mapPlan);
        SCOPED_TRACE(c.paper + std::string(c.mapPlan ? " plan" : " sheet"));
        EXPECT_EQ(p.PageUM(), c.unit);
        EXPECT_EQ(p.PaperName, c.paper);
        EXPECT_EQ(p.WpagInch, c.w);
        EXPECT_EQ(p.HpagInch, c.h);
        EXPECT_EQ(frameMargins(p), c.frame);
        EXPECT_DOUBLE_EQ(p.GrChen, c.lineWidth);
        EXPECT_EQ(p.DrawChen, c.mapPlan);
        EXPECT_EQ(p.PrinterName, "None");
        EXPECT_EQ(p.PrintArea, "None");
        EXPECT_EQ(p.Orientation, 0);
        EXPECT_EQ(printerMargins(p), std::vector<double>(4, 0));
        EXPECT_EQ(p.CorAreaInch, 0.01965);
    }
}

TEST(PrnPaper, PageUnitConvertsFrameMarginsOnly) {
    TPrnPaper p;
    p.Init(puMM, true);
    p.SetPageUM(puInch);
    const std::vector<double> inch = {20 / 25.4, 5 / 25.4, 5 / 25.4, 5 / 25.4};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(frameMargins(p)[i], inch[i]);
    EXPECT_EQ(p.GrChen, 0.5) << "the line width keeps its value";
    // Setting the unit that is already in force must not divide by 25.4 a second time.
    const std::vector<double> once = frameMargins(p);
    p.SetPageUM(puInch);
    EXPECT_EQ(frameMargins(p), once);
    p.SetPageUM(puMM);
    EXPECT_DOUBLE_EQ(p.MgChenStg, 20);
}

TEST(PrnPaper, LandscapeTurnsMarginsOnce) {
    TPrnPaper p;
    p.MgPrinStgInch = 0.1, p.MgPrinSusInch = 0.2, p.MgPrinDreInch = 0.3, p.MgPrinJosInch = 0.4;
    p.ChangePageToLandscape();
    // New left = old bottom, top = old left, right = old top, bottom = old right.
    EXPECT_EQ(printerMargins(p), std::vector<double>({0.4, 0.2, 0.1, 0.3}));
    // The frame turns the same way as the printer margins: 25, 10, 15, 15 becomes left 15 (old
    // bottom), right 15 (old top), top 25 (old left), bottom 10 (old right).
    EXPECT_EQ(frameMargins(p), std::vector<double>({15, 15, 25, 10}));
    EXPECT_EQ(p.WpagInch, 11.6929);
    EXPECT_EQ(p.HpagInch, 8.2677);
    EXPECT_EQ(p.Orientation, 1);
    // A sheet that is already landscape must stay as it is; another turn would move the margins
    // round again.
    const TPrnPaper once = p;
    p.ChangePageToLandscape();
    EXPECT_TRUE(p.IsEqualWith(once));
}

TEST(PrnPaper, EqualityTolerancesAndFields) {
    TPrnPaper a;
    TPrnPaper b = a;
    // The tolerance lies between the two steps: a difference of 1e-13 still counts as equal, about
    // 1e-11 does not.
    b.MgChenJos += 1e-13;
    EXPECT_TRUE(a.IsEqualWith(b));
    b.MgChenJos += 1e-11;
    EXPECT_FALSE(a.IsEqualWith(b));
    b = a;
    b.PaperName = "a4";
    EXPECT_FALSE(a.IsEqualWith(b));
    b = a;
    // SetPageUM converts the frame margins, so they are put back by hand to leave the unit as the
    // only difference.
    b.SetPageUM(puInch);
    b.MgChenStg = a.MgChenStg, b.MgChenDre = a.MgChenDre;
    b.MgChenSus = a.MgChenSus, b.MgChenJos = a.MgChenJos;
    EXPECT_FALSE(a.IsEqualWith(b)) << "the unit counts";
    b = a;
    b.DrawChen = true;
    EXPECT_FALSE(a.IsEqualWith(b));
}

TEST(PrnPaper, FrameMarginsKeepClearOfThePrinterMargins) {
    TPrnPaper sheet;
    // 1 inch is 25.4 mm, more than the 25 mm left frame margin, so a drawn frame would have had to
    // move.
    sheet.MgPrinStgInch = 1;
    const TPrnPaper unframed = sheet;
    sheet.VerValPlnMargini(puMM);
    EXPECT_TRUE(sheet.IsEqualWith(unframed)) << "without a frame nothing changes";

    TPrnPaper plan;
    plan.Init(puMM, true); // 20, 5, 5, 5 mm; line 0.5 mm
    plan.MgPrinStgInch = plan.MgPrinDreInch = plan.MgPrinSusInch = plan.MgPrinJosInch = 0.25;
    // The smallest frame margin is the printer margin of 6.35 mm, plus half the correction, 0.2496
    // mm, plus half the line width, 0.25 mm: about 6.85 mm. The left margin of 20 is above it and
    // stays; the three of 5 are raised to it.
    const double minimum = 6.35 + 0.01965 * 25.4 / 2 + 0.25;
    plan.VerValPlnMargini(puMM);
    EXPECT_EQ(plan.MgChenStg, 20);
    for (double margin : {plan.MgChenDre, plan.MgChenSus, plan.MgChenJos})
        EXPECT_DOUBLE_EQ(margin, minimum);
    // 300 mm does not fit on a sheet 210 mm wide, so the left margin falls back to the minimum. A
    // top margin of 150 on 297 mm still leaves about 140 mm above the bottom one and is kept.
    plan.MgChenStg = 300; // past the right margin
    plan.MgChenSus = 150;
    plan.VerValPlnMargini(puMM);
    EXPECT_DOUBLE_EQ(plan.MgChenStg, minimum);
    EXPECT_EQ(plan.MgChenSus, 150) << "room is left between top and bottom";
}

TEST(PrnPaper, RecognisesA4AndA3) {
    struct Case {
        double w, h;
        const char* paper;
    };
    // A4 is recognised only upright and A3 only lying, so the swapped sizes give an empty name.
    // The last two rows set the limit for the width: 0.1 mm too wide is still A4, 0.11 mm is not.
    const Case cases[] = {
        {8.2677, 11.6929, "A4"},
        {16.535, 11.6933, "A3"},
        {11.6929, 8.2677, ""},
        {11.6929, 16.535, ""},
        {8.5, 11, ""},
        {8.2677 + 0.1 / 25.4, 11.6929, "A4"},
        {8.2677 + 0.11 / 25.4, 11.6929, ""},
    };
    for (const Case& c : cases) {
        TPrnPaper p;
        p.WpagInch = c.w;
        p.HpagInch = c.h;
        EXPECT_EQ(p.GetPaperA4OrA3(), c.paper) << c.w << " x " << c.h;
        EXPECT_EQ(p.IsPaperPortraitA4(), std::string(c.paper) == "A4");
        EXPECT_EQ(p.IsPaperLandscapeA3(), std::string(c.paper) == "A3");
    }
}

TEST(PrnPaper, SheetGeometryForDrawing) {
    TPrnPaper p; // A4, frame 25, 10, 15, 15 mm
    p.MgPrinStgInch = 0.25, p.MgPrinDreInch = 0.2, p.MgPrinSusInch = 0.1, p.MgPrinJosInch = 0.5;
    p.GrChen = 0.35;
    const double halfCor = 0.01965 * 25.4 / 2;
    // At 1:500 a millimetre on paper is 0.5 m, hence the factor 0.5 below. The stored width,
    // 8.2677 inch, is 209.9996 mm and counts as 210.
    const TPaperProp mm = p.GetPaperProp(500); // 1:500, mm on paper to m in the drawing
    EXPECT_DOUBLE_EQ(mm.Wpag, 210 * 0.5) << "snapped to whole millimetres";
    EXPECT_DOUBLE_EQ(mm.Hpag, 297 * 0.5);
    EXPECT_DOUBLE_EQ(mm.MgPrinStg, (6.35 + halfCor) * 0.5);
    EXPECT_DOUBLE_EQ(mm.MgPrinSus, (2.54 + halfCor) * 0.5);
    // The printable width is the sheet less both printer margins and the whole correction: 210 -
    // 6.35 - 5.08 - 0.499 = 198.07 mm, or 99.04 m.
    EXPECT_DOUBLE_EQ(mm.Wprn, (210 - 6.35 - 5.08 - 2 * halfCor) * 0.5);
    EXPECT_DOUBLE_EQ(mm.Hprn, (297 - 12.7 - 2.54 - 2 * halfCor) * 0.5);
    EXPECT_DOUBLE_EQ(mm.Wchen, 175 * 0.5);
    EXPECT_DOUBLE_EQ(mm.Hchen, 267 * 0.5);
    EXPECT_DOUBLE_EQ(mm.MgChenStg, 12.5);
    EXPECT_DOUBLE_EQ(mm.MgChenSus, 7.5);
    EXPECT_DOUBLE_EQ(mm.GrChen, 0.175);

    // At 1:1000 a millimetre is one metre, so the result shows the unrounded millimetres directly.
    p.WpagInch = 210.3 / 25.4; // 0.3 mm off: not snapped
    EXPECT_DOUBLE_EQ(p.GetPaperProp(1000).Wpag, 210.3);

    TPrnPaper letter;
    letter.Init(puInch, true);                        // frame 0.8, 0.2, 0.2, 0.2 inch
    const TPaperProp feet = letter.GetPaperProp(120); // 1" = 120" = 10 ft
    EXPECT_DOUBLE_EQ(feet.Wpag, 85);
    EXPECT_DOUBLE_EQ(feet.Hpag, 110);
    EXPECT_DOUBLE_EQ(feet.Wchen, 75);
    EXPECT_DOUBLE_EQ(feet.MgChenStg, 8);
    EXPECT_DOUBLE_EQ(feet.GrChen, 0.5 / 25.4 * 10);
}

TEST(PrnPaper, FooterMarginAndFrameArea) {
    TPrnPaper p; // bottom frame 15 mm
    // With 5 passed in, the footer lies 8 mm below the 15 mm frame margin, at 7 mm. The printer's
    // own limit replaces that value once it is larger, here 7.62 + 0.25 + 0.5 = 8.37 mm.
    EXPECT_DOUBLE_EQ(p.GetFooterMarginMM(5), 7);
    p.MgPrinJosInch = 0.3; // 7.62 mm + half the correction is above 7
    EXPECT_DOUBLE_EQ(p.GetFooterMarginMM(5), 7.62 + 0.01965 * 25.4 / 2 + 0.5);
    EXPECT_DOUBLE_EQ(p.GetWchenInch(), 8.2677 - 35 / 25.4);
    EXPECT_DOUBLE_EQ(p.GetHchenInch(), 11.6929 - 30 / 25.4);
    // Init also clears the printer margin set above, so the frame decides again: 0.6 inch is 15.24
    // mm, less 8.
    p.Init(puInch, false); // bottom frame 0.6 inch
    EXPECT_DOUBLE_EQ(p.GetFooterMarginMM(5), 15.24 - 8);
    EXPECT_DOUBLE_EQ(p.GetWchenInch(), 8.5 - 1.4);
    EXPECT_DOUBLE_EQ(p.GetHchenInch(), 11 - 1.2);
}

TEST(PrnPaper, SettingsRoundTrip) {
    TempProgramFolder folder;
    const QString file = folder.filePath("Sorvan.ini");
    TPrnPaper stored;
    stored.Init(puInch, true);
    stored.PrinterName = " Office Laser";
    stored.PaperSource = 3;
    stored.ChangePageToLandscape();
    stored.MgPrinStgInch = 0.1666;
    // A third has no finite decimal form, so it puts the precision of the stored numbers to use.
    stored.CorAreaInch = 1.0 / 3;
    {
        TIniFis ini(file, false, true);
        stored.WriteToIniFile(&ini, "Plan page");
        stored.WriteToIniFile(nullptr, "Plan page");
    }
    const TIniFis ini(file, true, true);
    EXPECT_EQ(ini.ReadString("Plan page", "PageUM", ""), "1");
    EXPECT_EQ(ini.ReadString("Plan page", "DrawChen", ""), "1");
    TPrnPaper read;
    read.GrChen = 7;
    read.ReadFromIniFile(&ini, "Plan page", true);
    EXPECT_EQ(read.PrinterName, "Office Laser") << "settings values lose their blanks";
    // The leading blank is lost in the file, so the name is put back before the remaining fields
    // are compared.
    read.PrinterName = stored.PrinterName;
    EXPECT_TRUE(read.IsEqualWith(stored));

    // Missing keys keep the current values; without useInit nothing is reset.
    TPrnPaper untouched;
    untouched.Init(puInch, false);
    untouched.PaperSource = 9;
    const TPrnPaper before = untouched;
    untouched.ReadFromIniFile(&ini, "Other page", false);
    EXPECT_TRUE(untouched.IsEqualWith(before));
    // Even with useInit set, a null file must leave the values alone.
    untouched.ReadFromIniFile(nullptr, "Plan page", true);
    EXPECT_TRUE(untouched.IsEqualWith(before));
}

TEST(PrnPaper, UnknownStoredPageUnitKeepsTheCurrentOne) {
    TempProgramFolder folder;
    // 7 is not a known unit, so inch stays in force, and the margin beside it is still read, as
    // 2.5 without conversion.
    const QString file = folder.writeFile("s.ini", "[Page]\r\nPageUM=7\r\nMgChenStg=2.5\r\n");
    const TIniFis ini(file, true, true);
    TPrnPaper p;
    p.Init(puInch, false);
    p.ReadFromIniFile(&ini, "Page", false);
    EXPECT_EQ(p.PageUM(), puInch);
    EXPECT_EQ(p.MgChenStg, 2.5);
}

using PrnPaperPrinter = PrinterFixture;

TEST_F(PrnPaperPrinter, ReadsTheCurrentPrinter) {
    TPrnPaper p;
    p.ReadFromPrinter();
    EXPECT_EQ(p.PrinterName, "None");
    EXPECT_EQ(p.PaperName, "");
    // Without a printer the area is the A4 sheet less the correction: 210 - 0.499 and 297 - 0.499,
    // rounded.
    EXPECT_EQ(p.PrintArea, "209.5 x 296.5 mm");

    SetPrinterBackend(OfficePrinters());
    ApplyPrinterSetup("Office Laser", "A3", 2, true);
    p.ReadFromPrinter();
    EXPECT_EQ(p.PrinterName, "Office Laser");
    EXPECT_EQ(p.PaperName, "A3");
    EXPECT_EQ(p.PaperSource, 2);
    EXPECT_EQ(p.Orientation, 1);
    EXPECT_EQ(p.WpagInch, 16.5354);
    EXPECT_EQ(p.HpagInch, 11.6929);
    // Landscape: left = the upright bottom, top = left, right = top, bottom = right.
    EXPECT_EQ(printerMargins(p), std::vector<double>({0.35, 0.25, 0.2, 0.3}));
    // The A3 width of 420 mm less 0.6 inch of side margins (15.24 mm) and the correction gives
    // 404.26.
    EXPECT_EQ(p.PrintArea, "404.26 x 283.8 mm");

    // A printer whose driver does not tell its papers: the printer is taken,
    // the paper, its size and the printer margins stay.
    ApplyPrinterSetup("Plotter", "A1", 0, true);
    // With no correction the same sheet and margins must give 420 - 15.24 = 404.76, which shows
    // that the area is worked out anew even when the paper is not read.
    p.CorAreaInch = 0;
    p.ReadFromPrinter();
    EXPECT_EQ(p.PrinterName, "Plotter");
    EXPECT_EQ(p.PaperName, "A3");
    EXPECT_EQ(p.PaperSource, 2);
    EXPECT_EQ(p.Orientation, 1);
    EXPECT_EQ(p.WpagInch, 16.5354);
    EXPECT_EQ(printerMargins(p), std::vector<double>({0.35, 0.25, 0.2, 0.3}));
    EXPECT_EQ(p.PrintArea, "404.76 x 284.3 mm") << "the area follows the correction";
}

} // namespace

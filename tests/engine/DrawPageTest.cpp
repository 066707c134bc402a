// Drawing sheets: their geometry from the paper and the scale, their place
// and numbers, and what the preview shows of them.
#include "EngineMessages.h"
#include "HeadlessPreviewView.h"
#include "SheetTestSupport.h"

#include <FontMeasure.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The red component sits in the lowest byte of a TColor.
constexpr TColor Red = 0x000000FF;

void ExpectVertices(const TObjPoly& poly, std::vector<std::pair<double, double>> expected) {
    // Stops before the loop on a wrong count, since the loop indexes expected by the polyline's
    // own count.
    ASSERT_EQ(poly.Count(), int(expected.size()));
    for (int i = 0; i < poly.Count(); ++i) {
        EXPECT_NEAR(poly.GetVx(i).X, expected[std::size_t(i)].first, 1e-9) << i;
        EXPECT_NEAR(poly.GetVx(i).Y, expected[std::size_t(i)].second, 1e-9) << i;
    }
}

} // namespace
// The tests follow one order: settings and scale first, which fix the sizes in ParamPage, then the
// preview, then AddItemPage, which places, numbers and draws a sheet. Results are read back from
// ParamPage, from the list's items or from the view's container. Most tests use 1:1000, where a
// paper millimetre is one drawing unit and the expected coordinates can be read as millimetres.
class DrawPageSheetTest : public SheetTest {};


TEST_F(DrawPageSheetTest, GeometryFromThePaperAtTheScale) {
    TLstDrawPage list(LayFile(), layers);
    TCfgPlanseRec cfg = Settings();
    cfg.PrnPaperPlansa.CorAreaInch = 0.02; // widens each printer margin by 0.254 mm
    list.SetCfgPln(cfg);
    list.SetScara(500);
    const ParamPageRec& P = list.ParamPage();
    // Drawing units per paper millimetre: at 1:500 a millimetre stands for 0.5 m. The sizes below
    // are paper sizes times this factor.
    EXPECT_DOUBLE_EQ(P.mmpl, 0.5);
    EXPECT_DOUBLE_EQ(P.D3_0mmUG, 1.5);
    EXPECT_DOUBLE_EQ(P.D10_0mmUG, 5);
    EXPECT_DOUBLE_EQ(P.Wpag, 100);
    EXPECT_DOUBLE_EQ(P.Hpag, 150);
    // The 5 mm margin plus half of 0.02 inch, 0.254 mm, is 5.254 mm, and times 0.5 gives 2.627.
    EXPECT_NEAR(P.MgPrinStg, 2.627, 1e-9);
    EXPECT_NEAR(P.MgPrinSus, 2.627, 1e-9);
    // The page less both widened margins: 100 - 2 * 2.627 = 94.746.
    EXPECT_NEAR(P.Wprn, 94.746, 1e-9);
    EXPECT_NEAR(P.Hprn, 144.746, 1e-9);
    // The frame is the page less its own margins: (200 - 20 - 10) * 0.5 = 85, and in height (300 -
    // 10 - 10) * 0.5 = 140.
    EXPECT_DOUBLE_EQ(P.Wchen, 85);
    EXPECT_DOUBLE_EQ(P.Hchen, 140);
    EXPECT_DOUBLE_EQ(P.MgChenStg, 10);
    EXPECT_DOUBLE_EQ(P.MgChenSus, 5);
    EXPECT_DOUBLE_EQ(P.GrChen, 0.25);
    EXPECT_DOUBLE_EQ(P.CorAreaInch, 0.02);
    // Negative because the title block extends to the left of its insertion point: -100 mm * 0.5.
    EXPECT_DOUBLE_EQ(P.DimXcart, -50);
    EXPECT_DOUBLE_EQ(P.DimYcart, 20);
    EXPECT_EQ(P.PozInsCartus, 4);
    EXPECT_EQ(P.AtribNoPage, QStringLiteral("NRPAG"));
    EXPECT_EQ(P.AtribScLung, QStringLiteral("SCL"));
    EXPECT_EQ(P.AtribScCote, QStringLiteral("SCH"));
    EXPECT_EQ(P.ValidBlkCartus, QString()) << "the settings' block name is not used";

    list.SetValidBlkCartus(QStringLiteral("TITLE"));
    list.SetAtInsBlkUseZ(true);
    // These scales only feed the title block's texts; the sheet keeps the scale given to SetScara.
    list.SetProfScale(1000, 100);
    EXPECT_EQ(list.ParamPage().ValidBlkCartus, QStringLiteral("TITLE"));
    EXPECT_TRUE(list.ParamPage().AtInsBlkUseZ);
    EXPECT_EQ(list.ParamPage().ValScLung, QStringLiteral("1:1000"));
    EXPECT_EQ(list.ParamPage().ValScCote, QStringLiteral("1:100"));
    // Fractional scales are written with just the decimals they need.
    list.SetProfScale(2.5, 0.125);
    EXPECT_EQ(list.ParamPage().ValScLung, QStringLiteral("1:2.5"));
    EXPECT_EQ(list.ParamPage().ValScCote, QStringLiteral("1:0.125"));

    // Imperial: paper inches, 1:120 is 10 feet per inch.
    list.SysUnits = 1;
    // Called after the change of units so that the sizes are worked out again. The factor now
    // counts feet per paper inch: 120 inches are 10 feet.
    list.SetScara(120);
    EXPECT_DOUBLE_EQ(list.ParamPage().mmpl, 10);
    EXPECT_NEAR(list.ParamPage().Wpag, 200 / 25.4 * 10, 1e-9) << "not rounded";
    // 3 mm is 3 / 25.4 inch, times 10 feet per inch.
    EXPECT_NEAR(list.ParamPage().D3_0mmUG, 30 / 25.4, 1e-12);
    EXPECT_NEAR(list.ParamPage().D10_0mmUG, 100 / 25.4, 1e-12);

    // Starts from a filled record, so the checks show that InitParamPage resets the fields and
    // does not merely find them at their defaults.
    ParamPageRec defaults = P;
    InitParamPage(defaults);
    EXPECT_DOUBLE_EQ(defaults.Wpag, 0);
    EXPECT_DOUBLE_EQ(defaults.CorAreaInch, 0.01965);
    EXPECT_DOUBLE_EQ(defaults.mmpl, 1);
    EXPECT_DOUBLE_EQ(defaults.D3_0mmUG, 3);
    EXPECT_DOUBLE_EQ(defaults.D10_0mmUG, 10);
    EXPECT_EQ(defaults.AtribNoPage, QString());
    EXPECT_FALSE(defaults.AtInsBlkUseZ);
}

TEST_F(DrawPageSheetTest, MetricPageSizesRoundToWholeMillimetresWithin027) {
    struct Case {
        const char* name;
        int sysUnits;
        double scale, widthInch, heightInch;
        double wpag, hpag, wprn, hprn; // without printer margins
    };
    // A side is rounded only when it is less than 0.27 mm from a whole millimetre: 8.27 inches are
    // 210.058 mm and become 210, while 200.3 stays. The limit itself is excluded, so 1.27 and 0.73
    // stay too. Imperial pages are not rounded; at 1:12 one paper inch is one foot, so the numbers
    // do not change.
    const Case cases[] = {
        {"A4 portrait", 0, 1000, 8.27, 11.69, 210, 297, 210.058, 296.926},
        {"0.3 away", 0, 1000, 200.3 / 25.4, 199.7 / 25.4, 200.3, 199.7, 200.3, 199.7},
        {"exactly 0.27 away", 0, 1000, 1.27 / 25.4, 0.73 / 25.4, 1.27, 0.73, 1.27, 0.73},
        {"imperial A4", 1, 12, 8.27, 11.69, 8.27, 11.69, 8.27, 11.69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLstDrawPage list(LayFile(), layers);
        TCfgPlanseRec cfg = Settings();
        TPrnPaper& paper = cfg.PrnPaperPlansa;
        paper.WpagInch = c.widthInch;
        paper.HpagInch = c.heightInch;
        // With no printer margins the printable area equals the page before rounding, which makes
        // the unrounded size visible in Wprn and Hprn.
        paper.MgPrinStgInch = paper.MgPrinDreInch = paper.MgPrinSusInch = paper.MgPrinJosInch = 0;
        list.SysUnits = c.sysUnits;
        list.SetCfgPln(cfg);
        list.SetScara(c.scale);
        EXPECT_NEAR(list.ParamPage().Wpag, c.wpag, 1e-9);
        EXPECT_NEAR(list.ParamPage().Hpag, c.hpag, 1e-9);
        EXPECT_NEAR(list.ParamPage().Wprn, c.wprn, 1e-9) << "before rounding";
        EXPECT_NEAR(list.ParamPage().Hprn, c.hprn, 1e-9);
        // The left and right frame margins add up to 30: 210 - 30 = 180, not 180.058.
        EXPECT_NEAR(list.ParamPage().Wchen, c.wpag - 30, 1e-9) << "from the rounded page";
    }
}

// Positions run clockwise from the top-left corner, with corners at even and edge midpoints at odd
// numbers: position 1 has x (120 + 290) / 2 = 205. Numbers outside 0 to 7 fall back to the
// bottom-left corner, like 6.
TEST_F(DrawPageSheetTest, TitleBlockPositionOnTheFrame) {
    TLstDrawPage list(LayFile(), layers);
    SetUpSheets(list, Settings(), 1000);
    // Frame of the sheet at (100, 500): left 120, right 290, top 490, bottom 210.
    const struct {
        int position;
        double x, y;
    } cases[] = {{0, 120, 490}, {1, 205, 490}, {2, 290, 490}, {3, 290, 350}, {4, 290, 210},
                 {5, 205, 210}, {6, 120, 210}, {7, 120, 350}, {8, 120, 210}, {-1, 120, 210}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // GetPosCartus needs only the page parameters and the sheet's top-left corner, so the page
        // works here without a list or a preview.
        TDrawPage page;
        page.ParamPage = list.ParamPage();
        page.ParamPage.PozInsCartus = c.position;
        double x = 0, y = 0;
        page.GetPosCartus(100, 500, x, y);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
    }
}

TEST_F(DrawPageSheetTest, PreviewOfASheet) {
    THeadlessPreviewView view;
    TLstDrawPage list(LayFile(), layers);
    EXPECT_EQ(PageFrameLayer, QStringLiteral("PROFILE_SHEETS"));
    EXPECT_EQ(PageMarkLayer, QStringLiteral("SHEETS"));
    SetUpSheets(list, Settings(), 1000);
    list.SetDraw2D(&view);
    list.SetNrPageStart(QStringLiteral("12"));
    list.AddItemPage();
    // A reference to the view's live container, so the checks after ClearAll at the end see the
    // new content.
    const TContainer2D& shown = view.Container2D();
    // Four corner marks, four printable-area marks, three rectangles and the number.
    ASSERT_EQ(shown.CountObj(), 12);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shown.GetObj(i).ObjType, otPoly) << i;

    // Page corner marks 10 mm long, open, in the mark layer's colour.
    ExpectVertices(*shown.GetPoly(0), {{100, 490}, {100, 500}, {110, 500}});
    // The bottom-right mark: the page spans x 100 to 300 and y 200 to 500, and each leg is 10
    // long.
    ExpectVertices(*shown.GetPoly(2), {{300, 210}, {300, 200}, {290, 200}});
    EXPECT_EQ(shown.GetPoly(0)->Color(), AciToColor(3));
    // Printable-area marks: 3 mm triangles pointing outward, red.
    ExpectVertices(*shown.GetPoly(4), {{105, 498}, {105, 495}, {102, 495}, {105, 498}});
    EXPECT_EQ(shown.GetPoly(4)->Color(), Red);

    // Rectangles, polylines and texts are each indexed within their own kind, so this is the first
    // rectangle although eight polylines come before it.
    const ChenRectRec printable = shown.GetChenRect(0);
    EXPECT_NEAR(printable.x1, 105, 1e-9);
    EXPECT_NEAR(printable.y1, 205, 1e-9);
    EXPECT_NEAR(printable.x2, 295, 1e-9);
    EXPECT_NEAR(printable.y2, 495, 1e-9);
    EXPECT_EQ(printable.LStyle, psDot);
    EXPECT_EQ(printable.BStyle, bsClear);
    EXPECT_EQ(printable.CulLin, Red);

    const ChenRectRec frame = shown.GetChenRect(1);
    EXPECT_DOUBLE_EQ(frame.x1, 120);
    EXPECT_DOUBLE_EQ(frame.y1, 210);
    EXPECT_DOUBLE_EQ(frame.x2, 290);
    EXPECT_DOUBLE_EQ(frame.y2, 490);
    EXPECT_DOUBLE_EQ(frame.Wlin, 0.5);
    EXPECT_EQ(frame.BStyle, bsClear);
    EXPECT_EQ(frame.CulLin, AciToColor(8));

    // Runs from the frame's bottom-right corner by the signed title-block size, so x2 = 290 - 100
    // lies left of x1; the corners are not sorted.
    const ChenRectRec title = shown.GetChenRect(2);
    EXPECT_DOUBLE_EQ(title.x1, 290);
    EXPECT_DOUBLE_EQ(title.y1, 210);
    EXPECT_DOUBLE_EQ(title.x2, 190);
    EXPECT_DOUBLE_EQ(title.y2, 250);
    EXPECT_EQ(title.BStyle, bsBDiagonal);
    EXPECT_EQ(title.CulHas, 0x00808080u);

    // The number, 5 mm high, centred 2 mm left of the frame's top-right corner.
    double firstA = 0, lastC = 0, descent = 0;
    // Measured with the same function and font name as the expected text, so the test does not
    // depend on the width of a particular font.
    const double width = GetTextWidthFactorScaled(QStringLiteral("12"), 5, 1,
                                                  QStringLiteral("ARIAL"), firstA, lastC, descent);
    const TextRec number = shown.GetText(0);
    EXPECT_EQ(number.Txt, QStringLiteral("12"));
    EXPECT_EQ(number.FontName, QStringLiteral("ARIAL"));
    EXPECT_DOUBLE_EQ(number.Htxt, 5);
    EXPECT_DOUBLE_EQ(number.Ltxt, width);
    EXPECT_DOUBLE_EQ(number.otmDescent, descent);
    // The anchor is the middle of the text, so half the width is taken off to leave its right edge
    // 2 mm inside the frame.
    EXPECT_DOUBLE_EQ(number.x, 290 - width / 2 - 2);
    EXPECT_DOUBLE_EQ(number.y, 486);
    EXPECT_EQ(number.Align, txMidCenter);
    EXPECT_EQ(number.TxtColor, Red);

    list.GetItemPage(0)->ZoomPage();
    list.ZoomAll();
    // Left, bottom, right, top. With a single sheet, zooming to the sheet and to the whole list
    // gives the same box.
    const std::vector<THeadlessPreviewView::ZoomBox> boxes{{100, 200, 300, 500},
                                                           {100, 200, 300, 500}};
    EXPECT_EQ(view.ZoomBoxes, boxes);

    // Without printer margins there are no printable-area marks.
    TCfgPlanseRec noMargins = Settings();
    TPrnPaper& paper = noMargins.PrnPaperPlansa;
    paper.MgPrinStgInch = paper.MgPrinDreInch = paper.MgPrinSusInch = paper.MgPrinJosInch = 0;
    SetUpSheets(list, noMargins, 1000);
    // Emptied by hand so that only the objects of the new sheet are counted.
    view.Container2D().ClearAll();
    list.AddItemPage();
    // The earlier 12 less the four triangles, so a rectangle now follows the corner marks at index
    // 4.
    ASSERT_EQ(shown.CountObj(), 8);
    EXPECT_EQ(shown.GetObj(4).ObjType, otChenRect);
}

TEST_F(DrawPageSheetTest, SheetsGoDownFromTheInsertionPointAndAreNumbered) {
    THeadlessPreviewView view;
    TLstDrawPage list(LayFile(), layers);
    SetUpSheets(list, Settings(), 1000);
    list.SetDraw2D(&view);
    for (int i = 0; i < 3; ++i)
        list.AddItemPage();
    ASSERT_EQ(list.Count(), 3);
    // Each sheet starts where the one above ends, 300 lower; the third therefore reaches down to
    // -400.
    const double tops[] = {500, 200, -100};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TDrawPage& page = *list.GetItemPage(i);
        EXPECT_DOUBLE_EQ(page.PinsX, 100);
        EXPECT_DOUBLE_EQ(page.PinsY, tops[i]);
        EXPECT_DOUBLE_EQ(page.Ymin(), tops[i] - 300);
        EXPECT_DOUBLE_EQ(page.Xmax(), 300);
        EXPECT_EQ(list.GetNrPage(i), QString::number(i + 1));
    }
    // An index out of range gives a null page and an empty number, on both sides of the list for
    // the page.
    EXPECT_EQ(list.GetItemPage(3), nullptr);
    EXPECT_EQ(list.GetItemPage(-1), nullptr);
    EXPECT_EQ(list.GetNrPage(3), QString());
    EXPECT_DOUBLE_EQ(list.Xmin(), 100);
    EXPECT_DOUBLE_EQ(list.Xmax(), 300);
    EXPECT_DOUBLE_EQ(list.Ymin(), -400);
    EXPECT_DOUBLE_EQ(list.Ymax(), 500);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // An empty list has no extent: its limits fall back to the insertion point (100, 500).
    EXPECT_DOUBLE_EQ(list.Xmax(), 100);
    EXPECT_DOUBLE_EQ(list.Ymin(), 500);
    list.AddItemPage();
    // Clear resets the position but not the number counter.
    EXPECT_DOUBLE_EQ(list.GetItemPage(0)->PinsY, 500);
    EXPECT_EQ(list.GetNrPage(0), QStringLiteral("4")) << "the numbering goes on";

    list.SetNrPageStart(QStringLiteral("P-7a"));
    // The scale is the same as before, yet setting it still empties the list. The new start number
    // survives this.
    list.SetScara(1000);
    EXPECT_EQ(list.Count(), 0) << "a new scale clears the list";
    list.AddItemPage();
    list.AddItemPage();
    EXPECT_EQ(list.GetNrPage(0), QStringLiteral("P-7a"));
    // Only the digits inside the number count up; the text before and after them is kept.
    EXPECT_EQ(list.GetNrPage(1), QStringLiteral("P-8a"));
    // The start number keeps its value while the numbers given to sheets move on.
    EXPECT_EQ(list.NrPageStart(), QStringLiteral("P-7a"));
}

TEST_F(DrawPageSheetTest, WithoutPreviewOrLispNoSheetIsAdded) {
    TLstDrawPage list(LayFile(), layers);
    SetUpSheets(list, Settings(), 1000);
    // Nothing has been attached to draw into, so the call leaves the list empty.
    list.AddItemPage();
    EXPECT_EQ(list.Count(), 0);
    list.ZoomAll(); // nothing to show it in
}

// Settings from the configuration and the user that make no sheet to draw:
// the sheet is added (and numbered) but shows nothing; every other size is
// drawn as it comes, never as a number that is not finite.
TEST_F(DrawPageSheetTest, BadSettingsAddTheSheetAndDrawOnlyAPageOfSize) {
    // NaN compares false with everything, so a plain test for a scale of zero or less would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double scale;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(TCfgPlanseRec&);
        bool drawn;
    };
    const Case cases[] = {
        {"scale 0", 0, [](TCfgPlanseRec&) {}, false},
        {"negative scale", -1000, [](TCfgPlanseRec&) {}, false},
        {"scale not a number", nan, [](TCfgPlanseRec&) {}, false},
        {"infinite scale", inf, [](TCfgPlanseRec&) {}, false},
        {"page width 0", 1000, [](TCfgPlanseRec& c) { c.PrnPaperPlansa.WpagInch = 0; }, false},
        {"page height 0", 1000, [](TCfgPlanseRec& c) { c.PrnPaperPlansa.HpagInch = 0; }, false},
        {"frame of size 0", 1000,
         [](TCfgPlanseRec& c) {
             // The left margin equals the page width of 200 and the top margin the height of 300,
             // so the frame shrinks to a point while the page keeps its size and is still drawn.
             c.PrnPaperPlansa.MgChenStg = 200;
             c.PrnPaperPlansa.MgChenDre = 0;
             c.PrnPaperPlansa.MgChenSus = 300;
             c.PrnPaperPlansa.MgChenJos = 0;
         },
         true},
        {"negative margins", 1000,
         [](TCfgPlanseRec& c) {
             c.PrnPaperPlansa.MgPrinStgInch = -1;
             c.PrnPaperPlansa.MgChenStg = -50;
         },
         true},
        {"huge margins", 1000,
         [](TCfgPlanseRec& c) {
             // 1e300 is still far below the largest double, so the sizes worked out from it stay
             // finite although they are huge.
             c.PrnPaperPlansa.MgPrinSusInch = 1e300;
             c.PrnPaperPlansa.MgChenJos = 1e300;
         },
         true},
        {"title block larger than the frame", 1000,
         [](TCfgPlanseRec& c) {
             c.DimXcart = -1e6;
             c.DimYcart = 1e6;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so the object count belongs to that case alone.
        THeadlessPreviewView view;
        TLstDrawPage list(LayFile(), layers);
        TCfgPlanseRec cfg = Settings();
        c.change(cfg);
        SetUpSheets(list, cfg, c.scale);
        list.SetDraw2D(&view);
        list.AddItemPage();
        list.AddItemPage();
        // Sheets that show nothing still take a place in the list and use up a number.
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.GetNrPage(1), QStringLiteral("2"));
        const TContainer2D& shown = view.Container2D();
        EXPECT_EQ(shown.CountObj() > 0, c.drawn);
        for (int i = 0; i < shown.CountObj(); ++i) {
            if (shown.GetObj(i).ObjType != otPoly)
                continue;
            // ObjIdx leads from the common display order to the index among the polylines; the
            // loop position i cannot be used for that.
            for (const Point2DRec& p : shown.GetPoly(shown.GetObj(i).ObjIdx)->Vertices())
                EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << i;
        }
    }
}

/*
 * Checks a panel that draws its own border, two bevels, wallpaper and caption, and reserves room
 * for border and bevels in its contents margins. The layout tests compare those margins and the
 * inner rectangle with widths added up by hand; the drawing tests render the panel to an image and
 * probe single pixels or compare whole images. The fixture supplies a 60 × 40 panel of a known
 * colour without an outer bevel, and the probed coordinates depend on that size. Settings go in
 * through the Ref accessors, which change the panel's own part in place, or by assigning a part
 * built separately.
 */
#include "AdvancedPanel.h"
#include "LangObjectSetters.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// grab() renders the widget even while it is hidden, so no window has to be shown. The probes
// treat image pixels as widget pixels, which holds at a device pixel ratio of 1.
QImage Painted(TAdvancedPanel& Panel) {
    return Panel.grab().toImage();
}

// The margins border and bevels leave for the children, left top right bottom.
QMargins Inner(const TAdvancedPanel& Panel) {
    return Panel.contentsMargins();
}

// A panel with neither bevel, so the border alone takes room.
struct AdvancedPanel : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so settings made in one do not reach the
    // next.
    TAdvancedPanel Panel;
    // Differs from the red of the wallpapers and from the shadow colour of the flat border, so a
    // probed pixel tells background from drawing.
    QColor Colour = QColor(200, 220, 240);
    void SetUp() override {
        Panel.resize(60, 40);
        Panel.SetColor(Colour);
        // Left on, the outer bevel would add its own pixel to the margins and draw over the edge
        // pixels the tests probe.
        Panel.BevelOuterRef().SetStyle(TPanelBevelStyle::bvNone);
    }
};

TEST_F(AdvancedPanel, SidesResolveByAlignment) {
    struct TCase {
        const char* Name;
        TPanelSides Sides;
        TAlign Align;
        TPanelSides Expected;
    };
    // Previous and next run clockwise, top, right, bottom, left: next at top is right, previous at
    // left is bottom. First and last across name the ends of the other axis, so a panel at the
    // right has top first and bottom last. Physical sides are kept and the resolved one is added:
    // psLeft | psAlign at the bottom gives psLeft | psBottom.
    const TCase Cases[] = {
        {"align at top", psAlign, TAlign::alTop, psTop},
        {"align at client", psAlign, TAlign::alClient, AllPanelSides},
        {"align, not aligned", psAlign, TAlign::alNone, 0},
        {"opposite at top", psAlignOpposite, TAlign::alTop, psBottom},
        {"opposite at left", psAlignOpposite, TAlign::alLeft, psRight},
        {"opposite, not aligned", psAlignOpposite, TAlign::alNone, AllPanelSides},
        {"opposite at client", psAlignOpposite, TAlign::alClient, 0},
        {"first across at bottom", psNonAlignFirst, TAlign::alBottom, psLeft},
        {"first across at right", psNonAlignFirst, TAlign::alRight, psTop},
        {"last across at left", psNonAlignLast, TAlign::alLeft, psBottom},
        {"previous at bottom", psNonAlignPrev, TAlign::alBottom, psRight},
        {"previous at left", psNonAlignPrev, TAlign::alLeft, psBottom},
        {"next at top", psNonAlignNext, TAlign::alTop, psRight},
        {"next at right", psNonAlignNext, TAlign::alRight, psBottom},
        {"physical kept", psLeft | psAlign, TAlign::alBottom, psLeft | psBottom},
        {"custom adds nothing", psAlign | psTop, TAlign::alCustom, psTop},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ResolveSides(Case.Sides, Case.Align), Case.Expected);
    }
}

TEST_F(AdvancedPanel, BorderAndBevelsTakeTheirWidths) {
    struct TCase {
        const char* Name;
        std::function<void(TAdvancedPanel&)> Setup;
        QMargins Expected;
    };
    const TCase Cases[] = {
        {"nothing", [](TAdvancedPanel&) {}, {0, 0, 0, 0}},
        {"default outer bevel",
         [](TAdvancedPanel& P) { P.BevelOuterRef().SetStyle(TPanelBevelStyle::bvRaised); },
         {1, 1, 1, 1}},
        {"round border",
         [](TAdvancedPanel& P) { P.BorderRef().SetStyle(TPanelBorderStyle::bsRound); },
         {6, 6, 6, 6}},
        {"round border with its colour line",
         [](TAdvancedPanel& P) {
             P.BorderRef().SetStyle(TPanelBorderStyle::bsRound);
             P.BorderRef().SetBorderColorUse(true);
         },
         {7, 7, 7, 7}},
        {"lowered border on the opposite side at top",
         [](TAdvancedPanel& P) {
             P.SetAlign(TAlign::alTop);
             // With the panel at the top the opposite side is the bottom, so the lowered border's
             // 2 pixels appear in the bottom margin alone.
             P.BorderRef().SetSides(psAlignOpposite);
             P.BorderRef().SetStyle(TPanelBorderStyle::bsLowered);
         },
         {0, 0, 0, 2}},
        {"groove of depth 2 with outer space 3",
         [](TAdvancedPanel& P) {
             TPanelBevel Bevel;
             Bevel.SetStyle(TPanelBevelStyle::bvGroove);
             Bevel.SetDepth(2);
             Bevel.SetSpaceOuter(3);
             P.SetBevelOuter(Bevel);
         },
         {7, 7, 7, 7}},
        {"flat border, inner bevel with inner space",
         [](TAdvancedPanel& P) {
             P.BorderRef().SetStyle(TPanelBorderStyle::bsFlat);
             P.BevelInnerRef().SetSides(psLeft);
             P.BevelInnerRef().SetSpaceInner(4);
         },
         {5, 1, 1, 1}},
        {"inner bevel given",
         [](TAdvancedPanel& P) {
             TPanelBevel Bevel;
             Bevel.SetStyle(TPanelBevelStyle::bvLowered);
             Bevel.SetSides(psTop);
             Bevel.SetSpaceOuter(2);
             P.SetBevelInner(Bevel);
         },
         {0, 3, 0, 0}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A new panel for each case, since a border or bevel left from the case before would add
        // to the margins.
        TAdvancedPanel Fresh;
        Fresh.resize(60, 40);
        Fresh.BevelOuterRef().SetStyle(TPanelBevelStyle::bvNone);
        Case.Setup(Fresh);
        EXPECT_EQ(Inner(Fresh), Case.Expected);
        const QRect Rect = Fresh.GetInnerRect();
        // The inner rectangle must agree with the margins: 7 on each side of 60 × 40 leaves 46 ×
        // 26 at (7, 7).
        EXPECT_EQ(Rect, QRect(0, 0, 60, 40).marginsRemoved(Case.Expected));
    }
}

TEST_F(AdvancedPanel, FlatBorderFollowsTheAlignment) {
    Panel.BorderRef().SetSides(psAlignOpposite);
    Panel.BorderRef().SetStyle(TPanelBorderStyle::bsFlat);
    const QColor Dark = Panel.palette().color(QPalette::Shadow).toRgb();
    // If the two colours were equal, the border line could not be told from the background and the
    // probes would prove nothing.
    ASSERT_NE(Dark, Colour);

    Panel.SetAlign(TAlign::alTop);
    QImage Image = Painted(Panel);
    // Both ends and the middle of the row are probed, so the line must reach the corners. Row 39
    // is the last of 40.
    for (const int X : {0, 30, 59}) {
        EXPECT_EQ(Image.pixel(X, 39), Dark.rgb());
        EXPECT_EQ(Image.pixelColor(X, 0), Colour);
    }
    EXPECT_EQ(Image.pixelColor(59, 20), Colour);

    // The sides are not set again: psAlignOpposite stays stored and must resolve anew, now to the
    // right side, column 59.
    Panel.SetAlign(TAlign::alLeft);
    Image = Painted(Panel);
    for (const int Y : {0, 20, 39}) {
        EXPECT_EQ(Image.pixel(59, Y), Dark.rgb());
        EXPECT_EQ(Image.pixelColor(0, Y), Colour);
    }
    // The bottom line drawn for the former alignment must be gone.
    EXPECT_EQ(Image.pixelColor(30, 39), Colour);
}

TEST_F(AdvancedPanel, CentredWallpaper) {
    // Larger than the panel: its middle part shows.
    QImage Big(120, 80, QImage::Format_RGB32);
    Big.fill(Qt::black);
    // The red part is exactly what a centred 60 × 40 view shows: (120 - 60) / 2 = 30 from the left
    // and (80 - 40) / 2 = 20 from the top. A shift by one pixel would bring black into a corner.
    // The temporary painter ends with this statement, before the image is handed on.
    QPainter(&Big).fillRect(30, 20, 60, 40, Qt::red);
    TPanelWallpaper Wallpaper;
    Wallpaper.SetBitmap(Big);
    Wallpaper.SetStyle(TPanelWallpaperStyle::wpCenter);
    Panel.SetWallpaper(Wallpaper);
    QImage Image = Painted(Panel);
    EXPECT_EQ(Image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(Image.pixelColor(59, 39), QColor(Qt::red));

    // Smaller: centred, the margins in the panel's colour.
    QImage Small(20, 10, QImage::Format_RGB32);
    Small.fill(Qt::red);
    // Centred, the 20 × 10 image starts at (60 - 20) / 2 = 20 and (40 - 10) / 2 = 15. So (20, 15)
    // is its first pixel, while (19, 20) and (30, 14) lie just outside it.
    Panel.WallpaperRef().SetBitmap(Small);
    Image = Painted(Panel);
    EXPECT_EQ(Image.pixelColor(30, 20), QColor(Qt::red));
    EXPECT_EQ(Image.pixelColor(20, 15), QColor(Qt::red));
    EXPECT_EQ(Image.pixelColor(19, 20), Colour);
    EXPECT_EQ(Image.pixelColor(30, 14), Colour);
    EXPECT_EQ(Image.pixelColor(0, 0), Colour);

    // Tiled from the corner.
    Panel.WallpaperRef().SetStyle(TPanelWallpaperStyle::wpTile);
    // Three tiles across and four down fill 60 × 40 exactly, so the far corner is the last pixel
    // of the last tile.
    Image = Painted(Panel);
    EXPECT_EQ(Image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(Image.pixelColor(59, 39), QColor(Qt::red));
}

TEST_F(AdvancedPanel, CaptionIsDrawnOnlyWhenShownAndNotEmpty) {
    const QImage Blank = Painted(Panel);
    Panel.SetCaption(QString(10'000, u'W'));
    const QImage WithText = Painted(Panel);
    // Shows that a caption changes the image at all; without this the comparisons with Blank below
    // could pass with nothing ever drawn.
    EXPECT_NE(WithText, Blank);
    Panel.SetShowCaption(false);
    EXPECT_EQ(Painted(Panel), Blank);
    Panel.SetShowCaption(true);
    Panel.SetCaption("");
    EXPECT_EQ(Painted(Panel), Blank);
    SetObjectCaption(&Panel, "From the language");
    EXPECT_EQ(Panel.Caption(), "From the language");
}

// The first and last rows in which the caption left any pixel of its own.
std::pair<int, int> CaptionRows(const QImage& Image, const QColor& Background) {
    // Both stay -1 when no pixel differs from the background.
    int First = -1, Last = -1;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixelColor(X, Y) != Background) {
                First = First < 0 ? Y : First;
                Last = Y;
                // One differing pixel settles the row; the scan goes on with the next.
                break;
            }
    return {First, Last};
}

TEST_F(AdvancedPanel, CaptionFollowsTheVerticalAlignment) {
    // Taller than the fixture's 40 pixels, so the three caption positions can lie apart without
    // sharing a row.
    Panel.resize(60, 120);
    Panel.SetCaption("W");
    const auto Centre = CaptionRows(Painted(Panel), Colour);
    // Fails here if the centred caption left no pixels, since the row comparisons below need a
    // real position.
    ASSERT_GE(Centre.first, 0);
    Panel.SetVerticalAlignment(TVerticalAlignment::taAlignTop);
    const auto Top = CaptionRows(Painted(Panel), Colour);
    Panel.SetVerticalAlignment(TVerticalAlignment::taAlignBottom);
    const auto Bottom = CaptionRows(Painted(Panel), Colour);
    EXPECT_LT(Top.second, Centre.first);
    EXPECT_GT(Bottom.first, Centre.second);
    EXPECT_EQ(Panel.VerticalAlignment(), TVerticalAlignment::taAlignBottom);
}

TEST_F(AdvancedPanel, AssigningABorderCopiesSidesAndStyleOnly) {
    TPanelBorder Given;
    Given.SetSides(psTop);
    Given.SetStyle(TPanelBorderStyle::bsRaised);
    Given.SetBorderColorUse(true);
    Given.SetBorderColor(Qt::green);
    Panel.SetBorder(Given);
    EXPECT_EQ(Panel.Border().Sides(), psTop);
    EXPECT_EQ(Panel.Border().Style(), TPanelBorderStyle::bsRaised);
    // The colour and its use keep the panel's own values, no use and blue, although the given
    // border had both set.
    EXPECT_FALSE(Panel.Border().BorderColorUse());
    EXPECT_EQ(Panel.Border().BorderColor(), QColor(0, 0, 255));
    EXPECT_EQ(Inner(Panel), QMargins(0, 2, 0, 0));
}

TEST_F(AdvancedPanel, PaintersReportOnlyRealChanges) {
    int Changes = 0;
    TPanelBevel Bevel;
    Bevel.OnChange = [&] { ++Changes; };
    // Already the depth of a new bevel, so nothing changes and nothing is reported.
    Bevel.SetDepth(1);
    Bevel.SetDepth(0); // refused
    Bevel.SetSpaceOuter(-1);
    EXPECT_EQ(Changes, 0);
    Bevel.SetDepth(3);
    EXPECT_EQ(Changes, 1);
    TPanelWallpaper Wallpaper;
    Wallpaper.OnChange = [&] { ++Changes; };
    Wallpaper.SetStyle(TPanelWallpaperStyle::wpTile);
    // A new wallpaper has no bitmap, so giving it an empty one is no change. The counter is shared
    // with the bevel: 1 from there and 1 from the style make 2.
    Wallpaper.SetBitmap({});
    EXPECT_EQ(Changes, 2);
    // A colour change reaches the bevels.
    Panel.SetColor(Qt::yellow);
    EXPECT_EQ(Panel.BevelOuter().ColorInside(), QColor(Qt::yellow));
    EXPECT_EQ(Panel.BevelInner().ColorInside(), QColor(Qt::yellow));
}

TEST_F(AdvancedPanel, InnerSizeSetsTheWholePanel) {
    Panel.BorderRef().SetStyle(TPanelBorderStyle::bsRound);
    Panel.move(5, 7);
    Panel.SetInnerSize(100, 50);
    // The round border takes 6 on each side, so the panel becomes 100 + 12 by 50 + 12. Its
    // position stays.
    EXPECT_EQ(Panel.geometry(), QRect(5, 7, 112, 62));
    EXPECT_EQ(Panel.GetInnerRect().size(), QSize(100, 50));
    Panel.SetPanelID(4);
    EXPECT_EQ(Panel.PanelID(), 4);
}

} // namespace

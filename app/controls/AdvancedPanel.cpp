/*
 * Draws a panel in layers from its edge inward: a border, an outer bevel, an inner bevel, then a
 * wallpaper and a one-line caption in what is left. Border and bevels each have a Paint that draws
 * them and an InflateRect that takes their width off a rectangle, and the two have to agree,
 * because the layout of child widgets uses the second alone. ResolveSides first turns sides given
 * relative to the panel's alignment into physical ones. A change in a layer goes through its
 * OnChange to PartChanged, which recomputes the contents margins and asks for a repaint.
 */
#include "AdvancedPanel.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// The physical sides each relative member adds, by alignment (alNone, alTop,
// alBottom, alLeft, alRight, alClient).
struct TRelativeSides {
    TPanelSide Member;
    std::array<TPanelSides, 6> ByAlign;
};

// The columns follow the order of TAlign from alNone to alClient, so the two must be changed
// together. Prev and Next go round the panel clockwise: aligned to the top, the previous side is
// left and the next one right.
constexpr std::array<TRelativeSides, 6> RelativeSides{{
    {psAlign, {0, psTop, psBottom, psLeft, psRight, AllPanelSides}},
    {psAlignOpposite, {AllPanelSides, psBottom, psTop, psRight, psLeft, 0}},
    {psNonAlignFirst, {0, psLeft, psLeft, psTop, psTop, 0}},
    {psNonAlignLast, {0, psRight, psRight, psBottom, psBottom, 0}},
    {psNonAlignPrev, {0, psLeft, psRight, psBottom, psTop, 0}},
    {psNonAlignNext, {0, psRight, psLeft, psTop, psBottom, 0}},
}};

// One ring one pixel wide along the sides of Rect (inclusive), TopLeft on
// the left and top edges, BottomRight on the right and bottom ones, which
// own the three corners but the top-left one; the drawn sides then move one
// pixel inward.
void DrawRing(QPainter& Canvas, QRect& Rect, TPanelSides Sides, const QColor& TopLeft,
              const QColor& BottomRight) {
    if (Rect.width() <= 0 || Rect.height() <= 0)
        return;
    const int L = Rect.left();
    const int T = Rect.top();
    const int R = Rect.right();
    const int B = Rect.bottom();
    if (Sides & psRight)
        Canvas.fillRect(QRect(QPoint(R, T), QPoint(R, B)), BottomRight);
    if (Sides & psBottom)
        Canvas.fillRect(QRect(QPoint(L, B), QPoint(R, B)), BottomRight);
    // Where the right or bottom edge is drawn, the left and top edges stop one pixel short and
    // leave it the corner. In a 10 by 10 rectangle at 0,0 with all sides, the right column and
    // bottom row run from 0 to 9, the left column and top row from 0 to 8, and the rectangle left
    // is 1 to 8.
    const int LeftEnd = (Sides & psBottom) ? B - 1 : B;
    const int TopEnd = (Sides & psRight) ? R - 1 : R;
    if ((Sides & psLeft) && LeftEnd >= T)
        Canvas.fillRect(QRect(QPoint(L, T), QPoint(L, LeftEnd)), TopLeft);
    if ((Sides & psTop) && TopEnd >= L)
        Canvas.fillRect(QRect(QPoint(L, T), QPoint(TopEnd, T)), TopLeft);
    Rect.adjust((Sides & psLeft) ? 1 : 0, (Sides & psTop) ? 1 : 0, (Sides & psRight) ? -1 : 0,
                (Sides & psBottom) ? -1 : 0);
}

// Rect less Width on the sides.
void Shrink(QRect& Rect, TPanelSides Sides, int Width) {
    Rect.adjust((Sides & psLeft) ? Width : 0, (Sides & psTop) ? Width : 0,
                (Sides & psRight) ? -Width : 0, (Sides & psBottom) ? -Width : 0);
}

// Bands of Width in Color along the sides, left, top, right and bottom in
// turn, each moving the rectangle inward.
void FillBands(QPainter& Canvas, QRect& Rect, TPanelSides Sides, int Width, const QColor& Color) {
    if (Width <= 0)
        return;
    const int W = Width;
    // The bands don't overlap, since each starts from what the former left. With Width 3 in a 100
    // by 50 rectangle and all sides they are: left 3 by 50, top 97 by 3, right 3 by 47, bottom 94
    // by 3.
    if (Sides & psLeft) {
        Canvas.fillRect(QRect(Rect.left(), Rect.top(), std::min(W, Rect.width()), Rect.height()),
                        Color);
        Rect.setLeft(Rect.left() + W);
    }
    if (Sides & psTop) {
        Canvas.fillRect(QRect(Rect.left(), Rect.top(), Rect.width(), std::min(W, Rect.height())),
                        Color);
        Rect.setTop(Rect.top() + W);
    }
    if (Sides & psRight) {
        Canvas.fillRect(QRect(Rect.right() - W + 1, Rect.top(), W, Rect.height()), Color);
        Rect.setRight(Rect.right() - W);
    }
    if (Sides & psBottom) {
        Canvas.fillRect(QRect(Rect.left(), Rect.bottom() - W + 1, Rect.width(), W), Color);
        Rect.setBottom(Rect.bottom() - W);
    }
}

// Tells whether the field really changed, so that a setter can skip the notification for an equal
// value.
template <typename T> bool Store(T& Field, const T& Value) {
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

} // namespace

// Physical bits pass straight through and each relative member adds its sides to them: psLeft with
// psAlign under alTop gives left and top.
TPanelSides ResolveSides(TPanelSides Sides, TAlign Align) {
    TPanelSides Result = Sides & AllPanelSides;
    const auto Column = static_cast<std::size_t>(Align);
    // alCustom, value 6, has no column in the table, so there the relative members add nothing.
    if (Column >= 6)
        return Result;
    for (const TRelativeSides& Entry : RelativeSides)
        if (Sides & Entry.Member)
            Result |= Entry.ByAlign[Column];
    return Result;
}

// The names are shifted: Light takes the palette's Midlight, Highlight its Light, Shadow its Dark
// and DkShadow its Shadow. The values are positional and must stay in the order of the struct's
// fields.
TPanelColors TPanelColors::FromPalette(const QPalette& Palette) {
    return {Palette.color(QPalette::Button), Palette.color(QPalette::Midlight),
            Palette.color(QPalette::Light), Palette.color(QPalette::Dark),
            Palette.color(QPalette::Shadow)};
}

// --- border

void TPanelBorder::Changed() {
    if (OnChange)
        OnChange();
}

void TPanelBorder::SetSides(TPanelSides Value) {
    if (Store(FSides, Value))
        Changed();
}

void TPanelBorder::SetStyle(TPanelBorderStyle Value) {
    if (Store(FStyle, Value))
        Changed();
}

void TPanelBorder::SetBorderColorUse(bool Value) {
    if (Store(FBorderColorUse, Value))
        Changed();
}

void TPanelBorder::SetBorderColor(const QColor& Value) {
    if (Store(FBorderColor, Value))
        Changed();
}

void TPanelBorder::SetBgrColor(const QColor& Value) {
    if (Store(FBgrColor, Value))
        Changed();
}

// OnChange is not copied, so the target goes on notifying its own panel. The notification goes out
// even when nothing differs.
void TPanelBorder::Assign(const TPanelBorder& Source) {
    FSides = Source.FSides;
    FStyle = Source.FStyle;
    Changed();
}

// Rect comes by value, so the rings move inward while the caller's rectangle stays. The number of
// rings drawn for a style must equal its entry in Widths in InflateRect.
void TPanelBorder::Paint(QPainter& Canvas, QRect Rect, TPanelSides RectSides,
                         const TPanelColors& C) const {
    switch (FStyle) {
    case TPanelBorderStyle::bsNone:
        break;
    case TPanelBorderStyle::bsLowered:
        DrawRing(Canvas, Rect, RectSides, C.Shadow, C.Highlight);
        DrawRing(Canvas, Rect, RectSides, C.DkShadow, C.Light);
        break;
    case TPanelBorderStyle::bsRaised:
        DrawRing(Canvas, Rect, RectSides, C.Light, C.DkShadow);
        DrawRing(Canvas, Rect, RectSides, C.Highlight, C.Shadow);
        break;
    case TPanelBorderStyle::bsRound:
        DrawRing(Canvas, Rect, RectSides, C.Highlight, C.DkShadow);
        DrawRing(Canvas, Rect, RectSides, C.Light, C.Shadow);
        DrawRing(Canvas, Rect, RectSides, C.Face, C.Face);
        DrawRing(Canvas, Rect, RectSides, C.Face, C.Face);
        DrawRing(Canvas, Rect, RectSides, C.Shadow, C.Highlight);
        DrawRing(Canvas, Rect, RectSides, C.DkShadow, C.Light);
        break;
    case TPanelBorderStyle::bsFlat:
        DrawRing(Canvas, Rect, RectSides, C.DkShadow, C.DkShadow);
        break;
    }
    if (FBorderColorUse) {
        // The background ring runs on all four sides, and the border colour then covers it on the
        // chosen ones. Drawing the first on a copy keeps Rect in place, so both rings land on the
        // same pixels.
        QRect Outline = Rect;
        DrawRing(Canvas, Outline, AllPanelSides, FBgrColor, FBgrColor);
        DrawRing(Canvas, Rect, RectSides, FBorderColor, FBorderColor);
    }
}

void TPanelBorder::InflateRect(QRect& Rect, TPanelSides RectSides) const {
    // This pixel comes off all four sides whatever RectSides holds, matching the outline ring in
    // Paint. A bsRaised border on the top side alone, with the border colour in use, takes 3
    // pixels at the top and 1 at each other side.
    if (FBorderColorUse)
        Shrink(Rect, AllPanelSides, 1);
    static constexpr std::array<int, 5> Widths{0, 2, 2, 6, 1};
    Shrink(Rect, RectSides, Widths[static_cast<std::size_t>(FStyle)]);
}

// --- bevel

void TPanelBevel::Changed() {
    if (OnChange)
        OnChange();
}

void TPanelBevel::SetSides(TPanelSides Value) {
    if (Store(FSides, Value))
        Changed();
}

void TPanelBevel::SetStyle(TPanelBevelStyle Value) {
    if (Store(FStyle, Value))
        Changed();
}

void TPanelBevel::SetDepth(int Value) {
    if (Value >= 1 && Store(FDepth, Value))
        Changed();
}

void TPanelBevel::SetSpaceOuter(int Value) {
    if (Value >= 0 && Store(FSpaceOuter, Value))
        Changed();
}

void TPanelBevel::SetSpaceInner(int Value) {
    if (Value >= 0 && Store(FSpaceInner, Value))
        Changed();
}

void TPanelBevel::SetColorInside(const QColor& Value) {
    if (Store(FColorInside, Value))
        Changed();
}

void TPanelBevel::Assign(const TPanelBevel& Source) {
    FSides = Source.FSides;
    FStyle = Source.FStyle;
    FDepth = Source.FDepth;
    FSpaceOuter = Source.FSpaceOuter;
    FSpaceInner = Source.FSpaceInner;
    Changed();
}

// Works from the outside in: outer space, rings, inner space. Rings captures Rect by reference, so
// each step starts where the last one ended.
void TPanelBevel::Paint(QPainter& Canvas, QRect Rect, TPanelSides RectSides,
                        const TPanelColors& C) const {
    FillBands(Canvas, Rect, RectSides, FSpaceOuter, FColorInside);
    const auto Rings = [&](const QColor& TopLeft, const QColor& BottomRight) {
        for (int i = 0; i < FDepth && Rect.isValid(); ++i)
            DrawRing(Canvas, Rect, RectSides, TopLeft, BottomRight);
    };
    switch (FStyle) {
    case TPanelBevelStyle::bvNone:
        break;
    case TPanelBevelStyle::bvLowered:
        Rings(C.Shadow, C.Highlight);
        break;
    case TPanelBevelStyle::bvRaised:
        Rings(C.Highlight, C.Shadow);
        break;
    // Groove and bump draw FDepth rings twice with the colours swapped: a lowered edge around a
    // raised one, or the reverse.
    case TPanelBevelStyle::bvGroove:
        Rings(C.Shadow, C.Highlight);
        Rings(C.Highlight, C.Shadow);
        break;
    case TPanelBevelStyle::bvBump:
        Rings(C.Highlight, C.Shadow);
        Rings(C.Shadow, C.Highlight);
        break;
    case TPanelBevelStyle::bvFlatHiLight:
        Rings(C.Highlight, C.Highlight);
        break;
    case TPanelBevelStyle::bvFlatShadow:
        Rings(C.Shadow, C.Shadow);
        break;
    case TPanelBevelStyle::bvFlatDkShadow:
        Rings(C.DkShadow, C.DkShadow);
        break;
    }
    FillBands(Canvas, Rect, RectSides, FSpaceInner, FColorInside);
}

void TPanelBevel::InflateRect(QRect& Rect, TPanelSides RectSides) const {
    // Must match what Paint draws. A groove of depth 2 with an outer space of 3 and an inner one
    // of 1 takes 2 * 2 + 3 + 1 = 8 pixels off each side in RectSides.
    int Width = 0;
    if (FStyle == TPanelBevelStyle::bvGroove || FStyle == TPanelBevelStyle::bvBump)
        Width = 2 * FDepth;
    else if (FStyle != TPanelBevelStyle::bvNone)
        Width = FDepth;
    Shrink(Rect, RectSides, Width + FSpaceOuter + FSpaceInner);
}

// --- wallpaper

void TPanelWallpaper::SetBitmap(const QImage& Value) {
    FBitmap = Value;
    if (OnChange)
        OnChange();
}

void TPanelWallpaper::SetStyle(TPanelWallpaperStyle Value) {
    if (Store(FStyle, Value) && OnChange)
        OnChange();
}

void TPanelWallpaper::Assign(const TPanelWallpaper& Source) {
    FBitmap = Source.FBitmap;
    FStyle = Source.FStyle;
    if (OnChange)
        OnChange();
}

void TPanelWallpaper::Paint(QPainter& Canvas, const QRect& Rect, const QColor& Color) const {
    if (Rect.isEmpty())
        return;
    // The clip cuts tiles and large bitmaps at the edge of Rect; restore lifts it again, as the
    // caller goes on drawing with the same painter.
    Canvas.save();
    Canvas.setClipRect(Rect);
    // A null image must be caught first: its size is 0, and the tile loops below would not
    // advance.
    if (FBitmap.isNull()) {
        Canvas.fillRect(Rect, Color);
    } else if (FStyle == TPanelWallpaperStyle::wpStretch) {
        Canvas.drawImage(Rect, FBitmap);
    } else if (FStyle == TPanelWallpaperStyle::wpTile) {
        for (int y = Rect.top(); y <= Rect.bottom(); y += FBitmap.height())
            for (int x = Rect.left(); x <= Rect.right(); x += FBitmap.width())
                Canvas.drawImage(x, y, FBitmap);
    } else {
        // wpNone at the corner; wpCenter centred along each axis, the
        // bitmap's middle shown where it is the larger.
        QRect Placed(Rect.topLeft(), FBitmap.size());
        // In a Rect 100 wide at 10, a bitmap 40 wide goes to 10 + 30 = 40; one 160 wide goes to 10
        // - 30 = -20.
        if (FStyle == TPanelWallpaperStyle::wpCenter)
            Placed.moveTo(Rect.left() + (Rect.width() - FBitmap.width()) / 2,
                          Rect.top() + (Rect.height() - FBitmap.height()) / 2);
        Canvas.fillRect(Rect, Color);
        Canvas.drawImage(Placed.topLeft(), FBitmap);
    }
    Canvas.restore();
}

// --- simple panel

TCustomSimplePanel::TCustomSimplePanel(QWidget* Parent)
    : QFrame(Parent), FColor(palette().color(QPalette::Window)) {
    setFrameShape(QFrame::NoFrame);
    resize(145, 145);
}

void TCustomSimplePanel::SetColor(const QColor& Value) {
    FColor = Value;
    update();
}

void TCustomSimplePanel::SetAlign(TAlign Value) {
    FAlign = Value;
    RealignPanel(true);
    update();
}

// The margins are distances from the panel's edges that don't depend on its size, so a resize,
// which passes false, can leave them alone.
void TCustomSimplePanel::RealignPanel(bool Force) {
    if (!Force)
        return;
    const QRect Inner = GetInnerRect();
    // right() and bottom() are inclusive, hence the 1. At a width of 145 with 2 pixels taken on
    // each side the inner rectangle runs from 2 to 142, and the right margin is 145 - 1 - 142 = 2.
    setContentsMargins(std::max(0, Inner.left()), std::max(0, Inner.top()),
                       std::max(0, width() - 1 - Inner.right()),
                       std::max(0, height() - 1 - Inner.bottom()));
}

void TCustomSimplePanel::SetInnerSize(int AWidth, int AHeight) {
    const QRect Inner = GetInnerRect();
    int NewWidth = AWidth;
    int NewHeight = AHeight;
    if (AWidth != Inner.width())
        NewWidth += width() - Inner.width();
    if (AHeight != Inner.height())
        NewHeight += height() - Inner.height();
    resize(std::max(0, NewWidth), std::max(0, NewHeight));
}

void TCustomSimplePanel::paintEvent(QPaintEvent*) {
    QPainter Canvas(this);
    Canvas.fillRect(GetInnerRect(), FColor);
}

void TCustomSimplePanel::resizeEvent(QResizeEvent* Event) {
    QFrame::resizeEvent(Event);
    update();
    if (OnResize)
        OnResize();
    RealignPanel(false);
}

// --- advanced panel

TCustomAdvancedPanel::TCustomAdvancedPanel(QWidget* Parent) : TCustomSimplePanel(Parent) {
    // These setters run before OnChange is connected, so they notify nobody; the RealignPanel call
    // at the end sets the first margins.
    FBorder.SetBgrColor(Color());
    FBevelOuter.SetColorInside(Color());
    FBevelInner.SetColorInside(Color());
    FBevelOuter.SetStyle(TPanelBevelStyle::bvRaised);
    for (auto* Change :
         {&FBorder.OnChange, &FBevelOuter.OnChange, &FBevelInner.OnChange, &FWallpaper.OnChange})
        *Change = [this] { PartChanged(); };
    RealignPanel(true);
}

void TCustomAdvancedPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    update();
}

void TCustomAdvancedPanel::SetVerticalAlignment(TVerticalAlignment Value) {
    FVerticalAlignment = Value;
    update();
}

void TCustomAdvancedPanel::SetShowCaption(bool Value) {
    if (Store(FShowCaption, Value))
        update();
}

void TCustomAdvancedPanel::SetCaption(const QString& Value) {
    FCaption = Value;
    update();
}

void TCustomAdvancedPanel::SetBorder(TPanelBorder Value) {
    Value.SetBgrColor(Color());
    FBorder.Assign(Value);
}

void TCustomAdvancedPanel::SetColor(const QColor& Value) {
    TCustomSimplePanel::SetColor(Value);
    FBevelOuter.SetColorInside(Value);
    FBevelInner.SetColorInside(Value);
}

// Takes the layers off with the same resolved sides that paintEvent uses. A bsLowered border and
// an outer bevel of depth 1 on all sides, with no spaces and no inner bevel, leave 145 - 2 * 3 =
// 139 pixels of a width of 145.
QRect TCustomAdvancedPanel::GetInnerRect() const {
    QRect Inner = rect();
    FBorder.InflateRect(Inner, ResolveSides(FBorder.Sides(), Align()));
    FBevelOuter.InflateRect(Inner, ResolveSides(FBevelOuter.Sides(), Align()));
    FBevelInner.InflateRect(Inner, ResolveSides(FBevelInner.Sides(), Align()));
    return Inner;
}

void TCustomAdvancedPanel::PartChanged() {
    RealignPanel(true);
    update();
}

void TCustomAdvancedPanel::paintEvent(QPaintEvent*) {
    QPainter Canvas(this);
    const TPanelColors Colors = TPanelColors::FromPalette(palette());
    QRect Area = rect();
    const TPanelSides BorderSides = ResolveSides(FBorder.Sides(), Align());
    // Paint works on its own copy of Area, so InflateRect has to follow to bring Area to the next
    // layer's outer edge.
    FBorder.Paint(Canvas, Area, BorderSides, Colors);
    FBorder.InflateRect(Area, BorderSides);
    for (const TPanelBevel* Bevel : {&FBevelOuter, &FBevelInner}) {
        const TPanelSides Sides = ResolveSides(Bevel->Sides(), Align());
        Bevel->Paint(Canvas, Area, Sides, Colors);
        Bevel->InflateRect(Area, Sides);
    }
    // Needed even without a bitmap: it fills the inner area with the panel's colour, as the base
    // class's paintEvent isn't called here.
    FWallpaper.Paint(Canvas, Area, Color());
    if (!FShowCaption || FCaption.isEmpty() || Area.isEmpty())
        return;
    // Both tables are indexed by the enum's value, so 0, 1 and 2 stand for left, right and centre,
    // or top, bottom and centre.
    static constexpr std::array<Qt::Alignment, 3> Horizontal{Qt::AlignLeft, Qt::AlignRight,
                                                             Qt::AlignHCenter};
    static constexpr std::array<Qt::Alignment, 3> Vertical{Qt::AlignTop, Qt::AlignBottom,
                                                           Qt::AlignVCenter};
    Canvas.setFont(font());
    Canvas.setPen(palette().color(QPalette::WindowText));
    QString Line = FCaption;
    // Each break character becomes one space, so a carriage return with a line feed leaves two.
    Line.replace(u'\n', u' ').replace(u'\r', u' ');
    Canvas.drawText(Area,
                    Horizontal[static_cast<std::size_t>(FAlignment)] |
                        Vertical[static_cast<std::size_t>(FVerticalAlignment)] |
                        Qt::TextSingleLine | Qt::TextExpandTabs,
                    Line);
}

/*
 * Fits and paints a button that shows a glyph of its own beside the caption, without using the
 * image list of TButton. Each setter that accepts its value refits the caption and repaints,
 * because kind, glyph, margin and spacing all change the room left for text. GlyphWidth and
 * MarginPixels supply the measurements for both GetLngBtn and FittedCaption, while ShownGlyph
 * supplies the picture that paintEvent places.
 */
#include "SizeBitBtn.h"

#include "ControlIcons.h"
#include "FctStyle.h"

#include <QEvent>
#include <QStylePainter>

#include <array>

namespace {

constexpr int DesignGlyphSize = 16;
constexpr int DesignMargin = 4;

QString KindIconName(TBitBtnKind Kind) {
    // Indexed by the enum's value, so the order must follow TBitBtnKind; the empty first entry
    // stands for bkCustom, which ShownGlyph handles without a name.
    static const std::array<const char*, 11> Names{
        "",          "KindOK",    "KindCancel", "KindHelp",   "KindYes", "KindNo",
        "KindClose", "KindAbort", "KindRetry",  "KindIgnore", "KindAll"};
    return QString::fromLatin1(Names[static_cast<std::size_t>(Kind)]);
}

} // namespace

TSizeBitBtn::TSizeBitBtn(QWidget* Parent) : TButton(Parent), TSizedCaption(this) {
    Fit();
}

void TSizeBitBtn::SetKind(TBitBtnKind Value) {
    FKind = Value;
    Fit();
    update();
}

void TSizeBitBtn::SetGlyph(const QImage& Value) {
    FGlyph = Value;
    Fit();
    update();
}

void TSizeBitBtn::SetNumGlyphs(int Value) {
    // Refusing values below 1 also keeps the division in GlyphWidth valid.
    if (Value < 1 || Value > 4)
        return;
    FNumGlyphs = Value;
    Fit();
    update();
}

void TSizeBitBtn::SetMargin(int Value) {
    FMargin = Value;
    Fit();
    update();
}

void TSizeBitBtn::SetSpacing(int Value) {
    FSpacing = Value;
    Fit();
    update();
}

bool TSizeBitBtn::GlyphIsEmpty() const {
    return FKind == TBitBtnKind::bkCustom && (FGlyph.width() < 1 || FGlyph.height() < 1);
}

int TSizeBitBtn::GlyphWidth() const {
    if (FKind != TBitBtnKind::bkCustom)
        return Scaled(DesignGlyphSize);
    return GlyphIsEmpty() ? 0 : FGlyph.width() / FNumGlyphs;
}

int TSizeBitBtn::MarginPixels() const {
    return FMargin < 0 ? Scaled(DesignMargin) : FMargin;
}

QImage TSizeBitBtn::ShownGlyph() const {
    if (FKind != TBitBtnKind::bkCustom) {
        const int Size = Scaled(DesignGlyphSize);
        return RenderControlIcon(KindIconName(FKind), QSize(Size, Size), IsDarkStyle());
    }
    if (GlyphIsEmpty())
        return {};
    // Parts are counted from 0: a strip 32 wide with two glyphs gives the pixels from x 16 to 31
    // when disabled. A single glyph serves both states.
    const int Part = !isEnabled() && FNumGlyphs >= 2 ? 1 : 0;
    const int Width = GlyphWidth();
    return FGlyph.copy(Part * Width, 0, Width, FGlyph.height());
}

int TSizeBitBtn::GetLngBtn(const QString& Text) const {
    const int Margin = MarginPixels();
    return Margin + TextWidth(Text) + GlyphWidth() + FSpacing + Margin + 2;
}

std::optional<TCaptionFit> TSizeBitBtn::FittedCaption(const QString& Full) const {
    const bool Empty = GlyphIsEmpty();
    const int Glyph = Empty ? 0 : GlyphWidth();
    const int Margin = Empty ? 0 : MarginPixels();
    if (Glyph + 2 * Margin >= width() || Glyph + Margin + FSpacing >= width())
        return std::nullopt;
    // Mirrors GetLngBtn: with margins of 4, a glyph of 16 and spacing of 4, a width of 80 leaves
    // 80 - 30 = 50 pixels, and a text of 50 needs 80.
    const int Room = width() - (2 * Margin + Glyph + FSpacing + 2);
    if (Room <= 0)
        return std::nullopt;
    const auto Fits = [&](const QString& Text) { return TextWidth(Text) <= Room; };
    return FitCaptionText(Full, Fits, Fits(CaptionEllipsisText()));
}

void TSizeBitBtn::paintEvent(QPaintEvent*) {
    // Runs before text() is measured, so the positions below belong to the caption after fitting.
    FitOnPaint();
    QStylePainter Painter(this);
    PaintFace(Painter);
    const QImage Picture = ShownGlyph();
    const int TextWidthNow = fontMetrics().horizontalAdvance(text());
    // At width 100 with a glyph of 16, spacing 4, a text of 40 and a negative margin, the glyph
    // starts at 20 and the text at 40.
    const int GlyphSpace = Picture.isNull() ? 0 : Picture.width() + FSpacing;
    // A negative margin centres glyph and caption together.
    const int Left = FMargin < 0 ? (width() - GlyphSpace - TextWidthNow) / 2 : FMargin;
    if (!Picture.isNull())
        Painter.drawImage(QPoint(Left, (height() - Picture.height()) / 2), Picture);
    const QRect TextArea(Left + GlyphSpace, 0, width() - Left - GlyphSpace, height());
    Painter.drawItemText(TextArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         palette(), isEnabled(), text(), QPalette::ButtonText);
}

void TSizeBitBtn::resizeEvent(QResizeEvent* Event) {
    TButton::resizeEvent(Event);
    Fit();
}

void TSizeBitBtn::changeEvent(QEvent* Event) {
    TButton::changeEvent(Event);
    // A new font changes the text's width without any resize, so the fit must be repeated here.
    if (Event->type() == QEvent::FontChange)
        Fit();
}

#pragma once

#include "ProgramButton.h"
#include "SizedCaption.h"

#include <QImage>

// The stock glyphs of a bitmap button; bkCustom shows Glyph.
enum class TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

// A bitmap button: a glyph (a stock one by Kind, or Glyph, a strip of
// NumGlyphs pictures of which the first shows enabled and the second
// disabled) at Margin from the left edge (centred with the caption when
// negative), Spacing pixels before the caption, which it fits to its width
// (TSizedCaption).
class TSizeBitBtn : public TButton, public TSizedCaption {
    Q_OBJECT
public:
    explicit TSizeBitBtn(QWidget* Parent = nullptr);

    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Value);
    const QImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& Value);
    int NumGlyphs() const { return FNumGlyphs; }
    // 1 to 4; other values are refused.
    void SetNumGlyphs(int Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);

    // The picture shown (the stock glyph at the button's density, or the
    // glyph's first or second part); null without one.
    QImage ShownGlyph() const;
    // margin + text + glyph width + Spacing + margin + 2.
    int GetLngBtn(const QString& Text) const;

protected:
    std::optional<TCaptionFit> FittedCaption(const QString& Full) const override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    // 16 pixels (scaled) for a stock kind; Glyph width div NumGlyphs, 0
    // without a glyph.
    int GlyphWidth() const;
    // Margin, or 4 pixels (scaled) when it is negative.
    int MarginPixels() const;
    bool GlyphIsEmpty() const;

    TBitBtnKind FKind = TBitBtnKind::bkCustom;
    QImage FGlyph;
    int FNumGlyphs = 1;
    int FMargin = -1;
    int FSpacing = 4;
};

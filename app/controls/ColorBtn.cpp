/*
 * Shows a colour as a swatch icon on a button and lets a click change it through the shared
 * dialog. The glyph image is kept in device pixels; ImageWidth and ImageHeight convert its size to
 * design pixels, and their setters convert back. A new colour or size goes through DrawSwatch,
 * which repaints the image and hands it to the button as its icon.
 */
#include "ColorBtn.h"

#include "MulDiv.h"
#include "ProgramForm.h"
#include "SharedColorDialog.h"

#include <QPainter>

TColorBtn::TColorBtn(QWidget* Parent) : QPushButton(Parent), FGlyph(16, 16, QImage::Format_RGB888) {
    // Connected first, so the dialog runs before any other receiver of the click.
    connect(this, &QPushButton::clicked, this, &TColorBtn::ColorClick);
    DrawSwatch();
}

int TColorBtn::Ppi() const {
    return ControlPixelsPerInch(this);
}

void TColorBtn::SetSelectedColor(TColor Value) {
    if (FSelectedColor == Value)
        return;
    FSelectedColor = Value;
    DrawSwatch();
}

void TColorBtn::SetBoundaryColor(TColor Value) {
    if (FBoundaryColor == Value)
        return;
    FBoundaryColor = Value;
    DrawSwatch();
}

int TColorBtn::ImageWidth() const {
    return MulDiv(FGlyph.width(), ProgramForm::DesignPixelsPerInch, Ppi());
}

int TColorBtn::ImageHeight() const {
    return MulDiv(FGlyph.height(), ProgramForm::DesignPixelsPerInch, Ppi());
}

void TColorBtn::SetImageWidth(int Value) {
    ResizeGlyph({MulDiv(Value, Ppi(), ProgramForm::DesignPixelsPerInch), FGlyph.height()});
}

void TColorBtn::SetImageHeight(int Value) {
    ResizeGlyph({FGlyph.width(), MulDiv(Value, Ppi(), ProgramForm::DesignPixelsPerInch)});
}

void TColorBtn::ChangeScale(int M, int D) {
    // A swatch of 16 pixels going from D = 96 to M = 144 becomes 16 * 144 / 96 = 24 pixels.
    ResizeGlyph({MulDiv(FGlyph.width(), M, D), MulDiv(FGlyph.height(), M, D)});
}

void TColorBtn::ResizeGlyph(QSize Size) {
    // Sizes that do not scale (a zero density) or are absurd keep the glyph.
    if (Size.width() < 1 || Size.height() < 1 || Size.width() > 4096 || Size.height() > 4096 ||
        Size == FGlyph.size())
        return;
    FGlyph = QImage(Size, QImage::Format_RGB888);
    DrawSwatch();
}

void TColorBtn::DrawSwatch() {
    {
        QPainter painter(&FGlyph);
        painter.setPen(ColorToQColor(FBoundaryColor));
        painter.setBrush(ColorToQColor(FSelectedColor));
        // A one-pixel pen reaches one pixel beyond the rectangle's width and height, hence the -1.
        painter.drawRect(FGlyph.rect().adjusted(0, 0, -1, -1));
    }
    const TColor half = FSelectedColor / 2;
    FTransparentColor = half == 0 ? 0xFFFFFF : half;
    setIcon(QIcon(QPixmap::fromImage(FGlyph)));
    setIconSize(FGlyph.size());
    update();
}

void TColorBtn::ColorClick() {
    if (!SharedColorDialog)
        return;
    TColor chosen = FSelectedColor;
    if (SharedColorDialog->Execute(chosen, window()) && chosen != FSelectedColor) {
        // The colour is stored before OnEndEditColor, so the handler can read it from the button.
        // SetSelectedColor alone doesn't raise that event.
        SetSelectedColor(chosen);
        if (OnEndEditColor)
            OnEndEditColor(this);
    }
    // The handler may have hidden or disabled the button.
    if (isEnabled() && isVisible())
        setFocus();
}

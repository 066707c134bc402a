#pragma once

#include "ColorValues.h"

#include <QImage>
#include <QPushButton>

#include <functional>

// A button whose glyph is a swatch of the selected colour; a click opens the
// program's shared colour dialog. Glyph sizes are given at 96 pixels per inch
// and kept at the button's density.
class TColorBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TColorBtn(QWidget* Parent = nullptr);

    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor Value);
    TColor BoundaryColor() const { return FBoundaryColor; }
    void SetBoundaryColor(TColor Value);
    bool FullOpenDialog() const { return FFullOpenDialog; }
    void SetFullOpenDialog(bool Value) { FFullOpenDialog = Value; }
    int ImageWidth() const;
    void SetImageWidth(int Value);
    int ImageHeight() const;
    void SetImageHeight(int Value);
    // Raised when the user confirmed a colour other than the selected one.
    std::function<void(TColorBtn* Sender)> OnEndEditColor;

    // The swatch and the colour that counts as transparent in it (half the
    // selected colour, or white when that is 0, so never the swatch itself).
    const QImage& Glyph() const { return FGlyph; }
    TColor GlyphTransparentColor() const { return FTransparentColor; }

    // A change of density from D to M pixels per inch (the form scales the
    // button's bounds; the glyph follows here).
    void ChangeScale(int M, int D);

private:
    void ColorClick();
    void ResizeGlyph(QSize Size);
    void DrawSwatch();
    int Ppi() const;

    TColor FSelectedColor = 0xFFFFFF;
    TColor FBoundaryColor = 0;
    bool FFullOpenDialog = true;
    QImage FGlyph;
    TColor FTransparentColor = clNone;
};

/*
 * Fits the caption into what image and split part leave of the width, and leaves the drawing to
 * TButton. Resizes, font changes and the ImagesChanged hook all lead back to Fit.
 */
#include "SizeButton.h"

#include "UtilImg.h"

#include <QEvent>

TSizeButton::TSizeButton(QWidget* Parent) : TButton(Parent), TSizedCaption(this) {
    Fit();
}

int TSizeButton::ImagePart() const {
    if (!HasImage())
        return 0;
    return Images()->Width + ImageMargins().Left + ImageMargins().Right;
}

int TSizeButton::GetLngBtn(const QString& Text) const {
    return TextWidth(Text) + ImagePart() + SplitWidth() + 2;
}

std::optional<TCaptionFit> TSizeButton::FittedCaption(const QString& Full) const {
    const int Reserved = ImagePart() + SplitWidth();
    if (Reserved >= width())
        return std::nullopt;
    // Keeps the same 2 pixels as GetLngBtn: with 24 reserved, a text of 50 needs 76, and a width
    // of 76 leaves exactly 50.
    const int Room = width() - (Reserved + 2);
    if (Room <= 0)
        return std::nullopt;
    const auto Fits = [&](const QString& Text) { return TextWidth(Text) <= Room; };
    return FitCaptionText(Full, Fits, Fits(CaptionEllipsisText()));
}

void TSizeButton::paintEvent(QPaintEvent* Event) {
    FitOnPaint();
    TButton::paintEvent(Event);
}

void TSizeButton::resizeEvent(QResizeEvent* Event) {
    TButton::resizeEvent(Event);
    Fit();
}

void TSizeButton::changeEvent(QEvent* Event) {
    TButton::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        Fit();
}

/*
 * Fits a check box caption to the width and then gives back width the full caption does not need.
 * FittedCaption chooses the text and CaptionFitted narrows the box.
 */
#include "SizeCheckBox.h"

#include <QEvent>

namespace {

constexpr int DesignBoxWidth = 22;

} // namespace

TSizeCheckBox::TSizeCheckBox(QWidget* Parent) : QCheckBox(Parent), TSizedCaption(this) {
    Fit();
}

int TSizeCheckBox::GetLng(const QString& Text) const {
    return TextWidth(Text) + Scaled(DesignBoxWidth);
}

void TSizeCheckBox::SetToMaxWidth() {
    setMaximumWidth(GetLng(CaptionBase()));
}

std::optional<TCaptionFit> TSizeCheckBox::FittedCaption(const QString& Full) const {
    const auto Fits = [&](const QString& Text) { return GetLng(Text) <= width(); };
    return FitCaptionText(Full, Fits, TextWidth(CaptionEllipsisText()) <= width());
}

void TSizeCheckBox::CaptionFitted(const QString& Full, const TCaptionFit& Fit) {
    // A shortened caption keeps the width it has: narrower, the shortened
    // text would no longer fit.
    if (Fit.Shortened)
        return;
    // At 96 pixels per inch a text of 60 needs 82, so a box 120 wide shrinks to 82.
    const int Needed = GetLng(Full);
    if (Needed >= width())
        return;
    // resize can call resizeEvent before it returns; the flag keeps that call from starting
    // another Fit inside this one.
    FStopResize = true;
    resize(Needed, height());
    FStopResize = false;
}

void TSizeCheckBox::paintEvent(QPaintEvent* Event) {
    FitOnPaint();
    QCheckBox::paintEvent(Event);
}

void TSizeCheckBox::resizeEvent(QResizeEvent* Event) {
    QCheckBox::resizeEvent(Event);
    if (!FStopResize)
        Fit();
}

void TSizeCheckBox::changeEvent(QEvent* Event) {
    QCheckBox::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        Fit();
}

/*
 * A tool-tip window that measures, shows and paints word-wrapped hint text. CalcHintRect gives the
 * size for a text, and ActivateHint then takes a placed rectangle, stores the text and shows the
 * window. Both hand the display time to ApplicationHints, whose settings are shared beyond this
 * object. Measuring and painting use the same flags and font, so the lines break alike.
 */
#include "MyHintBox.h"

#include "ApplicationHints.h"
#include "FctStyle.h"
#include "MulDiv.h"
#include "ProgramForm.h"
#include "ScreenFonts.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int TextLeft = 3;
constexpr int TextTop = 1;

int textFlags(const QWidget& widget) {
    const int direction =
        widget.layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    return Qt::TextWordWrap | Qt::AlignTop | direction;
}

} // namespace

TMyHintBox::TMyHintBox(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    const ProgramForm* active = ProgramForm::activeForm();
    FPixelsPerInch = active ? active->pixelsPerInch() : Monitors::screenPixelsPerInch();
    // 600 pixels at 96 per inch become 900 at 144.
    FHintWidth = MulDiv(600, FPixelsPerInch, 96);
    FTimeToShow = 16000;
    ApplicationHints::SetHintPause(800);
    FUseScreenFont = true;
    FUseFixWidth = false;
    FAutoResize = true;
    FColor = clBtnFace;
    // Taken once, at construction; the width and height limits keep to this monitor afterwards.
    FMonitor = owner ? MonitorOfWidget(owner) : Monitors::primary();
}

TMyHintBox::~TMyHintBox() = default;

void TMyHintBox::SetHintWidth(int width) {
    if (FUseScreenFont) {
        // The upper limit is applied last and wins. At 96 per inch with a work area 1920 wide, 100
        // becomes 200 and 900 becomes 640.
        width = std::max(width, MulDiv(200, FPixelsPerInch, 96));
        width = std::min(width, FMonitor.workArea.width() / 3);
    }
    FHintWidth = width;
}

void TMyHintBox::SetColor(TColor color) {
    FColor = color;
    update();
}

void TMyHintBox::SetFontColor(TColor color) {
    FFontColor = color;
    update();
}

void TMyHintBox::SetCaption(const QString& text) {
    if (text == FCaption)
        return;
    FCaption = text;
    SetTimeToShowFor(text);
    update();
}

void TMyHintBox::SetTimeToShowFor(const QString& text) {
    // A text of 100 characters shows for 2000 + 5000 = 7000 ms.
    FTimeToShow = 2000 + 50 * int(text.size());
}

void TMyHintBox::UpdateHintFont() {
    if (FUseScreenFont)
        setFont(Screen::HintFont().font());
}

ScreenRect TMyHintBox::CalcHintRect(int maxWidth, const QString& hint) {
    UpdateHintFont();
    SetTimeToShowFor(hint);
    ApplicationHints::SetHintHidePause(FTimeToShow);
    // maxWidth sets the wrapping width only under the fixed width; with automatic resizing off it
    // also sets the resulting width.
    const int width = FUseFixWidth ? maxWidth : FHintWidth;
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, width, 0), textFlags(*this), hint);
    // The 6 leaves TextLeft on both sides, and the 2 below leaves TextTop above and under the
    // text.
    const int resultWidth = (FAutoResize ? text.width() : maxWidth) + 6;
    const int resultHeight = std::min(text.height() + 2, FMonitor.bounds.height() - 4);
    return {0, 0, resultWidth, resultHeight};
}

void TMyHintBox::ActivateHint(const ScreenRect& rect, const QString& hint) {
    UpdateHintFont();
    SetColor(GetHintGradientColor(FColor));
    ApplicationHints::SetHintHidePause(FTimeToShow);
    SetCaption(hint);
    setGeometry(rect.toQRect());
    show();
    // SetCaption may have changed the time since the first hand-over, so the final value is passed
    // again.
    ApplicationHints::SetHintHidePause(FTimeToShow);
}

void TMyHintBox::ReleaseHandle() {
    hide();
}

void TMyHintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FColor));
    painter.setPen(ColorToQColor(FFontColor));
    painter.setFont(font());
    painter.drawText(rect().adjusted(TextLeft, TextTop, 0, 0), textFlags(*this), FCaption);
    painter.setPen(ColorToQColor(GetStyleFrameColor()));
    // The one-pixel outline reaches one pixel past the rectangle's size, so it is drawn smaller to
    // stay inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

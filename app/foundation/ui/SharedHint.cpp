/*
 * Sizes, places and shows the shared hint over a control, and hides it again. The box and timer
 * are guarded pointers that turn null when their owner destroys them, so they are tested before
 * use, and a missing timer only means that nothing starts or stops.
 */
#include "SharedHint.h"

#include "FctStyle.h"
#include "MulDiv.h"
#include "ProgramForm.h"
#include "ScreenFonts.h"

#include <QCoreApplication>

QPointer<TMyHintBox> SharedHintBox;
QPointer<QTimer> SharedHintTimer;

void HideHintBox() {
    if (!SharedHintBox)
        return;
    SharedHintBox->ReleaseHandle();
    if (SharedHintTimer && SharedHintTimer->isActive())
        SharedHintTimer->stop();
}

void ShowHintBox(QWidget* control, const QString& text, int width, bool centered, bool keepShown,
                 int dy, TColor fontColor, int fontSize) {
    // Pending events may destroy the hint box, so it is tested after they have run.
    QCoreApplication::processEvents();
    if (!SharedHintBox || !control || text.isEmpty())
        return;
    TMyHintBox& hint = *SharedHintBox;
    const int density = ControlPixelsPerInch(control);
    // A control 300 wide gives 280 at density 96, and 270 at 144.
    if (width == 0)
        width = control->width() - MulDiv(20, density, 96);

    hint.SetColor(GetHintBackColor(nullptr));
    hint.SetFontColor(fontColor == clNone ? GetHintTextColor(nullptr) : fontColor);
    const TScreenFont& screenHint = Screen::HintFont();
    hint.setFont(
        FontAtDensity(screenHint.name(), fontSize != 0 ? fontSize : screenHint.size(), density));

    ScreenRect r = hint.CalcHintRect(width, text);
    const int margin = MulDiv(8, density, 96);
    // Centring adds the margin vertically only: at density 96, a 40 high hint in a 200 high
    // control starts at 88 + dy.
    QPoint at = centered ? QPoint((control->width() - r.width()) / 2,
                                  margin + (control->height() - r.height()) / 2 + dy)
                         : QPoint(margin, margin + dy);
    at = control->mapToGlobal(at);
    r = r.withTopLeft(at.x(), at.y());

    if (!keepShown && SharedHintTimer)
        SharedHintTimer->start();
    hint.ActivateHint(r, text);
    QCoreApplication::processEvents();
}

/*
 * Turns the calls of a counted operation into cursor changes and bar movements; start decides
 * whether the bar takes part, and FShown carries that decision to the later calls.
 */
#include "ProgressBarFeedback.h"

#include "ControlPorts.h"
#include "ProgrBarProc.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>

THourGlassCursor::THourGlassCursor() {
    ScreenCursor().SetScreenCursor(TScreenCursor::crHourGlass);
}

THourGlassCursor::~THourGlassCursor() {
    ScreenCursor().SetScreenCursor(TScreenCursor::crDefault);
}

void TProgressBarFeedback::setBusy(bool Busy) {
    ScreenCursor().SetScreenCursor(Busy ? TScreenCursor::crHourGlass : TScreenCursor::crDefault);
}

void TProgressBarFeedback::start(qint64 Steps) {
    FShown = FBar && Steps > FMinShownSteps;
    if (!FShown)
        return;
    FBar->show();
    FBar->InitProces(static_cast<std::uint32_t>(std::clamp<qint64>(Steps, 0, UINT32_MAX)), 0, true);
    // repaint draws at once instead of waiting for the event loop, which the operation may keep
    // busy.
    if (QWidget* Form = QApplication::activeWindow())
        Form->repaint();
}

void TProgressBarFeedback::step() {
    if (FShown)
        FBar->CresteProces();
}

TProgressBarFeedback::~TProgressBarFeedback() {
    HideBar();
}

void TProgressBarFeedback::finish() {
    // FShown stays true on this path, so EndMarquee or the destructor can still hide the bar.
    if (FShown && FMarqueeAfterSteps) {
        FBar->Circular(true, false);
        return;
    }
    HideBar();
}

void TProgressBarFeedback::EndMarquee() {
    HideBar();
}

void TProgressBarFeedback::HideBar() {
    if (!FShown)
        return;
    FBar->GoToFinalProces();
    FBar->hide();
    FShown = false;
}

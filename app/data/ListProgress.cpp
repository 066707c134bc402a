/*
 * Thins out the progress reports of a long loop and passes each one to the callback first, then to
 * the WorkProgress. StartProgress must run first, since it sets the step and position that the
 * later calls compare with.
 */
#include "ListProgress.h"

#include <algorithm>

void TListProgress::DoProgress(TProgressStage stage, std::uint8_t percentDone) {
    if (FOnProgress)
        FOnProgress(this, stage, percentDone);
    if (!FProgress)
        return;
    switch (stage) {
    case psStarting:
        FProgress->start(100);
        break;
    case psRunning:
        FProgress->step();
        break;
    case psEnding:
        FProgress->finish();
        break;
    }
}

void TListProgress::StartProgress(qint64 count) {
    DoProgress(psStarting, 0);
    FPosition = 0;
    // Adding 1 keeps the step above zero for short lists, as it is a divisor later; 250 items give
    // a step of 3.
    FStep = count / 100 + 1;
}

void TListProgress::StepProgress(qint64 index) {
    if (index == FPosition)
        NextProgress();
}

void TListProgress::StepProgressTo(qint64 position) {
    if (position < FPosition)
        return;
    // Moves to the first multiple of the step beyond position: with step 3, position 7 gives 9 and
    // reports 3.
    FPosition = (position / FStep + 1) * FStep;
    DoProgress(psRunning, std::uint8_t(std::clamp<qint64>(FPosition / FStep, 0, 255)));
}

void TListProgress::NextProgress() {
    FPosition += FStep;
    DoProgress(psRunning, std::uint8_t(std::clamp<qint64>(FPosition / FStep, 0, 255)));
}

void TListProgress::EndProgress() {
    DoProgress(psEnding, 100);
}

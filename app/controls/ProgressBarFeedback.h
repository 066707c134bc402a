#pragma once

#include <WorkProgress.h>

class TProgressBarProc;

// The grids' operations show their progress bar above this many rows.
inline constexpr qint64 ProgressShownAboveRows = 100;

// The hourglass while it lives.
class THourGlassCursor {
public:
    THourGlassCursor();
    ~THourGlassCursor();
    THourGlassCursor(const THourGlassCursor&) = delete;
    THourGlassCursor& operator=(const THourGlassCursor&) = delete;
};

// The hourglass and a form's progress bar as the progress of one operation:
// the bar (may be null) is shown for operations of more than MinShownSteps
// steps, advanced per step and hidden at the end.
class TProgressBarFeedback final : public WorkProgress {
public:
    explicit TProgressBarFeedback(TProgressBarProc* Bar, qint64 MinShownSteps = 0)
        : FBar(Bar), FMinShownSteps(MinShownSteps) {}
    ~TProgressBarFeedback();
    TProgressBarFeedback(const TProgressBarFeedback&) = delete;
    TProgressBarFeedback& operator=(const TProgressBarFeedback&) = delete;

    void setBusy(bool Busy) override;
    void start(qint64 Steps) override;
    void step() override;
    void finish() override;

    // For work that goes on after the counted steps without a count of its
    // own: the bar shown for the steps turns to its marquee at their finish
    // and stays until EndMarquee (or the end of this object).
    void KeepMarqueeAfterSteps() { FMarqueeAfterSteps = true; }
    void EndMarquee();

private:
    void HideBar();

    TProgressBarProc* FBar;
    qint64 FMinShownSteps;
    bool FShown = false;
    bool FMarqueeAfterSteps = false;
};

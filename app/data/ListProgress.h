#pragma once

#include <WorkProgress.h>

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <functional>

enum TProgressStage : int { psStarting, psRunning, psEnding };

// Progress of a long operation; sender is the list that reports.
using TProgressEvent =
    std::function<void(const void* sender, TProgressStage stage, std::uint8_t percentDone)>;

// Progress reporting and cancellation shared by the point lists. A long
// operation reports its start, every hundredth of its items and its end
// through OnProgress and to the list's WorkProgress (start with 100 steps, a
// step per hundredth, finish) on the thread that runs it; it stops when
// another thread sets Terminated or the WorkProgress is cancelled.
class TListProgress {
public:
    virtual ~TListProgress() = default;

    const TProgressEvent& OnProgress() const { return FOnProgress; }
    void setOnProgress(TProgressEvent value) { FOnProgress = std::move(value); }
    bool Terminated() const {
        return FTerminated.load(std::memory_order_relaxed) || (FProgress && FProgress->cancelled());
    }
    void setTerminated(bool value) { FTerminated.store(value, std::memory_order_relaxed); }
    // The progress interface the list reports to as well; null for none.
    WorkProgress* Progress() const { return FProgress; }
    void setProgress(WorkProgress* value) { FProgress = value; }

protected:
    TListProgress() = default;

    virtual void DoProgress(TProgressStage stage, std::uint8_t percentDone);
    void StartProgress(qint64 count);
    // Reports when index reaches the next hundredth.
    void StepProgress(qint64 index);
    // Reports when position passes the next hundredth of StartProgress's
    // count (once, however many it passed).
    void StepProgressTo(qint64 position);
    void NextProgress();
    void EndProgress();

private:
    TProgressEvent FOnProgress;
    WorkProgress* FProgress = nullptr;
    qint64 FPosition = 0;
    qint64 FStep = 1;
    std::atomic<bool> FTerminated{false};
};

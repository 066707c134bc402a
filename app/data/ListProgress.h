#pragma once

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
// through OnProgress on the thread that runs it; another thread may set
// Terminated to stop it.
class TListProgress {
public:
    virtual ~TListProgress() = default;

    const TProgressEvent& OnProgress() const { return FOnProgress; }
    void setOnProgress(TProgressEvent value) { FOnProgress = std::move(value); }
    bool Terminated() const { return FTerminated.load(std::memory_order_relaxed); }
    void setTerminated(bool value) { FTerminated.store(value, std::memory_order_relaxed); }

protected:
    TListProgress() = default;

    virtual void DoProgress(TProgressStage stage, std::uint8_t percentDone);
    void StartProgress(qint64 count);
    // Reports when index reaches the next hundredth.
    void StepProgress(qint64 index);
    void NextProgress();
    void EndProgress();

private:
    TProgressEvent FOnProgress;
    qint64 FPosition = 0;
    qint64 FStep = 1;
    std::atomic<bool> FTerminated{false};
};

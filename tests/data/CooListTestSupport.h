#pragma once

#include "FisCoo.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// A point record with its code, kept.
inline TRecCoo CodedPoint(const QString& name, double x, double y, double z, const QString& code) {
    TRecCoo rec;
    rec.dp = name;
    rec.x = x;
    rec.y = y;
    rec.z = z;
    rec.cod1 = code;
    rec.codOn = true;
    return rec;
}

// The records become the list.
inline void Fill(TCoo& list, const std::vector<TRecCoo>& records) {
    list.setSize(int(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        list.SetE(int(i), records[i]);
}

// Stage and percentage of every progress report.
struct ProgressLog {
    std::vector<std::pair<TProgressStage, int>> reports;

    TProgressEvent Event() {
        return [this](const void*, TProgressStage stage, std::uint8_t percent) {
            reports.emplace_back(stage, percent);
        };
    }
    void Attach(TListProgress& list) { list.setOnProgress(Event()); }
    bool Ended() const { return !reports.empty() && reports.back().first == psEnding; }
};

// Runs the operation on a worker thread and sets Terminated from this thread
// at the first running progress report, which waits until it is set. True
// when the operation reported its end.
inline bool CancelAtFirstStep(TListProgress& list, const std::function<void()>& operation) {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool ended = false;
    list.setOnProgress([&](const void*, TProgressStage stage, std::uint8_t) {
        ended = ended || stage == psEnding;
        if (stage != psRunning || started)
            return;
        std::unique_lock lock(mutex);
        started = true;
        changed.notify_all();
        changed.wait(lock, [&] { return list.Terminated(); });
    });
    std::thread worker(operation);
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started; });
        list.setTerminated(true);
    }
    changed.notify_all();
    worker.join();
    return ended;
}

#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QObject;

// Runs slow work (a query, a page) on threads of its own so that the thread
// that made the worker stays free. Each piece of work gets a cancel flag and
// returns what to do with its result; that runs later in the making thread,
// through its event loop, unless the work was cancelled by then. Starting
// new work cancels the work before it; destroying the worker cancels all
// and waits for it.
class TUpdateWorker {
public:
    using Finish = std::function<void()>;
    using Work = std::function<Finish(const std::atomic<bool>& cancel)>;

    TUpdateWorker();
    ~TUpdateWorker();
    TUpdateWorker(const TUpdateWorker&) = delete;
    TUpdateWorker& operator=(const TUpdateWorker&) = delete;

    void Start(Work work);
    void Cancel();

private:
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void joinFinished();

    std::vector<Job> jobs_;
    std::unique_ptr<QObject> target_;
};

/*
 * Runs each piece of work on its own thread and posts its result to target_, which lives in the
 * thread that made the worker.
 */
#include "UpdateWorker.h"

#include <QObject>

#include <utility>

TUpdateWorker::TUpdateWorker() : target_(std::make_unique<QObject>()) {}

TUpdateWorker::~TUpdateWorker() {
    // All jobs are told to stop before the first join, so they wind down together.
    Cancel();
    for (Job& job : jobs_)
        job.thread.join();
}

void TUpdateWorker::Cancel() {
    for (Job& job : jobs_)
        *job.cancel = true;
}

void TUpdateWorker::joinFinished() {
    std::vector<Job> running;
    for (Job& job : jobs_) {
        // A std::thread must be joined before it is destroyed; done is set last, so this join
        // hardly waits.
        if (*job.done)
            job.thread.join();
        else
            running.push_back(std::move(job));
    }
    jobs_ = std::move(running);
}

void TUpdateWorker::Start(Work work) {
    Cancel();
    joinFinished();
    Job job{
        {}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
    // The plain pointer stays valid because the destructor joins the threads before target_ goes.
    QObject* target = target_.get();
    job.thread =
        std::thread([work = std::move(work), cancel = job.cancel, done = job.done, target] {
            Finish finish = work(*cancel);
            if (finish && !*cancel)
                QMetaObject::invokeMethod(
                    target,
                    [cancel, finish = std::move(finish)] {
                        // Cancel may come after the call was queued.
                        if (!*cancel)
                            finish();
                    },
                    Qt::QueuedConnection);
            *done = true;
        });
    jobs_.push_back(std::move(job));
}

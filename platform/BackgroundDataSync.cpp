/*
 * Callers and one worker thread share three flags under a mutex: request and finish each set one
 * and wake run, which makes the fdatasync calls and records a failure for finish to return.
 */
#include "BackgroundDataSync.h"

#include <unistd.h>
#include <utility>

namespace platform {

namespace {

std::function<void()>& startHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setBackgroundSyncStartHook(std::function<void()> hook) {
    startHook() = std::move(hook);
}

BackgroundDataSync::BackgroundDataSync(int fd) : fd_(fd) {
    if (startHook())
        startHook()();
    thread_ = std::thread([this] { run(); });
}

BackgroundDataSync::~BackgroundDataSync() {
    finish();
}

void BackgroundDataSync::request() {
    {
        const std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

bool BackgroundDataSync::finish() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    const std::lock_guard lock(mutex_);
    return !failed_;
}

void BackgroundDataSync::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        // Tested instead of stopping_, so a request still pending when finish is called gets its
        // sync before the thread ends.
        if (!wanted_)
            return;
        // Cleared before the unlock, so that a request made during the sync sets it again and is
        // not lost.
        wanted_ = false;
        lock.unlock();
        const bool synced = ::fdatasync(fd_) == 0;
        lock.lock();
        failed_ = failed_ || !synced;
    }
}

} // namespace platform

#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// Forces the data of an open file to the disk on a thread of its own while
// its writer goes on writing, so that a large file made slowly reaches the
// disk (and the disk's cache empties) as it grows, and the final sync waits
// for its last part only. request() never waits: a request made while a sync
// runs is served by one more sync after it. finish() waits for the syncs
// asked for and ends the thread; the descriptor must stay open until then.
class BackgroundDataSync {
public:
    // Throws std::system_error when no thread can be started.
    explicit BackgroundDataSync(int fd);
    ~BackgroundDataSync();
    BackgroundDataSync(const BackgroundDataSync&) = delete;
    BackgroundDataSync& operator=(const BackgroundDataSync&) = delete;

    void request();
    // False when any sync failed: the error is reported once per descriptor,
    // so a later fsync on it would not see it again.
    bool finish();

private:
    void run();

    const int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_;
};

// For tests: runs in every BackgroundDataSync's construction before its
// thread starts; a hook that throws std::system_error stands for a system that
// has no thread to give. None by default.
void setBackgroundSyncStartHook(std::function<void()> hook);

} // namespace platform

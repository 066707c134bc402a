#pragma once

#include "Clock.h"

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A clock that only moves when someone sleeps on it. Every sleep is recorded;
// an optional hook runs after each one, so a test can change the world after
// the n-th wait (release a lock, end a process).
class FakeClock final : public Clock {
public:
    TimePoint now() const override { return now_; }
    void sleepFor(std::chrono::milliseconds duration) override;

    void advance(std::chrono::milliseconds duration) { now_ += duration; }
    const std::vector<std::chrono::milliseconds>& sleeps() const { return sleeps_; }
    void onSleep(std::function<void(int sleepCount)> hook) { hook_ = std::move(hook); }

private:
    TimePoint now_{};
    std::vector<std::chrono::milliseconds> sleeps_;
    std::function<void(int)> hook_;
};

} // namespace platform

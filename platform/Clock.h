#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace platform {

// Time source for waits and polls (stands in for Sleep and the tick count), so
// that tests can run a wait of many seconds in no time.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

// The real monotonic clock; sleeping blocks the calling thread.
class SystemClock final : public Clock {
public:
    TimePoint now() const override;
    void sleepFor(std::chrono::milliseconds duration) override;
};

// The clock shared by code that is not given one.
SystemClock& systemClock();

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

#pragma once

#include <chrono>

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

} // namespace platform

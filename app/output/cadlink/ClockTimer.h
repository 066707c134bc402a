#pragma once

#include "Clock.h"

#include <chrono>
#include <optional>

// A one-shot timer on a clock: once enabled it runs until its interval has
// passed, then disables itself. It fires when asked after its time, so that
// a wait on it takes no real time on a test's clock.
class ClockTimer {
public:
    ClockTimer(platform::Clock& clock, std::chrono::milliseconds interval)
        : clock_(clock), interval_(interval) {}

    // Starts the interval; an enabled timer keeps running from its start.
    void Enable();
    // False once the interval has passed since it was enabled.
    bool Enabled();
    // The time left until it fires; zero when disabled.
    std::chrono::milliseconds Remaining();

private:
    platform::Clock& clock_;
    std::chrono::milliseconds interval_;
    std::optional<platform::Clock::TimePoint> firesAt_;
};

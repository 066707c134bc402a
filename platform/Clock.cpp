/*
 * Reads steady time and sleeps through the standard library, with one shared instance built on
 * first use.
 */
#include "Clock.h"

#include <thread>

namespace platform {

Clock::TimePoint SystemClock::now() const {
    return std::chrono::steady_clock::now();
}

void SystemClock::sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

} // namespace platform

/*
 * A sleep returns at once, with the time moved and recorded before the hook runs.
 */
#include "FakeClock.h"

namespace platform {

void FakeClock::sleepFor(std::chrono::milliseconds duration) {
    now_ += duration;
    sleeps_.push_back(duration);
    if (hook_)
        hook_(static_cast<int>(sleeps_.size()));
}

} // namespace platform

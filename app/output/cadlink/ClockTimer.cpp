/*
 * Expiry is noticed only when asked: a query past the stored time clears it.
 */
#include "ClockTimer.h"

void ClockTimer::Enable() {
    if (!Enabled())
        firesAt_ = clock_.now() + interval_;
}

bool ClockTimer::Enabled() {
    if (firesAt_ && clock_.now() >= *firesAt_)
        firesAt_.reset();
    return firesAt_.has_value();
}

std::chrono::milliseconds ClockTimer::Remaining() {
    if (!Enabled())
        return std::chrono::milliseconds(0);
    // Rounded up, so a wait of this length does not end early.
    return std::chrono::ceil<std::chrono::milliseconds>(*firesAt_ - clock_.now());
}

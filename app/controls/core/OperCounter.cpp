/*
 * Scales operations to bar units by one factor: set up the count, add operations, and after each
 * step set the next threshold, or later additions keep reporting a step.
 */
#include "OperCounter.h"

#include <cmath>
#include <limits>

std::uint32_t TruncToCardinal(double Value) {
    if (std::isnan(Value))
        return 0;
    constexpr double Limit = 9.2e18; // inside the 64-bit range
    const double bounded = Value > Limit ? Limit : (Value < -Limit ? -Limit : Value);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(bounded)));
}

void TOperCounter::Clear() {
    *this = TOperCounter{};
}

void TOperCounter::InitProces(std::uint32_t AMaxProcent, std::uint32_t ACountOper,
                              std::uint32_t APositionIni) {
    FactRedProc = static_cast<double>(ACountOper) / static_cast<double>(AMaxProcent);
    // Written as a negation so that not-a-number, from 0 / 0, also falls back to 1.
    if (!(FactRedProc >= 1e-10))
        FactRedProc = 1.0;
    Position = APositionIni;
    NextPosition = APositionIni;
    const std::uint32_t lastUnit = AMaxProcent - 1u;
    // 1000 operations on 100 units give a factor of 10 and a last threshold of 990.
    CountOper = TruncToCardinal(static_cast<double>(lastUnit) * FactRedProc);
}

bool TOperCounter::CresteProces(std::int32_t PasInc) {
    Position += static_cast<std::uint32_t>(PasInc);
    return Position > NextPosition && Position < CountOper;
}

void TOperCounter::SetNextPosition(std::int32_t APosition) {
    NextPosition = TruncToCardinal(static_cast<double>(APosition) * FactRedProc);
}

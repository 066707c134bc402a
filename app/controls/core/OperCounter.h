#pragma once

#include <cstdint>

// Counts the operations of a long task against the positions of a progress
// bar: the bar steps only when the count passes the next threshold, so a
// million operations cost a million additions and at most one step per bar
// unit. The arithmetic is unsigned 32-bit with wrap-around, and every real
// result is truncated toward zero and then taken modulo 2^32.
struct TOperCounter {
    // Operations counted so far (starts at the initial operation).
    std::uint32_t Position = 0;
    // The bar steps when Position passes this threshold.
    std::uint32_t NextPosition = 0;
    // Last threshold: no step once Position reaches it.
    std::uint32_t CountOper = 100;
    // Operations per bar unit.
    double FactRedProc = 1.0;

    void Clear();
    // Counting of ACountOper operations on a bar of AMaxProcent units, starting
    // at operation APositionIni.
    void InitProces(std::uint32_t AMaxProcent, std::uint32_t ACountOper,
                    std::uint32_t APositionIni);
    // Adds PasInc operations; true when the bar is due for a step.
    bool CresteProces(std::int32_t PasInc);
    // The threshold that belongs to bar position APosition.
    void SetNextPosition(std::int32_t APosition);
};

// A real truncated toward zero as a 32-bit unsigned value (modulo 2^32); 0
// for not-a-number, and the 64-bit limits for values beyond them.
std::uint32_t TruncToCardinal(double Value);

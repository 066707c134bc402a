/*
 * Keeps the two separators in separate relaxed atomics, so readers on any thread need no lock.
 */
#include "NumberFormat.h"

#include <atomic>
#include <cstdint>

namespace {

std::atomic<char16_t> thousandChar{u'\0'};

} // namespace

namespace NumberFormat {

constinit std::atomic<std::uint64_t> Stored::decimalCharAbove32{std::uint64_t(u'.') << 32 |
                                                                Stored::keyMark};

QChar thousandSeparator() {
    return QChar(thousandChar.load(std::memory_order_relaxed));
}

// The two stores are independent: a conversion running meanwhile may see the new decimal separator
// with the old thousands separator.
void setSeparators(QChar decimal, QChar thousands) {
    Stored::decimalCharAbove32.store(std::uint64_t(decimal.unicode()) << 32 | Stored::keyMark,
                                     std::memory_order_relaxed);
    thousandChar.store(thousands.unicode(), std::memory_order_relaxed);
}

} // namespace NumberFormat

#pragma once

#include <QChar>

#include <atomic>
#include <cstdint>

// The program-wide number format: the decimal separator and the thousands
// separator that every real-to-text conversion of the program writes. It is
// the program's own setting, independent of the C and Qt locales. The program
// sets "." and no thousands separator before it reads or writes numbers in
// files; parsing never consults these settings.
//
// The settings may be read and changed from any thread; a change affects every
// conversion that follows it.
namespace NumberFormat {

namespace Stored {
// Set above the separator, so that no key made of it is 0: the writers'
// tables start cleared, their entries under key 0, which holds no text.
inline constexpr std::uint64_t keyMark = std::uint64_t(1) << 63;
// The decimal separator as setSeparators stores it, in bits 32 to 47, with
// keyMark: the number writers' tables key their texts by it there, beside the
// decimals, without a shift. Every number written reads it, so its read is
// inline.
extern std::atomic<std::uint64_t> decimalCharAbove32;
} // namespace Stored

inline QChar decimalSeparator() {
    return QChar(char16_t(Stored::decimalCharAbove32.load(std::memory_order_relaxed) >> 32));
}
// A null QChar means "no thousands separator".
QChar thousandSeparator();

void setSeparators(QChar decimal, QChar thousands);

} // namespace NumberFormat

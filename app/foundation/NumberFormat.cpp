#include "NumberFormat.h"

#include <atomic>

namespace {

std::atomic<char16_t> decimalChar{u'.'};
std::atomic<char16_t> thousandChar{u'\0'};

} // namespace

namespace NumberFormat {

QChar decimalSeparator() {
    return QChar(decimalChar.load(std::memory_order_relaxed));
}

QChar thousandSeparator() {
    return QChar(thousandChar.load(std::memory_order_relaxed));
}

void setSeparators(QChar decimal, QChar thousands) {
    decimalChar.store(decimal.unicode(), std::memory_order_relaxed);
    thousandChar.store(thousands.unicode(), std::memory_order_relaxed);
}

} // namespace NumberFormat

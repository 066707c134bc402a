#include "NumberFormat.h"

#include <atomic>

namespace {

std::atomic<char16_t> thousandChar{u'\0'};

} // namespace

namespace NumberFormat {

constinit std::atomic<char16_t> Stored::decimalChar{u'.'};

QChar thousandSeparator() {
    return QChar(thousandChar.load(std::memory_order_relaxed));
}

void setSeparators(QChar decimal, QChar thousands) {
    Stored::decimalChar.store(decimal.unicode(), std::memory_order_relaxed);
    thousandChar.store(thousands.unicode(), std::memory_order_relaxed);
}

} // namespace NumberFormat

#include "NaturalOrder.h"

#include "FctStrEdit.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr QChar PrefixBeforeNumberOnly = QChar(0xDBFE);
constexpr QChar PrefixOfNoNumber = QChar(0xDBFF);
// Runs of this many keys are sorted whole, then merged pairwise.
constexpr std::size_t SortRun = 8192;

std::u16string_view CodeUnits(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

} // namespace

QString NaturalSortKey(const QString& name, int nameLength) {
    QString prefix, number, suffix;
    SplitTextNumber(name, prefix, number, suffix);
    if (prefix.isEmpty())
        prefix = number.isEmpty() ? PrefixOfNoNumber : PrefixBeforeNumberOnly;
    if (!number.isEmpty() && number.size() < nameLength)
        number.prepend(QString(nameLength - number.size(), u'0'));
    return prefix + number + suffix;
}

std::optional<std::vector<int>> SortOrderOfKeys(const std::vector<QString>& keys,
                                                const std::function<bool()>& stop) {
    const std::size_t n = keys.size();
    std::vector<int> order(n);
    for (std::size_t k = 0; k < n; ++k)
        order[k] = int(k);
    const auto less = [&keys](int a, int b) {
        return CodeUnits(keys[std::size_t(a)]) < CodeUnits(keys[std::size_t(b)]);
    };
    for (std::size_t begin = 0; begin < n; begin += SortRun) {
        if (stop())
            return std::nullopt;
        const std::size_t end = std::min(n, begin + SortRun);
        std::stable_sort(order.begin() + std::ptrdiff_t(begin), order.begin() + std::ptrdiff_t(end),
                         less);
    }
    std::vector<int> merged(n);
    for (std::size_t width = SortRun; width < n; width *= 2) {
        for (std::size_t begin = 0; begin < n; begin += 2 * width) {
            if (stop())
                return std::nullopt;
            const auto first = order.begin() + std::ptrdiff_t(begin);
            const auto middle = order.begin() + std::ptrdiff_t(std::min(n, begin + width));
            const auto last = order.begin() + std::ptrdiff_t(std::min(n, begin + 2 * width));
            std::merge(first, middle, middle, last, merged.begin() + std::ptrdiff_t(begin), less);
        }
        order.swap(merged);
    }
    return order;
}

#include "NaturalOrder.h"

#include "FctStrEdit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr char16_t PrefixBeforeNumberOnly = 0xDBFE;
constexpr char16_t PrefixOfNoNumber = 0xDBFF;

// A key being sorted: its index, its length and four of its code units packed
// so that packed values order as the units do.
struct SortItem {
    std::uint64_t chunk;
    int index;
    std::int64_t length;
};

constexpr std::int64_t ChunkUnits = 4;

bool ChunkLess(const SortItem& a, const SortItem& b) {
    return a.chunk != b.chunk ? a.chunk < b.chunk : a.index < b.index;
}

// Keys whose code units all compare equal (the shorter padded with 0) order
// by length, then by their place.
bool LengthLess(const SortItem& a, const SortItem& b) {
    return a.length != b.length ? a.length < b.length : a.index < b.index;
}

} // namespace

void NaturalSortKeys::Reserve(std::size_t names, std::size_t units) {
    FSpans.reserve(names);
    FUnits.reserve(units);
}

void NaturalSortKeys::Add(const QString& name) {
    QStringView prefix, number, suffix;
    SplitTextNumberView(name, prefix, number, suffix);

    const std::size_t begin = FUnits.size();
    const auto append = [this](QStringView part) {
        for (const QChar c : part)
            FUnits.push_back(c.unicode());
    };
    if (prefix.isEmpty())
        FUnits.push_back(number.isEmpty() ? PrefixOfNoNumber : PrefixBeforeNumberOnly);
    else
        append(prefix);
    const std::int64_t prefixLength = std::int64_t(FUnits.size() - begin);
    append(number);
    append(suffix);
    const std::int64_t zeros =
        number.isEmpty() ? 0 : std::max<std::int64_t>(0, FNameLength - number.size());
    FSpans.push_back({begin, prefixLength, zeros, std::int64_t(FUnits.size() - begin)});
}

char16_t NaturalSortKeys::UnitAt(const Span& span, std::int64_t position) const {
    if (position < span.prefix)
        return FUnits[span.begin + std::size_t(position)];
    if (position < span.prefix + span.zeros)
        return u'0';
    if (position < span.Length())
        return FUnits[span.begin + std::size_t(position - span.zeros)];
    return 0;
}

std::uint64_t NaturalSortKeys::Chunk(const Span& span, std::int64_t first) const {
    std::uint64_t chunk = 0;
    for (std::int64_t k = first; k < first + ChunkUnits; ++k)
        chunk = chunk << 16 | UnitAt(span, k);
    return chunk;
}

QString NaturalSortKeys::Key(int index) const {
    const Span& span = FSpans.at(std::size_t(index));
    QString key;
    for (std::int64_t k = 0; k < span.Length(); ++k)
        key += QChar(UnitAt(span, k));
    return key;
}

std::optional<std::vector<int>>
NaturalSortKeys::SortOrder(const std::function<bool()>& stop) const {
    // Keys are sorted four code units at a time: a range of keys whose units
    // before `first` are equal is sorted by the four from `first`, and each
    // run of equal units is sorted again by the next ones, until the run's
    // keys are exhausted. The padding zeros that a whole run shares are
    // skipped at once.
    struct Range {
        std::size_t begin, end;
        std::int64_t first;
    };
    std::vector<SortItem> items(FSpans.size());
    for (std::size_t k = 0; k < FSpans.size(); ++k)
        items[k] = {0, int(k), FSpans[k].Length()};
    std::vector<Range> pending = {{0, items.size(), 0}};
    while (!pending.empty()) {
        if (stop())
            return std::nullopt;
        const Range range = pending.back();
        pending.pop_back();
        const auto first = items.begin() + std::ptrdiff_t(range.begin);
        const auto last = items.begin() + std::ptrdiff_t(range.end);
        for (auto item = first; item != last; ++item)
            item->chunk = Chunk(FSpans[std::size_t(item->index)], range.first);
        std::sort(first, last, ChunkLess);
        const std::int64_t next = range.first + ChunkUnits;
        for (auto run = first; run != last;) {
            auto runEnd = run;
            bool longer = false;
            // The end of the padding zeros that every key of the run is in.
            std::int64_t zerosEnd = std::numeric_limits<std::int64_t>::max();
            for (; runEnd != last && runEnd->chunk == run->chunk; ++runEnd) {
                const Span& span = FSpans[std::size_t(runEnd->index)];
                longer = longer || runEnd->length > next;
                const bool inZeros = next >= span.prefix && next < span.prefix + span.zeros;
                zerosEnd = std::min(zerosEnd, inZeros ? span.prefix + span.zeros : next);
            }
            if (runEnd - run > 1) {
                if (longer)
                    pending.push_back({range.begin + std::size_t(run - first),
                                       range.begin + std::size_t(runEnd - first),
                                       std::max(next, zerosEnd)});
                else
                    std::sort(run, runEnd, LengthLess);
            }
            run = runEnd;
        }
    }
    std::vector<int> order(items.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        order[k] = items[k].index;
    return order;
}

/*
 * Collects index pairs in insertion order until SortBySecond reorders them; Add and Clear keep
 * count equal to the vector's size, which sorting does not change.
 */
#include "IndexPairList.h"

#include <algorithm>

namespace sorvan::plugin {

void CIndexPairList::Add(std::int32_t first, std::int32_t second) {
    pairs.push_back({first, second});
    count = static_cast<std::int32_t>(pairs.size());
}

void CIndexPairList::Clear() {
    pairs.clear();
    count = 0;
}

void CIndexPairList::SortBySecond() {
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.second < b.second; });
}

} // namespace sorvan::plugin

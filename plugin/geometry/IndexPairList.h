#pragma once

#include <cstdint>
#include <vector>

namespace sorvan::plugin {

// Pairs of an object's position in a selection and the vertex it belongs to.
class CIndexPairList {
public:
    struct Pair {
        std::int32_t first = 0;
        std::int32_t second = 0;
    };

    std::int32_t count = 0;
    std::vector<Pair> pairs;

    void Add(std::int32_t first, std::int32_t second);
    void Clear();
    void Reset() { Clear(); }
    // Ascending second numbers; equal ones keep their order.
    void SortBySecond();
};

} // namespace sorvan::plugin

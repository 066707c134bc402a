/*
 * Keeps pairs in a vector and sorts them as wholes, so an index returned by Add names its pair
 * only until the next Sort.
 */
#include "ExtIntList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

int TExtIntList::Add(double AExt, std::int32_t AInt) {
    FItems.push_back({AExt, AInt});
    return Count() - 1;
}

double TExtIntList::Ext(int Index) const {
    // A negative Index becomes a huge size_t, so at() throws for it too.
    return FItems.at(std::size_t(Index)).Ext;
}

void TExtIntList::setExt(int Index, double Value) {
    FItems.at(std::size_t(Index)).Ext = Value;
}

std::int32_t TExtIntList::Int(int Index) const {
    return FItems.at(std::size_t(Index)).Int;
}

void TExtIntList::setInt(int Index, std::int32_t Value) {
    FItems.at(std::size_t(Index)).Int = Value;
}

void TExtIntList::Sort() {
    // A strict weak order also when some Ext is not a number.
    std::sort(FItems.begin(), FItems.end(), [](const TExtInt& a, const TExtInt& b) {
        const bool aNan = std::isnan(a.Ext);
        const bool bNan = std::isnan(b.Ext);
        // Two NaN values count as equal, and a number comes before NaN.
        if (aNan || bNan)
            return !aNan && bNan;
        return a.Ext < b.Ext;
    });
}

#pragma once

#include <cstdint>
#include <vector>

// A list of (real, integer) pairs that sorts by the real, e.g. positions along
// a line with the index of what stands there. Indexes outside the list throw
// std::out_of_range.
class TExtIntList {
public:
    int Count() const { return int(FItems.size()); }
    // Appends a pair; its index.
    int Add(double AExt, std::int32_t AInt);
    double Ext(int Index) const;
    void setExt(int Index, double Value);
    std::int32_t Int(int Index) const;
    void setInt(int Index, std::int32_t Value);
    // Ascending by Ext; pairs with equal Ext come in no defined order, and
    // not-a-number values go last.
    void Sort();

private:
    struct TExtInt {
        double Ext;
        std::int32_t Int;
    };
    std::vector<TExtInt> FItems;
};

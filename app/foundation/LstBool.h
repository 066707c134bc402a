#pragma once

#include "FctStrTypes.h"

// A growable list of booleans, indexed from 0.
class TLstBool {
public:
    int Count() const { return static_cast<int>(FBools.size()); }
    // value < 0 empties the list; new entries are false, entries beyond value go.
    void SetCount(int value);
    // Number of true values.
    int CountChecked() const;
    // At least one true value.
    bool HasChecked() const;

    void Clear();
    // false for an index outside the list.
    bool GetBool(int index) const;
    // Ignored for index < 0; the list grows (with false) to reach the index.
    void SetBool(int index, bool value);
    void AddBool(bool value);
    // Appends the values of another list in order; nothing for no list. A list
    // appended to itself appends its earlier values once.
    void AddBools(const TLstBool* list);

private:
    TBoolArray FBools;
};

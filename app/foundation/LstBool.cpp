/*
 * Keeps true/false values in one array; reads outside it give false, while a write past its end
 * first lengthens it through SetCount.
 */
#include "LstBool.h"

void TLstBool::SetCount(int value) {
    if (value < 0) {
        Clear();
        return;
    }
    FBools.resize(value, false);
}

int TLstBool::CountChecked() const {
    return static_cast<int>(FBools.count(true));
}

bool TLstBool::HasChecked() const {
    return FBools.contains(true);
}

void TLstBool::Clear() {
    FBools.clear();
}

bool TLstBool::GetBool(int index) const {
    return index >= 0 && index < FBools.size() ? FBools[index] : false;
}

void TLstBool::SetBool(int index, bool value) {
    if (index < 0) {
        return;
    }
    // With 2 entries, SetBool(5, true) resizes to 6: entries 2 to 4 become false, then entry 5
    // takes the value.
    if (index >= FBools.size()) {
        SetCount(index + 1);
    }
    FBools[index] = value;
}

void TLstBool::AddBool(bool value) {
    FBools.append(value);
}

void TLstBool::AddBools(const TLstBool* list) {
    if (list == nullptr) {
        return;
    }
    const TBoolArray values = list->FBools; // a copy: the list may be this one
    FBools.append(values);
}

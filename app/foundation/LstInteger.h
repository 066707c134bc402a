#pragma once

#include "FctStrTypes.h"

#include <QString>

// A list of 32-bit integers with range operations and a compact text form
// (‘1, 3-5, 9’). Index counts from 0; an index outside the list given to
// GetInteger, SetInteger, Swap or GetSum throws std::out_of_range.
class TIntegerList {
public:
    // The most values that one range of LoadFromCsvString may expand to; a
    // larger range adds nothing.
    static constexpr int MaxCsvRangeCount = 100000;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

    int GetInteger(int index) const;
    void SetInteger(int index, int value);

    void Add(int value);
    // Appends unless !allowDuplicate and the value is present already.
    void Add(int value, bool allowDuplicate);
    // Trimmed of white space and control characters; added as above when it is
    // a 32-bit integer, otherwise ignored.
    void Add(const QString& text, bool allowDuplicate);
    // Appends every value of another list in order; nothing for no list.
    void Add(const TIntegerList* list);

    // -1 for an empty list.
    int First() const;
    int Last() const;
    // -1 when absent.
    int IndexOf(int value) const;
    // Before position index; index == Count appends; other indexes are ignored.
    void Insert(int index, int value);
    // Ignored for an index outside the list.
    void Delete(int index);
    void Swap(int index1, int index2);
    void Sort();
    // value <= 0 empties the list; a larger value appends zeros.
    void SetCount(int value);

    // Deletes every value below fromMin or above toMax.
    void KeepValues(int fromMin, int toMax);
    // The same as KeepValues.
    void ClearOutside(int minValue, int maxValue);
    // Deletes every value from minValue to maxValue.
    void ClearInside(int minValue, int maxValue);

    bool HasValuesGreaterThan0() const;
    bool HasValuesBetween(int minValue, int maxValue) const;
    // True for 0 or 1 items.
    bool AllAreIdentical() const;
    // 0 for an empty list.
    int GetMinim() const;
    int GetMaxim() const;
    int Minim() const { return GetMinim(); }
    int Maxim() const { return GetMaxim(); }
    // Sum of the values at fromIdx..toIdx, wrapping modulo 2^32; 0 for an empty
    // list or toIdx < fromIdx.
    int GetSum(int fromIdx, int toIdx) const;
    int Sum() const { return GetSum(0, Count() - 1); }

    // Adds the values of a text such as ‘1, 3-5, 9’ separated by csvChar.
    void LoadFromCsvString(const QString& strCsv, QChar csvChar, bool allowDuplicate,
                           bool clearList);
    // The values separated by csvChar; when maxLen > 0 and the text would grow
    // beyond it, the middle is replaced by "…" before the last value.
    QString SaveToCsvString(QChar csvChar, int maxLen) const;

private:
    void checkIndex(int index) const;
    void addRange(const QString& field, bool allowDuplicate);

    TIntegerArray FItems;
};

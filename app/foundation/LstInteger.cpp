/*
 * Keeps 32-bit integers in one array and converts them to and from separated text. Loading cuts
 * the text into fields: one with a dash after its first character goes to addRange, the others to
 * the text form of Add. Both read their numbers through parseInt, so a field that is no number
 * adds nothing. GetInteger, SetInteger, Swap and GetSum check positions with checkIndex, which
 * throws, whereas Insert and Delete pass over a bad index silently.
 */
#include "LstInteger.h"

#include "FctStrNumbers.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

bool isWhiteOrControl(QChar c) {
    return c.unicode() <= 32 || c.isSpace();
}

QString stripped(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isWhiteOrControl(text[first])) {
        ++first;
    }
    while (last > first && isWhiteOrControl(text[last - 1])) {
        --last;
    }
    return text.mid(first, last - first);
}

// The range test comes first because the conversion's fallback of 0 could not be told from a real
// 0. On failure value is left untouched.
bool parseInt(const QString& text, int& value) {
    if (!IsIntTextInRange(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          false)) {
        return false;
    }
    value =
        TextToIntRange(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
    return true;
}

} // namespace

void TIntegerList::checkIndex(int index) const {
    if (index < 0 || index >= FItems.size()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
}

int TIntegerList::GetInteger(int index) const {
    checkIndex(index);
    return FItems[index];
}

void TIntegerList::SetInteger(int index, int value) {
    checkIndex(index);
    FItems[index] = value;
}

void TIntegerList::Add(int value) {
    FItems.append(value);
}

void TIntegerList::Add(int value, bool allowDuplicate) {
    if (allowDuplicate || !FItems.contains(value)) {
        FItems.append(value);
    }
}

void TIntegerList::Add(const QString& text, bool allowDuplicate) {
    int value = 0;
    if (parseInt(stripped(text), value)) {
        Add(value, allowDuplicate);
    }
}

void TIntegerList::Add(const TIntegerList* list) {
    if (list != nullptr) {
        const TIntegerArray values = list->FItems; // a copy: the list may be this one
        FItems.append(values);
    }
}

int TIntegerList::First() const {
    return FItems.isEmpty() ? -1 : FItems.first();
}

int TIntegerList::Last() const {
    return FItems.isEmpty() ? -1 : FItems.last();
}

int TIntegerList::IndexOf(int value) const {
    return static_cast<int>(FItems.indexOf(value));
}

void TIntegerList::Insert(int index, int value) {
    if (index >= 0 && index <= FItems.size()) {
        FItems.insert(index, value);
    }
}

void TIntegerList::Delete(int index) {
    if (index >= 0 && index < FItems.size()) {
        FItems.removeAt(index);
    }
}

// Both positions are checked before anything moves, so a bad one throws with the list unchanged.
void TIntegerList::Swap(int index1, int index2) {
    checkIndex(index1);
    checkIndex(index2);
    FItems.swapItemsAt(index1, index2);
}

void TIntegerList::Sort() {
    std::sort(FItems.begin(), FItems.end());
}

void TIntegerList::SetCount(int value) {
    // A negative count is raised to 0 first, since resize needs a size that is not negative.
    FItems.resize(std::max(value, 0), 0);
}

void TIntegerList::KeepValues(int fromMin, int toMax) {
    FItems.removeIf([&](int v) { return v < fromMin || v > toMax; });
}

void TIntegerList::ClearOutside(int minValue, int maxValue) {
    KeepValues(minValue, maxValue);
}

void TIntegerList::ClearInside(int minValue, int maxValue) {
    FItems.removeIf([&](int v) { return v >= minValue && v <= maxValue; });
}

bool TIntegerList::HasValuesGreaterThan0() const {
    return std::any_of(FItems.begin(), FItems.end(), [](int v) { return v > 0; });
}

bool TIntegerList::HasValuesBetween(int minValue, int maxValue) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](int v) { return v >= minValue && v <= maxValue; });
}

bool TIntegerList::AllAreIdentical() const {
    // first() is read only inside the test, which does not run for an empty list; all_of then
    // gives true.
    return std::all_of(FItems.begin(), FItems.end(), [&](int v) { return v == FItems.first(); });
}

int TIntegerList::GetMinim() const {
    return FItems.isEmpty() ? 0 : *std::min_element(FItems.begin(), FItems.end());
}

int TIntegerList::GetMaxim() const {
    return FItems.isEmpty() ? 0 : *std::max_element(FItems.begin(), FItems.end());
}

int TIntegerList::GetSum(int fromIdx, int toIdx) const {
    // Returns before the index checks, because Sum on an empty list asks for 0 to -1 and would
    // otherwise throw.
    if (FItems.isEmpty() || toIdx < fromIdx) {
        return 0;
    }
    checkIndex(fromIdx);
    checkIndex(toIdx);
    // Unsigned addition wraps by definition, where signed overflow is undefined: 2147483647 and 1
    // add up to -2147483648.
    quint32 sum = 0;
    for (int i = fromIdx; i <= toIdx; ++i) {
        sum += static_cast<quint32>(FItems[i]);
    }
    return static_cast<int>(sum);
}

// Splits the field at its first dash and appends the values from start to end, both included. An
// end that cannot be read or lies below the start, as in "5-3", adds nothing.
void TIntegerList::addRange(const QString& field, bool allowDuplicate) {
    const qsizetype dash = field.indexOf(u'-');
    int start = 0;
    int end = 0;
    // The difference is taken in 64 bits because it may not fit an int. "1-100000" has a
    // difference of 99999 and is expanded; "0-100000" reaches 100000 and is refused.
    if (!parseInt(stripped(field.left(dash)), start) ||
        !parseInt(stripped(field.mid(dash + 1)), end) || end < start ||
        qint64(end) - start >= MaxCsvRangeCount) {
        return;
    }
    // A set of the values already held spares a search through the whole list for every value of
    // the range.
    QSet<int> present;
    if (!allowDuplicate) {
        present = QSet<int>(FItems.begin(), FItems.end());
    }
    // The 64-bit counter can step past end even when end is the largest int, which lets the loop
    // finish.
    for (qint64 value = start; value <= end; ++value) {
        if (allowDuplicate || !present.contains(int(value))) {
            FItems.append(int(value));
            present.insert(int(value));
        }
    }
}

void TIntegerList::LoadFromCsvString(const QString& strCsv, QChar csvChar, bool allowDuplicate,
                                     bool clearList) {
    if (clearList) {
        Clear();
    }
    if (strCsv.isEmpty()) {
        return;
    }
    // A closing separator makes the last field end like the others: "1,3-5" is read as "1,3-5,".
    const QString text = strCsv.endsWith(csvChar) ? strCsv : strCsv + csvChar;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(csvChar); end >= 0; end = text.indexOf(csvChar, start)) {
        const QString field = text.mid(start, end - start);
        start = end + 1;
        // A dash at position 0 is a minus sign and a missing one gives -1, so "-5" and "7" are
        // single numbers while "3-5" is a range.
        if (field.indexOf(u'-') <= 0) {
            Add(field, allowDuplicate);
        } else {
            addRange(field, allowDuplicate);
        }
    }
}

QString TIntegerList::SaveToCsvString(QChar csvChar, int maxLen) const {
    if (FItems.isEmpty()) {
        return QString();
    }
    QString text = QString::number(FItems.first());
    const QString last = QString::number(FItems.last());
    for (qsizetype i = 1; i < FItems.size(); ++i) {
        const QString value = QString::number(FItems[i]);
        const bool isLast = i == FItems.size() - 1;
        // The 3 counts two separators and the ellipsis. For the values 1 to 6 with maxLen 7, "1,2"
        // is reached, then 3 + 1 + 1 + 3 = 8 exceeds 7 and the text becomes "1,2,…,6". The last
        // value skips the test, so a list of two is written in full whatever maxLen is.
        if (maxLen > 0 && !isLast && maxLen < text.size() + value.size() + last.size() + 3) {
            text += csvChar;
            text += u'\u2026';
            text += csvChar;
            text += last;
            break;
        }
        text += csvChar;
        text += value;
    }
    return text;
}

// The product's order of profiles and the name keys it compares.
#include "DrawProfList.h"

#include "FctStrEdit.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// The code point that ends at `end` (a surrogate pair counts as one) and
// where it starts.
char32_t CodePointBefore(QStringView text, qsizetype end, qsizetype& start) {
    start = end - 1;
    const QChar last = text[start];
    if (last.isLowSurrogate() && start > 0 && text[start - 1].isHighSurrogate()) {
        --start;
        return QChar::surrogateToUcs4(text[start], last);
    }
    return last.unicode();
}

bool IsDigitBefore(QStringView text, qsizetype end) {
    qsizetype start = 0;
    return end > 0 && QChar::isDigit(CodePointBefore(text, end, start));
}

// Where the run of code points before `end` whose digit-ness is `digits`
// starts.
qsizetype RunStart(QStringView text, qsizetype end, bool digits) {
    while (end > 0 && IsDigitBefore(text, end) == digits) {
        qsizetype start = 0;
        CodePointBefore(text, end, start);
        end = start;
    }
    return end;
}

// The value of a run of decimal digits; 0 when it does not fit 64 bits.
quint64 DigitsValue(QStringView digits) {
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    quint64 value = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        char32_t codePoint = digits[i].unicode();
        if (digits[i].isHighSurrogate() && i + 1 < digits.size() && digits[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(digits[i], digits[i + 1]), ++i;
        const auto digit = quint64(QChar::digitValue(codePoint));
        if (value > (largest - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

// The trailing number of a trimmed text; 0 when it does not end in a digit.
quint64 TrailingNumber(QStringView text) {
    return DigitsValue(text.sliced(RunStart(text, text.size(), true)));
}

template <typename T> int CompareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareNameKeys(const ProfNameKey& a, const ProfNameKey& b) {
    if (const int prefix = QString::compare(a.Prefix, b.Prefix))
        return prefix < 0 ? -1 : 1;
    if (const int number = CompareValues(a.Number, b.Number))
        return number;
    const int suffix = QString::compare(a.Suffix, b.Suffix);
    return suffix < 0 ? -1 : (suffix > 0 ? 1 : 0);
}

// Chainages in order; one that is no number after all others.
int CompareChainages(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return CompareValues(std::isnan(a), std::isnan(b));
    return CompareValues(a, b);
}

// What the order of a profile depends on.
struct ProfSortKey {
    int Group = 0; // 0 longitudinal, 1 connected cross section, 2 unconnected
    ProfNameKey Name;
    quint64 Piece = 0;
    double KMM = 0;
};

ProfSortKey SortKeyOf(const TDrawProf& prof) {
    ProfSortKey key;
    key.Group = prof.IsProfLong ? 0 : (prof.IsConectedPT ? 1 : 2);
    key.KMM = prof.KMM;
    if (key.Group == 1)
        return key;
    if (key.Group == 0 && prof.IsSplited) {
        const qsizetype slash = prof.NrProfil.indexOf(u'/');
        key.Name = GetProfNameKey(slash < 0 ? prof.NrProfil : prof.NrProfil.left(slash));
        key.Piece = TrailingNumber(TrimSpacesView(prof.NrProfil));
    } else {
        key.Name = GetProfNameKey(prof.NrProfil);
    }
    return key;
}

int CompareSortKeys(const ProfSortKey& a, const ProfSortKey& b) {
    if (const int group = CompareValues(a.Group, b.Group))
        return group;
    if (a.Group == 1)
        return CompareChainages(a.KMM, b.KMM);
    if (const int name = CompareNameKeys(a.Name, b.Name))
        return name;
    return CompareValues(a.Piece, b.Piece);
}

} // namespace

ProfNameKey GetProfNameKey(const QString& Name) {
    const QStringView name = TrimSpacesView(Name);
    ProfNameKey key;
    const qsizetype end = name.size();
    qsizetype numberEnd = end;
    if (!IsDigitBefore(name, end)) {
        numberEnd = RunStart(name, end, false);
        key.Suffix = name.sliced(numberEnd).toString();
    }
    const qsizetype numberStart = RunStart(name, numberEnd, true);
    key.Number = DigitsValue(name.sliced(numberStart, numberEnd - numberStart));
    key.Prefix = TrimSpacesView(name.first(numberStart)).toString();
    if (key.Prefix.isEmpty() && numberStart == numberEnd)
        std::swap(key.Prefix, key.Suffix);
    return key;
}

int CompareProfs(const TDrawProf& A, const TDrawProf& B) {
    return CompareSortKeys(SortKeyOf(A), SortKeyOf(B));
}

void TLstDrawProf::SortProfs() {
    std::vector<ProfSortKey> keys;
    keys.reserve(FItems.size());
    for (const auto& prof : FItems)
        keys.push_back(SortKeyOf(*prof));
    std::vector<std::size_t> order(FItems.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return CompareSortKeys(keys[a], keys[b]) < 0;
    });
    std::vector<std::unique_ptr<TDrawProf>> sorted;
    sorted.reserve(FItems.size());
    for (const std::size_t index : order)
        sorted.push_back(std::move(FItems[index]));
    FItems = std::move(sorted);
}

#include "GridSortKeys.h"

#include "CellEditor.h"
#include "ChunkedWork.h"
#include "CollationKeys.h"
#include "DateFormatSettings.h"
#include "FctStrEdit.h"
#include "FlatSortKeys.h"
#include "UtilCompNumbers.h"
#include "XStringGridCore.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

namespace {

// Rows per thread below which building keys is not split.
constexpr std::size_t MinKeyChunk = 1 << 14;

// A key of the text kinds: its structured part, then its text.
enum TKeyGroup : std::uint8_t { kgText, kgNoPrefix, kgEmpty };
struct TKeyText {
    TKeyGroup Group = kgText;
    int Counter = 0;
    QString Text;
};

bool IsNumericKind(TColSortType Kind) {
    return Kind == cstNumber || Kind == cstHexaNumber || Kind == cstDate;
}

QString PadLeft(const QString& Text, qsizetype Width) {
    return Text.size() >= Width ? Text : QString(Width - Text.size(), u'0') + Text;
}

// Parts of cstTextAndNumberWithPer: the text from its first digit on, ";"
// and "," (and "-" in a longer text) as "/", split at "/".
QStringList NumberedParts(const QString& Raw) {
    QString Text = Raw;
    const auto FirstDigit =
        std::find_if(Text.cbegin(), Text.cend(), [](QChar Ch) { return Ch.isDigit(); });
    if (FirstDigit != Text.cend())
        Text.remove(0, FirstDigit - Text.cbegin());
    Text.replace(u';', u'/').replace(u',', u'/');
    if (Text.size() > 1)
        Text.replace(u'-', u'/');
    return Text.split(u'/');
}

std::vector<TKeyText> NumberedPartKeys(const std::vector<QString>& Raw) {
    std::vector<QStringList> Parts(Raw.size());
    std::vector<qsizetype> Widths;
    for (std::size_t i = 0; i < Raw.size(); ++i) {
        if (Raw[i].isEmpty())
            continue;
        Parts[i] = NumberedParts(Raw[i]);
        const qsizetype Padded = std::min<qsizetype>(Parts[i].size(), MaxSortPadWidth);
        if (static_cast<qsizetype>(Widths.size()) < Padded)
            Widths.resize(static_cast<std::size_t>(Padded), 0);
        for (qsizetype j = 0; j < Padded; ++j)
            Widths[static_cast<std::size_t>(j)] =
                std::max(Widths[static_cast<std::size_t>(j)],
                         std::min<qsizetype>(Parts[i][j].size(), MaxSortPadWidth));
    }
    std::vector<TKeyText> Keys(Raw.size());
    for (std::size_t i = 0; i < Raw.size(); ++i) {
        if (Raw[i].isEmpty()) {
            Keys[i].Group = kgEmpty;
            continue;
        }
        QStringList& Row = Parts[i];
        while (Row.size() < static_cast<qsizetype>(Widths.size()))
            Row.append(QString());
        for (std::size_t j = 0; j < Widths.size(); ++j)
            Row[static_cast<qsizetype>(j)] = PadLeft(Row[static_cast<qsizetype>(j)], Widths[j]);
        Keys[i].Text = Row.join(u'/');
    }
    return Keys;
}

std::vector<TKeyText> TextAndNumberKeys(const std::vector<QString>& Formated) {
    // Views into the texts, which outlive them.
    struct TSplit {
        QStringView Prefix, Number, Suffix;
    };
    std::vector<TSplit> Splits(Formated.size());
    RunInChunks(Formated.size(), MinKeyChunk, [&](std::size_t Begin, std::size_t End) {
        for (std::size_t i = Begin; i < End; ++i)
            SplitTextNumberView(Formated[i], Splits[i].Prefix, Splits[i].Number, Splits[i].Suffix);
    });
    qsizetype Width = 0;
    for (const TSplit& Split : Splits)
        Width = std::max(Width, std::min<qsizetype>(Split.Number.size(), MaxSortPadWidth));
    std::vector<TKeyText> Keys(Formated.size());
    RunInChunks(Formated.size(), MinKeyChunk, [&](std::size_t Begin, std::size_t End) {
        for (std::size_t i = Begin; i < End; ++i) {
            const TSplit& Split = Splits[i];
            if (Split.Prefix.isEmpty() && Split.Number.isEmpty()) {
                Keys[i].Group = kgEmpty;
                continue;
            }
            Keys[i].Group = Split.Prefix.isEmpty() ? kgNoPrefix : kgText;
            // Prefix, the number padded with zeros to Width, suffix.
            QString& Key = Keys[i].Text;
            Key.reserve(Split.Prefix.size() + std::max(Width, Split.Number.size()) +
                        Split.Suffix.size());
            Key += Split.Prefix;
            Key.resize(Key.size() + std::max<qsizetype>(0, Width - Split.Number.size()), u'0');
            Key += Split.Number;
            Key += Split.Suffix;
        }
    });
    return Keys;
}

// The keys of a text kind, one per data row; empty cells counted in row
// order when Counted.
std::vector<TKeyText> TextKeys(const TXStringGridCore& Grid, int ACol, TColSortType Kind,
                               bool Counted) {
    const int First = Grid.FixedRows();
    const std::size_t Rows = static_cast<std::size_t>(Grid.RowCount() - First);
    std::vector<QString> Texts(Rows);
    RunInChunks(Rows, MinKeyChunk, [&](std::size_t Begin, std::size_t End) {
        for (std::size_t i = Begin; i < End; ++i) {
            const int Row = First + static_cast<int>(i);
            Texts[i] =
                Kind == cstTextAndNumber ? Grid.GetFormatedCells(ACol, Row) : Grid.Cells(ACol, Row);
        }
    });
    std::vector<TKeyText> Keys;
    if (Kind == cstTextAndNumberWithPer)
        Keys = NumberedPartKeys(Texts);
    else if (Kind == cstTextAndNumber)
        Keys = TextAndNumberKeys(Texts);
    else {
        Keys.resize(Rows);
        for (std::size_t i = 0; i < Rows; ++i) {
            QString& Text = Texts[i];
            if (Text.isEmpty())
                Keys[i].Group = kgEmpty;
            else if (Kind == cstTextExludeFirstNr) {
                const auto NotDigit = std::find_if(Text.cbegin(), Text.cend(),
                                                   [](QChar Ch) { return !Ch.isDigit(); });
                Keys[i].Text = Text.mid(NotDigit - Text.cbegin());
            } else
                Keys[i].Text = std::move(Text);
        }
    }
    int Counter = 0;
    for (TKeyText& Key : Keys)
        if (Key.Group == kgEmpty && Counted)
            Key.Counter = ++Counter;
    return Keys;
}

// The value of a numeric kind for each data row.
std::vector<double> NumericKeys(const TXStringGridCore& Grid, int ACol, TColSortType Kind) {
    const TCellEditor* Editor =
        ACol < Grid.Columns().Count() ? Grid.Columns().Items(ACol).Editor() : nullptr;
    const TDateFormatSettings DateSettings =
        Editor != nullptr ? Editor->CellFormat().FSForDate : TDateFormatSettings();
    std::vector<double> Values;
    Values.reserve(static_cast<std::size_t>(Grid.RowCount() - Grid.FixedRows()));
    for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row) {
        if (Kind == cstHexaNumber) {
            Values.push_back(static_cast<double>(HexTextToInt(Grid.Cells(ACol, Row))));
            continue;
        }
        const QString Text = Grid.GetFormatedCells(ACol, Row);
        QDate Date;
        if (Text.isEmpty())
            Values.push_back(-1E-6);
        else if (Kind == cstDate && TextToDate(Text, DateSettings, Date))
            Values.push_back(static_cast<double>(Date.toJulianDay()));
        else
            Values.push_back(UtilComp::TextToReal(Text));
    }
    return Values;
}

// Ties of the structured parts are broken by the texts through Compare.
// Descending turns the order round, but empty cells stay last.
template <typename TextOrder>
int CompareKeys(const TKeyText& A, const TKeyText& B, const TextOrder& CompareTexts,
                std::size_t IndexA, std::size_t IndexB, bool Ascending) {
    const int Sign = Ascending || A.Group == kgEmpty || B.Group == kgEmpty ? 1 : -1;
    if (A.Group != B.Group)
        return A.Group < B.Group ? -Sign : Sign;
    if (A.Counter != B.Counter)
        return A.Counter < B.Counter ? -1 : 1;
    return Sign * CompareTexts(IndexA, IndexB);
}

std::vector<int> Identity(std::size_t Count) {
    std::vector<int> Order(Count);
    std::iota(Order.begin(), Order.end(), 0);
    return Order;
}

// The row order by main and dependent keys, each tie of the structured parts
// broken by Texts(key index, a, b) for the main (0) and dependent (1) keys.
template <typename TextOrder>
std::vector<int> OrderByKeys(const std::vector<TKeyText>& Main,
                             const std::vector<TKeyText>& Dependent, const TextOrder& CompareTexts,
                             bool Ascending) {
    std::vector<int> Order = Identity(Main.size());
    StableSortInChunks(Order, [&](int a, int b) {
        const auto A = static_cast<std::size_t>(a);
        const auto B = static_cast<std::size_t>(b);
        const int ByMain = CompareKeys(
            Main[A], Main[B], [&](std::size_t x, std::size_t y) { return CompareTexts(0, x, y); },
            A, B, Ascending);
        if (ByMain != 0 || Dependent.empty())
            return ByMain < 0;
        return CompareKeys(
                   Dependent[A], Dependent[B],
                   [&](std::size_t x, std::size_t y) { return CompareTexts(1, x, y); }, A, B,
                   Ascending) < 0;
    });
    return Order;
}

// Appends a code unit in one to three bytes whose order is the units'
// order: below 0x80 as itself, below 0x4000 as 0x80 + its high byte and its
// low byte, else as 0xC0 + its top four bits and two bytes of six bits.
void AppendOrderedUnit(char16_t Unit, std::vector<unsigned char>& Bytes) {
    if (Unit < 0x80) {
        Bytes.push_back(static_cast<unsigned char>(Unit));
    } else if (Unit < 0x4000) {
        Bytes.push_back(static_cast<unsigned char>(0x80 + (Unit >> 8)));
        Bytes.push_back(static_cast<unsigned char>(Unit & 0xFF));
    } else {
        Bytes.push_back(static_cast<unsigned char>(0xC0 + (Unit >> 12)));
        Bytes.push_back(static_cast<unsigned char>(Unit >> 6 & 0x3F));
        Bytes.push_back(static_cast<unsigned char>(Unit & 0x3F));
    }
}

// Appends a key whose bytes order texts as CompareTextLogical does, for
// texts whose digits are all ASCII: characters folded one by one, each digit
// run as "0", its length without leading zeros (two units) and those digits.
// Against any other character a run compares as its first digit would, and
// two runs compare by value. Ties are broken by the texts themselves.
void AppendNaturalOrderKey(const QString& Text, std::vector<unsigned char>& Bytes) {
    for (qsizetype i = 0; i < Text.size();) {
        const char16_t Unit = Text[i].unicode();
        if (Unit < 0x80 && (Unit < u'0' || Unit > u'9')) {
            // Case folding changes only the capitals in ASCII.
            AppendOrderedUnit(
                Unit >= u'A' && Unit <= u'Z' ? static_cast<char16_t>(Unit + (u'a' - u'A')) : Unit,
                Bytes);
            ++i;
            continue;
        }
        if (!Text[i].isDigit()) {
            AppendOrderedUnit(Text[i].toCaseFolded().unicode(), Bytes);
            ++i;
            continue;
        }
        qsizetype End = i;
        while (End < Text.size() && Text[End].isDigit())
            ++End;
        qsizetype First = i;
        while (End - First > 1 && Text[First] == u'0')
            ++First;
        const qsizetype Length = End - First;
        AppendOrderedUnit(u'0', Bytes);
        AppendOrderedUnit(static_cast<char16_t>(Length >> 16), Bytes);
        AppendOrderedUnit(static_cast<char16_t>(Length & 0xFFFF), Bytes);
        for (qsizetype j = First; j < End; ++j)
            AppendOrderedUnit(Text[j].unicode(), Bytes);
        i = End;
    }
}

bool HasOnlyAsciiDigits(const std::vector<TKeyText>& Keys) {
    return std::all_of(Keys.begin(), Keys.end(), [](const TKeyText& Key) {
        return std::none_of(Key.Text.cbegin(), Key.Text.cend(),
                            [](QChar Ch) { return Ch.unicode() > 0x7F && Ch.isDigit(); });
    });
}

int Ordinal(const QString& A, const QString& B) {
    const int Result = A.compare(B);
    return Result == 0 ? 0 : (Result < 0 ? -1 : 1);
}

// The structured part of a key as one number: its group, then its counter
// (below 2^30, as row counts are).
std::uint32_t PackedPart(const TKeyText& Key) {
    return static_cast<std::uint32_t>(Key.Group) << 30 | static_cast<std::uint32_t>(Key.Counter);
}

// Keys whose bytes are the natural-order keys.
TFlatSortKeys NaturalOrderFlatKeys(const std::vector<TKeyText>& Keys) {
    return TFlatSortKeys(Keys.size(), PackedPart(TKeyText{kgEmpty, 0, {}}), [&] {
        return [&](std::size_t i, std::vector<unsigned char>& Bytes) {
            AppendNaturalOrderKey(Keys[i].Text, Bytes);
            return PackedPart(Keys[i]);
        };
    });
}

// Keys whose bytes are the default locale's case-sensitive collation keys,
// one collator per thread. The structured part never reaches the collator.
TFlatSortKeys CollationFlatKeys(const std::vector<TKeyText>& Keys) {
    return TFlatSortKeys(Keys.size(), PackedPart(TKeyText{kgEmpty, 0, {}}), [&] {
        auto Writer = std::make_shared<TCollationKeyWriter>();
        return [&, Writer](std::size_t i, std::vector<unsigned char>& Bytes) {
            if (Keys[i].Group != kgEmpty)
                Writer->Append(Keys[i].Text, Bytes);
            return PackedPart(Keys[i]);
        };
    });
}

} // namespace

std::vector<int> SortedRowOrder(const TXStringGridCore& Grid, int ACol, int AColDependent,
                                TColSortType Kind, TColSortType DependentKind, bool Ascending) {
    if (Kind == cstNone)
        return {};
    if (IsNumericKind(Kind)) {
        // (value, row) pairs sorted as they are, without a lookup per comparison.
        const std::vector<double> Values = NumericKeys(Grid, ACol, Kind);
        std::vector<std::pair<double, int>> Pairs(Values.size());
        for (std::size_t i = 0; i < Values.size(); ++i)
            Pairs[i] = {Values[i], static_cast<int>(i)};
        StableSortInChunks(Pairs, [Ascending](const auto& A, const auto& B) {
            if (std::isnan(A.first) || std::isnan(B.first))
                return !std::isnan(A.first) && std::isnan(B.first);
            return Ascending ? A.first < B.first : A.first > B.first;
        });
        std::vector<int> Order(Pairs.size());
        for (std::size_t k = 0; k < Pairs.size(); ++k)
            Order[k] = Pairs[k].second;
        return Order;
    }
    // A numeric dependent kind builds no text keys, so it orders nothing.
    const bool WithDependent =
        AColDependent >= 0 && DependentKind != cstNone && !IsNumericKind(DependentKind);
    const std::vector<TKeyText> Main = TextKeys(Grid, ACol, Kind, !WithDependent);
    const std::vector<TKeyText> Dependent =
        WithDependent ? TextKeys(Grid, AColDependent, DependentKind, false)
                      : std::vector<TKeyText>();
    const std::vector<TKeyText>* Keys[] = {&Main, &Dependent};
    if (Kind == cstFiles && !(HasOnlyAsciiDigits(Main) && HasOnlyAsciiDigits(Dependent)))
        return OrderByKeys(
            Main, Dependent,
            [&](int Which, std::size_t a, std::size_t b) {
                return CompareTextLogical((*Keys[Which])[a].Text, (*Keys[Which])[b].Text);
            },
            Ascending);
    const TFlatSortKeys* DependentKeys = nullptr;
    if (Kind == cstFiles) {
        // The common case, one key per row instead of folding per comparison;
        // equal keys are ordered by their texts.
        const TFlatSortKeys Natural[] = {NaturalOrderFlatKeys(Main),
                                         NaturalOrderFlatKeys(Dependent)};
        if (WithDependent)
            DependentKeys = &Natural[1];
        return OrderByFlatKeys(
            Natural[0], DependentKeys,
            [&](int Which, std::size_t a, std::size_t b) {
                return Ordinal((*Keys[Which])[a].Text, (*Keys[Which])[b].Text);
            },
            Ascending);
    }
    const TFlatSortKeys Collated[] = {CollationFlatKeys(Main), CollationFlatKeys(Dependent)};
    if (WithDependent)
        DependentKeys = &Collated[1];
    return OrderByFlatKeys(
        Collated[0], DependentKeys, [](int, std::size_t, std::size_t) { return 0; }, Ascending);
}

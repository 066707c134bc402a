/*
 * Compares the byte keys that TCollationKeyWriter writes with the sort keys of QCollator. For each
 * of five locales, every pair from a fixed set of generated texts is ordered by its bytes and by
 * the collator, and the two signs must agree. A last check shows that Append adds to a buffer that
 * already holds data.
 */
#include "CollationKeys.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// memcmp promises a sign, not a size, so results are brought to -1, 0 or 1 before they are
// compared.
int Sign(int Value) {
    return Value < 0 ? -1 : (Value > 0 ? 1 : 0);
}

int CompareBytes(const std::vector<unsigned char>& A, const std::vector<unsigned char>& B) {
    const std::size_t Shorter = std::min(A.size(), B.size());
    // Empty keys skip memcmp, since data() of an empty vector may be null.
    const int Order = Shorter == 0 ? 0 : std::memcmp(A.data(), B.data(), Shorter);
    if (Order != 0)
        return Sign(Order);
    // When one key is the start of the other, the shorter comes first.
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// Texts from an alphabet where case, accents, combining marks, digits,
// punctuation, zeros, lone and paired surrogates meet.
QStringList MixedTexts() {
    // The zero character is added apart because fromUtf16 stops at it. Picking single units can
    // split the emoji's surrogate pair, which gives lone halves.
    const QString Alphabet =
        QString::fromUtf16(u"aAbB\u00E4\u00C4zZ\u00DF-' 09\u0301\u0131I\u00E5") + QChar(0) +
        QChar(0xD800) + QString::fromUtf16(u"\U0001F600");
    QStringList Texts = {QString(), QStringLiteral("a"), QStringLiteral("A")};
    std::uint32_t State = 2024;
    for (int i = 0; i < 160; ++i) {
        QString Text;
        for (int Length = static_cast<int>(State % 6) + 1; Length > 0; --Length) {
            State = State * 1103515245U + 12345U;
            // The upper bits are used because the low bits of such a generator repeat quickly.
            Text += Alphabet[(State >> 16) % Alphabet.size()];
        }
        Texts.append(Text);
    }
    return Texts;
}

} // namespace

TEST(CollationKeys, BytesOrderTextsAsTheCollatorsKeysDo) {
    const QStringList Texts = MixedTexts();
    for (const QLocale& Locale :
         {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
          QLocale(QLocale::Swedish, QLocale::Sweden), QLocale(QLocale::Turkish, QLocale::Turkey),
          QLocale(QLocale::Romanian, QLocale::Romania)}) {
        SCOPED_TRACE(Locale.name().toStdString());
        QCollator Collator(Locale);
        Collator.setCaseSensitivity(Qt::CaseSensitive);
        TCollationKeyWriter Writer(Locale);
        std::vector<QCollatorSortKey> Expected;
        std::vector<std::vector<unsigned char>> Keys(static_cast<std::size_t>(Texts.size()));
        for (qsizetype i = 0; i < Texts.size(); ++i) {
            Expected.push_back(Collator.sortKey(Texts[i]));
            Writer.Append(Texts[i], Keys[static_cast<std::size_t>(i)]);
        }
        // The count rises just on a disagreement, as && skips it otherwise; the first three are
        // printed, and the total is checked after the loops.
        int Mismatches = 0;
        for (std::size_t a = 0; a < Keys.size(); ++a)
            for (std::size_t b = 0; b < Keys.size(); ++b)
                if (CompareBytes(Keys[a], Keys[b]) != Sign(Expected[a].compare(Expected[b])) &&
                    ++Mismatches <= 3)
                    ADD_FAILURE() << Texts[static_cast<qsizetype>(a)].toStdString() << " against "
                                  << Texts[static_cast<qsizetype>(b)].toStdString();
        EXPECT_EQ(Mismatches, 0);
    }
    // Appending adds to what the buffer holds.
    TCollationKeyWriter Writer(QLocale::c());
    std::vector<unsigned char> Bytes = {7};
    Writer.Append(QStringLiteral("ab"), Bytes);
    EXPECT_EQ(Bytes, (std::vector<unsigned char>{7, 'a', 'b'}));
}

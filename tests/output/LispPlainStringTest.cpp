#include "LispPlainString.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

// A text is plain only when every unit is printable ASCII other than a double
// quote and a backslash: one unit of every other kind, at every place of texts
// of every length up to ten, makes it not plain, also a unit whose low seven
// bits are those of a plain one. A plain text is copied as its bytes.
TEST(LispPlainStringTest, PlainOnlyWithoutAnyOtherUnit) {
    const char16_t others[] = {u'"', u'\\', 0, 31, 0x80, 0xE9, 0xA2, 0x141, 0x219, 0xFF41};
    for (int size = 0; size <= 10; ++size) {
        QString plain;
        for (int i = 0; i < size; ++i) {
            plain += QChar(char16_t(u' ' + (i * 7) % 95));
        }
        plain.replace(u'"', u'!').replace(u'\\', u'~');
        std::string bytes(std::size_t(size), '\0');
        ASSERT_TRUE(CopyPlainLispString(bytes.data(), plain)) << size;
        EXPECT_EQ(QString::fromLatin1(bytes), plain);
        for (int at = 0; at < size; ++at) {
            for (const char16_t other : others) {
                QString text = plain;
                text[at] = QChar(other);
                EXPECT_FALSE(CopyPlainLispString(bytes.data(), text))
                    << "size " << size << " at " << at << " unit " << int(other);
            }
        }
    }
    std::string bytes(2, '\0');
    EXPECT_TRUE(CopyPlainLispString(bytes.data(), u"\x7f "));
}

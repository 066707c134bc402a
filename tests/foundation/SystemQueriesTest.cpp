/*
 * Checks number separators, locale, program version and standard folders as the program sees them
 * on Linux. The separator tests set Qt's default locale, which the whole process shares, and put
 * the system locale back before they compare results, so that a failed check can't leave German
 * settings to later tests. Queries that only make sense on Windows must give fixed neutral
 * answers.
 */
#include "SystemQueries.h"
#include "FctStrNumbers.h"
#include "NumberFormat.h"
#include "NumberFormatFixture.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

TEST_F(NumberFormatTest, SetFormatSeparators) {
    SetFormatSeparators(false);
    EXPECT_EQ(NumberFormat::decimalSeparator(), QChar(u'.'));
    EXPECT_TRUE(NumberFormat::thousandSeparator().isNull());

    // German swaps both separators compared with the point format, so a mix-up of the two would
    // show. The locale is reset before the checks: the separators must have been stored by the
    // call and not be read from the locale again.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetFormatSeparators(true);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(NumberFormat::decimalSeparator(), QChar(u','));
    EXPECT_EQ(NumberFormat::thousandSeparator(), QChar(u'.'));
    EXPECT_EQ(FloatToTextNum(1234.5, 2, true), QStringLiteral("1.234,50"));

    // The third argument is still true, yet 1234.5 loses its grouping: this call must clear the
    // thousands separator left by the German format as well as set the point.
    SetPointDecimalSeparator();
    EXPECT_EQ(FloatToTextNum(1234.5, 2, true), QStringLiteral("1234.50"));
}

TEST(SystemQueries, LocaleSeparators) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString thousands, decimal;
    GetLocaleSeparators(thousands, decimal);
    QChar thousandsChar, decimalChar;
    GetLocaleSeparatorChars(thousandsChar, decimalChar);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(thousands, QStringLiteral("."));
    EXPECT_EQ(decimal, QStringLiteral(","));
    EXPECT_EQ(thousandsChar, QChar(u'.'));
    EXPECT_EQ(decimalChar, QChar(u','));
}

TEST(SystemQueries, ProgramFacts) {
    EXPECT_EQ(IsUserAdministrator(), geteuid() == 0);
    EXPECT_TRUE(Is64BitProgram);
    EXPECT_EQ(GetWindowsBitsText(), QStringLiteral("64-bit Linux"));

    const QString full = GetExeVersionFull();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(full).hasMatch())
        << full.toStdString();
    // The added point makes the match end at a whole number: 1.2 must not pass as the start of
    // 1.23.0.0.
    EXPECT_TRUE(full.startsWith(GetExeVersionShort() + u'.'));
    EXPECT_EQ(GetExeVersionShort().count(u'.'), 1);
}

TEST(SystemQueries, WindowsOnlyFactsReadAsAbsent) {
    EXPECT_FALSE(IsWindowsNT());
    EXPECT_EQ(GetWindowsVersion(), 0);
    EXPECT_FALSE(IsWindows7OrLater());
    EXPECT_EQ(GetTaskbarGlomLevel(), 255);
    EXPECT_FALSE(IsTaskbarAlwaysCombined());
}

TEST(SystemQueries, SpecialFoldersEndWithADelimiter) {
    const QString documents = GetSpecialFolder(SpecialFolderDocuments);
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_TRUE(documents.endsWith(u'/'));
    // Qt gives the folder without a closing slash, so the delimiter is cut off before the
    // comparison.
    EXPECT_EQ(documents.chopped(1),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_TRUE(GetSpecialFolder(SpecialFolderDesktop).endsWith(u'/'));
    EXPECT_TRUE(GetDownloadsFolder().endsWith(u'/'));
    // Unknown folder numbers, below or above the range, give an empty text and not a lone
    // delimiter.
    EXPECT_EQ(GetSpecialFolder(-1), QString());
    EXPECT_EQ(GetSpecialFolder(9999), QString());
}

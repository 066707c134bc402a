/*
 * Checks the forms' language tables against the shipped English file, from both sides. One test
 * walks the tables and looks up each line they name; another reads the raw file and compares its
 * unused lines with a fixed list. The remaining tests apply one table to a real form and check two
 * single messages. The tests that need parsed texts share one language object, loaded on first
 * use.
 */
#include "FormBuilder.h"
#include "FormChild.h"
#include "FormLangCheck.h"
#include "FormScreenshot.h"
#include "FrmOptAranj.h"

#include "ChmHelp.h"
#include "DesktopOpen.h"
#include "FisLmb.h"
#include "LangSetup.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The language file the program ships, read from beside the test program.
const TLangFile& ShippedEnglish() {
    // Both statics are set once, on the first call, but the expectation below runs on each call,
    // so a failed load is reported in each test that asks for the language.
    static TLangFile english(-1);
    static const bool loaded = english.LoadLangFromFile(QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/Sorvan-english.lng"));
    EXPECT_TRUE(loaded);
    return english;
}

} // namespace

TEST(FormLangTableTest, EveryFormsLinesExistAndItsNamesAreUnique) {
    const TLangFile& english = ShippedEnglish();
    ASSERT_FALSE(english.GetLangCapt(1).isEmpty()) << "the shipped language file is read";
    ASSERT_FALSE(AllFormLangTables().empty());
    for (const NamedFormLangTable& form : AllFormLangTables()) {
        SCOPED_TRACE(std::string(form.form));
        // The set starts empty for each form, so two forms may use the same name. Names are
        // compared whole, so "List#0" and "List#1" would count as two.
        QSet<QString> names;
        for (const LangTextLine& entry : form.table) {
            const QString name =
                QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
            EXPECT_FALSE(name.isEmpty()) << "line " << entry.line;
            EXPECT_FALSE(names.contains(name)) << name.toStdString() << " twice";
            names.insert(name);
            // Only Hint entries are looked up as hints; other targets, Text among them, take the
            // caption of their line.
            const QString text = entry.target == LangTextTarget::Hint
                                     ? english.GetLangHint(entry.line)
                                     : english.GetLangCapt(entry.line);
            EXPECT_FALSE(text.trimmed().isEmpty())
                << name.toStdString() << ": line " << entry.line << " is missing";
        }
    }
}

// The lines of the shipped file that hold "X", whole: the lines the program
// never reads (docs/language-file.md) and line 653, read and empty by design.
TEST(FormLangTableTest, NoLineTheProgramReadsIsEmpty) {
    // Both ends of a range are included: {18, 19} covers two lines and {101, 101} one.
    const std::vector<std::pair<int, int>> unread{
        {18, 19},   {30, 75},   {85, 96},   {101, 101}, {116, 116}, {137, 142},
        {145, 146}, {150, 158}, {163, 164}, {171, 171}, {182, 182}, {185, 185},
        {188, 188}, {190, 190}, {377, 377}, {402, 402}, {420, 420}, {471, 471},
        {483, 483}, {494, 494}, {511, 511}, {515, 515}, {521, 521}, {524, 528},
        {553, 554}, {556, 571}, {573, 574}, {580, 581}, {586, 592}, {596, 597},
        {606, 608}, {622, 623}, {632, 632}, {638, 638}, {646, 646}, {653, 653}};
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/Sorvan-english.lng"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's first line falls at index 0, which the loop skips, so number 18 in the list is
    // the nineteenth line of the file.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), ProgLangFileLines);
    for (int line = 1; line < ProgLangFileLines; ++line) {
        const bool listed = std::any_of(unread.begin(), unread.end(), [line](const auto& range) {
            return line >= range.first && line <= range.second;
        });
        const bool empty =
            lines[line].trimmed().compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0;
        // The comparison works both ways: an "X" on an unlisted line fails, and so does a listed
        // line that has been given text. Whoever starts or stops using a line must change the list
        // too.
        EXPECT_EQ(empty, listed) << "line " << line << ": " << lines[line].toStdString();
    }
}

TEST(FormLangTableTest, TheTableGivesCaptionsAndTextsTheLanguagesLines) {
    const TLangFile& english = ShippedEnglish();
    TFormOptAranj form;
    ExpectLangTableNamesResolve(form, OptAranjLangTable());
    ApplyLangTable(form, OptAranjLangTable(), english);
    EXPECT_EQ(form.windowTitle(), english.GetLangCapt(495));
    EXPECT_EQ(Child<QLabel>(form, "LabelMsg")->text(), english.GetLangCapt(500));
    EXPECT_EQ(Child<QGroupBox>(form, "RadioGroupOpt")->title(), english.GetLangCapt(501));
    EXPECT_EQ(Child<QCheckBox>(form, "CheckBoxApplyAll")->text(), english.GetLangCapt(510));
    // The captions are compared before InitForm runs, so they show what ApplyLangTable set by
    // itself.
    TArrangeChoiceArgs args;
    args.HasCols = args.HasRows = true;
    form.InitForm(args, 0);
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("FormOptAranj-english.png")));
    TOptAranjTexts texts;
    texts.Load(english);
    EXPECT_EQ(texts.FSNewRow, english.GetLangCapt(509));
    EXPECT_EQ(texts.FProfCaption, english.GetLangCapt(496));
    // A name the table lacks gives back the caller's own text.
    EXPECT_EQ(LangTextOf(english, OptAranjLangTable(), "NoSuchEntry", QStringLiteral("kept")),
              QStringLiteral("kept"));
}

// The program's own messages stand on the lines the code reads.
TEST(FormLangTableTest, HelpAndDocumentMessagesStandOnTheirLines) {
    const TLangFile& english = ShippedEnglish();
    // Only the start of each message is compared, so its later wording can change without breaking
    // the test.
    EXPECT_TRUE(english.GetLangCapt(LangLineHelpNotAvailable).startsWith("Help is not available"));
    EXPECT_TRUE(english.GetLangCapt(LangLineNotOpened).startsWith("No program could be started"));
}

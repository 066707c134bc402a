#include "FormBuilder.h"
#include "FormChild.h"
#include "FormLangCheck.h"
#include "FormScreenshot.h"
#include "FrmOptAranj.h"

#include "ChmHelp.h"
#include "FisLmb.h"
#include "GridWordExport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The language file the program ships, read from beside the test program.
const TLangFile& ShippedEnglish() {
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
        QSet<QString> names;
        for (const LangTextLine& entry : form.table) {
            const QString name =
                QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
            EXPECT_FALSE(name.isEmpty()) << "line " << entry.line;
            EXPECT_FALSE(names.contains(name)) << name.toStdString() << " twice";
            names.insert(name);
            const QString text = entry.target == LangTextTarget::Hint
                                     ? english.GetLangHint(entry.line)
                                     : english.GetLangCapt(entry.line);
            EXPECT_FALSE(text.trimmed().isEmpty())
                << name.toStdString() << ": line " << entry.line << " is missing";
        }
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
    TArrangeChoiceArgs args;
    args.HasCols = args.HasRows = true;
    form.InitForm(args, 0);
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("FormOptAranj-english.png")));
    TOptAranjTexts texts;
    texts.Load(english);
    EXPECT_EQ(texts.FSNewRow, english.GetLangCapt(509));
    EXPECT_EQ(texts.FProfCaption, english.GetLangCapt(496));
    EXPECT_EQ(LangTextOf(english, OptAranjLangTable(), "NoSuchEntry", QStringLiteral("kept")),
              QStringLiteral("kept"));
}

// The program's own messages stand on the lines the code reads.
TEST(FormLangTableTest, HelpAndDocumentMessagesStandOnTheirLines) {
    const TLangFile& english = ShippedEnglish();
    EXPECT_TRUE(english.GetLangCapt(LangLineHelpNotAvailable).startsWith("Help is not available"));
    EXPECT_TRUE(english.GetLangCapt(LangLineTableNotOpened).startsWith("The table was written to"));
}

/*
 * Checks the English language file and the step that copies its lines into the texts shared by
 * dialogs and units. One fixture reads the file into a language object of its own and looks at
 * layout, filled lines and layer tables. The other loads the file, with some lines replaced if
 * asked, as the program's language file, calls SetProgramLangTexts and compares the shared texts.
 * The load has to come first, since the copy takes whatever the program's file holds at that
 * moment.
 */
#include "LangSetup.h"
#include "FileTestFixture.h"
#include "LangTestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <initializer_list>
#include <vector>

namespace {

// Line numbers first .. last.
std::vector<int> range(int first, int last) {
    // Both ends belong to the range: range(11, 16) gives six numbers. With first greater than last
    // the result is empty.
    std::vector<int> lines;
    for (int line = first; line <= last; ++line)
        lines.push_back(line);
    return lines;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    // The parts are appended in the order given, without sorting or dropping duplicates, so a
    // failure message names lines in the order they were listed.
    std::vector<int> all;
    for (const std::vector<int>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class LangSetupEnglishLangFileTest : public FileTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests need not check again
    // that the file was loaded.
    void SetUp() override { ASSERT_TRUE(lang.LoadLangFromFile(CopyEnglishLangFile(folder))); }

    // A separate object, so these tests leave the program's own language file as it is and need no
    // guard.
    TLangFile lang{-1};
};

class LangSetupTest : public FileTest {
protected:
    // The English file with some lines replaced, loaded as the program's file.
    void loadEnglish(std::initializer_list<std::pair<int, QByteArray>> changes = {}) {
        // The changes are made to a copy in the test's folder; the file beside the test program
        // stays whole for other tests.
        const QString file = CopyEnglishLangFile(folder);
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = in.readAll().split('\n');
        // Closed before the same path is written again.
        in.close();
        for (const auto& [line, text] : changes)
            lines[line] = text + '\r';
        folder.writeFile(QStringLiteral("Sorvan-english.lng"), lines.join('\n'));
        ASSERT_TRUE(ProgLangFile().LoadLangFromFile(file));
    }

    // A member, so it is built before the test loads anything and saves the earlier texts; it puts
    // them back when the fixture is destroyed, even after a failed assertion.
    SharedTextsGuard guard;
};

} // namespace

TEST_F(LangSetupEnglishLangFileTest, HasTheLayoutTheProgramReads) {
    QFile file(CopyEnglishLangFile(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The three bytes are the UTF-8 byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The expected count includes the last line, which therefore has to end with a line break too.
    EXPECT_EQ(bytes.count("\r\n"), ProgLangFileLines);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The same count for line feeds alone shows that none stands without its carriage return.
    EXPECT_EQ(bytes.count('\n'), ProgLangFileLines);

    // Lines with a caption: the standard buttons, the about box, the update
    // dialog, the grid menu, the dialogs' titles, prompts and filters, the
    // message titles, the configuration defaults, the layer and band tables.
    const std::vector<int> captions = join({
        {1, 2, 4},
        range(11, 16),
        {20, 28, 29, 76, 77, 78, 79, 81, 83, 84},
        range(102, 115),
        range(117, 136),
        {143, 144, 147, 148, 149},
        range(159, 162),
        range(165, 170),
        range(172, 181),
        {183, 184, 186, 187, 189},
        range(516, 520),
        range(647, 652),
        range(654, 691),
    });
    for (int line : captions)
        EXPECT_FALSE(lang.GetLangCapt(line).isEmpty()) << "line " << line;
    for (int line : {108, 109})
        EXPECT_FALSE(lang.GetLangHint(line).isEmpty()) << "hint of line " << line;
    EXPECT_TRUE(lang.GetLangCapt(653).isEmpty()); // the second object name

    // The numbered messages that the program shows.
    lang.SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent, NrlStartMsgErr);
    // The number ranges have gaps on purpose: numbers between them, such as 124 to 142, are not
    // looked up here.
    for (int nr : join({range(100, 123), {143, 146, 147, 148}, range(153, 156), range(164, 166)}))
        EXPECT_FALSE(lang.GetTxtMsgErr(nr).isEmpty()) << "error " << nr;
    for (int nr : range(700, 706))
        EXPECT_FALSE(lang.GetTxtMsgAtent(nr).isEmpty()) << "warning " << nr;
    for (int nr : join({range(500, 512), range(515, 522)}))
        EXPECT_FALSE(lang.GetTxtMsgConfirm(nr).isEmpty()) << "confirmation " << nr;
    for (int nr : {400, 401})
        EXPECT_FALSE(lang.GetTxtMsgInfo(nr).isEmpty()) << "information " << nr;
    // GetTxtMsg is given its start line and first number, 900, with the call, while the four kinds
    // above rely on the starts set beforehand.
    for (int nr : range(900, 904))
        EXPECT_FALSE(lang.GetTxtMsg(nr, NrlStartMsgOnce, 900, QString()).isEmpty())
            << "question " << nr;
}

TEST_F(LangSetupEnglishLangFileTest, HoldsTheDefaultLayerAndBandTables) {
    // toInt returns 0 for text that is no number, and 0 lies within the accepted 0 to 2, so the
    // flag is needed to tell the two apart.
    bool isNumber = false;
    const int captionLanguage = lang.GetLangCapt(656).toInt(&isNumber);
    EXPECT_TRUE(isNumber && captionLanguage >= 0 && captionLanguage <= 2);

    // Captures the first field and the number. For "PCT,Y,0_pnt_number,7,Y,Y" these are "PCT" and
    // "7".
    const QRegularExpression layer(
        QStringLiteral("^([A-Z_-]+),[YN],[^,;]+,([0-9]{1,3}),[YN],[YN]$"));
    for (int line : range(657, 670)) {
        const QRegularExpressionMatch match = layer.match(lang.GetLangCapt(line));
        ASSERT_TRUE(match.hasMatch()) << "line " << line;
        EXPECT_EQ(match.captured(1) == QStringLiteral("PCT"), line < 663) << "line " << line;
        const int colour = match.captured(2).toInt();
        // The pattern lets three digits through, up to 999, so the upper limit is checked here.
        EXPECT_TRUE(colour >= 1 && colour <= 255) << "line " << line;
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(lang.GetLangCapt(657 + k), DefPointLayers[k]);
}

TEST_F(LangSetupTest, CopiesTheEnglishTextsIntoTheDialogsAndUnits) {
    loadEnglish();
    SetProgramLangTexts();

    EXPECT_EQ(ProgLangFile().GetTxtMsgErr(164, QStringLiteral("a.txt")),
              QStringLiteral("File \u201Ea.txt\u201D cannot be accessed!"));
    // A reference to the shared texts, so it shows what the copy above has just put there.
    const TMsgDlgTexts& messages = MsgDlgTexts();
    EXPECT_EQ(messages.captions[mbOK], QStringLiteral("OK"));
    EXPECT_EQ(messages.captions[mbYesToAll], QStringLiteral("Yes to &All"));
    EXPECT_EQ(messages.captions[mbIunderstand], QStringLiteral("I &understand"));
    EXPECT_EQ(messages.titleConfirm, QStringLiteral("Confirmation"));
    EXPECT_EQ(messages.titleError, QStringLiteral("Error"));
    // The shared text keeps "..." where the file and folder names go, and its line break is a
    // carriage return with a line feed.
    EXPECT_EQ(messages.cannotSave,
              QStringLiteral("Unable to save the file \u201E...\u201D in directory "
                             "\u201E...\u201D!\r\nCheck the write permissions in this directory "
                             "for this file or disk write access."));
    EXPECT_EQ(MsgContShared().thanks, QStringLiteral("Thanks!"));
    EXPECT_EQ(MsgContShared().doNotShowAgain, QStringLiteral("Do not show this message again"));

    EXPECT_EQ(AboutBoxTexts().otherProducts, QStringLiteral("Other products"));
    EXPECT_EQ(AboutBoxTexts().close, QStringLiteral("Close"));
    EXPECT_EQ(UpdateDialogTexts().installUpdate, QStringLiteral("Install the update"));
    EXPECT_EQ(UpdateDialogTexts().whatsNewHint, QStringLiteral("Show what's new"));
    EXPECT_EQ(UpdateDialogTexts().install, QStringLiteral("&Install"));
    EXPECT_EQ(
        UpdateDialogTexts().errorDelete,
        QStringLiteral("Some files cannot be deleted because they are opened by another program!"));
    EXPECT_EQ(FindReplaceTexts().onlyInSelection, QStringLiteral("Search only in selection"));
    EXPECT_EQ(FindReplaceTexts().replaceAll, QStringLiteral("Replace All"));
    // Looking at both ends of the menu would show a block of captions that was read one line too
    // early or too late.
    EXPECT_EQ(GridMenuTexts().captions.front(), QStringLiteral("Load from file"));
    EXPECT_EQ(GridMenuTexts().captions.back(), QStringLiteral("Select all"));

    const TPointGridTexts& grid = PointGridTexts();
    EXPECT_EQ(grid.loadFilter,
              QStringLiteral("Coordinate files|*...|Text comma separated value (*.csv)|*.csv|XML "
                             "point files (*.xml)|*.xml|Text files (*.txt)|*.txt|All files "
                             "(*.*)|*.*"));
    // The save filter ends with an RTF entry, which the load filter above does not have.
    EXPECT_TRUE(grid.saveFilter.endsWith(QStringLiteral("|RTF files (*.rtf)|*.rtf")));
    EXPECT_EQ(grid.rowsLost,
              QStringLiteral("By reducing the number of rows data is lost!\r\nDelete this data?"));
    EXPECT_EQ(grid.duplicatePoint, QStringLiteral("Point: ... there again in table!"));
    EXPECT_EQ(grid.notFoundInSelection,
              QStringLiteral("Search string \u201E...\u201D was not found in the selected cells."));

    EXPECT_EQ(FisUtilMsg::CannotOpen, QStringLiteral("Cannot open file \u201E...\u201D!"));
    EXPECT_TRUE(FisUtilMsg::Retry[foOverwrite].endsWith(
        QStringLiteral("\r\nContinue to rewrite the file?")));
    EXPECT_EQ(WebErrorTexts().errors[8],
              QStringLiteral(
                  "Communication error! The server did not respond to the request submitted."));
    EXPECT_EQ(CfgDefaultTexts().nameCross, QStringLiteral("CROSS SECTION"));
    EXPECT_EQ(CfgDefaultTexts().objectNameLang2, QString());
    EXPECT_EQ(CfgDefaultTexts().captionLanguage, 0);
    EXPECT_EQ(FormFileTexts().tableFooter, QStringLiteral("Page ... of ..."));
    EXPECT_EQ(PageSetupTexts().title, QStringLiteral("Choose the page and the frame margins"));
    EXPECT_EQ(PageSetupTexts().pageSize, QStringLiteral("Page size"));
    EXPECT_EQ(PageSetupTexts().bottom, QStringLiteral("Bottom margin"));
    EXPECT_EQ(PrinterSetupTexts().serverNoAnswer,
              QStringLiteral("The print server did not answer."));
    EXPECT_EQ(
        ExportTexts().notOpened,
        QStringLiteral("The table was saved as \u201E...\u201D, but no program could open it."));
}

TEST_F(LangSetupTest, EmptyLinesEmptyTheTextsButNotTheDefaultPointLayers) {
    loadEnglish({{4, "X;X"}, {659, "  "}, {660, "PCT,Y,my_leaders,3,Y,Y"}, {656, "2"}, {650, "X"}});
    SetProgramLangTexts();
    EXPECT_EQ(MsgDlgTexts().captions[mbClose], QString());
    EXPECT_EQ(AboutBoxTexts().close, QString());
    EXPECT_EQ(CfgDefaultTexts().nameLong, QString());
    EXPECT_EQ(CfgDefaultTexts().captionLanguage, 2);
    EXPECT_EQ(DefPointLayers[2], QStringLiteral("PCT,Y,0_pnt_number,7,Y,Y"));
    EXPECT_EQ(DefPointLayers[3], QStringLiteral("PCT,Y,my_leaders,3,Y,Y"));
}

TEST_F(LangSetupTest, AFileOfOnlyATitleEmptiesEveryText) {
    // The file has a single line, so the texts copied below come from lines past its end.
    const QString file = folder.writeFile(QStringLiteral("title.lng"), "Title only;\r\n");
    ASSERT_TRUE(ProgLangFile().LoadLangFromFile(file));
    // Copied before the set-up, to compare with afterwards: the point layers keep their values
    // where other texts become empty.
    const std::array<QString, 6> layers = DefPointLayers;
    SetProgramLangTexts();
    EXPECT_EQ(MsgDlgTexts().captions[mbOK], QString());
    EXPECT_EQ(MsgDlgTexts().titleWarning, QString());
    EXPECT_EQ(AboutBoxTexts().noticeText, QString());
    EXPECT_EQ(UpdateDialogTexts().title, QString());
    EXPECT_EQ(FindReplaceTexts().findCaption, QString());
    EXPECT_EQ(GridMenuTexts().captions[5], QString());
    EXPECT_EQ(PointGridTexts().loadFilter, QString());
    EXPECT_EQ(ExportTexts().notOpened, QString());
    EXPECT_EQ(CfgDefaultTexts().pointBlock, QString());
    EXPECT_EQ(DefPointLayers, layers);
}

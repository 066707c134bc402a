/*
 * Proves that numbered messages take their captions from the right lines of the language file and
 * turn the user's answer into the right result. The fixture loads a file whose captions carry
 * their own line number, so a label such as "C593 a.txt" shows which line was read. A scripted
 * user answers each dialog, and the tests then inspect the snapshot of the last one shown.
 */
#include "MsgNr.h"
#include "DialogAnswers.h"
#include "FileTestFixture.h"
#include "LangSetup.h"
#include "LangTestSupport.h"
#include "Monitors.h"
#include "TestMonitors.h"

#include <QCoreApplication>

namespace {

// The program's language file with "C<n>" as the caption of line n, and a
// scripted user.
class MsgNrTest : public FileTest {
protected:
    void SetUp() override {
        QByteArray text("Numbered\r\n");
        for (int n = 1; n < ProgLangFileLines; ++n)
            text += "C" + QByteArray::number(n) + " ...\r\n";
        ASSERT_TRUE(ProgLangFile().LoadLangFromFile(folder.writeFile("numbered.lng", text)));
        ProgLangFile().SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent,
                                           NrlStartMsgErr);
    }

    // Needs at least one dialog to have been shown, and must be called again after each message to
    // see the newest.
    const DialogSnapshot& last() const { return user.shown().last(); }

    ProgLangFileGuard lang;

    FakeMonitorSet monitors{{[] {
        MonitorInfo m;
        m.bounds = m.workArea = ScreenRect::fromXYWH(0, 0, 1920, 1080);
        m.primary = true;
        return m;
    }()}};
    ScriptedDialogAnswers user;
};

} // namespace

TEST_F(MsgNrTest, ErrorsWarningsAndConfirmationsComeFromTheirLines) {
    ShowErrNr(164, QStringLiteral("a.txt"), true);
    EXPECT_TRUE(last().labels.contains(QStringLiteral("C593 a.txt")));
    EXPECT_EQ(last().title, QStringLiteral("Error"));
    // With no text to insert, the caption keeps its "...", whereas message 164 above had it
    // replaced by "a.txt".
    ShowAtentNr(705, QString(), false, true);
    EXPECT_TRUE(last().labels.contains(QStringLiteral("C603 ...")));
    EXPECT_EQ(last().title, QStringLiteral("Warning"));

    const std::pair<const char*, int> replies[] = {{"Yes", 6}, {"No", 7}, {"Cancel", 2}};
    for (const auto& [button, result] : replies) {
        // The answer has to be queued before the call, since ConfirmNr returns only once the
        // dialog is answered.
        user.reply(QString::fromLatin1(button));
        EXPECT_EQ(ConfirmNr(509, QStringLiteral("x"), true, true), result);
    }
    EXPECT_TRUE(last().labels.contains(QStringLiteral("C618 x")));
    EXPECT_EQ(last().buttonNames,
              (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}));
}

TEST_F(MsgNrTest, ConfirmNrOnceRemembersTheTickOnlyWithYes) {
    struct Case {
        const char* button;
        bool asQuestion;
        int result;
        bool dontAskAgain;
    };
    const Case cases[] = {
        {"ButtonYes", true, 6, true},     {"ButtonNo", true, 7, false},
        {"ButtonCancel", true, 2, false}, {"ButtonYes", false, 6, true}, // OK of a warning
        {"ButtonNo", false, 2, false},                                   // its Cancel
    };
    for (const Case& c : cases) {
        // Reset on each round, because a flag left true by a Yes would suppress the next dialog.
        bool dontAskAgain = false;
        // The box is ticked in every case, so a flag that stays false shows that No and Cancel
        // discard the tick.
        user.reply(ScriptedReply{QString::fromLatin1(c.button), true, {}});
        EXPECT_EQ(ConfirmNrOnce(904, QStringLiteral("3, 7"), c.asQuestion, dontAskAgain), c.result)
            << c.button;
        EXPECT_EQ(dontAskAgain, c.dontAskAgain) << c.button;
        EXPECT_TRUE(last().labels.contains(QStringLiteral("C637 3, 7")));
        EXPECT_EQ(last().title, QCoreApplication::applicationName());
    }

    // With the flag already true the call answers 6, as Yes would, and the unchanged count proves
    // that no dialog appeared.
    const qsizetype shown = user.shown().size();
    bool dontAskAgain = true;
    EXPECT_EQ(ConfirmNrOnce(900, QString(), true, dontAskAgain), 6);
    EXPECT_EQ(user.shown().size(), shown);
}

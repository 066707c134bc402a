// Mode CFG in-process through the start-up: the options form opens on the
// program's configuration, the user presses OK or Cancel, and the replies
// reach the CAD main window.
#include "CadLinkMessage.h"
#include "CfgProfFolder.h"
#include "DialogAnswers.h"
#include "FakeClock.h"
#include "FisUtil.h"
#include "FormChild.h"
#include "FrmCfgProf.h"
#include "MyIniFis.h"
#include "ProfCfgFile.h"
#include "ProgramTestFixture.h"
#include "ScopedFileWaitClock.h"

#include <QPushButton>
#include <QTimer>

#include <optional>

TEST_F(ProgramStartTest, CfgRepliesSetProfCfgAfterOkAndNothingAfterCancel) {
    installLanguage();
    WriteCfgProfFiles(programFolder);
    ScriptedDialogAnswers user;
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Cfg);
    for (const char* button : {"ButtonOK", "ButtonCancel"}) {
        SCOPED_TRACE(button);
        const bool ok = QLatin1String(button) == QLatin1String("ButtonOK");
        QFile::remove(programFile(QStringLiteral("Sorvan.cfg")));
        replies.clear();
        services.forms[ProgramMode::Cfg] = [create, button] {
            QTimer::singleShot(0, [button] {
                auto* form = dynamic_cast<TFormCfgProf*>(ProgramForm::mainForm());
                ASSERT_NE(form, nullptr);
                Child<QPushButton>(*form, QString::fromLatin1(button))->click();
            });
            return create();
        };
        EXPECT_EQ(run({"CFG", "@"}), ExitNormal);
        EXPECT_EQ(replies, (std::vector<CadReply>{
                               {LinkReply, ok ? QStringLiteral("(SetProfCfg)") : QString()},
                               {LinkEnableCad, QStringLiteral("EnableWindow")}}));
        EXPECT_EQ(QFile::exists(programFile(QStringLiteral("Sorvan.cfg"))), ok);
        EXPECT_TRUE(user.shown().isEmpty()) << "nothing to complain about";
    }
}

// The program folder as installed for all users: a settings file the user may
// not write (marked read-only here, which counts the same for root). The
// form is up at once and without a word, and what the program keeps for
// itself at closing (the placement, the style, the custom colours) is kept
// for the rest of the run, again without a word, while the file stays as it
// was; OK writes the configuration, which the user may write.
TEST_F(ProgramStartTest, CfgWithASettingsFileTheUserMayNotWriteOpensAtOnceAndSaysNothing) {
    installLanguage();
    WriteCfgProfFiles(programFolder);
    const QString settings = programFile(QStringLiteral("Sorvan.ini"));
    ASSERT_TRUE(
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto bytes = [&settings] {
        QFile file(settings);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    platform::FakeClock fileClock;
    const ScopedFileWaitClock waitsOnClock(fileClock);
    ScriptedDialogAnswers user;
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Cfg);
    std::optional<std::size_t> waitsBeforeTheForm;
    qsizetype messagesBeforeTheForm = -1;
    services.forms[ProgramMode::Cfg] = [&] {
        QTimer::singleShot(0, [&] {
            waitsBeforeTheForm = fileClock.sleeps().size();
            messagesBeforeTheForm = sink.errors.size();
            auto* form = dynamic_cast<TFormCfgProf*>(ProgramForm::mainForm());
            ASSERT_NE(form, nullptr);
            Child<QPushButton>(*form, QStringLiteral("ButtonOK"))->click();
        });
        return create();
    };
    EXPECT_EQ(run({"CFG", "@"}), ExitNormal);
    EXPECT_EQ(waitsBeforeTheForm, std::optional<std::size_t>(0));
    EXPECT_EQ(messagesBeforeTheForm, 0);
    EXPECT_TRUE(fileClock.sleeps().empty()) << fileClock.sleeps().size() << " waits";
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("Sorvan.cfg"))));
    EXPECT_TRUE(TIniFis(settings, true, true).SectionExists(QStringLiteral("FormCfgProf setting")));
    EXPECT_EQ(bytes(), before);
}

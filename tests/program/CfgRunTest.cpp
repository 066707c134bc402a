// Mode CFG in-process through the start-up: the options form opens on the
// program's configuration, the user presses OK or Cancel, and the replies
// reach the CAD main window.
#include "CadLinkMessage.h"
#include "CfgProfFolder.h"
#include "DialogAnswers.h"
#include "FormChild.h"
#include "FrmCfgProf.h"
#include "ProfCfgFile.h"
#include "ProgramTestFixture.h"

#include <QPushButton>
#include <QTimer>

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

// Modes UPD, /UP and INI in-process through the start-up, with the program's
// own update dialog and check, against the local HTTPS update server.
#include "CadLinkMessage.h"
#include "DialogAnswers.h"
#include "MyIniFis.h"
#include "ProgramForm.h"
#include "ProgramServices.h"
#include "ProgramTestFixture.h"
#include "UpdateTestServer.h"

#include <update/UpdateCheck.h>
#include <update/UpdateService.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs the update modes against a local server by redirecting the process-wide update service for
// the length of one test. The constructor body already uses server and key, which C++ builds
// before it; they are destroyed only after the destructor body has put the service back.
class UpdateModesTest : public ProgramStartTest {
protected:
    UpdateModesTest() {
        // Must come before the assignments below: the copy is what the destructor restores, so
        // later tests in this process do not keep the test key and CA file.
        saved = UpdateService();
        UpdateService().publicKey = key.publicKey();
        UpdateService().caFile = server.caFile();
        UpdateCheckDays() = 0;
        TUpdateReply reply;
        reply.result = QStringLiteral("OK");
        reply.verLong = QStringLiteral("99.0.0.0");
        reply.recDate = QStringLiteral("2026-12-01");
        reply.dnlLinkKit = server.origin() + QStringLiteral("/dl/kit_....exe");
        // Signed with the key whose public half was installed above; changing one without the
        // other breaks the pair.
        server.answer("/upd/find_update.php",
                      UpdateTestServer::Answer::content(key.signedReplyText(reply)));
    }
    ~UpdateModesTest() override {
        UpdateService() = saved;
        UpdateCheckDays() = 0;
    }

    // The settings: the language file, the service's address and more lines.
    void writeSettings(const QByteArray& more = {}) {
        const QString language = programFile(QStringLiteral("Sorvan-english.lng"));
        // QFile::copy fails when the target exists, and a test may call this more than once in the
        // same program folder, so the copy is made only the first time.
        ASSERT_TRUE(QFileInfo::exists(language) || copyLanguageFile(language));
        // The extra lines land in the last section, next to ServiceUrl. The file is truncated
        // first, so settings stored by an earlier run are gone.
        writeFile(programFile(QStringLiteral("Sorvan.ini")),
                  "[Product info]\r\nLanguageFile=Sorvan-english.lng\r\n"
                  "[FormMsgUpdate setting]\r\nServiceUrl=" +
                      server.origin().toUtf8() + "/upd/\r\n" + more);
    }

    // The program's dialog for the mode, read and closed once it is shown.
    void closeDialogWhenShown(ProgramMode mode) {
        const FormFactory create = DefaultProgramServices().forms.at(mode);
        services.forms[mode] = [this, create] {
            // The service's answer comes from a worker: the dialog is read
            // once it shows it (or after ten seconds).
            auto* poll = new QTimer(qApp);
            // On the heap because the factory returns before the first tick; the last tick deletes
            // it.
            auto* waited = new QElapsedTimer;
            waited->start();
            QObject::connect(poll, &QTimer::timeout, [this, poll, waited] {
                QWidget* form = ProgramForm::mainForm();
                // Polling starts before the form is created, so early ticks may find none.
                if (form == nullptr)
                    return;
                const QString text =
                    form->findChild<QLabel*>(QStringLiteral("LabelNewVer"))->text();
                // On a timeout the placeholder itself is recorded, so the test fails on the
                // version text instead of hanging.
                if (text == QStringLiteral("...") && waited->elapsed() < 10000)
                    return;
                shownVersion = text;
                // Stopped before the stopwatch is deleted and the button clicked, so no further
                // tick can read freed memory. The timer is emitting this very signal, hence
                // deleteLater.
                poll->stop();
                poll->deleteLater();
                delete waited;
                form->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
            });
            poll->start(20);
            return create();
        };
    }

    // Reads the fake desktop's messages, not the recorded replies, so it suits runs where
    // services.sendCadMessage is the real SendCadMessage.
    std::vector<int> codesSentToCad() const {
        std::vector<int> codes;
        for (const platform::Message& message : windows.sentMessages())
            if (message.type == platform::MessageType::CopyData)
                codes.push_back(int(message.code));
        return codes;
    }

    UpdateTestServer server;
    UpdateTestKey key;
    TUpdateService saved;
    QString shownVersion;
};

TEST_F(UpdateModesTest, UpdAndUpShowTheServicesOffer) {
    for (const auto& [mode, keyword] :
         {std::pair{ProgramMode::Upd, "UPD"}, std::pair{ProgramMode::UpdateLang, "/UP"}}) {
        SCOPED_TRACE(keyword);
        writeSettings();
        shownVersion.clear();
        replies.clear();
        closeDialogWhenShown(mode);
        EXPECT_EQ(run({QString::fromLatin1(keyword), "@"}), ExitNormal);
        EXPECT_EQ(shownVersion, QStringLiteral("<b>99.0.0.0</b>"));
        // The update modes do not read the CAD window: no reply goes out.
        EXPECT_TRUE(replies.empty());
    }
    const auto requests = server.requests();
    // One server serves both passes of the loop: one request for each mode.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests)
        EXPECT_EQ(request.body, "itemcheck=find_update&prg_type=sorvan&ver_major=17&");
    EXPECT_FALSE(ProgramRun().restartRequested);
}

TEST_F(UpdateModesTest, IniShowsADueOfferAndEndsTheCadWait) {
    writeSettings();
    // Replaces the fixture's stub, which would only note the call in ran.
    services.updateCheck = DefaultProgramServices().updateCheck;
    services.sendCadMessage = SendCadMessage;
    ScriptedDialogAnswers answers;
    EXPECT_EQ(run({"INI", "@"}), ExitNormal);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.shown()[0].labels.contains(QStringLiteral("<b>99.0.0.0</b>")));
    EXPECT_EQ(codesSentToCad(), (std::vector<int>{LinkEndWait, LinkReply, LinkEnableCad}));
    EXPECT_EQ(server.requests().size(), 1u);
    // Only the length is checked: ten characters, as in 2026-12-01.
    EXPECT_TRUE(ReadIniValue(programFile(QStringLiteral("Sorvan.ini")),
                             QStringLiteral("FormMsgUpdate setting"),
                             QStringLiteral("NextCheckDate"), QString())
                    .toString()
                    .size() == 10);
}

TEST_F(UpdateModesTest, IniWithTheCheckOffAsksNothing) {
    // With this negative value the run sends no request and shows no dialog, yet CAD still gets
    // its empty reply and is enabled again.
    writeSettings("CheckDays=-7\r\n");
    services.updateCheck = DefaultProgramServices().updateCheck;
    ScriptedDialogAnswers answers;
    EXPECT_EQ(run({"INI", "@"}), ExitNormal);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(replies, (std::vector<CadReply>{{LinkReply, QString()},
                                              {LinkEnableCad, QStringLiteral("EnableWindow")}}));
}

} // namespace

// The form modes ABO, MSG and /H through the start-up with the program's own
// forms: each form is shown, closed by script, and the replies follow.
#include "CadLinkMessage.h"
#include "FormChild.h"
#include "FormPlacement.h"
#include "FrmAboutBox.h"
#include "FrmMsgIni.h"
#include "ProgramTestFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The program's factory of the mode, with `script` run on its form once the
// message loop runs.
FormFactory Scripted(ProgramMode mode, std::function<void(ProgramForm&)> script) {
    // Taken from the program's default services and not from the fixture's, whose entry the tests
    // overwrite with this very wrapper; looking it up there later would make it call itself.
    const FormFactory create = DefaultProgramServices().forms.at(mode);
    return [create, script] {
        // Queued before the form exists, but a zero timer fires only from the event loop, and by
        // then create() has made the main form.
        QTimer::singleShot(0, [script] {
            ProgramForm* form = ProgramForm::mainForm();
            ASSERT_NE(form, nullptr);
            // The script has to close the form, as each one here does with a button click at its
            // end; run() is waiting for that.
            script(*form);
        });
        return create();
    };
}

// The copy-data messages the CAD main window received: code and text.
std::vector<CadReply> Received(const platform::FakeWindowSystem& windows,
                               platform::WindowHandle cad) {
    // Keeps the order of sending, so the tests can compare whole sequences. Other message types
    // and messages to other windows are left out.
    std::vector<CadReply> received;
    for (const platform::Message& message : windows.sentMessages())
        if (message.type == platform::MessageType::CopyData && message.target == cad)
            received.emplace_back(int(message.code),
                                  QString::fromStdU16String(platform::copyDataText(message.data)));
    return received;
}

TEST_F(ProgramStartTest, ProgramBuildsTheFormsOfPrvAboMsgAndFirstRun) {
    const ProgramServices real = DefaultProgramServices();
    for (ProgramMode mode :
         {ProgramMode::Prv, ProgramMode::Abo, ProgramMode::Msg, ProgramMode::Help}) {
        SCOPED_TRACE(ModeKeyword(mode).toStdString());
        // Asserted first because at() throws for a mode that has no entry.
        ASSERT_TRUE(real.forms.contains(mode));
        // An entry may exist and still hold an empty factory, which converts to false.
        EXPECT_TRUE(bool(real.forms.at(mode)));
    }
}

TEST_F(ProgramStartTest, AboutModeShowsTheBoxAndAnswersAfterIt) {
    installLanguage();
    // Uses the program's own sender, so the replies travel as copy-data messages through the fake
    // window system, where Received() picks them up.
    services.sendCadMessage = SendCadMessage;
    // The addresses file beside the program is the run's.
    writeFile(programFile(QStringLiteral("Sorvan.adr")),
              "[Sorvan addresses]\r\nWebPagePrgAll=https://example.org/sorvan/\r\n");
    // Filled by the script while the form is up and compared after run() has returned.
    QString title;
    QString webSite;
    services.forms[ProgramMode::Abo] = Scripted(ProgramMode::Abo, [&](ProgramForm& form) {
        title = form.windowTitle();
        webSite = Child<QLabel>(form, "LabelInfoWebSite")->text();
        EXPECT_NE(dynamic_cast<TFormAboutBox*>(&form), nullptr);
        Child<QPushButton>(form, "ButtonClose")->click();
    });
    EXPECT_EQ(run({"ABO", "@"}), ExitNormal);
    EXPECT_EQ(title, QStringLiteral("About Sorvan"));
    // The label shows the address from the file without its scheme, but with the closing slash.
    EXPECT_EQ(webSite, QStringLiteral("example.org/sorvan/"));
    // Unlike the message mode, this one sends a main window message ahead of the empty reply and
    // the enabling of the CAD window.
    EXPECT_EQ(Received(windows, cad),
              (std::vector<CadReply>{{LinkMainWindow, QString()},
                                     {LinkReply, QString()},
                                     {LinkEnableCad, QStringLiteral("EnableWindow")}}));
}

TEST_F(ProgramStartTest, MessageModeShowsOnlyTheExamplesPart) {
    installLanguage();
    services.sendCadMessage = SendCadMessage;
    // Starts as true so that a script that never ran fails the check below instead of passing it.
    bool installPart = true;
    int height = 0, designed = 0;
    QString folder;
    services.forms[ProgramMode::Msg] = Scripted(ProgramMode::Msg, [&](ProgramForm& form) {
        // Asks whether the panel would show within the form, which does not depend on the form
        // itself being on the screen.
        installPart = Child<QWidget>(form, "PanelInfo1")->isVisibleTo(&form);
        height = form.height();
        // The expected height is scaled for the same form, so the comparison is not tied to one
        // screen resolution.
        designed = ScaleByFormPPI(&form, 148);
        folder = Child<QLineEdit>(form, "EditCaleEx")->text();
        Child<QPushButton>(form, "ButtonCancel")->click();
    });
    EXPECT_EQ(run({"MSG", "@"}), ExitNormal);
    EXPECT_FALSE(installPart);
    EXPECT_EQ(height, designed);
    EXPECT_EQ(folder, programFolder + QStringLiteral("/Example/"));
    EXPECT_EQ(Received(windows, cad),
              (std::vector<CadReply>{{LinkReply, QString()},
                                     {LinkEnableCad, QStringLiteral("EnableWindow")}}));
}

TEST_F(ProgramStartTest, FirstRunShowsTheLispFileToLoadAndSendsNothing) {
    installLanguage();
    services.sendCadMessage = SendCadMessage;
    QString lispFile;
    QString caption;
    services.forms[ProgramMode::Help] = Scripted(ProgramMode::Help, [&](ProgramForm& form) {
        // The same panel that the MSG mode hides is expected to be visible here.
        EXPECT_TRUE(Child<QWidget>(form, "PanelInfo1")->isVisibleTo(&form));
        lispFile = Child<QLabel>(form, "LabelFile")->text();
        caption = form.windowTitle();
        Child<QPushButton>(form, "ButtonCancel")->click();
    });
    EXPECT_EQ(run({"/H", "@"}), ExitNormal);
    EXPECT_EQ(lispFile, programFolder + QStringLiteral("/Sorvan.lsp"));
    EXPECT_EQ(caption, QStringLiteral("Sorvan - Getting started"));
    // Not even the message that enables the CAD window is sent in this mode, although the sender
    // is in place to carry it.
    EXPECT_TRUE(Received(windows, cad).empty());
}

} // namespace

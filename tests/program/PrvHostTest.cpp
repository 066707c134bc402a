// Mode PRV through the start-up on the example's profile job, with the
// stand-in CAD host as the CAD main window: the example's job runs in the
// host (as a process, with the plug-in) up to the exchange file, then the
// preview form drives the host's drawing in this process through the
// command lines the host receives.
#include "CadLinkMessage.h"
#include "DataModuleSRN.h"
#include "DrawProfModel.h"
#include "ExampleJobRun.h"
#include "FormChild.h"
#include "FormScreenshot.h"
#include "FrmPrevProf.h"
#include "LispTestHost.h"
#include "LispTypedInput.h"
#include "ProgramTestFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

TEST_F(ProgramStartTest, PrvZoomsAndSelectsTheExampleProfileInTheStandInHost) {
    installLanguage();
    ASSERT_NO_FATAL_FAILURE(installExampleConfiguration());

    const QString drawing = root.filePath(QStringLiteral("road-job.dxf"));
    ASSERT_NO_FATAL_FAILURE(
        RunExampleJobUpToItsExchangeFile(programFile(QStringLiteral("Sorvan")), drawing));
    ASSERT_TRUE(QFile::exists(programFile(QStringLiteral("Entities.lsp"))));

    // The host's drawing in this process, its main window the CAD main window.
    cadhost::lisp::LispTestHost host;
    std::string error;
    ASSERT_TRUE(host.openDrawing(drawing.toStdString(), &error)) << error;
    platform::WindowInfo info;
    info.title = u"Autodesk AutoCAD 2024 - [road-job.dwg]";
    info.className = u"SorvanCadMain";
    info.rect = {0, 0, 1600, 700};
    info.clientRect = {0, 0, 1600, 700};
    std::vector<CadReply> received;
    const platform::WindowHandle hostWindow =
        windows.addWindow(info, [&](const platform::Message& message) -> std::int64_t {
            if (message.type != platform::MessageType::CopyData)
                return 0;
            const QString text = QString::fromStdU16String(platform::copyDataText(message.data));
            received.emplace_back(int(message.code), text);
            if (message.code == LinkCommandText)
                cadhost::lisp::runTypedInput(host.session(), text.toStdString());
            return 1;
        });
    services.sendCadMessage = SendCadMessage;
    services.createDataModule = CreateDataModuleSRN;

    QString handle;
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Prv);
    services.forms[ProgramMode::Prv] = [&] {
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<TFormPrevProf*>(ProgramForm::mainForm());
            ASSERT_NE(form, nullptr);
            form->resize(1100, 560);
            QApplication::processEvents();
            QEvent activation(QEvent::WindowActivate);
            QApplication::sendEvent(form, &activation);
            ASSERT_NE(form->ShownProfile(), nullptr);
            handle = form->ShownProfile()->Hnd;
            QApplication::processEvents();
            EXPECT_TRUE(
                SaveFormScreenshot(form->grab().toImage(), QStringLiteral("profile-preview.png")));
            Child<QPushButton>(*form, "ButtonOK")->click();
        });
        return create();
    };
    EXPECT_EQ(run({"PRV", QString::number(hostWindow)}), ExitNormal);
    FreeDataModuleSRN();

    // The first profile was selected at the first activation: zoomed to and
    // selected in the host's drawing.
    ASSERT_FALSE(handle.isEmpty());
    const QString esc(3, QChar(0x1B));
    const std::vector<CadReply> expected{
        {LinkCommandText, esc},
        {LinkCommandText, QStringLiteral("._ZOOM _OBject (handent \"%1\")\r\r").arg(handle)},
        {LinkCommandText, esc},
        // A host the program cannot identify gets the pickfirst selection.
        {LinkCommandText, QStringLiteral("._PSELECT (handent \"%1\")\r\r").arg(handle)},
        {LinkCommandText, esc},
        {LinkReleaseNesting, QStringLiteral("EnableMessages")},
        {LinkReply, QString()},
    };
    EXPECT_EQ(received, expected) << "no EnableWindow after PRV";
    const std::string entity = "(handent \"" + handle.toStdString() + "\")";
    EXPECT_EQ(host.eval("(equal (ssname (ssget \"_P\") 0) " + entity + ")"), "T");
    EXPECT_EQ(host.eval("(equal (ssname (cadr (ssgetfirst)) 0) " + entity + ")"), "T");
    // The view is the one a zoom to that entity gives.
    cadhost::lisp::LispTestHost reference;
    ASSERT_TRUE(reference.openDrawing(drawing.toStdString(), &error)) << error;
    reference.eval("(command \"._ZOOM\" \"_OBject\" " + entity + " \"\")");
    const std::string view = "(list (getvar \"VIEWCTR\") (getvar \"VIEWSIZE\"))";
    EXPECT_EQ(host.eval(view), reference.eval(view));
    EXPECT_NE(host.eval(view), cadhost::lisp::LispTestHost().eval(view));
}

} // namespace

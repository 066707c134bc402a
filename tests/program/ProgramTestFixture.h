#pragma once

#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "FakeWindowSystem.h"
#include "FisLay.h"
#include "IdentCAD.h"
#include "MessageSink.h"
#include "ProgramPaths.h"
#include "ProgramRun.h"
#include "ProgramStart.h"
#include "ProgramWindows.h"
#include "SendCAD.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

// Texts as gtest prints them in failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A message to the CAD main window: code and text.
using CadReply = std::pair<int, QString>;

// Records what the program showed instead of showing it.
class RecordingMessageSink : public MessageSink {
public:
    void showError(const QString& text, bool, bool) override { errors.append(text); }
    int confirm(const QString&, bool) override { return MsgResultNo; }
    void showCannotSave(const QString& fileName) override { errors.append(fileName); }
    void restoreArrowCursor() override {}

    QStringList errors;
};

// One run of the program in this process, in a program folder of its own,
// on a fake desktop with a CAD main window: forms and jobs are stubs that
// record that they ran and leave the replies their forms leave, the replies
// are recorded instead of sent.
class ProgramStartTest : public ::testing::Test {
protected:
    ProgramStartTest() {
        platform::setWindowSystem(&windows);
        SetMessageSink(&sink);
        platform::WindowInfo info;
        info.title = u"AutoCAD 2024 - [Drawing1.dwg]";
        info.className = u"CadMainWindow";
        info.rect = {100, 50, 1380, 850};
        cad = windows.addWindow(info);
        handle = QString::number(cad);
        programFolder = root.filePath(QStringLiteral("program"));
        QDir().mkpath(programFolder);
        services.exeFile = programFile(QStringLiteral("Sorvan"));
        services.clock = &clock;
        services.launcher = &launcher;
        services.sendCadMessage = [this](const QString& text, std::int32_t code) {
            replies.emplace_back(code, text);
        };
        services.publishApplicationWindow = [this]() -> std::unique_ptr<PublishedWindow> {
            SetApplicationWindow(applicationWindow);
            return std::make_unique<PublishedWindow>();
        };
        stubEveryFormAndJob();
    }

    ~ProgramStartTest() override {
        // The program loads its layer table once per process; the next run
        // here starts with none, as a new process would.
        LayTable = TLayTable();
        QDir::setCurrent(startFolder);
        ProgramPaths::setProgramFolder(QString());
        SetApplicationWindow(0);
        SetCadHandleFromParam(QString());
        SetMessageSink(nullptr);
        platform::setWindowSystem(nullptr);
    }

    QString programFile(const QString& name) const { return programFolder + u'/' + name; }

    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Copies the build's language file (beside the test program) to `path`.
    static bool copyLanguageFile(const QString& path) {
        return QFile::copy(
            QCoreApplication::applicationDirPath() + QStringLiteral("/Sorvan-english.lng"), path);
    }

    // The build's language file in the program folder, chosen in the settings.
    void installLanguage() {
        ASSERT_TRUE(copyLanguageFile(programFile(QStringLiteral("Sorvan-english.lng"))));
        writeFile(programFile(QStringLiteral("Sorvan.ini")),
                  "[Product info]\r\nLanguageFile=Sorvan-english.lng\r\n");
    }

    // The default layer and band-table files as ENV writes them, and the
    // example's configuration.
    void installExampleConfiguration() {
        services.addToSystemPath = [](int) { return true; };
        ASSERT_EQ(run({"ENV"}), ExitNormal);
        QFile::remove(programFile(QStringLiteral("Sorvan.cfg")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORVAN_EXAMPLES "/Sorvan.cfg"),
                                programFile(QStringLiteral("Sorvan.cfg"))));
    }

    // What the program LISP file holds in front of the text written before,
    // "(princ)".
    QString lispFileHead() {
        QFile file(programFile(QStringLiteral("Sorvan.lsp")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        const QString before = QStringLiteral("(princ)\r\n");
        EXPECT_TRUE(text.endsWith(before));
        return text.chopped(before.size());
    }

    // Runs the program with the arguments after its own path; "@" stands for
    // the CAD main window's handle.
    int run(QStringList arguments) {
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), handle);
        arguments.prepend(services.exeFile);
        return RunProgram(arguments, services);
    }

    void stubForm(ProgramMode mode, QString reply = {}) {
        services.forms[mode] = [this, mode, reply]() -> std::unique_ptr<QWidget> {
            ran.push_back(ModeKeyword(mode));
            if (!reply.isNull())
                ProgramRun().replyText = reply;
            return nullptr;
        };
    }

    void stubEveryFormAndJob() {
        using enum ProgramMode;
        stubForm(Cfg, QStringLiteral("(SetProfCfg)"));
        stubForm(Dpt, QStringLiteral("(InsProfPct)"));
        stubForm(Pdr, QStringLiteral("(InsProfile)"));
        for (ProgramMode mode : {Prv, Abo, Msg, Upd, Help, UpdateLang})
            stubForm(mode);
        services.forms[Lay] = [this]() -> std::unique_ptr<QWidget> {
            ran.push_back(QStringLiteral("LAY"));
            ProgramRun().layerFileSaved = layerEditorSaves;
            return nullptr;
        };
        services.updateCheck = [this](const QString& appName, int kind) {
            ran.push_back(QStringLiteral("INI %1 %2").arg(appName).arg(kind));
        };
        services.drawAllProfToLsp = [this](const QString& exchangeFile, TProfCfgFile&) {
            ran.push_back(QStringLiteral("QDR ") + QFileInfo(exchangeFile).fileName());
            return TBatchJobResult{QStringLiteral("(InsProfile)"), jobError};
        };
        services.exportAllProfToExcel = [this](const QString&, const QString& number,
                                               const QString& code, const QString& sheet,
                                               TProfCfgFile&) {
            ran.push_back(QStringList{QStringLiteral("TXL"), number, code, sheet}.join(u' '));
            return TBatchJobResult{QString(), jobError};
        };
        services.exportAllProfToText = [this](const QString&, const QString& output, const QString&,
                                              const QString&, TProfCfgFile&) {
            ran.push_back(QStringLiteral("TCS ") + output);
            return TBatchJobResult{QString(), jobError};
        };
    }

    QString startFolder = QDir::currentPath();
    QTemporaryDir root;
    QString programFolder;
    platform::FakeWindowSystem windows;
    platform::WindowHandle cad = 0;
    platform::WindowHandle applicationWindow = 4242;
    QString handle;
    platform::FakeClock clock;
    platform::FakeProcessLauncher launcher{clock};
    RecordingMessageSink sink;
    ProgramServices services;
    std::vector<CadReply> replies;
    QStringList ran;
    bool layerEditorSaves = false;
    // What the batch-job stubs answer as their failure (none when empty).
    QString jobError;
};

// The text export and environment modes of the Sorvan executable, run as the CAD
// plug-in runs it.
#include "ExchangeFileWriter.h"
#include "PrintServerListener.h"
#include "ProgramProcessFixture.h"

#include "SystemSearchPath.h"

#include <QStandardPaths>
#include <QStringDecoder>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The peer must be up before the program starts, because its window handle goes to the program as
// the second argument. finishPeer then sends the quit message, waits for the peer and reads its
// records file, so the messages are counted only when both processes have ended.
TEST_F(ProgramProcessTest, TextExportModeAnswersTheCadWindow) {
    const platform::WindowHandle cad = startPeer();
    ASSERT_NE(cad, 0u) << "the peer did not publish its window";
    const QString output = programFolder() + QStringLiteral("/tables.txt");
    ASSERT_TRUE(WriteExchangeFile(programFolder() + QStringLiteral("/Entities.lsp"),
                                  ExchangeFileLines(SampleJobValues(), {SampleLongBlock()})));

    EXPECT_EQ(runProgram(program(),
                         {QStringLiteral("TCS"), QString::number(cad), QString(), QString(),
                          QString(), output},
                         environment()),
              0);

    // The reply alone: the text export sends no "EnableWindow".
    const std::vector<PeerRecord> records = finishPeer(cad);
    ASSERT_EQ(records.size(), 1u);
    // The sender's handle is not known in advance, so the expected record borrows it from the
    // received one: this line checks the code and the empty text, and the sender gets a check of
    // its own.
    EXPECT_EQ(records[0], (PeerRecord{100, records[0].sender, u""}));
    EXPECT_NE(records[0].sender, 0u) << "the application window is the sender";
    EXPECT_TRUE(QFileInfo::exists(output));
}

// TCS without an exchange file fails: an empty answer, no table, exit code 4.
// A batch job and ENV show no printer: with the printing system pointed at a
// server that never answers, they end as they do without one and never
// connect to it.
TEST_F(ProgramProcessTest, BatchJobAndEnvironmentModeNeverConnectToThePrintServer) {
    PrintServerListener server;
    ASSERT_NE(server.port(), 0) << "no port for the print server";
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    const platform::WindowHandle cad = startPeer();
    ASSERT_NE(cad, 0u) << "the peer did not publish its window";
    ASSERT_TRUE(WriteExchangeFile(programFolder() + QStringLiteral("/Entities.lsp"),
                                  ExchangeFileLines(SampleJobValues(), {SampleLongBlock()})));
    EXPECT_EQ(runProgram(program(),
                         {QStringLiteral("TCS"), QString::number(cad), QString(), QString(),
                          QString(), programFolder() + QStringLiteral("/tables.txt")},
                         env),
              0);
    EXPECT_EQ(finishPeer(cad).size(), 1u) << "the reply";
    EXPECT_EQ(server.Connections(), 0) << "TCS";

    // ENV would change the system path for a user with the rights to do so, so this half runs for
    // ordinary users only. For root or an administrator the test ends with the TCS half and is not
    // reported as skipped.
    if (::geteuid() != 0 && !platform::isUserAdministrator()) {
        EXPECT_EQ(runProgram(program(), {QStringLiteral("ENV")}, env), 0);
        EXPECT_EQ(server.Connections(), 0) << "ENV";
    }
}

// Differs from the successful export only in that Entities.lsp is not written; the fixture makes a
// new temporary folder for each test, so none is left over from another. The CAD window gets the
// same record as on success, so exit code 4 and the missing table are what tell the two apart.
TEST_F(ProgramProcessTest, TextExportWithoutAnExchangeFileFails) {
    const platform::WindowHandle cad = startPeer();
    ASSERT_NE(cad, 0u) << "the peer did not publish its window";
    const QString output = programFolder() + QStringLiteral("/tables.txt");
    EXPECT_EQ(runProgram(program(),
                         {QStringLiteral("TCS"), QString::number(cad), QString(), QString(),
                          QString(), output},
                         environment()),
              4);
    const std::vector<PeerRecord> records = finishPeer(cad);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (PeerRecord{100, records[0].sender, u""}));
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(ProgramProcessTest, EnvironmentModeWritesTheDefaultProjectFiles) {
    // The language file is named relative to the program folder, where SetUp has copied it. The
    // settings are closed before the program starts, so that their text is written out by then.
    QFile settings(programFolder() + QStringLiteral("/Sorvan.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Product info]\r\nLanguageFile=Sorvan-english.lng\r\n");
    settings.close();

    // Never as an administrator: that would change the real system path.
    QString launcher = program();
    QStringList arguments{QStringLiteral("ENV")};
    QProcessEnvironment env = environment();
    if (::geteuid() == 0) {
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "setpriv is missing: cannot run ENV without root rights";
        // The set-up runs as the program folder's owner.
        const std::optional<UserIds> nobody = otherUserIds();
        if (!nobody)
            GTEST_SKIP() << otherUserUnavailable();
        // QTemporaryDir makes its folder for the owner alone, so without this nobody could not
        // reach the program folder inside it.
        ASSERT_EQ(::chmod(qUtf8Printable(root.path()), 0755), 0);
        // ENV creates files beside the program, so the user it runs as must be able to write
        // there.
        ASSERT_EQ(::chown(qUtf8Printable(programFolder()), nobody->uid, nobody->gid), 0);
        launcher = QStringLiteral("setpriv");
        env = environmentForOtherUser();
        // setpriv changes the identity and then becomes the program, so the exit code that
        // runProgram returns is the program's own.
        arguments = QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                QStringLiteral("--clear-groups"), program()} +
                    arguments;
    } else if (platform::isUserAdministrator()) {
        GTEST_SKIP() << "the user is an administrator: ENV would change the system path";
    }

    EXPECT_EQ(runProgram(launcher, arguments, env), 0);

    struct Expected {
        const char* file;
        int firstLine;
        int lastLine;
        const char* firstText;
        const char* lastText;
    };
    for (const Expected& e : {Expected{"Sorvan.lay", 657, 670, "0_pnt_codes", "SHEETS"},
                              Expected{"Sorvan.rtb", 671, 691, "Point names", "Notes"}}) {
        SCOPED_TRACE(e.file);
        QFile file(programFolder() + u'/' + QLatin1String(e.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
        const QString text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
        EXPECT_TRUE(text.contains(QLatin1String(e.firstText))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(e.lastText)));
        // Both ends of a range count: 657 to 670 gives 14 lines and 671 to 691 gives 21, the last
        // line being ended like the others.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), e.lastLine - e.firstLine + 1);
    }
    QFile systemEntry(QStringLiteral("/etc/environment.d/") +
                      QLatin1String(platform::searchPathFileName));
    // An entry file that is absent or cannot be read passes; only one that names this test's
    // folder fails.
    if (systemEntry.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(systemEntry.readAll().contains(programFolder().toUtf8()));
    }
}

// TXL where the desktop names no spreadsheet program (no xdg-mime on the
// path): the failure is logged, the exchange file stays for another try and
// the program ends with exit code 4.
TEST_F(ProgramProcessTest, TableModeWithoutASpreadsheetProgramFailsLoudlyAndKeepsItsInput) {
    const QString exchange = programFolder() + QStringLiteral("/Entities.lsp");
    ASSERT_TRUE(
        WriteExchangeFile(exchange, ExchangeFileLines(SampleJobValues(), {SampleLongBlock()})));
    QFile before(exchange);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    QProcessEnvironment env = environment();
    // The folder is not created, so no program is found by name there. The program under test
    // still starts, as it is given by its full path.
    env.insert(QStringLiteral("PATH"), root.filePath(QStringLiteral("no-programs")));

    // runProgram is not used here because it forwards the error output to the test's own, and this
    // test has to read it.
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program(), {QStringLiteral("TXL")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 4);
    const QString log = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(log.contains(
        QStringLiteral("TXL failed: no spreadsheet program is installed (message 166)")))
        << log.toStdString();
    QFile after(exchange);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

} // namespace

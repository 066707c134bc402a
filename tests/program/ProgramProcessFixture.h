#pragma once

// The Sorvan executable as the CAD plug-in starts it: linked (or copied) with
// the program files into a folder of its own, answering a recording CAD main
// window in another process (the CAD link's peer) over the real transport.
#include "CommandLine.h"
#include "OtherUser.h"
#include "QtText.h"
#include "SocketWindowSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

inline constexpr std::int64_t PeerQuitCode = 999;
inline const QString CadTitle = QStringLiteral("AutoCAD 2024 - [Drawing1.dwg]");

// One received message: code, sender and the text it carried.
struct PeerRecord {
    std::int64_t code = 0;
    std::uint64_t sender = 0;
    std::u16string text;

    bool operator==(const PeerRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PeerRecord& record) {
    return out << record.code << " from " << record.sender << " \""
               << QString::fromStdU16String(record.text).toStdString() << "\"";
}

// The lines "cad CODE SENDER HEX" of the peer's records file.
inline std::vector<PeerRecord> cadRecords(const QString& recordsFile) {
    QFile file(recordsFile);
    std::vector<PeerRecord> records;
    if (!file.open(QIODevice::ReadOnly))
        return records;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 4 || fields[0] != "cad")
            continue;
        const QByteArray bytes = fields[3] == "-" ? QByteArray() : QByteArray::fromHex(fields[3]);
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        records.push_back(
            {fields[1].toLongLong(), fields[2].toULongLong(), platform::copyDataText(data)});
    }
    return records;
}

class ProgramProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(programFolder()));
        ASSERT_TRUE(QDir().mkpath(runtimeFolder()));
        ASSERT_EQ(::chmod(qUtf8Printable(runtimeFolder()), 0700), 0);
        ASSERT_TRUE(linkOrCopy(QStringLiteral(SORVAN_EXE), program()));
        const QString bin = QFileInfo(QStringLiteral(SORVAN_EXE)).absolutePath();
        ASSERT_TRUE(QFile::copy(bin + QStringLiteral("/Sorvan-english.lng"),
                                programFolder() + QStringLiteral("/Sorvan-english.lng")));
    }

    void TearDown() override {
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished(10000);
        }
    }

    QString programFolder() const { return root.filePath(QStringLiteral("program")); }
    QString runtimeFolder() const { return root.filePath(QStringLiteral("run")); }
    QString program() const { return programFolder() + QStringLiteral("/Sorvan"); }
    // In the runtime folder, which belongs to the peer's user.
    QString recordsFile() const { return runtimeFolder() + QStringLiteral("/records.txt"); }

    // A hard link where the file system allows one: the program finds its
    // files beside the link (a symbolic link would lead it to the build's).
    static bool linkOrCopy(const QString& file, const QString& copy) {
        return ::link(qUtf8Printable(file), qUtf8Printable(copy)) == 0 || QFile::copy(file, copy);
    }

    // From here on the peer and the programs run as nobody, who can reach
    // the temporary folder and owns the runtime folder. False when the
    // identity could not be prepared.
    bool runPeerAndProgramsAsOtherUser() {
        otherUser = otherUserIds();
        return otherUser && ::chmod(qUtf8Printable(root.path()), 0755) == 0 &&
               ::chown(qUtf8Printable(runtimeFolder()), otherUser->uid, otherUser->gid) == 0;
    }

    // The process's environment, and its identity when the test acts as
    // another user.
    void prepare(QProcess& process) const {
        process.setProcessEnvironment(otherUser ? environmentForOtherUser() : environment());
        if (otherUser)
            process.setChildProcessModifier([ids = *otherUser] {
                if (!becomeUser(ids))
                    ::_exit(126);
            });
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // The environment of a program run as another user: the leak checker's
    // suppressions copied to where that user can read them.
    QProcessEnvironment environmentForOtherUser() const {
        QProcessEnvironment env = environment();
        QStringList options = env.value(QStringLiteral("LSAN_OPTIONS")).split(u':');
        for (QString& option : options) {
            const QString prefix = QStringLiteral("suppressions=");
            if (!option.startsWith(prefix))
                continue;
            const QString copy = root.filePath(QStringLiteral("lsan.supp"));
            if (QFile::copy(option.mid(prefix.size()), copy))
                QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ReadOther);
            option = prefix + copy;
        }
        env.insert(QStringLiteral("LSAN_OPTIONS"), options.join(u':'));
        return env;
    }

    // Runs the copied program to its end; its exit code, -1 when it did not end.
    int runProgram(const QString& launcher, const QStringList& arguments,
                   const QProcessEnvironment& env) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(launcher, arguments);
        if (!process.waitForFinished(60000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Starts the peer and waits for its CAD main window.
    platform::WindowHandle startPeer() {
        prepare(peer);
        peer.start(QStringLiteral(CADLINK_PEER),
                   {platform::toQString(windows.directory().folder().u16string()), CadTitle,
                    recordsFile()});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (const platform::WindowHandle cad =
                    windows.findWindow(platform::toU16String(CadTitle), ""))
                return cad;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }

    std::vector<PeerRecord> finishPeer(platform::WindowHandle cad) {
        // A window takes messages of its own user's processes only.
        const auto quit = [&] { return windows.sendText(cad, 0, PeerQuitCode, u"").sent(); };
        EXPECT_TRUE(otherUser ? runAsOtherUser(quit) : quit());
        EXPECT_TRUE(peer.waitForFinished(10000));
        EXPECT_EQ(peer.exitCode(), 0);
        return cadRecords(recordsFile());
    }

    QTemporaryDir root;
    platform::SocketWindowSystem windows{
        platform::toPath(root.filePath(QStringLiteral("run/sorvan-windows")))};
    QProcess peer;
    std::optional<UserIds> otherUser;
};

#include "InstallTestSupport.h"
#include "QStringPrintTo.h"

#include <update/SecondName.h>
#include <update/UpdatePaths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entry of the file at the path, its folder opened.
TInstallEntry entryOf(const QString& path) {
    TInstallEntry entry;
    entry.parent =
        platform::Descriptor(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    entry.name = QFile::encodeName(QFileInfo(path).fileName()).toStdString();
    return entry;
}

// KeepSecondName for two paths.
QString keepSecondName(const QString& from, const QString& to) {
    return KeepSecondName(entryOf(from), entryOf(to), from);
}

// The system refuses every hard link, as a file system without them does:
// each second name is a copy.
class SecondNameTest : public ::testing::Test {
protected:
    SecondNameTest() {
        SetInstallFileStepHook(
            [](const char* change) { return std::strcmp(change, "link") == 0 ? EPERM : 0; });
    }
    ~SecondNameTest() override { SetInstallFileStepHook(nullptr); }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    static constexpr QDir::Filters everything =
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QTemporaryDir folder;
};

// A FIFO at the name (another user's, which the system will not link) is
// refused at once: reading it would wait for a writer that never comes. A
// writer opened after a while releases a copy that waits, and the test fails.
TEST_F(SecondNameTest, AFifoIsRefusedWithoutWaiting) {
    const QString fifo = folder.filePath(QStringLiteral("helper.dll"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString second = folder.filePath(QStringLiteral("second"));
    std::future<QString> kept =
        std::async(std::launch::async, [&] { return keepSecondName(fifo, second); });
    const bool waited = kept.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
    if (waited) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    const QString failure = kept.get();
    EXPECT_FALSE(waited) << "the copy waited for a writer of the FIFO";
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(everything), QStringList{QStringLiteral("helper.dll")});
}

// The copy is written under a name of its own: a file at the name a fixed
// suffix would give (the second name of another file the patch replaces)
// neither stops it nor is touched, and nothing else is left beside it.
TEST_F(SecondNameTest, TheCopyTakesNoNameOfAnotherFile) {
    const QString from = write(QStringLiteral("tool"), "tool");
    ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0750), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("old")));
    const QString second = folder.filePath(QStringLiteral("old/tool"));
    const QString neighbour = write(QStringLiteral("old/tool.copy"), "second name of tool.copy");

    const QString failure = keepSecondName(from, second);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(read(second), "tool");
    EXPECT_EQ(read(neighbour), "second name of tool.copy");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode_t(0750));
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("old"))).entryList(everything, QDir::Name),
              (QStringList{QStringLiteral("tool"), QStringLiteral("tool.copy")}));
}

} // namespace

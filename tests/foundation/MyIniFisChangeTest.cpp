#include "MyIniFisChange.h"
#include "FileTestFixture.h"

#include <FileLocks.h>
#include <FileSystem.h>
#include <LockFileHooks.h>
#include <QtText.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

class MyIniFisChangeTest : public FileTest {
protected:
    QString iniPath() const { return path(QStringLiteral("Sorvan.ini")); }
    // Every entry of the folder but the settings file and its lock file.
    QStringList strayEntries() const {
        QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("Sorvan.ini"));
        names.removeAll(QStringLiteral("Sorvan.ini.lock"));
        return names;
    }
};

// A change holds the settings lock from its opening to its rename, names the
// new file before it is renamed over the name, and says why it was not made:
// the file in use by another copy, something at the lock file's name, no
// locks to be had, a file the user may not write, a full disk, a stop by the
// caller. A change not made leaves the file and nothing beside it.
TEST_F(MyIniFisChangeTest, AChangeHoldsTheLockToItsRenameAndSaysWhyItWasNotMade) {
    using Outcome = TIniFileChange::Outcome;
    std::unique_ptr<platform::HeldFileLock> other;
    const QString lockPath = path(QStringLiteral("Sorvan.ini.lock"));
    const struct {
        const char* name;
        std::function<void()> fault;
        std::function<void()> undo;
        Outcome opened;
        Outcome saved;
        int error;
        bool stop;
    } cases[] = {
        {"made", [] {}, [] {}, Outcome::Done, Outcome::Done, 0, false},
        {"held by another copy",
         [&] {
             other = platform::HeldFileLock::acquire(platform::toPath(iniPath()),
                                                     platform::LockWay::ReadWriteExclusive);
         },
         [&] { other.reset(); }, Outcome::InUse, Outcome::Done, 0, false},
        {"a folder at the lock file's name",
         [&] {
             QFile::remove(lockPath);
             QDir().mkdir(lockPath);
         },
         [&] { QDir().rmdir(lockPath); }, Outcome::LockRefused, Outcome::Done, 0, false},
        {"no locks", [] { platform::setLockErrorForTest(ENOLCK); },
         [] { platform::setLockErrorForTest(0); }, Outcome::LockFailed, Outcome::Done, ENOLCK,
         false},
        {"read-only", [&] { ::chmod(QFile::encodeName(iniPath()).constData(), 0444); },
         [&] { ::chmod(QFile::encodeName(iniPath()).constData(), 0644); }, Outcome::NotWritable,
         Outcome::Done, 0, false},
        {"disk full", [] { MemIniFile::SetWriteFaultAfter(10); },
         [] { MemIniFile::SetWriteFaultAfter(-1); }, Outcome::Done, Outcome::NotSaved, ENOSPC,
         false},
        {"stopped before the rename", [] {}, [] {}, Outcome::Done, Outcome::Stopped, EIO, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.writeFile(QStringLiteral("Sorvan.ini"), utf16(QStringLiteral("[S]\r\nk=old\r\n")));
        const QByteArray before = readBytes(iniPath());
        const std::size_t sleptBefore = clock.sleeps().size();
        c.fault();
        platform::FileId noted;
        bool heldAtRename = false;
        {
            TIniFileChange change(iniPath());
            const Outcome opened = change.Open();
            EXPECT_EQ(opened, c.opened);
            if (c.opened == Outcome::LockRefused) {
                EXPECT_NE(change.Entry().find("folder"), std::string::npos) << change.Entry();
            }
            if (opened == Outcome::Done) {
                EXPECT_EQ(change.ReadString("S", "k", ""), "old");
                change.WriteString("S", "k", "new");
                const Outcome saved = change.Save([&](const platform::FileId& temporary) {
                    noted = temporary;
                    platform::LockFileTaking taking;
                    heldAtRename = !platform::HeldFileLock::acquire(
                                       platform::toPath(iniPath()),
                                       platform::LockWay::ReadWriteExclusive, &taking) &&
                                   taking.state == platform::LockFileState::Held;
                    EXPECT_EQ(readBytes(iniPath()), before) << "renamed before it was named";
                    errno = EIO;
                    return !c.stop;
                });
                EXPECT_EQ(saved, c.saved);
            }
            if (c.error != 0) {
                EXPECT_EQ(change.Error(), c.error);
            }
        }
        c.undo();
        const bool made = c.opened == Outcome::Done && c.saved == Outcome::Done;
        if (made) {
            EXPECT_TRUE(heldAtRename) << "the lock was let go before the rename";
            EXPECT_EQ(platform::fileIdOf(platform::toPath(iniPath())), noted);
            EXPECT_EQ(readBytes(iniPath()), utf16(QStringLiteral("[S]\r\nk=new\r\n\r\n")));
        } else {
            EXPECT_EQ(readBytes(iniPath()), before);
        }
        EXPECT_EQ(clock.sleeps().size() - sleptBefore, c.opened == Outcome::InUse ? 20u : 0u)
            << "waits only while another copy holds the file";
        EXPECT_TRUE(strayEntries().isEmpty()) << strayEntries().join(u' ').toStdString();
    }
}

// A settings file that stands but is not read whole (no ordinary file, bytes
// that are no text in its encoding) is never written over by a change: its
// opening says why, and the file stays as it was.
TEST_F(MyIniFisChangeTest, AFileNotReadWholeIsNeverWrittenOver) {
    using Outcome = TIniFileChange::Outcome;
    const struct {
        const char* name;
        QByteArray bytes;
        Outcome opened;
        int error;
    } cases[] = {
        {"a UTF-8 mark and a Latin-1 byte", QByteArray("\xEF\xBB\xBF[S]\r\nk=caf\xE9\r\n"),
         Outcome::ReadInPart, EILSEQ},
        {"UTF-16 with an odd last byte", utf16(QStringLiteral("[S]\r\nk=old\r\n")) + 'x',
         Outcome::ReadInPart, EILSEQ},
        {"UTF-16 with an unpaired surrogate",
         utf16(QStringLiteral("[S]\r\nk=")) + QByteArray("\x00\xD8", 2) + QByteArray("\r\0\n\0", 4),
         Outcome::ReadInPart, EILSEQ},
        {"a folder", QByteArray(), Outcome::NotRead, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniPath());
        if (c.opened == Outcome::NotRead)
            ASSERT_TRUE(QDir().mkdir(iniPath()));
        else
            folder.writeFile(QStringLiteral("Sorvan.ini"), c.bytes);
        {
            TIniFileChange change(iniPath());
            EXPECT_EQ(change.Open(), c.opened);
            EXPECT_EQ(change.Error(), c.error);
            EXPECT_EQ(change.Save([](const platform::FileId&) { return true; }), Outcome::NotSaved);
        }
        if (c.opened == Outcome::NotRead) {
            EXPECT_TRUE(QFileInfo(iniPath()).isDir());
            ASSERT_TRUE(QDir().rmdir(iniPath()));
        } else {
            EXPECT_EQ(readBytes(iniPath()), c.bytes);
        }
        EXPECT_TRUE(strayEntries().isEmpty()) << strayEntries().join(u' ').toStdString();
    }
}

} // namespace

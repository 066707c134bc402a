#include "MyIniFis.h"
#include "FileTestFixture.h"
#include "NumberFormat.h"
#include "OtherUser.h"
#include "UserChild.h"

#include <FakeFileLocks.h>
#include <FileLocks.h>
#include <LockFileHooks.h>
#include <QtText.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageLogContext>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

class MyIniFisIniFileTest : public FileTest {
protected:
    QString iniPath() const { return path(QStringLiteral("Sorvan.ini")); }
    void writeIni(const QString& text) const {
        folder.writeFile(QStringLiteral("Sorvan.ini"), utf16(text));
    }

    // What the program meets with a settings file holding "k=stored" that the
    // user may read but not write: every opening at once, the stored value
    // read, nothing said while nothing the user asked for is saved (what the
    // program keeps for itself, an opening that changes nothing), then the
    // user told once, naming the file and its folder, and what is saved kept
    // for the rest of the run while the file stays as it was. Fit to run as
    // another user.
    // The one message so far: an information that the user's choices are not
    // saved in the file, named with its folder.
    bool toldOnceOfKeptChanges(const QString& file) const {
        const QFileInfo info(file);
        return messages.errors.isEmpty() && messages.infos.size() == 1 &&
               messages.cannotSave.isEmpty() &&
               messages.infos[0].contains(u'„' + info.fileName() + u'”') &&
               messages.infos[0].contains(u'„' + info.absolutePath() + u'”') &&
               messages.infos[0].contains(QStringLiteral("are not saved in it"));
    }

    // What the program meets with a settings file that stands but cannot be
    // read for `cause`: every opening at once with the default settings,
    // what is saved kept for the rest of the run and never reported as
    // written, and one error that names the file and the cause. Fit to run
    // as another user.
    bool neverSavesOverAnUnreadableFile(const QString& file, int cause) {
        for (const bool onlyRead : {true, false}) {
            const TIniFis ini(file, onlyRead);
            EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
        }
        for (const char* value : {"changed", "changed again"}) {
            TIniFis ini(file, false);
            ini.WriteString("S", "k", value);
            EXPECT_FALSE(ini.Save()) << "reported as written";
        }
        WriteIniValue(file, "S", "routine", 4);
        const TIniFis reader(file, true);
        EXPECT_EQ(reader.ReadString("S", "k", "def"), "changed again");
        EXPECT_EQ(reader.ReadInteger("S", "routine", 0), 4);
        EXPECT_TRUE(clock.sleeps().empty()) << clock.sleeps().size() << " waits";
        EXPECT_EQ(messages.errors.size(), 1) << messages.errors.join('\n').toStdString();
        if (messages.errors.size() == 1) {
            EXPECT_TRUE(messages.errors[0].contains(u'„' + file + u'”'))
                << messages.errors[0].toStdString();
            EXPECT_TRUE(messages.errors[0].contains(QString::fromLocal8Bit(std::strerror(cause))))
                << messages.errors[0].toStdString();
        }
        EXPECT_TRUE(messages.infos.isEmpty()) << messages.infos.join('\n').toStdString();
        EXPECT_TRUE(messages.cannotSave.isEmpty());
        EXPECT_TRUE(messages.questions.isEmpty());
        return !::testing::Test::HasFailure();
    }

    bool keepsUnwritableFileForTheRun(const QString& file) {
        const QByteArray before = readBytes(file);
        EXPECT_EQ(TIniFis(file, true).ReadString("S", "k", ""), "stored");
        {
            TIniFis ini(file, false);
            EXPECT_FALSE(ini.IsFallback());
            EXPECT_EQ(ini.ReadString("S", "k", ""), "stored");
        }
        {
            TIniFis ini(file, false, true);
            ini.WriteInteger("S", "quiet", 3);
        }
        EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('\n').toStdString();
        EXPECT_TRUE(messages.infos.isEmpty()) << messages.infos.join('\n').toStdString();
        {
            TIniFis ini(file, false);
            EXPECT_EQ(ini.ReadInteger("S", "quiet", 0), 3);
            ini.WriteString("S", "k", "changed");
        }
        {
            TIniFis ini(file, false);
            EXPECT_EQ(ini.ReadString("S", "k", ""), "changed");
            ini.WriteInteger("S", "n", 2);
            EXPECT_FALSE(ini.Save()) << "never reported as written";
        }
        WriteIniValue(file, "S", "routine", 4);
        EXPECT_EQ(ReadIniValue(file, "S", "n", 0).toInt(), 2);
        const TIniFis reader(file, true, true);
        EXPECT_EQ(reader.ReadString("S", "k", ""), "changed");
        EXPECT_EQ(reader.ReadInteger("S", "quiet", 0), 3);
        EXPECT_EQ(reader.ReadInteger("S", "routine", 0), 4);
        EXPECT_TRUE(clock.sleeps().empty()) << clock.sleeps().size() << " waits";
        EXPECT_TRUE(toldOnceOfKeptChanges(file)) << messages.infos.join('\n').toStdString();
        EXPECT_TRUE(messages.questions.isEmpty());
        EXPECT_EQ(readBytes(file), before);
        return !::testing::Test::HasFailure();
    }
};

} // namespace

TEST_F(MyIniFisIniFileTest, ReadsSectionsAndKeysByTheFileRules) {
    writeIni(QStringLiteral("Key=before any section\r\n"
                            "  [First]  \r\n"
                            "; a comment\r\n"
                            "  Name  =  a = b  \r\n"
                            "\r\n"
                            "NoValue\r\n"
                            "NAME=a later key of the same name is ignored\r\n"
                            "[second]\r\n"
                            "x=1\r\n"
                            "[FIRST]\r\n"
                            "Name=ignored with its section\r\n"
                            "Other=ignored\r\n"));
    TIniFis ini(iniPath(), true);
    EXPECT_EQ(ini.ReadSections(), (QStringList{"First", "second"}));
    EXPECT_EQ(ini.ReadString("first", "NAME", "-"), "a = b");
    EXPECT_TRUE(ini.ValueExists("First", "NoValue"));
    EXPECT_EQ(ini.ReadString("First", "NoValue", "-"), "");
    EXPECT_FALSE(ini.ValueExists("First", "Other"));
    EXPECT_FALSE(ini.ValueExists("First", "Key"));
    EXPECT_EQ(ini.ReadString("Missing", "x", "def"), "def");
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(MyIniFisIniFileTest, WritesTheWholeFileAsUtf16WithAnEmptyLineAfterEachSection) {
    // An ANSI file becomes UTF-16; comments and repeated keys are not written
    // back; keys keep the order in which they were first read or written.
    folder.writeFile(QStringLiteral("Sorvan.ini"), "; old comment\r\n[B]\r\nb=\xE9\r\nB=later\r\n");
    {
        TIniFis ini(iniPath(), false);
        ini.WriteString("A", "k2", "v2");
        ini.WriteString("B", "a", "1");
        ini.WriteString("A", "k1", "v1");
        ini.WriteString("a", "K2", "v3");
    }
    EXPECT_EQ(readBytes(iniPath()),
              utf16(QStringLiteral("[B]\r\nb=é\r\na=1\r\n\r\n[A]\r\nk2=v3\r\nk1=v1\r\n\r\n")));
    EXPECT_FALSE(IsFileLocked(iniPath(), platform::LockWay::ReadWriteExclusive))
        << "the lock outlived the instance";
}

TEST_F(MyIniFisIniFileTest, TakesTheEncodingFromTheByteOrderMark) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8", QByteArray("\xEF\xBB\xBF[S]\nk=\xC3\xA9\xE2\x82\xAC\n")},
        {"UTF-16 LE", utf16(QStringLiteral("[S]\r\nk=é€\r\n"))},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0\xE9\x20\xAC", 18)},
        {"ANSI", QByteArray("[S]\rk=\xE9\x80\r")},
    };
    for (const Case& c : cases) {
        folder.writeFile(QStringLiteral("Sorvan.ini"), c.bytes);
        TIniFis ini(iniPath(), true);
        EXPECT_EQ(ini.ReadString("S", "k", ""), QStringLiteral("é€")) << c.what;
    }
}

TEST_F(MyIniFisIniFileTest, TypedValuesFollowTheirStoredForms) {
    writeIni(QStringLiteral("[S]\r\nspaced= x \r\nhex1=$1F\r\nhex2=0x1f\r\nbad=12a\r\n"
                            "two=2\r\nzero=0\r\nempty=\r\nreal1=2,5\r\nreal2=2.5E3\r\n"
                            "eleven=11\r\nchar=xyz\r\nhundred=100\r\nminus=-5\r\n"));
    TIniFis ini(iniPath(), false);
    ini.WriteStringGhili("S", "quoted", " x ");
    ini.WriteStringReplaceCtrlChar("S", "lines", "one\r\ntwo\tend");
    ini.WriteChar("S", "nul", QChar());

    EXPECT_EQ(ini.ReadString("S", "quoted", ""), "\" x \"");
    EXPECT_EQ(ini.ReadStringGhili("S", "quoted", ""), " x ");
    EXPECT_EQ(ini.ReadStringGhili("S", "missing", "\"d\""), "d");
    EXPECT_EQ(ini.ReadString("S", "spaced", ""), "x");
    EXPECT_EQ(ini.ReadString("S", "lines", ""), "one\\r\\ntwo\\tend");
    EXPECT_EQ(ini.ReadStringRestoreCtrlChar("S", "lines", ""), "one\r\ntwo\tend");

    EXPECT_EQ(ini.ReadInteger("S", "hex1", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "hex2", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "bad", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "two", false));
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "bad", true));
    EXPECT_EQ(ini.ReadIntegerI("S", "eleven", 5, 0, 10), 5);
    EXPECT_EQ(ini.ReadIntegerI("S", "two", 5, 0, 10), 2);

    EXPECT_EQ(ini.ReadChar("S", "char", 'd'), QChar('x'));
    EXPECT_EQ(ini.ReadChar("S", "missing", 'd'), QChar('d'));
    EXPECT_EQ(ini.ReadChar("S", "empty", 'd'), QChar());
    EXPECT_EQ(ini.ReadString("S", "nul", "-"), "");

    NumberFormat::setSeparators(u',', u'.');
    EXPECT_EQ(ini.ReadExtended("S", "real1", -1.0), -1.0);
    EXPECT_EQ(NumberFormat::decimalSeparator(), QChar('.'));
    EXPECT_EQ(NumberFormat::thousandSeparator(), QChar());
    EXPECT_EQ(ini.ReadExtended("S", "real2", -1.0), 2500.0);
    EXPECT_EQ(ini.ReadFloat("S", "empty", -1.0), -1.0);
    ini.WriteExtended("S", "third", 1.0 / 3.0);
    EXPECT_EQ(ini.ReadString("S", "third", ""), "0.3333333333333333");

    EXPECT_EQ(ini.ReadIntegerScaled("S", "hundred", 0, 144, 96), 150);
    EXPECT_EQ(ini.ReadIntegerScaled("S", "hundred", 0, 144, 0), -1);
    EXPECT_EQ(ini.ReadIntegerScaled("S", "missing", 64, 144, 96), 96);
    ini.ChangeIntegerScale("S", "hundred", 120, 96);
    ini.ChangeIntegerScale("S", "zero", 120, 96);
    ini.ChangeIntegerScale("S", "minus", 120, 96);
    ini.ChangeIntegerScale("S", "missing", 120, 96);
    EXPECT_EQ(ini.ReadString("S", "hundred", ""), "125");
    EXPECT_EQ(ini.ReadString("S", "zero", ""), "0");
    EXPECT_EQ(ini.ReadString("S", "minus", ""), "-5");
    EXPECT_FALSE(ini.ValueExists("S", "missing"));

    ini.WriteDate("S", "date", QDate(2024, 2, 29));
    EXPECT_EQ(ini.ReadDate("S", "date", QDate()), QDate(2024, 2, 29));
    EXPECT_EQ(ini.ReadDate("S", "bad", QDate(2000, 1, 1)), QDate(2000, 1, 1));
}

TEST_F(MyIniFisIniFileTest, ChangeIntegerScaleOverAnIndexRange) {
    TIniFis ini(iniPath(), false);
    for (int i = 0; i < 4; ++i)
        ini.WriteInteger("S", QStringLiteral("W%1").arg(i), 96);
    ini.ChangeIntegerScale("S", "W", 1, 2, 144, 96);
    EXPECT_EQ(ini.ReadSection("S"), (QStringList{"W0", "W1", "W2", "W3"}));
    EXPECT_EQ(ini.ReadInteger("S", "W0", 0), 96);
    EXPECT_EQ(ini.ReadInteger("S", "W1", 0), 144);
    EXPECT_EQ(ini.ReadInteger("S", "W2", 0), 144);
    EXPECT_EQ(ini.ReadInteger("S", "W3", 0), 96);
}

TEST_F(MyIniFisIniFileTest, AFailedWriteLeavesTheOldFileWhole) {
    writeIni(QStringLiteral("[S]\r\nk=old\r\n"));
    const QByteArray before = readBytes(iniPath());
    MemIniFile::SetWriteFaultAfter(12);
    {
        TIniFis ini(iniPath(), false);
        ini.WriteString("S", "k", "new");
        ini.WriteString("S", "more", QString(500, u'x'));
    }
    EXPECT_EQ(readBytes(iniPath()), before);
    EXPECT_EQ(messages.cannotSave, QStringList{iniPath()});
    // No temporary is left: only the file and its lock file, which stays.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{"Sorvan.ini", "Sorvan.ini.lock"}));
}

// A caller that saves itself learns the outcome; a quiet instance shows
// nothing, and the destruction writes nothing more.
TEST_F(MyIniFisIniFileTest, SaveReportsWhetherTheFileWasWritten) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        writeIni(QStringLiteral("[S]\r\nk=old\r\n"));
        const QByteArray before = readBytes(iniPath());
        {
            TIniFis ini(iniPath(), false, true);
            ini.WriteString("S", "k", "new");
            MemIniFile::SetWriteFaultAfter(fails ? 12 : -1);
            EXPECT_EQ(ini.Save(), !fails);
            MemIniFile::SetWriteFaultAfter(-1);
            ini.WriteString("S", "k", "after the save");
        }
        EXPECT_EQ(TIniFis(iniPath(), true).ReadString("S", "k", ""), fails ? "old" : "new");
        if (fails) {
            EXPECT_EQ(readBytes(iniPath()), before);
        }
        EXPECT_TRUE(messages.cannotSave.isEmpty());
    }
}

TEST_F(MyIniFisIniFileTest, AFileThatCannotBeCreatedReportsThatItCannotBeSaved) {
    folder.writeFile(QStringLiteral("plain"), "not a folder");
    const QString impossible = path(QStringLiteral("plain/Sorvan.ini"));
    {
        TIniFis ini(impossible, false);
        ini.WriteString("S", "k", "v");
    }
    EXPECT_TRUE(toldOnceOfKeptChanges(impossible)) << messages.errors.join('\n').toStdString();
}

TEST_F(MyIniFisIniFileTest, OpeningWaitsWhileAnotherCopyHoldsTheFile) {
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    auto held = platform::HeldFileLock::acquire(platform::toPath(iniPath()),
                                                platform::LockWay::ReadWriteExclusive);
    ASSERT_TRUE(held);
    clock.onSleep([&](int sleeps) {
        if (sleeps == 3)
            held.reset();
    });
    TIniFis ini(iniPath(), true);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "stored");
    EXPECT_EQ(clock.sleeps(),
              std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(250)));
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(MyIniFisIniFileTest, AFileHeldTooLongGivesDefaultsAndIsNeverSaved) {
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    const QByteArray before = readBytes(iniPath());
    auto held = platform::HeldFileLock::acquire(platform::toPath(iniPath()),
                                                platform::LockWay::ReadWriteExclusive);
    ASSERT_TRUE(held);
    {
        TIniFis ini(iniPath(), false);
        EXPECT_EQ(clock.sleeps().size(), 20u);
        EXPECT_TRUE(ini.IsFallback());
        EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
        ini.WriteString("S", "k", "changed");
    }
    EXPECT_EQ(messages.errors,
              QStringList{QStringLiteral("Cannot open file „%1”!").arg(iniPath())});
    EXPECT_TRUE(messages.questions.isEmpty());
    held.reset();
    EXPECT_EQ(readBytes(iniPath()), before);
}

TEST_F(MyIniFisIniFileTest, AFileInAFolderWithoutRoomForALockIsStillRead) {
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    const QByteArray before = readBytes(iniPath());
    // The user may read and write the file but not add a file to its folder.
    QFile::setPermissions(iniPath(), QFileDevice::Permissions(0x6666));
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x5555));
    const bool asExpected = runUnprivileged([&] {
        bool read = false;
        {
            TIniFis ini(iniPath(), true);
            read = ini.ReadString("S", "k", "def") == "stored" && !ini.IsFallback();
        }
        {
            TIniFis ini(iniPath(), false);
            read = read && ini.ReadString("S", "k", "def") == "stored";
            ini.WriteString("S", "k", "changed");
        }
        // Saving replaces the file through a new one in its folder: refused.
        return read && toldOnceOfKeptChanges(iniPath());
    });
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7700));
    EXPECT_TRUE(asExpected);
    EXPECT_EQ(readBytes(iniPath()), before);
}

namespace {

QStringList* settingsLogLines = nullptr;

void recordSettingsLogLine(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (settingsLogLines && QLatin1String(context.category) == QLatin1String("sorvan.settings"))
        settingsLogLines->append(text);
}

} // namespace

// A file of a folder another user installed, where no lock file can be
// made: logged once as what it is to this user, a file only read, never as
// one saved without a lock.
TEST_F(MyIniFisIniFileTest, AFileTheUserCannotWriteIsLoggedOnceAsOnlyRead) {
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    QFile::setPermissions(iniPath(), QFileDevice::Permissions(0x4444));
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x5555));
    const bool asExpected = runUnprivileged([&] {
        QStringList lines;
        settingsLogLines = &lines;
        const QtMessageHandler previous = qInstallMessageHandler(recordSettingsLogLine);
        bool read = true;
        for (int opening = 0; opening < 2; ++opening)
            read = read && TIniFis(iniPath(), true).ReadString("S", "k", "def") == "stored";
        qInstallMessageHandler(previous);
        settingsLogLines = nullptr;
        const QString only = QStringLiteral("%1 cannot be written by this user: it is only read, "
                                            "without a lock, and never saved there")
                                 .arg(iniPath());
        return read && lines == QStringList{only};
    });
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7700));
    EXPECT_TRUE(asExpected);
}

TEST_F(MyIniFisIniFileTest, AFileWhoseLockFileCannotBeNamedIsReadAndNeverSavedWithoutALock) {
    // The longest name the folder allows: no lock file "NAME.lock" fits beside
    // the file, nor the temporary file that a save renames over it.
    const long nameMax = ::pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX);
    if (nameMax < 16 || nameMax > 1024)
        GTEST_SKIP() << "the folder's file system reports no usable name limit";
    const QString name = QString(nameMax - 4, u'n') + QStringLiteral(".ini");
    const QString file = path(name);
    folder.writeFile(name, utf16(QStringLiteral("[S]\r\nk=stored\r\n")));
    const QByteArray before = readBytes(file);
    {
        TIniFis ini(file, false);
        EXPECT_FALSE(ini.IsFallback());
        EXPECT_EQ(ini.ReadString("S", "k", "def"), "stored");
        ini.WriteString("S", "k", "changed");
    }
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_TRUE(toldOnceOfKeptChanges(file)) << messages.infos.join('\n').toStdString();
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

// Two copies of the program meet at the settings lock: never two holders,
// and no save without the lock.
// - While this copy saves, the copy that held the file lets go, and a third
//   takes the lock between this copy's opening of the lock file and its
//   locking of it: this copy finds it held and asks again; declined,
//   nothing is saved, and the third stays the one holder.
// - A lock file that another copy holds but that others may have opened (the
//   settings file's mode narrowed since it was made) is neither waited for
//   nor replaced: this copy reads the file, and what it saves stays for the
//   run, the file as it was and the other copy the one holder.
TEST_F(MyIniFisIniFileTest, TwoCopiesAtTheSettingsLockMeetOneHolderAndNoSaveWithoutIt) {
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    const QByteArray before = readBytes(iniPath());
    const std::filesystem::path file = platform::toPath(iniPath());
    const auto exclusive = platform::LockWay::ReadWriteExclusive;
    std::unique_ptr<platform::HeldFileLock> first;
    std::unique_ptr<platform::HeldFileLock> third;
    {
        TIniFis ini(iniPath(), false);
        ini.WriteString("S", "k", "changed");
        first = platform::HeldFileLock::acquire(file, exclusive);
        ASSERT_TRUE(first);
        // Its question comes while the first holds the file: the first lets
        // go, and once this copy opened the lock file to take it (after its
        // look whether it is held), the third takes the lock.
        messages.answer = [&](int) {
            first.reset();
            int openings = 0;
            platform::setLockFileOpenedHook([&, openings](int, const std::string&) mutable {
                if (++openings == 2)
                    third = platform::HeldFileLock::acquire(file, exclusive);
            });
            messages.answer = [](int) { return MsgResultNo; };
            return MsgResultYes;
        };
    }
    platform::setLockFileOpenedHook(nullptr);
    ASSERT_TRUE(third) << "the third copy could not take the lock let go";
    EXPECT_EQ(messages.questions.size(), 2);
    EXPECT_EQ(readBytes(iniPath()), before) << "saved without the lock";
    EXPECT_FALSE(platform::HeldFileLock::acquire(file, exclusive)) << "two holders";
    third.reset();

    const QString narrowed = path(QStringLiteral("narrowed.ini"));
    folder.writeFile(QStringLiteral("narrowed.ini"), utf16(QStringLiteral("[S]\r\nk=stored\r\n")));
    QFile::setPermissions(narrowed, QFileDevice::Permissions(0x6660));
    const QByteArray narrowedBefore = readBytes(narrowed);
    auto other = platform::HeldFileLock::acquire(platform::toPath(narrowed), exclusive);
    ASSERT_TRUE(other);
    QFile::setPermissions(narrowed, QFileDevice::Permissions(0x6600));
    messages.questions.clear();
    const std::size_t sleepsBefore = clock.sleeps().size();
    {
        TIniFis ini(narrowed, false);
        EXPECT_FALSE(ini.IsFallback());
        EXPECT_EQ(ini.ReadString("S", "k", ""), "stored");
        ini.WriteString("S", "k", "changed");
    }
    EXPECT_EQ(clock.sleeps().size(), sleepsBefore) << "waited for a lock file others may hold";
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_TRUE(toldOnceOfKeptChanges(narrowed)) << messages.infos.join('\n').toStdString();
    EXPECT_EQ(readBytes(narrowed), narrowedBefore);
    EXPECT_FALSE(platform::HeldFileLock::acquire(platform::toPath(narrowed), exclusive))
        << "the other copy's lock file was replaced while it held it";
}

namespace {

// Leaves a lock file beside the settings file that the next taking
// replaces: one of the user's with a second name, which it cannot trust.
void plantLockFileToReplace(const QString& file) {
    const std::filesystem::path lockFile = platform::lockFilePath(platform::toPath(file));
    std::ofstream(lockFile) << "";
    std::filesystem::remove(lockFile.parent_path() / "second name");
    std::filesystem::create_hard_link(lockFile, lockFile.parent_path() / "second name");
}

} // namespace

// A status or a read that fails at any step of the load (a failing disk, a
// network file system) leaves a file that could not be read, never one
// that is not there: whatever stands at the lock file's name, the stored
// settings are never replaced by what is saved without them, and a save
// reported as made holds them too.
TEST_F(MyIniFisIniFileTest, AFailedStatusOrReadAtTheLoadNeverSavesOverTheFile) {
    const struct {
        const char* name;
        std::function<void(const QString& file)> prepare;
    } lockFiles[] = {
        {"no lock file", [](const QString&) {}},
        {"the user's lock file",
         [](const QString& file) {
             ASSERT_TRUE(platform::HeldFileLock::acquire(platform::toPath(file),
                                                         platform::LockWay::ReadWriteExclusive));
         }},
        {"a lock file to replace", plantLockFileToReplace},
    };
    const QByteArray stored = utf16(QStringLiteral("k=stored")).mid(2);
    const QByteArray added = utf16(QStringLiteral("added=1")).mid(2);
    for (const int error : {EIO, ENOSPC}) {
        for (const auto& lockFile : lockFiles) {
            for (int failing = 0;; ++failing) {
                SCOPED_TRACE(testing::Message() << lockFile.name << ", " << std::strerror(error)
                                                << " at step " << failing);
                const TempProgramFolder own;
                const QString file = own.filePath(QStringLiteral("Sorvan.ini"));
                own.writeFile(QStringLiteral("Sorvan.ini"),
                              utf16(QStringLiteral("[S]\r\nk=stored\r\n")));
                lockFile.prepare(file);
                int steps = 0;
                SetIniLoadFaultHook([&](const char*) { return steps++ == failing ? error : 0; });
                bool saved = false;
                {
                    TIniFis ini(file, false, true);
                    ini.WriteString("S", "added", "1");
                    saved = ini.Save();
                }
                SetIniLoadFaultHook(nullptr);
                const QByteArray after = readBytes(file);
                EXPECT_TRUE(after.contains(stored)) << "the stored settings were lost";
                EXPECT_EQ(after.contains(added), saved) << "the save was reported wrongly";
                if (steps <= failing) {
                    EXPECT_TRUE(saved) << "no fault, and still not saved";
                    break;
                }
                EXPECT_FALSE(saved) << "saved over a file that could not be read";
            }
        }
    }
}

// A settings lock that could not be had at one save (a lock refused for a
// moment, a replacing lock its holder removed between this save's open of
// it and its look at it) keeps no later save of the run off the file: the
// next save takes the lock and the file holds what both saved.
TEST_F(MyIniFisIniFileTest, ALockNotHadAtOneSaveIsTriedAgainAtTheNext) {
    const struct {
        const char* name;
        std::function<void(const QString& file)> arm;
    } moments[] = {
        {"a lock refused for a moment",
         [](const QString&) { platform::setLockErrorForTest(ENOLCK); }},
        {"a replacing lock removed by its holder",
         [](const QString& file) {
             plantLockFileToReplace(file);
             const std::string replacing =
                 platform::lockFilePath(platform::toPath(file)).filename().string() + ".replacing";
             std::ofstream(platform::toPath(file).parent_path() / replacing) << "";
             std::filesystem::permissions(platform::toPath(file).parent_path() / replacing,
                                          std::filesystem::perms(0600));
             platform::setLockFileOpenedHook(
                 [replacing, removed = false](int folder, const std::string& name) mutable {
                     if (name == replacing && !std::exchange(removed, true))
                         ::unlinkat(folder, name.c_str(), 0);
                 });
         }},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        const TempProgramFolder own;
        const QString file = own.filePath(QStringLiteral("Sorvan.ini"));
        own.writeFile(QStringLiteral("Sorvan.ini"), utf16(QStringLiteral("[S]\r\nk=stored\r\n")));
        for (const bool quiet : {true, false}) {
            {
                TIniFis ini(file, false, quiet);
                ini.WriteString("S", quiet ? "first" : "user's", "1");
                moment.arm(file);
            }
            platform::setLockErrorForTest(0);
            platform::setLockFileOpenedHook(nullptr);
            TIniFis ini(file, false, quiet);
            ini.WriteString("S", quiet ? "second" : "user's again", "2");
            EXPECT_TRUE(ini.Save());
        }
        const QByteArray after = readBytes(file);
        for (const QString& kept :
             {QStringLiteral("k=stored"), QStringLiteral("first=1"), QStringLiteral("second=2"),
              QStringLiteral("user's=1"), QStringLiteral("user's again=2")})
            EXPECT_TRUE(after.contains(utf16(kept).mid(2))) << kept.toStdString();
        const TIniFis reader(file, true);
        EXPECT_EQ(reader.ReadInteger("S", "user's again", 0), 2);
    }
}

// An instance acts through the folder it opened: when the folder's path
// is given to a link to another folder between the load and the save, the
// save and its lock go to the folder opened, and the other folder is left
// as it was.
TEST_F(MyIniFisIniFileTest, AnInstanceSavesThroughTheFolderItOpened) {
    const QString opened = path(QStringLiteral("program"));
    const QString moved = path(QStringLiteral("moved"));
    const QString other = path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkdir(opened));
    ASSERT_TRUE(QDir().mkdir(other));
    folder.writeFile(QStringLiteral("program/Sorvan.ini"),
                     utf16(QStringLiteral("[S]\r\nk=stored\r\n")));
    folder.writeFile(QStringLiteral("other/Sorvan.ini"),
                     utf16(QStringLiteral("[S]\r\nk=other\r\n")));
    const QByteArray othersBefore = readBytes(other + QStringLiteral("/Sorvan.ini"));
    {
        TIniFis ini(opened + QStringLiteral("/Sorvan.ini"), false, true);
        EXPECT_EQ(ini.ReadString("S", "k", ""), "stored");
        ini.WriteString("S", "k", "changed");
        ASSERT_TRUE(QDir().rename(opened, moved));
        ASSERT_TRUE(QFile::link(other, opened));
        EXPECT_TRUE(ini.Save());
    }
    EXPECT_EQ(TIniFis(moved + QStringLiteral("/Sorvan.ini"), true).ReadString("S", "k", ""),
              "changed");
    EXPECT_EQ(readBytes(other + QStringLiteral("/Sorvan.ini")), othersBefore);
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Sorvan.ini")});
}

// Acts as another user: its own ctest entry (test_foundation_other_user).
using MyIniFisIniFileOtherUserTest = MyIniFisIniFileTest;

// A link of another user's at the settings file's name in a folder of the
// caller's (one open to all) is followed by no read, as by no save: the file
// could not be read, the user hears why, and nothing is saved there. The
// caller's own link is followed, by the read as by the save.
TEST_F(MyIniFisIniFileOtherUserTest, AReadFollowsALinkAtTheNameAsTheSaveDoes) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 01777), 0);
    const QString target = path(QStringLiteral("target.ini"));
    folder.writeFile(QStringLiteral("target.ini"), utf16(QStringLiteral("[S]\r\nk=target\r\n")));
    const QByteArray before = readBytes(target);
    const QString othersLink = path(QStringLiteral("others.ini"));
    ASSERT_TRUE(runAsOtherUser([&] { return QFile::link(target, othersLink); }));
    {
        TIniFis ini(othersLink, false);
        EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
        ini.WriteString("S", "k", "changed");
    }
    EXPECT_EQ(readBytes(target), before);
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors[0].contains(QString::fromLocal8Bit(std::strerror(EPERM))))
        << messages.errors[0].toStdString();
    const QString ownLink = path(QStringLiteral("own.ini"));
    ASSERT_TRUE(QFile::link(target, ownLink));
    {
        TIniFis ini(ownLink, false);
        EXPECT_EQ(ini.ReadString("S", "k", "def"), "target");
        ini.WriteString("S", "k", "changed");
    }
    EXPECT_EQ(TIniFis(target, true).ReadString("S", "k", ""), "changed");
}

TEST_F(MyIniFisIniFileOtherUserTest, NoSaveGoesThroughALinkPlantedByAnotherUser) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const QString secret = path(QStringLiteral("secret"));
    folder.writeFile(QStringLiteral("secret"), "mine");
    QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    ASSERT_TRUE(runAsOtherUser([&] { return QFile::link(secret, iniPath()); }));
    MemIniFile ini(iniPath());
    ini.WriteString("S", "k", "v");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(readBytes(secret), "mine");
    EXPECT_TRUE(QFileInfo(iniPath()).isSymLink());
}

// A lock file left by another user (killed while making it, or made by an
// older version) cannot be trusted, nor replaced without its lock: a user
// who may write the settings file reads it at once, and what that user
// saves stays for the run, told once.
TEST_F(MyIniFisIniFileOtherUserTest, AnotherUsersLockFileKeepsWhatIsSavedForTheRun) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    QFile::setPermissions(iniPath(), QFileDevice::Permissions(0x6666));
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    const QString lockFile = iniPath() + QStringLiteral(".lock");
    folder.writeFile(QFileInfo(lockFile).fileName(), "");
    QFile::setPermissions(lockFile, QFileDevice::Permissions(0x6444));
    EXPECT_TRUE(runAsOtherUser([&] { return keepsUnwritableFileForTheRun(iniPath()); }));
}

namespace {

// A throwaway user with no account who owns the settings folder.
constexpr uid_t settingsOwner = 4242;

// The owner's run, in a child of its own: saves "k=VALUE" to the settings
// file and reads it back.
bool saveAsSettingsOwner(const QString& file, const QString& value) {
    return runUserChild(settingsOwner, settingsOwner, "MyIniFisOtherUserChild.SavesAsTheOwner",
                        (file + u'|' + value).toStdString());
}

// A folder "owner" of the settings owner's inside `outer`, which everyone
// may pass through; empty when it cannot be made.
QString makeOwnersFolder(const QString& outer) {
    const QString made = outer + QStringLiteral("/owner");
    if (!QFile::setPermissions(outer, QFileDevice::Permissions(0x7755)) || !QDir().mkdir(made) ||
        ::chown(QFile::encodeName(made).constData(), settingsOwner, settingsOwner) != 0)
        return {};
    return made;
}

} // namespace

// Root starts in the owner's folder, reading the settings and saving,
// before or after the owner's first start: root reads the file, changes,
// makes and gives away nothing there and says once whose the folder is,
// and the owner's later save is kept.
TEST_F(MyIniFisIniFileOtherUserTest, ARunOfRootChangesNothingInTheOwnersFolder) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    QTemporaryDir outer;
    ASSERT_TRUE(QFile::setPermissions(outer.path(), QFileDevice::Permissions(0x7555)));
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    // No mode: no settings file stands in the folder yet.
    const struct {
        const char* name;
        bool ownerFirst;
        std::optional<QFileDevice::Permissions> mode;
    } cases[] = {
        {"root first, a file of the owner's alone", false, QFileDevice::Permissions(0x6444)},
        {"root first, a file open to all", false, QFileDevice::Permissions(0x6666)},
        {"root first, no file yet", false, std::nullopt},
        {"the owner first, a file of the owner's alone", true, QFileDevice::Permissions(0x6444)},
        {"the owner first, a file open to all", true, QFileDevice::Permissions(0x6666)},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own: what root keeps for its run is kept by name.
        const QString ownerFolder = outer.filePath(QStringLiteral("owner%1").arg(++number));
        ASSERT_TRUE(QDir().mkdir(ownerFolder));
        ASSERT_EQ(::chown(QFile::encodeName(ownerFolder).constData(), settingsOwner, settingsOwner),
                  0);
        ASSERT_TRUE(QFile::setPermissions(ownerFolder, QFileDevice::Permissions(0x7755)));
        const QString file = ownerFolder + QStringLiteral("/Sorvan.ini");
        const auto rootsEntries = [&] {
            QStringList found;
            for (const auto& entry : std::filesystem::directory_iterator(
                     QFile::encodeName(ownerFolder).toStdString())) {
                struct stat status {};
                if (::lstat(entry.path().c_str(), &status) != 0 || status.st_uid != settingsOwner)
                    found.append(QString::fromStdString(entry.path().filename().string()));
            }
            return found;
        };
        const auto stored = [&] { return readBytes(file); };
        if (c.mode) {
            ASSERT_TRUE(QFile::copy(iniPath(), file));
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), settingsOwner, settingsOwner),
                      0);
            ASSERT_TRUE(QFile::setPermissions(file, *c.mode));
        }
        if (c.ownerFirst) {
            ASSERT_TRUE(saveAsSettingsOwner(file, QStringLiteral("first")));
        }
        EXPECT_EQ(TIniFis(file, true).ReadString("S", "k", ""),
                  c.ownerFirst ? "first" : (c.mode ? "stored" : ""));
        const QByteArray before = stored();
        messages.infos.clear();
        for (const bool quiet : {true, false, false}) {
            TIniFis ini(file, false, quiet);
            ini.WriteString("S", "k", quiet ? "root quietly" : "root");
        }
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(TIniFis(file, true).ReadString("S", "k", ""), "root");
        ASSERT_EQ(messages.infos.size(), 1);
        EXPECT_TRUE(messages.infos[0].contains(QStringLiteral("of user 4242")))
            << messages.infos[0].toStdString();
        EXPECT_EQ(rootsEntries(), QStringList());
        EXPECT_TRUE(saveAsSettingsOwner(file, QStringLiteral("owner")));
        EXPECT_TRUE(stored().contains(utf16(QStringLiteral("k=owner")).mid(2)));
        EXPECT_EQ(rootsEntries(), QStringList());
    }
}

// Root's run in the owner's folder follows no link the owner put at the
// settings file's name: a file of root's alone, which the link leads to, is
// neither read nor written, and the user hears why once.
TEST_F(MyIniFisIniFileOtherUserTest, ARunOfRootFollowsNoLinkInTheOwnersFolder) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const QString ownerFolder = makeOwnersFolder(folder.path());
    ASSERT_FALSE(ownerFolder.isEmpty());
    const QString rootOnly = path(QStringLiteral("root"));
    ASSERT_TRUE(QDir().mkdir(rootOnly));
    ASSERT_TRUE(QFile::setPermissions(rootOnly, QFileDevice::Permissions(0x7000)));
    const QString secret = rootOnly + QStringLiteral("/secret.ini");
    {
        QFile out(secret);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(utf16(QStringLiteral("[S]\r\nk=secret\r\n")));
    }
    ASSERT_TRUE(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = readBytes(secret);
    const QString file = ownerFolder + QStringLiteral("/Sorvan.ini");
    ASSERT_TRUE(QFile::link(secret, file));
    ASSERT_EQ(::lchown(QFile::encodeName(file).constData(), settingsOwner, settingsOwner), 0);
    for (const bool onlyRead : {true, false}) {
        TIniFis ini(file, onlyRead);
        EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
        ini.WriteString("S", "k", "root");
    }
    EXPECT_EQ(readBytes(secret), before);
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    EXPECT_EQ(QDir(ownerFolder)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("Sorvan.ini")});
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors[0].contains(QString::fromLocal8Bit(std::strerror(ELOOP))))
        << messages.errors[0].toStdString();
}

// Another user who may open the owner's folder holds the folder's own lock
// while the owner's settings lock file needs replacing (root's of an
// earlier version, which the owner cannot open, before any settings file
// stands there): the owner saves, and loads what it saved.
TEST_F(MyIniFisIniFileOtherUserTest, AnotherUsersHoldOnTheFolderKeepsNoSaveOfTheOwnersOut) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const std::optional<UserIds> other = otherUserIds();
    ASSERT_TRUE(other);
    const QString ownerFolder = makeOwnersFolder(folder.path());
    ASSERT_FALSE(ownerFolder.isEmpty());
    const QString file = ownerFolder + QStringLiteral("/Sorvan.ini");
    const QString lockFile = file + QStringLiteral(".lock");
    {
        QFile planted(lockFile);
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(lockFile, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray folderName = QFile::encodeName(ownerFolder);
    const StayingAsUser holder(*other, [&] {
        const int opened = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY);
        return opened >= 0 && ::flock(opened, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(holder.ok());
    EXPECT_TRUE(saveAsSettingsOwner(file, QStringLiteral("owner")));
    EXPECT_TRUE(readBytes(file).contains(utf16(QStringLiteral("k=owner")).mid(2)));
}

// Another user leaves, unheld, its own file at the settings lock file's
// name and anything at "NAME.replacing" in a program folder of the owner's
// open to all: the owner's saves land, one after the other.
TEST_F(MyIniFisIniFileOtherUserTest, AnotherUsersEntriesAtTheLockNamesKeepNoSaveOut) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const QString ownerFolder = makeOwnersFolder(folder.path());
    ASSERT_FALSE(ownerFolder.isEmpty());
    const QString file = ownerFolder + QStringLiteral("/Sorvan.ini");
    const std::filesystem::path lockFile = platform::lockFilePath(platform::toPath(file));
    const std::filesystem::path replacing = lockFile.string() + ".replacing";
    const struct {
        const char* name;
        std::function<bool()> plant;
    } plants[] = {
        {"a pipe", [&] { return ::mkfifo(replacing.c_str(), 0644) == 0; }},
        {"a file", [&] { return bool(std::ofstream(replacing)); }},
        {"a link",
         [&] { return ::symlink(file.toLocal8Bit().constData(), replacing.c_str()) == 0; }},
    };
    for (const mode_t folderMode : {01777, 0777}) {
        for (const auto& plant : plants) {
            SCOPED_TRACE(testing::Message() << plant.name << ", folder " << std::oct << folderMode);
            ASSERT_EQ(::chmod(QFile::encodeName(ownerFolder).constData(), folderMode), 0);
            std::filesystem::remove(lockFile);
            std::filesystem::remove(replacing);
            ASSERT_TRUE(
                runAsOtherUser([&] { return bool(std::ofstream(lockFile)) && plant.plant(); }));
            EXPECT_TRUE(saveAsSettingsOwner(file, QStringLiteral("first")));
            EXPECT_TRUE(saveAsSettingsOwner(file, QStringLiteral("second")));
            EXPECT_TRUE(readBytes(file).contains(utf16(QStringLiteral("k=second")).mid(2)));
        }
    }
}

// The owner's part of the tests above, in a run of its own as the owner.
TEST(MyIniFisOtherUserChild, SavesAsTheOwner) {
    const std::optional<std::string> what = userChildArgument();
    if (!what)
        GTEST_SKIP() << "the owner's part of the tests of the owner's folder";
    const QStringList fields = QString::fromStdString(*what).split(u'|');
    ASSERT_EQ(fields.size(), 2);
    {
        TIniFis ini(fields[0], false, true);
        EXPECT_FALSE(ini.IsFallback());
        ini.WriteString("S", "k", fields[1]);
    }
    EXPECT_EQ(TIniFis(fields[0], true).ReadString("S", "k", ""), fields[1]);
}

// A file system without these locks has nobody to wait for, and no save is
// made without a lock: the file is read at once, and what is saved stays for
// the run, told once.
TEST_F(MyIniFisIniFileTest, AFileSystemWithoutLocksIsReadAtOnceAndNeverSaved) {
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    platform::setLockErrorForTest(ENOLCK);
    const bool kept = keepsUnwritableFileForTheRun(iniPath());
    platform::setLockErrorForTest(0);
    EXPECT_TRUE(kept);
}

TEST_F(MyIniFisIniFileTest, AFileMarkedReadOnlyIsReadAtOnceAndWhatIsSavedIsKeptForTheRun) {
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_TRUE(keepsUnwritableFileForTheRun(iniPath()));
}

// The program folder installed by another user, as a user of the machine
// meets it: the folder and its settings file are the installer's, readable
// by all.
TEST_F(MyIniFisIniFileOtherUserTest, AFileOfAnotherOwnerIsReadAtOnceAndWhatIsSavedIsKeptForTheRun) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    writeIni(QStringLiteral("[S]\r\nk=stored\r\n"));
    QFile::setPermissions(iniPath(), QFileDevice::Permissions(0x6444));
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7555));
    EXPECT_TRUE(runAsOtherUser([&] { return keepsUnwritableFileForTheRun(iniPath()); }));
}

// A settings file that stands but cannot be read is never saved over, and
// the user hears why once: a file of mode 000 (judged from its bits, for
// root too), a folder at its name.
TEST_F(MyIniFisIniFileTest, ASettingsFileThatCannotBeReadIsNeverSavedOver) {
    const struct {
        const char* name;
        bool folderAtName;
        int cause;
    } cases[] = {{"mode 000", false, EACCES}, {"a folder at the name", true, EISDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempProgramFolder own;
        const QString file = own.filePath(QStringLiteral("Sorvan.ini"));
        if (c.folderAtName) {
            ASSERT_TRUE(QDir().mkdir(file));
        } else {
            own.writeFile(QStringLiteral("Sorvan.ini"),
                          utf16(QStringLiteral("[S]\r\nk=stored\r\n")));
            QFile::setPermissions(file, QFileDevice::Permissions());
        }
        const QByteArray before = readBytes(file);
        messages.errors.clear();
        EXPECT_TRUE(neverSavesOverAnUnreadableFile(file, c.cause));
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(QFileInfo(file).isDir(), c.folderAtName);
        EXPECT_EQ(
            QDir(own.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Sorvan.ini")})
            << "something was made beside the file";
    }
}

// The same as another user meets it in a folder of that user's: a file of
// the user's own of mode 000, and root's private file.
TEST_F(MyIniFisIniFileOtherUserTest, ASettingsFileThatCannotBeReadIsNeverSavedOver) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const std::optional<UserIds> user = otherUserIds();
    ASSERT_TRUE(user);
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7755)));
    const struct {
        const char* name;
        uid_t owner;
        QFileDevice::Permissions mode;
    } cases[] = {{"the user's own, mode 000", user->uid, QFileDevice::Permissions()},
                 {"root's, of root alone", 0, QFile::ReadOwner | QFile::WriteOwner}};
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString userFolder = path(QStringLiteral("user%1").arg(++number));
        ASSERT_TRUE(QDir().mkdir(userFolder));
        ASSERT_EQ(::chown(QFile::encodeName(userFolder).constData(), user->uid, user->gid), 0);
        const QString file = userFolder + QStringLiteral("/Sorvan.ini");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(utf16(QStringLiteral("[S]\r\nk=stored\r\n")));
        out.close();
        ASSERT_EQ(
            ::chown(QFile::encodeName(file).constData(), c.owner, c.owner == 0 ? 0 : user->gid), 0);
        ASSERT_TRUE(QFile::setPermissions(file, c.mode));
        const QByteArray before = readBytes(file);
        EXPECT_TRUE(runAsOtherUser([&] { return neverSavesOverAnUnreadableFile(file, EACCES); }));
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(
            QDir(userFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Sorvan.ini")});
    }
}

// A settings file whose bytes are not all text in its encoding is read as
// far as it decodes, and what the task saves is kept for the task without
// replacing a byte of it; the user is told once. A file that decodes whole
// is still saved.
TEST_F(MyIniFisIniFileTest, ASettingsFileReadInPartIsNeverSavedOver) {
    const QByteArray lineEnd("\r\0\n\0", 4);
    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"a UTF-8 mark and a Latin-1 byte", "\xEF\xBB\xBF[S]\r\nk=stored\r\nbad=caf\xE9\r\n",
         false},
        {"UTF-16 of an odd last byte", utf16(QStringLiteral("[S]\r\nk=stored\r\n")) + 'x', false},
        {"UTF-16 with an unpaired surrogate",
         utf16(QStringLiteral("[S]\r\nk=stored\r\nbad=")) + QByteArray("\x00\xD8", 2) + lineEnd,
         false},
        {"UTF-8 that decodes whole", "\xEF\xBB\xBF[S]\r\nk=stored\r\nbad=caf\xC3\xA9\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempProgramFolder own;
        own.writeFile(QStringLiteral("Sorvan.ini"), c.bytes);
        const QString file = own.filePath(QStringLiteral("Sorvan.ini"));
        messages.errors.clear();
        EXPECT_EQ(TIniFis(file, true, true).ReadString("S", "k", ""), "stored");
        {
            TIniFis ini(file, false, true);
            ini.WriteInteger("S", "quiet", 3);
        }
        EXPECT_TRUE(messages.errors.isEmpty()) << "a quiet instance said something";
        for (const char* value : {"changed", "changed again"}) {
            TIniFis ini(file, false);
            EXPECT_EQ(ini.ReadInteger("S", "quiet", 0), 3);
            ini.WriteString("S", "k", value);
            EXPECT_EQ(ini.Save(), c.whole);
        }
        WriteIniValue(file, "S", "routine", 4);
        const TIniFis reader(file, true);
        EXPECT_EQ(reader.ReadString("S", "k", ""), "changed again");
        EXPECT_EQ(reader.ReadInteger("S", "routine", 0), 4);
        EXPECT_EQ(readBytes(file) == c.bytes, !c.whole);
        EXPECT_EQ(messages.errors.size(), c.whole ? 0 : 1)
            << messages.errors.join('\n').toStdString();
        if (!c.whole && messages.errors.size() == 1) {
            EXPECT_TRUE(messages.errors[0].contains(u'„' + file + u'”'))
                << messages.errors[0].toStdString();
        }
        EXPECT_TRUE(messages.infos.isEmpty()) << messages.infos.join('\n').toStdString();
        EXPECT_TRUE(messages.cannotSave.isEmpty());
        EXPECT_TRUE(messages.questions.isEmpty());
    }
}

TEST_F(MyIniFisIniFileTest, SavingAsksToRetryWhileAnotherProgramHoldsTheFile) {
    platform::FakeFileLocks locks;
    SetFileLockTest(&locks);
    writeIni(QStringLiteral("[S]\r\nk=old\r\n"));
    const QByteArray before = readBytes(iniPath());
    const auto hold = [&] {
        locks.hold(platform::toPath(iniPath()), platform::LockWay::ReadShared);
    };

    // Declined: the changes are lost.
    {
        TIniFis ini(iniPath(), false);
        ini.WriteString("S", "k", "declined");
        hold();
    }
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(messages.questions[0].startsWith(
        QStringLiteral("The file „%1” cannot be overwritten").arg(iniPath())));
    EXPECT_EQ(readBytes(iniPath()), before);

    // Retried after the other program let go: saved.
    locks.release(platform::toPath(iniPath()));
    messages.answer = [&](int) {
        locks.release(platform::toPath(iniPath()));
        return MsgResultYes;
    };
    {
        TIniFis ini(iniPath(), false);
        ini.WriteString("S", "k", "retried");
        hold();
    }
    EXPECT_EQ(messages.questions.size(), 2);
    EXPECT_EQ(TIniFis(iniPath(), true).ReadString("S", "k", ""), "retried");
}

TEST_F(MyIniFisIniFileTest, ReadOnlyAndQuietInstances) {
    writeIni(QStringLiteral("[S]\r\nk=old\r\n"));
    const QByteArray before = readBytes(iniPath());
    {
        TIniFis ini(iniPath(), true);
        ini.WriteString("S", "k", "never written");
    }
    EXPECT_EQ(readBytes(iniPath()), before);

    platform::FakeFileLocks locks;
    SetFileLockTest(&locks);
    locks.hold(platform::toPath(iniPath()), platform::LockWay::ReadWriteExclusive);
    {
        TIniFis ini(iniPath(), false, true);
        EXPECT_TRUE(ini.IsFallback());
    }
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_TRUE(messages.questions.isEmpty());
}

TEST_F(MyIniFisIniFileTest, ThreadsOfTheProgramTakeTurnsAndKeepEachOthersValues) {
    // A form saves its options while a worker records a date in the same file.
    writeIni(QStringLiteral("[Update]\r\nCheckDays=3\r\n"));
    const QString file = iniPath();
    for (int round = 1; round <= 100; ++round) {
        std::thread worker([&] { WriteIniValue(file, "Update", "LastReplyDate", round); });
        {
            TIniFis ini(file, false, true);
            ini.WriteInteger("Update", "CheckDays", round);
        }
        worker.join();
        const TIniFis ini(file, true, true);
        ASSERT_EQ(ini.ReadInteger("Update", "CheckDays", 0), round);
        ASSERT_EQ(ini.ReadInteger("Update", "LastReplyDate", 0), round);
    }
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(MyIniFisIniFileTest, AThreadWaitsABoundedTimeForAFileAnotherThreadKeeps) {
    TIniFis held(iniPath(), false);
    held.WriteString("S", "k", "kept");
    // The same thread opens the file again without waiting for itself.
    EXPECT_FALSE(TIniFis(iniPath(), false).IsFallback());
    bool fallback = false;
    std::thread([&] { fallback = TIniFis(iniPath(), false).IsFallback(); }).join();
    EXPECT_TRUE(fallback);
    // The worker's message went to the log, not to a dialog on its thread.
    EXPECT_TRUE(messages.errors.isEmpty());
}

/*
 * Pins the file helpers: names and paths, dialog filters, waiting for held files, deleting,
 * listing, copying, encodings, temporary copies and the search path. The tests work on real files
 * in the fixture's own folder, while time, messages and, where a test asks for it, file locks are
 * replaced by recorders and fakes. A test that needs locks passes its FakeFileLocks to
 * SetFileLockTest first, then holds and releases files by path. Sleeps, questions and errors add
 * up over a test, so later counts include earlier steps.
 */
#include "FisUtil.h"
#include "EnvVar.h"
#include "FakeFileLocks.h"
#include "FileTestFixture.h"
#include "RecordingMessageSink.h"
#include "UtilStream.h"

#include <FileSystem.h>
#include <QtText.h>
#include <SystemSearchPath.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>

namespace {

using platform::LockWay;

// Pairs a computed text with its expected one. The calls run while the table is being built, so
// files they depend on must exist before it.
struct TextCase {
    QString got;
    QString expected;
};

// Adds file creation and fake locks to FileTest. The fakes have no effect until a test passes them
// to SetFileLockTest; the base class takes them out again.
class FisUtilTest : public FileTest {
protected:
    QString make(const QString& name, const QByteArray& bytes = "x") const {
        // Names may contain folders, as "sub/deeper/deep.txt" does, so the parents are created
        // first.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        return folder.writeFile(name, bytes);
    }
    platform::FakeFileLocks locks;
};

} // namespace

TEST_F(FisUtilTest, PathsAndNames) {
    // Must come before the table: MakeValidFileName keeps the folder part of a name only if that
    // folder exists. "/missing/n*.txt" therefore shrinks to "nx.txt", while the same call on this
    // folder keeps its path.
    make("exists/keep.txt");
    const QString existing = path("exists/");
    // The last argument of MakeValidFileName turns arrows into single characters before < and >
    // are replaced. Without it "a->b" becomes "a-]b". The longest arrow has to be matched first,
    // or "<-->" would break into pieces.
    const TextCase cases[] = {
        {JoinPath("/p/", "a.cfg"), "/p/a.cfg"},
        {JoinPath("/p/", "/d/x.cfg"), "/d/x.cfg"},
        {JoinPath("/p/", "sub/x.cfg"), "/p/sub/x.cfg"},
        {AddPathDelimiter("/p"), "/p/"},
        {AddPathDelimiter("/p/"), "/p/"},
        {AddPathDelimiter(""), ""},
        {DeleteTextPrefix("ab", "abc"), "c"},
        {DeleteTextPrefix("AB", "abc"), "abc"},
        {ExtractFileNameNoExt("/a.b/name.tar.gz"), "name.tar"},
        {ExtractFileNameNoExt("/a.b/name"), "name"},
        {MakeValidFileName("A/B: \"x\"?", false, false), "A-B. 'x'."},
        {MakeValidFileName("a<b>|c\\d*", false, false), "a[b]-c-dx"},
        {MakeValidFileName("/missing/n*.txt", true, false), "nx.txt"},
        {MakeValidFileName(existing + "n:1.txt", true, false), existing + "n.1.txt"},
        {MakeValidFileName("a<->b<-->c->d<-e", false, true), "a⇄b⇄c→d←e"},
        {MakeValidFileName("a->b", false, false), "a-]b"},
        {MakeValidFileName("", true, true), ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.got, c.expected);

    EXPECT_TRUE(HasFileExt("A.TXT", ".txt"));
    // The extension is given with its dot.
    EXPECT_FALSE(HasFileExt("a.txt", "txt"));
    // A dot in a folder name does not count as an extension.
    EXPECT_FALSE(HasFileExt("dir.txt/a", ".txt"));
    EXPECT_TRUE(HasFileExtOf2("a.csv", ".txt", ".CSV"));
    EXPECT_TRUE(FolderExists(existing));
    EXPECT_FALSE(FolderExists(path("exists/keep.txt")));
    EXPECT_TRUE(FileExistsEx(path("exists/keep.txt")));
    EXPECT_FALSE(FileExistsEx(existing));
    EXPECT_EQ(GetTempFolder("def").back(), QChar('/'));
}

TEST_F(FisUtilTest, MakeUniqueFileNameCountsPastTakenNames) {
    make("r.rtf");
    make("r (1).rtf");
    // Both the plain name and number 1 are taken, so 2 is the first free one. The number goes
    // before the extension.
    EXPECT_EQ(MakeUniqueFileName(path("r.rtf")), path("r (2).rtf"));
    EXPECT_EQ(MakeUniqueFileName(path("free.rtf")), path("free.rtf"));
    make("noext");
    EXPECT_EQ(MakeUniqueFileName(path("noext")), path("noext (1)"));
}

TEST_F(FisUtilTest, PathsLongerThanTheFileSystemTakesAreReported) {
    // Slash included, this is exactly MaxPathLength characters, the longest path still accepted.
    const QString longest = "/" + QString(MaxPathLength - 1, u'a');
    EXPECT_FALSE(IsPathTooLong(longest));
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_TRUE(IsPathTooLong(longest + "a"));
    ASSERT_EQ(messages.errors.size(), 1);
    // The limit in the message is 4095, so the "é" path below has 1 + 2047 + 1 = 2049 characters,
    // but 1 + 2 * 2048 = 4097 bytes.
    EXPECT_TRUE(messages.errors[0].endsWith("maximum length of 4095 characters!"));
    // Counted in bytes of the encoded name: "é" takes two.
    EXPECT_TRUE(IsPathTooLong("/" + QString(MaxPathLength / 2 + 1, u'é')));
}

TEST_F(FisUtilTest, FilterPatterns) {
    const QString two = "Text (*.txt)|*.txt;*.csv|All (*.*)|*.*";
    const QString simple = "Text (*.txt)|*.txt|All (*.*)|*.*";
    // Filters are counted from 1. The mask *.* has no extension to offer, and neither has an index
    // past the end.
    EXPECT_EQ(GetFilterExt(two, 1), "txt");
    EXPECT_EQ(GetFilterExt(two, 2), "");
    EXPECT_EQ(GetFilterExt(two, 3), "");
    EXPECT_EQ(GetFilterExt("", 1), "");
    EXPECT_EQ(FindFilterIndex(two, ".TXT", 1), 2);
    EXPECT_EQ(FindFilterIndex(simple, ".txt", 2), 1);
    // An extension that no mask names falls to the *.* filter.
    EXPECT_EQ(FindFilterIndex(simple, "dat", 1), 2);
    // With no *.* filter to fall to, the result is the first filter, although 0 was passed.
    EXPECT_EQ(FindFilterIndex("Text|*.txt", "dat", 0), 1);
    // Without an extension the given index comes back, even one past the last filter.
    EXPECT_EQ(FindFilterIndex(simple, "", 3), 3);
    // Each part ends with a bar; the joined text must not.
    EXPECT_EQ(JoinFilterParts({"Text (*.txt)|*.txt|", "All (*.*)|*.*|"}), simple);
    // A language line separates its masks by blanks; the descriptions keep theirs.
    EXPECT_EQ(FilterFromLanguage("Text (*.txt)|*.txt  *.csv|All (*.*)|*.*"), two);
    // A single blank in a description is no mask separator, and a bar at the end stays.
    EXPECT_EQ(FilterFromLanguage("Text files|*.txt|"), "Text files|*.txt|");
}

TEST_F(FisUtilTest, WaitWhileFileLockedWaitsAtMostTheTries) {
    SetFileLockTest(&locks);
    const QString file = make("held.txt");
    // A missing file cannot be held, so there is no wait.
    WaitWhileFileLocked(path("missing.txt"), 5);
    EXPECT_TRUE(clock.sleeps().empty());
    locks.hold(platform::toPath(file), LockWay::ReadShared);
    WaitWhileFileLocked(file, 5);
    // The file stays held, so all five tries are used up, with one sleep for each.
    EXPECT_EQ(clock.sleeps().size(), 5u);
    // The clock counts the sleeps of the whole test. Five have passed, so the release comes during
    // the second sleep of the next wait, which then stops after 2 of its 10 tries.
    clock.onSleep([&](int sleeps) {
        if (sleeps == 7)
            locks.release(platform::toPath(file));
    });
    WaitWhileFileLocked(file, 10);
    EXPECT_EQ(clock.sleeps().size(), 7u);
    EXPECT_EQ(clock.sleeps().back(), std::chrono::milliseconds(250));
}

TEST_F(FisUtilTest, CheckFileAccessRetryAsksWhileTheFileIsHeld) {
    SetFileLockTest(&locks);
    const QString file = make("doc.rtf");
    // A file that does not exist yet can be saved without a question.
    EXPECT_TRUE(CheckFileAccessRetry(path("missing.rtf"), foSave, false));

    // A shared holder blocks every operation but opening.
    locks.hold(platform::toPath(file), LockWay::ReadShared);
    EXPECT_TRUE(CheckFileAccessRetry(file, foOpen, false));
    EXPECT_TRUE(messages.questions.isEmpty());
    // The recorder's standard answer is not Yes, so one question is asked and the check gives up.
    EXPECT_FALSE(CheckFileAccessRetry(file, foDelete, true));
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_EQ(messages.questions[0],
              QStringLiteral("The „%1” file can not be deleted because it is open by another "
                             "application! Close the file to delete it.\r\n"
                             "Continue to delete the file?")
                  .arg(file));

    // Yes tests the file again.
    messages.answer = [&](int question) {
        if (question == 3)
            locks.release(platform::toPath(file));
        return MsgResultYes;
    };
    EXPECT_TRUE(CheckFileAccessRetry(file, foSave, false));
    EXPECT_EQ(messages.questions.size(), 3);
}

TEST_F(FisUtilTest, DeleteFileCheckedReportsEveryOutcome) {
    SetFileLockTest(&locks);
    // A file that is already gone counts as deleted.
    EXPECT_TRUE(DeleteFileChecked(path("missing.txt")));

    const QString file = make("a.txt");
    locks.hold(platform::toPath(file), LockWay::ReadWriteExclusive);
    EXPECT_FALSE(DeleteFileChecked(file));
    EXPECT_TRUE(QFile::exists(file));

    locks.release(platform::toPath(file));
    EXPECT_TRUE(DeleteFileChecked(file));
    EXPECT_FALSE(QFile::exists(file));

    // A deletion the file system refuses is a failure, with a message.
    const QString undeletable = QStringLiteral("/proc/self/status");
    EXPECT_FALSE(DeleteFileChecked(undeletable));
    // Comparing the whole list also shows that the earlier steps, the held file among them, added
    // no error.
    EXPECT_EQ(messages.errors,
              QStringList{QStringLiteral("File „%1” cannot be accessed!").arg(undeletable)});
}

TEST_F(FisUtilTest, ListAndDeleteFiles) {
    for (const char* name : {"top.txt", "top.dat", "noext", ".hidden.txt", "sub/in.txt",
                             "sub/deeper/deep.txt", ".hiddendir/h.txt"})
        make(name);
    QStringList all;
    // The mask *.* also takes names without a dot, such as "noext". Hidden files are listed, but
    // hidden folders are not entered, which is why ".hiddendir/h.txt" is not expected.
    ListFiles(folder.path(), "*.*", true, &all);
    const QString base = folder.path() + "/";
    QStringList expected{base + "top.txt",     base + "top.dat",    base + "noext",
                         base + ".hidden.txt", base + "sub/in.txt", base + "sub/deeper/deep.txt"};
    // Compared as sets, because the order of files within one folder is not fixed.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()),
              QSet<QString>(expected.begin(), expected.end()));
    // Each folder's files come before its subfolders.
    EXPECT_LT(all.indexOf(base + "sub/in.txt"), all.indexOf(base + "sub/deeper/deep.txt"));
    EXPECT_GT(all.indexOf(base + "sub/in.txt"), all.indexOf(base + "top.txt"));

    // The entry already there shows that results are added to the list, not put in its place.
    QStringList txt{"kept"};
    // Masks ignore case, and the slash at the end of the folder is not doubled in the results.
    ListFiles(folder.path() + "/", "*.TXT", false, &txt);
    EXPECT_EQ(QSet<QString>(txt.begin(), txt.end()),
              (QSet<QString>{"kept", base + "top.txt", base + ".hidden.txt"}));
    QStringList none;
    ListFiles(folder.path(), "", true, &none);
    EXPECT_TRUE(none.isEmpty());

    // An empty folder name never reaches the current folder.
    QDir::setCurrent(folder.path());
    // The test folder is the current one here, so top.txt would be lost if the empty name were
    // taken as the current folder.
    EXPECT_FALSE(DeleteFiles("", "*.*", true));
    EXPECT_TRUE(QFile::exists(base + "top.txt"));

    EXPECT_TRUE(DeleteFiles(folder.path(), "*.txt", true));
    EXPECT_FALSE(QFile::exists(base + "sub/deeper/deep.txt"));
    EXPECT_TRUE(QFile::exists(base + "top.dat"));
    // Deleting skips hidden folders just as listing does.
    EXPECT_TRUE(QFile::exists(base + ".hiddendir/h.txt"));
}

TEST_F(FisUtilTest, CopyCreateAndWriteFiles) {
    const QString source = make("s.txt", "source");
    const QString target = make("t.txt", "target");
    // Without permission to overwrite, an existing target stays as it is; a new name is fine
    // either way.
    EXPECT_FALSE(CopyFileOverwrite(source, target, false));
    EXPECT_EQ(readBytes(target), "target");
    EXPECT_TRUE(CopyFileOverwrite(source, target, true));
    EXPECT_EQ(readBytes(target), "source");
    EXPECT_TRUE(CopyFileOverwrite(source, path("new.txt"), false));
    EXPECT_FALSE(CopyFileOverwrite(path("missing"), path("n2.txt"), true));

    EXPECT_TRUE(CreateEmptyFile(target));
    // An existing file is emptied: the target held "source" before.
    EXPECT_EQ(QFileInfo(target).size(), 0);
    // A path below a regular file cannot be created by any user, which makes it a dependable
    // failure.
    const QString underFile = source + "/x.txt";
    EXPECT_FALSE(CreateEmptyFile(underFile));
    // CreateEmptyFile fails without a message, whereas WriteTextFile below reports the same path.
    EXPECT_TRUE(messages.errors.isEmpty());

    EXPECT_TRUE(WriteTextFile(target, "é€\r\nb"));
    // The text is written in the ANSI code page, where é is E9 and € is 80, and the last line gets
    // a line end too.
    EXPECT_EQ(readBytes(target), "\xE9\x80\r\nb\r\n");
    // An empty file name counts as success and reports nothing.
    EXPECT_TRUE(WriteTextFile("", "x"));
    EXPECT_FALSE(WriteTextFile(underFile, "x"));
    EXPECT_EQ(messages.cannotSave, QStringList{underFile});
}

TEST_F(FisUtilTest, LoadListsAndConvertEncodings) {
    const QString utf8 = make("u.txt", "\xEF\xBB\xBFone\r\ntwo\xC3\xA9\nthree");
    QStringList list{"old"};
    // Starts with a different value, so that the check below proves it was set from the byte-order
    // mark.
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    EXPECT_TRUE(LoadListFromFileEnc(utf8, &list, encoding));
    EXPECT_EQ(list, (QStringList{"one", "twoé", "three"}));
    EXPECT_EQ(encoding, platform::TextEncoding::Utf8);
    // A missing file is no failure and leaves the list as it was, with its three lines.
    EXPECT_TRUE(LoadListFromFile(path("missing"), &list));
    EXPECT_EQ(list.size(), 3);
    EXPECT_TRUE(LoadListFromFile(utf8, nullptr));

    // A lone carriage return also ends a line; after the conversion each line ends in CR LF.
    const QString ansi = make("a.txt", "x\xE9\ry");
    EXPECT_TRUE(ConvertFileEncoding(ansi, platform::TextEncoding::Utf16LE));
    EXPECT_EQ(readBytes(ansi), utf16("xé\r\ny\r\n"));
    EXPECT_FALSE(ConvertFileEncoding(path("missing"), platform::TextEncoding::Utf8));
    // Readable but not writable: the write error is reported.
    EXPECT_FALSE(ConvertFileEncoding("/proc/self/status", platform::TextEncoding::Utf8));

    using platform::TextEncoding;
    const std::pair<int, TextEncoding> types[] = {{0, TextEncoding::Ansi},
                                                  {1, TextEncoding::Utf8},
                                                  {2, TextEncoding::Utf16LE},
                                                  {3, TextEncoding::Utf16BE},
                                                  {9, TextEncoding::Utf16LE}};
    for (const auto& [code, expected] : types)
        EXPECT_EQ(GetEncodingByType(code), expected) << code;
    // With the flag set, code 3 gives UTF-8 instead of UTF-16BE, while code 0 stays ANSI.
    EXPECT_EQ(GetEncodingByTypeEx(3, true), TextEncoding::Utf8);
    EXPECT_EQ(GetEncodingByTypeEx(0, true), TextEncoding::Ansi);
    EXPECT_EQ(GetEncodingByTypeEx(3, false), TextEncoding::Utf16BE);
}

TEST_F(FisUtilTest, TemporaryCopiesNeverTakeTheSourcesNameAndGoAtTheEnd) {
    // TMPDIR belongs to the whole process, so the old value is kept and put back at the end.
    const QByteArray previousTemp = qgetenv("TMPDIR");
    QDir().mkpath(path("tmp"));
    qputenv("TMPDIR", path("tmp").toUtf8());
    SetFileLockTest(&locks);

    EXPECT_TRUE(GetLastTempCopyName().isEmpty());
    const QString copy = MakeTempCopyName("/elsewhere/report.xlsx", true);
    EXPECT_EQ(copy, path("tmp/report.xlsx"));
    // Only a name has been handed out; the file exists once the caller writes it.
    EXPECT_FALSE(LastTempCopyExists());
    make("tmp/report.xlsx");
    EXPECT_TRUE(LastTempCopyExists());

    // Held by another program: a free name beside it.
    locks.hold(platform::toPath(copy), LockWay::ReadShared);
    EXPECT_EQ(MakeTempCopyName("/elsewhere/report.xlsx", true), path("tmp/report (1).xlsx"));
    // Without the flag the usual name is returned, held or not.
    EXPECT_EQ(MakeTempCopyName("/elsewhere/report.xlsx", false), copy);

    // A source inside the temporary folder is never its own copy.
    const QString source = make("tmp/inside.txt");
    // The plain name would be the source itself, so a number is added even though the flag is off.
    const QString other = MakeTempCopyName(source, false);
    EXPECT_NE(other, source);
    EXPECT_EQ(other, path("tmp/inside (1).txt"));
    EXPECT_EQ(GetLastTempCopyName(), other);

    // Names handed out but never written are passed over without an error. The source stays,
    // though it lies in the same folder.
    DeleteTempCopies();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(GetLastTempCopyName().isEmpty());
    EXPECT_TRUE(messages.errors.isEmpty());
    // qgetenv gives an empty value for an unset variable, so the variable is removed again instead
    // of being set to empty.
    if (previousTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTemp);
}

TEST(UtilStreamTest, StreamToHexWritesEveryByteAndRewinds) {
    QString text = "old";
    StreamToHex(nullptr, text);
    // Without a device the old text must not survive.
    EXPECT_EQ(text, "");
    QBuffer buffer;
    buffer.setData(QByteArray("\x0A\xFF", 2));
    buffer.open(QIODevice::ReadOnly);
    // Starts at the end of the data, so the full result shows that reading begins at position 0
    // regardless.
    buffer.seek(2);
    StreamToHex(&buffer, text);
    EXPECT_EQ(text, "0AFF");
    EXPECT_EQ(buffer.pos(), 0);
}

// Only an administrator adds to the search path: these run in their own ctest
// entry (test_foundation_other_user), shown as skipped for any other user.
using FisUtilAdministratorTest = FisUtilTest;

// Opens a folder for the calls that take a descriptor. O_DIRECTORY makes the open fail for
// anything that is not a folder, and O_CLOEXEC keeps the descriptor out of programs started with
// exec.
platform::Descriptor openedFolder(const QString& path) {
    return platform::Descriptor(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

TEST_F(FisUtilAdministratorTest, TheProgramFolderGoesOnTheSearchPathOnce) {
    // The settings folder lies inside the test folder, so the real search path is not touched.
    const QString environment = path("environment.d");
    QDir().mkpath(environment);
    if (!platform::isUserAdministrator())
        GTEST_SKIP() << "only an administrator adds the folder";
    const platform::Descriptor program(openedFolder(folder.path()));
    EXPECT_TRUE(AddFolderToPathKey(environment, program.get()));
    EXPECT_FALSE(AddFolderToPathKey(environment, program.get())) << "listed already";
    // -1 is what a failed open returns.
    EXPECT_FALSE(AddFolderToPathKey(environment, -1)) << "no folder";
}

TEST_F(FisUtilAdministratorTest, AFolderOthersCanWriteIsRefusedWithAMessage) {
    if (!platform::isUserAdministrator())
        GTEST_SKIP() << "only an administrator adds the folder";
    const QString environment = path("environment.d");
    const QString open = path("open");
    ASSERT_TRUE(QDir().mkpath(open));
    // Qt's permission flags use one hexadecimal digit each for owner, user, group and others, so
    // 0x7777 lets everybody read, write and enter. Setting them afterwards avoids the umask, which
    // would limit what mkpath grants.
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::Permissions(0x7777)));
    // Takes the messages from here on in place of the fixture's recorder.
    RecordingMessageSink sink;
    // The temporary descriptor lives until the end of the full expression, so it is still open
    // during the call.
    EXPECT_FALSE(AddFolderToPathKey(environment, openedFolder(open).get()));
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].startsWith(QStringLiteral("The folder \u201E") +
                                          QDir(open).canonicalPath() + u'\u201D'))
        << sink.errors[0].toStdString();
    // A refusal must leave no settings file behind.
    EXPECT_FALSE(QFile::exists(environment + QStringLiteral("/90-sorvan-path.conf")));
}

#include "AtomicFile.h"
#include "BackgroundDataSync.h"
#include "FolderTree.h"
#include "OtherUser.h"
#include "ProgramFolder.h"
#include "TempFolder.h"
#include "UserChild.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>

using namespace platform;

namespace {

std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Plants what the hook does between the check of a save's target and its
// opening, for the life of the object.
struct PlantAfterCheck {
    explicit PlantAfterCheck(std::function<void(const std::filesystem::path&)> plant) {
        setSaveTargetCheckedHook(std::move(plant));
    }
    ~PlantAfterCheck() { setSaveTargetCheckedHook(nullptr); }
};

// For the life of the object no thread can be started to force a file to
// the disk; `tried` runs at every try.
struct NoThreadToStart {
    explicit NoThreadToStart(std::function<void()> tried) {
        setBackgroundSyncStartHook([tried = std::move(tried)] {
            tried();
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        });
    }
    ~NoThreadToStart() { setBackgroundSyncStartHook(nullptr); }
};

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

namespace {

// Throwaway users with no account: a folder's owner and another user, each
// acting in a child of its own (runUserChild).
constexpr uid_t savingFolderOwner = 4242;
constexpr uid_t savingOtherUser = 4243;

// A folder of `owner` with `mode`; a file of `owner` with `mode`; a link of
// `owner` to `to`.
void makeFolder(const std::filesystem::path& path, uid_t owner, unsigned mode) {
    std::filesystem::create_directory(path);
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    std::filesystem::permissions(path, std::filesystem::perms(mode));
}
void makeFile(const std::filesystem::path& path, uid_t owner, unsigned mode) {
    std::ofstream(path) << "kept";
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    std::filesystem::permissions(path, std::filesystem::perms(mode));
}
void makeLink(const std::filesystem::path& to, const std::filesystem::path& path, uid_t owner) {
    std::filesystem::create_symlink(to, path);
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
}

// Saves "new" to `file` with `program` (none where empty) as the program
// folder and checks the outcome against `expected`: "saved", or what the
// refusal names: the owner ("4242") and the kind of entry refused ("folder",
// "link", "file"), or "-" for a refusal that names none.
void saveAndCheck(const std::string& program, const std::string& file,
                  const std::string& expected) {
    ASSERT_TRUE(setProgramFolder(program));
    AtomicFileWriter writer;
    const bool saved = writer.open(file) && writer.write("new") && writer.commit();
    const int error = errno;
    setProgramFolder({});
    if (expected == "saved") {
        EXPECT_TRUE(saved) << std::strerror(error);
        return;
    }
    EXPECT_FALSE(saved);
    const std::optional<SaveRefusal>& refusal = writer.refusal();
    EXPECT_EQ(lastSaveRefusal(file), refusal);
    if (expected == "-") {
        EXPECT_EQ(error, EACCES) << std::strerror(error);
        EXPECT_FALSE(refusal);
        return;
    }
    ASSERT_TRUE(refusal);
    const std::map<SaveRefusal::Kind, std::pair<std::string, int>> kinds = {
        {SaveRefusal::Kind::ProgramFolder, {"folder", EPERM}},
        {SaveRefusal::Kind::Link, {"link", EPERM}},
        {SaveRefusal::Kind::File, {"file", EACCES}},
    };
    const auto& [kind, kindError] = kinds.at(refusal->kind);
    EXPECT_EQ(std::to_string(refusal->owner) + " " + kind, expected);
    EXPECT_EQ(error, kindError) << std::strerror(error);
    EXPECT_TRUE(refusal->entry.is_absolute()) << refusal->entry;
}

// Runs saveAndCheck as `user` (group `group`): root in this process, any
// other user in a child of its own.
void saveAs(uid_t user, gid_t group, const std::filesystem::path& program,
            const std::filesystem::path& file, const std::string& expected) {
    if (user == 0)
        saveAndCheck(program, file, expected);
    else
        EXPECT_TRUE(runUserChild(user, group, "AtomicFileOtherUserChild.Saves",
                                 program.string() + '|' + file.string() + '|' + expected));
}

} // namespace

// Only a program folder's owner saves in it, or in a folder inside it, root
// included: root, and any other user, is refused there with its owner named.
// Anywhere else the system's permissions decide, with no link of another
// user's followed (root follows none anywhere) and no folder reached through
// one; the owner saves plainly and through its own links into its own
// folders. A refused save changes nothing anywhere. Acts as another user:
// its own ctest entry (test_platform_other_user).
TEST(AtomicFileOtherUser, OnlyTheProgramFolderOwnerSavesInIt) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const struct {
        const char* name;
        uid_t user;
        // The program folder below the test's folder; none where empty.
        const char* program;
        // The file saved, below the test's folder.
        const char* file;
        // "saved", or what the refusal names (see saveAndCheck).
        const char* expected;
        // The file that then holds "new", below the test's folder.
        const char* changed;
    } cases[] = {
        {"the owner, a plain save", savingFolderOwner, "owners", "owners/Sorvan.ini", "saved",
         "owners/Sorvan.ini"},
        {"the owner, through its link into its folder", savingFolderOwner, "owners",
         "owners/Sorvan.lay", "saved", "owners/sub/Sorvan.lay"},
        {"root in the owner's program folder", 0, "owners", "owners/Sorvan.rtb", "4242 folder",
         nullptr},
        {"root in a folder inside it", 0, "owners", "owners/sub/Sorvan.rtb", "4242 folder",
         nullptr},
        {"root, the owner's link into a root-only folder", 0, "owners", "owners/Sorvan.lsp",
         "4242 folder", nullptr},
        {"root, its link into its folder", 0, "owners", "roots/own.ini", "saved",
         "rootonly/own.ini"},
        {"root, its link into the owner's program folder", 0, "owners", "roots/out.ini",
         "4242 folder", nullptr},
        {"another user in the owner's program folder all may write", savingOtherUser, "open",
         "open/Sorvan.ini", "4242 folder", nullptr},
        {"root in the owner's folder that is no program folder", 0, "", "owners/Sorvan.rtb",
         "saved", "owners/Sorvan.rtb"},
        {"another user in the owner's folder all may write", savingOtherUser, "", "open/Sorvan.ini",
         "saved", "open/Sorvan.ini"},
        {"root, the owner's link in the owner's folder", 0, "", "owners/Sorvan.lsp", "4242 link",
         nullptr},
        {"root, a link of the owner's in root's folder", 0, "", "roots/Sorvan.ini", "4242 link",
         nullptr},
        {"root, through the owner's link to a folder", 0, "", "owners/program/Sorvan.ini", "-",
         nullptr},
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder top;
        std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
        makeFolder(top / "rootonly", 0, 0700);
        makeFile(top / "rootonly" / "secret", 0, 0600);
        makeFolder(top / "roots", 0, 0755);
        makeFolder(top / "owners", savingFolderOwner, 0755);
        makeFolder(top / "owners" / "sub", savingFolderOwner, 0755);
        makeFolder(top / "open", savingFolderOwner, 0777);
        makeLink("sub/Sorvan.lay", top / "owners" / "Sorvan.lay", savingFolderOwner);
        makeLink(top / "rootonly" / "secret", top / "owners" / "Sorvan.lsp", savingFolderOwner);
        makeLink(top / "rootonly", top / "owners" / "program", savingFolderOwner);
        makeLink(top / "rootonly" / "secret", top / "roots" / "Sorvan.ini", savingFolderOwner);
        makeLink("../rootonly/own.ini", top / "roots" / "own.ini", 0);
        makeLink(top / "owners" / "out.ini", top / "roots" / "out.ini", 0);
        std::map<std::string, std::string> expected = folderTree(top.path());

        saveAs(c.user, c.user, *c.program != '\0' ? top / c.program : std::filesystem::path(),
               top / c.file, c.expected);
        if (c.changed != nullptr)
            expected[c.changed] =
                std::to_string(c.user) + " " + std::to_string(0666 & ~mask) + " new";
        EXPECT_EQ(folderTree(top.path()), expected);
    }
}

// The program folder is known by what it is and by where it stood: moved
// away it keeps its rule, and a folder put at its path takes it too; with
// no program folder named, root saves in either.
TEST(AtomicFileOtherUser, TheProgramFolderMovedOrReplacedKeepsItsRule) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    TempFolder top;
    std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
    makeFolder(top / "program", savingFolderOwner, 0755);
    ASSERT_TRUE(setProgramFolder(top / "program"));
    std::filesystem::rename(top / "program", top / "moved");
    makeFolder(top / "program", savingFolderOwner, 0755);
    for (const char* folder : {"moved", "program"}) {
        SCOPED_TRACE(folder);
        AtomicFileWriter writer;
        EXPECT_FALSE(writer.open(top / folder / "Sorvan.ini"));
        ASSERT_TRUE(writer.refusal());
        EXPECT_EQ(writer.refusal()->kind, SaveRefusal::Kind::ProgramFolder);
        EXPECT_EQ(writer.refusal()->owner, savingFolderOwner);
    }
    setProgramFolder({});
    for (const char* folder : {"moved", "program"})
        EXPECT_TRUE(replaceFileContent(top / folder / "Sorvan.ini", "new")) << folder;
}

// A user saves wherever the system lets it: in a colleague's folder shared
// with its group (set-group-id), in a sticky folder open to all, in a
// colleague's folder open to all and in one whose access list opens it to
// the user, a new file, the user's own file and the user's own link land;
// a colleague's link at the name is not followed (it leads to the user's
// own file) and a colleague's file the user may not write is not replaced,
// each refused naming the colleague; where the folder is the program
// folder nothing is written.
TEST(AtomicFileOtherUser, AUserSavesWhereverTheSystemLetsIt) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    constexpr uid_t colleague = savingFolderOwner;
    constexpr uid_t user = savingOtherUser;
    constexpr gid_t team = 4250;
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        unsigned mode;
        // The folder's access list in text form; none where null.
        const char* accessList;
    } folders[] = {
        {"a colleague's folder shared with the group", colleague, team, 02775, nullptr},
        {"a sticky folder open to all", 0, 0, 01777, nullptr},
        {"a colleague's folder open to all", colleague, colleague, 0777, nullptr},
        {"a colleague's folder its access list opens to the user", colleague, colleague, 0755,
         "u::rwx,u:4243:rwx,g::r-x,m::rwx,o::r-x"},
    };
    const struct {
        const char* name;
        const char* file;
        bool inProgramFolder;
        // "saved", or what the refusal names (see saveAndCheck); "owner"
        // stands for the folder's owner.
        const char* expected;
        // The file that then holds "new", below the test's folder, and its
        // mode (0: a new file's).
        const char* changed;
        unsigned mode;
    } saves[] = {
        {"a new file", "new.txt", false, "saved", "shared/new.txt", 0},
        {"the user's own file", "mine.txt", false, "saved", "shared/mine.txt", 0640},
        {"through the user's own link", "mine.lnk", false, "saved", "users/mine.txt", 0600},
        {"a colleague's link", "theirs.lnk", false, "4242 link", nullptr, 0},
        {"a colleague's file the user may not write", "theirs.txt", false, "4242 file", nullptr, 0},
        {"a new file in the program folder", "new.txt", true, "owner", nullptr, 0},
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const auto& folder : folders) {
        for (const auto& save : saves) {
            SCOPED_TRACE(std::string(folder.name) + ", " + save.name);
            TempFolder top;
            std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
            const std::filesystem::path shared = top / "shared";
            makeFolder(shared, folder.owner, folder.mode & 0777);
            ASSERT_EQ(::chown(shared.c_str(), folder.owner, folder.group), 0);
            ASSERT_EQ(::chmod(shared.c_str(), folder.mode), 0);
            if (folder.accessList != nullptr) {
                const acl_t list = ::acl_from_text(folder.accessList);
                ASSERT_NE(list, nullptr);
                const bool set = ::acl_set_file(shared.c_str(), ACL_TYPE_ACCESS, list) == 0;
                ::acl_free(list);
                if (!set)
                    continue;
            }
            makeFolder(top / "users", user, 0755);
            makeFile(top / "users" / "mine.txt", user, 0600);
            makeFile(shared / "mine.txt", user, 0640);
            makeLink("../users/mine.txt", shared / "mine.lnk", user);
            makeLink("../users/mine.txt", shared / "theirs.lnk", colleague);
            makeFile(shared / "theirs.txt", colleague, 0644);
            std::map<std::string, std::string> expected = folderTree(top.path());

            const std::string outcome = std::string(save.expected) == "owner"
                                            ? std::to_string(folder.owner) + " folder"
                                            : save.expected;
            saveAs(user, team, save.inProgramFolder ? shared : std::filesystem::path(),
                   shared / save.file, outcome);
            if (save.changed != nullptr)
                expected[save.changed] = std::to_string(user) + " " +
                                         std::to_string(save.mode != 0 ? save.mode : 0666 & ~mask) +
                                         " new";
            EXPECT_EQ(folderTree(top.path()), expected);
        }
    }
}

// A child's part of the tests of AtomicFileOtherUser:
// "PROGRAM FOLDER|FILE|EXPECTED".
TEST(AtomicFileOtherUserChild, Saves) {
    const std::optional<std::string> what = userChildArgument();
    if (!what)
        GTEST_SKIP() << "a user's part of the tests of the program folder's rule";
    const std::size_t first = what->find('|');
    const std::size_t second = what->find('|', first + 1);
    saveAndCheck(what->substr(0, first), what->substr(first + 1, second - first - 1),
                 what->substr(second + 1));
}

// A folder on the way swapped for a link to another folder once the save
// has judged its folder: the save goes on in the folder judged, and nothing
// reaches the folder the link leads to.
TEST(AtomicFile, AFolderSwappedForALinkAfterTheCheckLeadsTheSaveNowhereElse) {
    TempFolder top;
    std::filesystem::create_directories(top / "program" / "folder");
    std::filesystem::create_directory(top / "elsewhere");
    std::ofstream(top / "program" / "folder" / "Sorvan.lay") << "old";
    std::ofstream(top / "elsewhere" / "Sorvan.lay") << "elsewhere's";
    const auto elsewhere = folderTree(top / "elsewhere");
    {
        PlantAfterCheck swap([&](const std::filesystem::path&) {
            std::filesystem::rename(top / "program" / "folder", top / "program" / "moved");
            std::filesystem::create_directory_symlink(top / "elsewhere",
                                                      top / "program" / "folder");
        });
        EXPECT_TRUE(replaceFileContent(top / "program" / "folder" / "Sorvan.lay", "new"));
    }
    EXPECT_EQ(folderTree(top / "elsewhere"), elsewhere);
    EXPECT_EQ(readBytes(top / "program" / "moved" / "Sorvan.lay"), "new");
}

// A folder the user may write but not list takes a new file all the same.
TEST(AtomicFile, AFolderTheUserMayWriteButNotListTakesANewFile) {
    TempFolder folder;
    if (const auto other = otherUserIds(); other && otherUserUnavailable().empty()) {
        ASSERT_EQ(::chown(folder.path().c_str(), other->uid, other->gid), 0);
    }
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0300));
    const auto target = folder / "Sorvan.cfg";
    EXPECT_TRUE(runUnprivileged([&] { return replaceFileContent(target, "new"); }));
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0700));
    EXPECT_EQ(readBytes(target), "new");
}

TEST(AtomicFile, OwnLinksAreFollowedToTheEndOfTheChain) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::create_directory(folder / "sub");
    std::ofstream(folder / "sub" / "target.txt") << "old";
    std::filesystem::create_symlink("sub/target.txt", folder / "first.txt");
    std::filesystem::create_symlink("first.txt", folder / "second.txt");
    ASSERT_TRUE(replaceFileContent(folder / "second.txt", "new"));
    EXPECT_EQ(readBytes(folder / "sub" / "target.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "second.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "first.txt"));

    // A loop of links is no file to save.
    std::filesystem::create_symlink("loop-b", folder / "loop-a");
    std::filesystem::create_symlink("loop-a", folder / "loop-b");
    EXPECT_FALSE(replaceFileContent(folder / "loop-a", "new"));
}

TEST(AtomicFile, ContentMadeInPiecesReplacesTheFileOnlyWhenEveryPieceIsWritten) {
    const struct {
        const char* name;
        bool givesUp;
        const char* expected;
    } cases[] = {
        {"all pieces written", false, "first,second"},
        {"the producer gives up after a piece", true, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto target = folder / "target.txt";
        std::ofstream(target) << "old";
        const bool replaced = replaceFileContent(target, [&](const ContentSink& sink) {
            return sink("first,") && !c.givesUp && sink("second");
        });
        EXPECT_EQ(replaced, !c.givesUp);
        EXPECT_EQ(readBytes(target), c.expected);
        EXPECT_EQ(entriesIn(folder.path()), 1u) << "no temporary file is left";
    }
}

TEST(AtomicFile, WriterReplacesTheFileOnlyOnCommit) {
    const struct {
        const char* name;
        bool commits;
        const char* expected;
    } cases[] = {
        {"committed", true, "first,second"},
        {"destroyed without commit", false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto target = folder / "target.txt";
        std::ofstream(target) << "old";
        {
            AtomicFileWriter writer;
            ASSERT_TRUE(writer.open(target));
            EXPECT_TRUE(writer.write("first,") && writer.write("second"));
            EXPECT_EQ(readBytes(target), "old") << "nothing replaced before the commit";
            if (c.commits) {
                EXPECT_TRUE(writer.commit());
            }
            EXPECT_EQ(writer.isOpen(), !c.commits);
        }
        EXPECT_EQ(readBytes(target), c.expected);
        EXPECT_EQ(entriesIn(folder.path()), 1u) << "no temporary file is left";
    }
    // Nothing opened: nothing to commit.
    AtomicFileWriter unopened;
    EXPECT_FALSE(unopened.write("x"));
    EXPECT_FALSE(unopened.commit());
}

// A fault after the temporary file was made is reported as what it is: a
// look at the temporary that failed once fails the save with its error and
// leaves no temporary behind; a rename reported as failed once it was made
// (a network file system whose answer was lost) is a save made.
TEST(AtomicFile, AFaultAfterTheTemporaryWasMadeIsReportedAsWhatItIs) {
    const struct {
        const char* name;
        const char* step;
        bool saved;
    } cases[] = {
        {"a look at the temporary failed once", "look at temporary", false},
        {"a rename made, reported as failed", "rename", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto target = folder / "target.txt";
        std::ofstream(target) << "old";
        int faults = 0;
        setAtomicWriterFaultHook([&](const char* step) {
            return std::string(step) == c.step && faults++ == 0 ? EIO : 0;
        });
        errno = 0;
        const bool saved = replaceFileContent(target, "new");
        const int error = errno;
        setAtomicWriterFaultHook(nullptr);
        EXPECT_EQ(faults, c.saved ? 1 : 2);
        EXPECT_EQ(saved, c.saved);
        if (!c.saved) {
            EXPECT_EQ(error, EIO) << std::strerror(error);
        }
        EXPECT_EQ(readBytes(target), c.saved ? "new" : "old");
        EXPECT_EQ(entriesIn(folder.path()), 1u) << "a temporary file is left";
    }
}

// Content larger than the parts handed to and forced to the disk ahead of the
// commit, in pieces of odd sizes, and a second file by the same writer, arrive
// whole; the same content discarded leaves the file it was to replace.
TEST(AtomicFile, LargeContentWrittenAheadOfTheCommitArrivesWhole) {
    TempFolder folder;
    const std::size_t size = std::size_t(67) << 20;
    std::string content;
    content.reserve(size + 2000);
    for (std::size_t k = 0; content.size() < size; ++k)
        content += std::string(1000 + k % 977, char('a' + k % 26));
    AtomicFileWriter writer;
    const auto writeContent = [&](const std::filesystem::path& target) {
        std::ofstream(target) << "old";
        ASSERT_TRUE(writer.open(target));
        for (std::size_t at = 0; at < content.size(); at += 65'537)
            ASSERT_TRUE(writer.write(std::string_view(content).substr(at, 65'537)));
        EXPECT_EQ(readBytes(target), "old");
    };
    for (const char* name : {"large.bin", "again.bin"}) {
        writeContent(folder / name);
        ASSERT_TRUE(writer.commit());
        EXPECT_TRUE(readBytes(folder / name) == content) << name;
    }
    writeContent(folder / "kept.bin");
    writer.discard();
    EXPECT_EQ(readBytes(folder / "kept.bin"), "old");
    EXPECT_EQ(entriesIn(folder.path()), 3u);
}

// Where no thread can be started to force a large file ahead of the commit,
// the commit forces all of it: the file is replaced whole, no temporary file
// is left.
TEST(AtomicFile, LargeContentWithoutAThreadToForceItIsForcedAtTheCommit) {
    TempFolder folder;
    const auto target = folder / "large.bin";
    std::ofstream(target) << "old";
    int starts = 0;
    const std::string piece(std::size_t(1) << 20, 'x');
    AtomicFileWriter writer;
    bool written = writer.open(target);
    {
        const NoThreadToStart noThread([&starts] { ++starts; });
        for (int k = 0; k < 130 && written; ++k)
            written = writer.write(piece);
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(starts, 2) << "a try at every 64 MiB";
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(std::filesystem::file_size(target), 130 * piece.size());
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(AtomicFile, LinkPlantedBetweenCheckAndOpenLendsTheSaveNoModeOrOwner) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const auto target = folder / "drawing.dwg";
    const auto planted = folder / "planted.dwg";
    std::ofstream(target) << "old";
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    std::ofstream(planted) << "theirs";
    std::filesystem::permissions(planted, std::filesystem::perms(0666));
    // With another user at hand the planted file is theirs, as an attacker's would be.
    if (const auto other = otherUserIds(); other && otherUserUnavailable().empty()) {
        ASSERT_EQ(::chown(planted.c_str(), other->uid, other->gid), 0);
    }
    bool planting = false;
    {
        PlantAfterCheck plant([&](const std::filesystem::path& checked) {
            planting = checked == target;
            std::filesystem::remove(target);
            std::filesystem::create_symlink(planted, target);
        });
        AtomicFileWriter writer;
        EXPECT_FALSE(writer.open(target) && writer.write("new") && writer.commit());
    }
    EXPECT_TRUE(planting);
    struct stat saved {};
    ASSERT_EQ(::lstat(target.c_str(), &saved), 0);
    EXPECT_TRUE(S_ISLNK(saved.st_mode))
        << "mode " << std::oct << (saved.st_mode & 07777) << ", owner " << std::dec << saved.st_uid;
    EXPECT_EQ(readBytes(planted), "theirs");
    EXPECT_EQ(entriesIn(folder.path()), 2u) << "no temporary file is left";
}

TEST(AtomicFile, PreCreatedTemporaryNamesDoNotBlockTheSave) {
    TempFolder folder;
    const auto target = folder / "target.txt";
    std::ofstream(target) << "old";
    // Every name of the form NAME.PID-N.tmp that a counter would give next.
    const std::string prefix = "target.txt." + std::to_string(::getpid()) + "-";
    for (int n = 0; n < 1000; ++n)
        std::ofstream(folder / (prefix + std::to_string(n) + ".tmp")) << "blocker";
    EXPECT_TRUE(replaceFileContent(target, "new"));
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(entriesIn(folder.path()), 1001u) << "the blockers stay, no temporary file is left";
}

TEST(AtomicFile, StaleTemporariesOfEndedWritersAreRemovedAtTheNextSave) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const auto target = folder / "t.txt";
    std::ofstream(target) << "old";
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getpid());
    enum Kind { File, Folder, Link, OtherUsersFile };
    const struct {
        std::string name;
        Kind kind;
        bool removed;
    } cases[] = {
        {"t.txt." + ended + "-0.tmp", File, true},
        {"t.txt." + ended + "-9f3ac01b77e2.tmp", File, true},
        {"t.txt." + running + "-1.tmp", File, false},
        {"t.txt." + ended + "-0.tmp.bak", File, false},
        {"t.txt." + ended + "-.tmp", File, false},
        {"t.txt.-0.tmp", File, false},
        {"t.txt.0-0.tmp", File, false},
        {"t.txt.x" + ended + "-0.tmp", File, false},
        {"other.txt." + ended + "-0.tmp", File, false},
        {"t.txt." + ended + "-2.tmp", Folder, false},
        {"t.txt." + ended + "-3.tmp", Link, false},
        {"t.txt." + ended + "-4.tmp", OtherUsersFile, false},
    };
    const bool otherUser = otherUserUnavailable().empty();
    std::set<std::string> expected = {"t.txt"};
    for (const auto& c : cases) {
        const auto path = folder / c.name;
        switch (c.kind) {
        case File:
            std::ofstream(path) << "partial";
            break;
        case Folder:
            std::filesystem::create_directory(path);
            break;
        case Link:
            std::filesystem::create_symlink("t.txt", path);
            break;
        case OtherUsersFile:
            if (!otherUser)
                continue;
            ASSERT_TRUE(runAsOtherUser([&] { return bool(std::ofstream(path) << "theirs"); }));
            break;
        }
        if (!c.removed)
            expected.insert(c.name);
    }
    ASSERT_TRUE(replaceFileContent(target, "new"));
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(namesIn(folder.path()), expected);
}

/*
 * Runs addFolderToSystemSearchPath on an environment.d folder made below a TempFolder, and
 * compares its result with what was written there. Each folder is opened first and passed as a
 * descriptor, while the administrator right is a plain argument that a test sets either way. The
 * calls of one test share their environment.d folder, so once a folder has been added, a later
 * call for it finds it already listed.
 */
#include "SystemSearchPath.h"
#include "FileSystem.h"
#include "FolderWriters.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <sys/acl.h>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

// Gives an empty text for a file that cannot be opened, so a search in it finds nothing.
std::string readText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// In opened(x).get() the temporary Descriptor lives until the whole call expression ends, so the
// number passed on stays valid during the call.
Descriptor opened(const std::filesystem::path& folder) {
    return Descriptor(openFolderThroughTrustedLinks(AT_FDCWD, folder));
}

} // namespace

// The entry names the folder as the system names the folder open, whatever
// name it was reached by.
TEST(SystemSearchPath, AddsTheFolderOnceAndOnlyForAnAdministrator) {
    TempFolder root;
    const auto program = root / "opt" / "sorvan";
    const auto environment = root / "environment.d";
    std::filesystem::create_directories(program);
    const Descriptor folder = opened(program);

    EXPECT_EQ(addFolderToSystemSearchPath(folder.get(), environment, false),
              SearchPathResult::NotAdministrator);
    // A refused call does not even create the folder for the file.
    EXPECT_FALSE(std::filesystem::exists(environment));

    EXPECT_EQ(addFolderToSystemSearchPath(folder.get(), environment, true),
              SearchPathResult::Added);
    const auto file = environment / searchPathFileName;
    // The line breaks on both sides make sure that the entry is a line of its own and that nothing
    // follows the folder's name. ${PATH} keeps the earlier entries in front of the new one.
    EXPECT_NE(readText(file).find("\nPATH=${PATH}:" + program.string() + "\n"), std::string::npos);
    EXPECT_EQ(addFolderToSystemSearchPath(folder.get(), environment, true),
              SearchPathResult::AlreadyListed);

    // A second folder, reached through a link, is appended to the same file
    // by its own name.
    const auto other = root / "other";
    std::filesystem::create_directories(other);
    std::filesystem::create_directory_symlink(other, root / "link");
    EXPECT_EQ(addFolderToSystemSearchPath(opened(root / "link").get(), environment, true),
              SearchPathResult::Added);
    const std::string text = readText(file);
    // The first folder's line still ends right after its name: the second folder got its own PATH
    // line instead of being joined to the first.
    EXPECT_NE(text.find(program.string() + "\n"), std::string::npos);
    EXPECT_NE(text.find("PATH=${PATH}:" + other.string() + "\n"), std::string::npos);
    EXPECT_EQ(text.find("link"), std::string::npos);
}

TEST(SystemSearchPath, FolderListedByAnotherFileMissingOrUnusableIsLeftAlone) {
    TempFolder root;
    const auto program = root / "sorvan";
    const auto environment = root / "environment.d";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(environment);
    // The entry is quoted, stands behind another folder and ends with a slash, yet it counts as
    // the same folder.
    std::ofstream(environment / "50-local.conf")
        << "PATH=\"/usr/local/bin:" << program.string() << "/\"\n";
    EXPECT_EQ(addFolderToSystemSearchPath(opened(program).get(), environment, true),
              SearchPathResult::AlreadyListed);
    EXPECT_FALSE(std::filesystem::exists(environment / searchPathFileName));

    EXPECT_EQ(addFolderToSystemSearchPath(-1, environment, true), SearchPathResult::FolderMissing);
    const auto gone = root / "gone";
    std::filesystem::create_directories(gone);
    // Opened before the removal, the descriptor stays valid although the folder no longer has a
    // name; the result is the same as for -1.
    const Descriptor removed = opened(gone);
    std::filesystem::remove(gone);
    EXPECT_EQ(addFolderToSystemSearchPath(removed.get(), environment, true),
              SearchPathResult::FolderMissing);
    // A colon separates the entries of PATH, so this name would be read as two folders.
    const auto odd = root / "a:b";
    std::filesystem::create_directories(odd);
    EXPECT_EQ(addFolderToSystemSearchPath(opened(odd).get(), environment, true),
              SearchPathResult::UnusableFolder);
    EXPECT_FALSE(std::filesystem::exists(environment / searchPathFileName));
}

// A folder that another user could change is never put on every user's
// search path: writable by others (through its mode or its access list), or
// below a folder that is (unless that one keeps its entries with the sticky
// bit), also when reached through a link.
TEST(SystemSearchPath, FolderOpenToOthersIsRefused) {
    TempFolder root;
    const auto environment = root / "environment.d";
    const auto base = root / "base";
    const auto program = base / "sorvan";
    std::filesystem::create_directories(program);
    std::filesystem::create_directory_symlink(program, root / "link");
    using std::filesystem::perms;
    struct Case {
        const char* name;
        perms baseMode;
        perms programMode;
        std::filesystem::path asked;
        SearchPathResult result;
    };
    const perms closed = perms::owner_all | perms::group_read | perms::group_exec |
                         perms::others_read | perms::others_exec;
    // The order matters because the cases share one file: the first three are refused and write
    // nothing, the sticky case adds the folder, and the last one therefore finds it already
    // listed.
    const Case cases[] = {
        {"writable by others", closed, perms::all, program, SearchPathResult::OpenToOthers},
        {"below a folder writable by others", perms::all, closed, program,
         SearchPathResult::OpenToOthers},
        {"reached through a link", closed, perms::all, root / "link",
         SearchPathResult::OpenToOthers},
        {"below a sticky folder", perms::all | perms::sticky_bit, closed, program,
         SearchPathResult::Added},
        {"closed to others", closed, closed, program, SearchPathResult::AlreadyListed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::permissions(base, c.baseMode);
        std::filesystem::permissions(program, c.programMode);
        EXPECT_EQ(addFolderToSystemSearchPath(opened(c.asked).get(), environment, true), c.result);
    }
    // Writable by another user through an entry of its access list.
    std::filesystem::permissions(base, closed);
    // The entry must name a user other than the one running the test, so user 65534 takes 1
    // instead.
    const std::string other = ::geteuid() == 65534 ? "1" : "65534";
    // The mask m::rwx is needed for the entry to count: a named user gets only the rights that the
    // mask also holds.
    const acl_t list = ::acl_from_text(("u::rwx,u:" + other + ":rwx,g::r-x,m::rwx,o::r-x").c_str());
    ASSERT_NE(list, nullptr);
    const bool listed = ::acl_set_file(program.c_str(), ACL_TYPE_ACCESS, list) == 0;
    ::acl_free(list);
    // Skipped where the file system takes no access list. The folder is already in the file by
    // now, so the result also shows that being open to others outweighs being listed.
    if (listed) {
        EXPECT_EQ(addFolderToSystemSearchPath(opened(program).get(), environment, true),
                  SearchPathResult::OpenToOthers)
            << "writable through its access list";
    }
    std::filesystem::permissions(base, perms::owner_all);
}

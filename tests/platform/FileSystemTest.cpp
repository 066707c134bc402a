#include "FileSystem.h"
#include "FileSystemHooks.h"
#include "TempFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

Descriptor openFolder(const std::filesystem::path& folder) {
    return Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A folder with files, a subfolder and links to a folder and a file
// elsewhere goes whole, every link removed, nothing it leads to; a step
// refused leaves its entry and the folders above it, and the rest goes.
TEST(FileSystemRemoveEntryTest, ATreeGoesWithoutFollowingALink) {
    TempFolder root;
    writeBytes(root / "elsewhere/document.txt", "the user's");
    writeBytes(root / "tree/a.txt", "a");
    writeBytes(root / "tree/sub/b.txt", "b");
    std::filesystem::create_directory_symlink(root / "elsewhere", root / "tree/folder-link");
    std::filesystem::create_symlink(root / "elsewhere/document.txt", root / "tree/sub/file-link");
    const Descriptor folder = openFolder(root.path());

    std::vector<std::string> steps;
    const RemovalStep refuseFirst = [&steps](const char* change) {
        steps.emplace_back(change);
        return steps.size() == 1 ? EIO : 0;
    };
    errno = 0;
    EXPECT_FALSE(removeEntryAt(folder.get(), "tree", refuseFirst));
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(std::filesystem::exists(root / "tree/a.txt")) << "the first removal refused";
    EXPECT_FALSE(std::filesystem::exists(root / "tree/sub"));
    EXPECT_EQ(steps, (std::vector<std::string>{"unlink", "unlink", "unlink", "unlink", "rmdir"}));

    steps.clear();
    EXPECT_TRUE(removeEntryAt(folder.get(), "tree", [&steps](const char* change) {
        steps.emplace_back(change);
        return 0;
    }));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root / "tree")));
    EXPECT_EQ(readBytes(root / "elsewhere/document.txt"), "the user's");
    EXPECT_EQ(steps, (std::vector<std::string>{"unlink", "rmdir"}));
    EXPECT_TRUE(removeEntryAt(folder.get(), "tree")) << "nothing stands there";
}

// An emptied folder's name goes only while it holds the folder opened:
// another folder renamed to it meanwhile stays, and so does the one moved.
TEST(FileSystemRemoveEntryTest, AFolderOpenedGoesOnlyUnderItsName) {
    TempFolder root;
    std::filesystem::create_directory(root / "staging");
    const Descriptor folder = openFolder(root.path());
    const Descriptor staging(openFolderAt(folder.get(), "staging"));
    ASSERT_TRUE(staging.valid());
    std::filesystem::rename(root / "staging", root / "moved");
    std::filesystem::create_directory(root / "staging");

    EXPECT_FALSE(removeOpenedFolderAt(folder.get(), "staging", staging.get()));
    EXPECT_TRUE(std::filesystem::exists(root / "staging"));
    EXPECT_TRUE(std::filesystem::exists(root / "moved"));

    std::filesystem::remove(root / "staging");
    std::filesystem::create_directory_symlink(root / "moved", root / "staging");
    EXPECT_EQ(openFolderAt(folder.get(), "staging"), -1) << "a link is never opened";
    EXPECT_FALSE(removeOpenedFolderAt(folder.get(), "staging", staging.get()));
    std::filesystem::remove(root / "staging");
    std::filesystem::rename(root / "moved", root / "staging");
    EXPECT_TRUE(removeOpenedFolderAt(folder.get(), "staging", staging.get()));
    EXPECT_FALSE(std::filesystem::exists(root / "staging"));
}

// A relative folder path below an open folder is opened one element at a
// time: a link anywhere on the way is refused (ELOOP), also where missing
// folders are made, and nothing is made in the folder it leads to; "." and
// ".." are refused; missing folders are made only when asked.
TEST(FileSystemOpenFolderBelowTest, NoLinkIsFollowedAndMissingFoldersAreMadeOnlyWhenAsked) {
    TempFolder root;
    writeBytes(root / "elsewhere/document.txt", "the user's");
    std::filesystem::create_directories(root / "program/sub");
    std::filesystem::create_directory_symlink(root / "elsewhere", root / "program/sub/link");
    const Descriptor program = openFolder(root / "program");
    const struct {
        const char* path;
        bool make;
        int error;
    } cases[] = {
        {"sub/link", false, ELOOP},
        {"sub/link/new", true, ELOOP},
        {"sub/../sub", false, EINVAL},
        {"./sub", false, EINVAL},
        {"sub/missing", false, ENOENT},
        {"sub/made/deeper", true, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        errno = 0;
        const Descriptor opened(openFolderBelow(
            program.get(), c.path, c.make ? std::optional<mode_t>(0755) : std::nullopt));
        EXPECT_EQ(opened.valid(), c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(root / "program/sub/made/deeper"));
    EXPECT_FALSE(std::filesystem::exists(root / "elsewhere/new"));
    EXPECT_FALSE(std::filesystem::exists(root / "program/sub/missing"));
}

// Two open files hold the same bytes: one file under two names, or a copy.
TEST(FileSystemSameContentTest, OneFileOrACopy) {
    TempFolder root;
    writeBytes(root / "a", std::string(200000, 'x'));
    writeBytes(root / "copy", std::string(200000, 'x'));
    writeBytes(root / "other", std::string(199999, 'x') + 'y');
    std::filesystem::create_hard_link(root / "a", root / "link");
    const auto open = [&root](const char* name) {
        return Descriptor(::open((root / name).c_str(), O_RDONLY | O_CLOEXEC));
    };
    EXPECT_TRUE(sameContent(open("a").get(), open("link").get()));
    EXPECT_TRUE(sameContent(open("a").get(), open("copy").get()));
    EXPECT_FALSE(sameContent(open("a").get(), open("other").get()));
}

} // namespace

// Without /proc a folder's path is found by walking up, the root and a
// folder deep below alike, and names its entries for code that takes
// paths; a file open has no path then. With /proc the same paths.
TEST(FileSystemPathOfOpenTest, WithoutProcAFoldersPathIsFoundByWalkingUp) {
    TempFolder root;
    const std::filesystem::path deep = std::filesystem::canonical(root.path()) / "a/b c/d";
    std::filesystem::create_directories(deep);
    writeBytes(deep / "file", "x");
    for (const bool withProc : {true, false}) {
        SCOPED_TRACE(withProc ? "with /proc" : "without /proc");
        std::optional<ScopedWithoutProc> noProc;
        if (!withProc)
            noProc.emplace();
        for (const std::filesystem::path& folder : {std::filesystem::path("/"), deep}) {
            const Descriptor open(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            ASSERT_TRUE(open.valid());
            EXPECT_EQ(pathOfOpen(open.get()), folder);
        }
        const Descriptor open = openFolder(deep);
        EXPECT_EQ(std::filesystem::canonical(pathInOpenFolder(open.get(), "file")), deep / "file");
        std::ifstream file(pathInOpenFolder(open.get(), "file"));
        EXPECT_TRUE(file.good());
    }
}

#include "RegularFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

// Only a regular file opens; a FIFO without a writer is refused at once
// instead of blocking the reader, and a file that opens reads as one opened
// the ordinary way (no EAGAIN where a file system honours O_NONBLOCK). A link
// at the name leads to its file unless refused; the entry of an open folder
// never does.
TEST(RegularFile, OnlyARegularFileOpensAndNothingIsWaitedFor) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "sub");
    writeFile(folder / "file.txt", "abc");
    std::filesystem::create_symlink(folder / "file.txt", folder / "link");
    using enum RegularFile::LastLink;
    const struct {
        const char* name;
        std::filesystem::path path;
        RegularFile::LastLink lastLink;
        int error; // 0: opens
    } cases[] = {
        {"a FIFO", folder / "fifo", Follow, EINVAL},
        {"a device", "/dev/null", Follow, EINVAL},
        {"a folder", folder / "sub", Follow, EISDIR},
        {"nothing", folder / "none", Follow, ENOENT},
        {"a file", folder / "file.txt", Follow, 0},
        {"a link", folder / "link", Follow, 0},
        {"a link refused", folder / "link", Refuse, ELOOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        const std::optional<RegularFile> file = RegularFile::open(c.path, c.lastLink);
        EXPECT_EQ(file.has_value(), c.error == 0);
        if (!file) {
            EXPECT_EQ(errno, c.error);
        } else {
            EXPECT_EQ(::fcntl(file->descriptor(), F_GETFL) & O_NONBLOCK, 0);
        }
        if (c.lastLink == Follow) {
            EXPECT_EQ(readRegularFile(c.path).has_value(), c.error == 0);
        }
        // An entry of an open folder opens as its path does with the last
        // link refused.
        if (c.path.parent_path() == folder.path()) {
            const int at = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(at, 0);
            errno = 0;
            const bool byPath = RegularFile::open(c.path, Refuse).has_value();
            const int pathError = errno;
            errno = 0;
            const std::optional<RegularFile> entry = RegularFile::openAt(at, c.path.filename());
            EXPECT_EQ(entry.has_value(), byPath);
            if (!entry) {
                EXPECT_EQ(errno, pathError);
            }
            ::close(at);
        }
    }
}

// The bound holds for what is read, whatever the file's size said when it was
// opened: a file that grows meanwhile and one of the system's that tells no
// size; one truncated meanwhile is no whole content; one put in the name's
// place is not the one read.
TEST(RegularFile, ReadsHoldToTheBoundWhateverTheFileDoesMeanwhile) {
    TempFolder folder;
    const auto path = folder / "points.txt";
    writeFile(path, "abc");
    std::optional<RegularFile> grown = RegularFile::open(path);
    ASSERT_TRUE(grown);
    std::ofstream(path, std::ios::binary | std::ios::app) << "12345";
    writeFile(folder / "other.txt", "replaced");
    std::filesystem::rename(folder / "other.txt", path);
    const std::optional<FileContent> whole = readBounded(*grown, 8);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->view(), "abc12345");
    errno = 0;
    EXPECT_FALSE(readBounded(*grown, 7));
    EXPECT_EQ(errno, EFBIG);

    errno = 0;
    EXPECT_FALSE(readRegularFileContent("/proc/self/pagemap", std::size_t(1) << 20));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_FALSE(readRegularFile("/proc/self/pagemap", std::size_t(1) << 20));

    const std::optional<RegularFile> truncated = RegularFile::open(path);
    ASSERT_TRUE(truncated);
    std::filesystem::resize_file(path, 3);
    errno = 0;
    EXPECT_FALSE(readBounded(*truncated));
    EXPECT_EQ(errno, EIO);
}

// A file of many pieces, read on several threads, arrives whole and in order.
TEST(RegularFile, ALargeFileReadsWhole) {
    TempFolder folder;
    std::string content;
    for (std::size_t k = 0; content.size() < (std::size_t(19) << 20); ++k)
        content.append(1000 + k % 977, char('a' + k % 26));
    writeFile(folder / "large.txt", content);
    const std::optional<FileContent> read = readRegularFileContent(folder / "large.txt");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->view() == content);
    EXPECT_TRUE(readRegularFile(folder / "large.txt") == content);
    EXPECT_FALSE(readRegularFile(folder / "large.txt", content.size() - 1));
}

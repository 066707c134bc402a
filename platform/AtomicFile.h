#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

class BackgroundDataSync;

// The file a save to `path` replaces: the path itself or, where it is a
// symbolic link, the file its chain of links leads to, as editors follow
// them. None where a link on the way belongs to another user and lies in a
// folder others may write (it may have been planted there to redirect the
// save), or where the links loop.
std::optional<std::filesystem::path> saveTarget(const std::filesystem::path& path);

// Whether a save to `path` may replace it at all: its save target lies in a
// folder where this user may make a file, on a file system mounted for
// writing. A save it allows can still fail (a full disk); one it refuses
// fails however long one waits.
bool canReplaceFile(const std::filesystem::path& path);

// The user and group a file is given.
struct FileOwner {
    uid_t user = 0;
    gid_t group = 0;
};

// Whose a file that this process makes anew in the folder of status
// `folder` is: the folder's owner's and group's where root makes it in a
// folder of another user that nobody else may write, so that a run of root
// leaves there nothing its owner cannot replace; none where the file stays
// the process's own, as the system makes it.
std::optional<FileOwner> ownerGivenNewFilesIn(const struct stat& folder);

// Replaces a file's whole content through a temporary file in the same folder
// and a rename, so that a reader sees either the old or the new content and a
// failed write leaves the old file as it was. An existing file keeps its
// permission bits; a symbolic link is followed (see saveTarget) and its
// target replaced. New files get `newFileMode` (less the umask) and the
// owner ownerGivenNewFilesIn names for their folder.
bool replaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        unsigned newFileMode = 0666);

// Hands one piece of the new content to the file; false when it could not be
// written.
using ContentSink = std::function<bool(std::string_view)>;

// replaceFileContent for content made piece by piece, so that it never sits
// in memory whole: `produce` gives each piece to the sink and returns false
// when a piece could not be written or it gives up, which leaves the old file
// as it was.
bool replaceFileContent(const std::filesystem::path& path,
                        const std::function<bool(const ContentSink&)>& produce,
                        unsigned newFileMode = 0666);

// The writer behind replaceFileContent, for content written piece by piece
// from code that cannot hand over a producer: open makes the temporary file
// beside the file (following links as saveTarget does; false, with errno set,
// when it cannot), write appends to it, and commit forces it to disk and
// renames it over the file. A writer discarded or destroyed before commit
// removes its temporary file and leaves the old file as it was. A large file
// is handed to the disk as it grows and forced to it, on a thread of its own,
// at every 64 MiB, so that the commit waits for about its last part only;
// where no thread can be started, the commit forces all of it.
class AtomicFileWriter {
public:
    AtomicFileWriter();
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open(const std::filesystem::path& path, unsigned newFileMode = 0666);
    bool isOpen() const { return fd_ >= 0; }
    // The temporary file made by the last open.
    const std::filesystem::path& temporaryPath() const { return temp_; }
    // The temporary file's descriptor while the writer is open; -1 otherwise.
    int descriptor() const { return fd_; }
    // False once any piece could not be written; commit then fails too.
    bool write(std::string_view bytes);
    // False, with the old file left as it was, when a write, the sync, the
    // close or the rename failed. The writer is closed afterwards.
    bool commit();
    void discard();

private:
    // Ends the forcing thread; false when one of its syncs failed.
    bool stopForcing();

    int fd_ = -1;
    bool failed_ = false;
    // Bytes written, those handed to the disk ahead of the commit's sync, and
    // those asked to be forced to it ahead of the commit.
    std::uint64_t written_ = 0;
    std::uint64_t flushed_ = 0;
    std::uint64_t forced_ = 0;
    std::unique_ptr<BackgroundDataSync> forcing_;
    std::filesystem::path target_;
    std::filesystem::path temp_;
};

// For tests: runs in every AtomicFileWriter::open between the check of the
// file the save replaces (saveTarget) and the opening of that file, with the
// file's path, so that a test can change the folder in between; none by
// default.
void setSaveTargetCheckedHook(std::function<void(const std::filesystem::path&)> hook);

// Writes a file that must not exist yet, made with `mode` (less the umask)
// from the start and never through a link. False, leaving no file, when a
// step fails. Not forced to disk: for files that live with the process.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode);

} // namespace platform

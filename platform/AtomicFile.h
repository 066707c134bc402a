#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class BackgroundDataSync;

// The file a save to `path` replaces: the path itself or, where it is a
// symbolic link, the file its chain of links leads to, as editors follow
// them, but only through folders the caller owns (callerOwnsFolder,
// FolderWriters.h) and links that are the caller's own; the folders on the
// way are reached through links only where no other user may have placed
// them (openFolderThroughTrustedLinks). None, with errno set (EPERM for a
// folder or link of another user's), where the save is refused.
std::optional<std::filesystem::path> saveTarget(const std::filesystem::path& path);

// Whether a save to `path` may replace it at all: its save target lies in a
// folder of this user's where it may make a file, on a file system mounted
// for writing. A save it allows can still fail (a full disk); one it refuses
// fails however long one waits.
bool canReplaceFile(const std::filesystem::path& path);

// What a save was refused for by the rule that only a folder's owner writes
// in it: the folder of another user's on its way, or a link of another
// user's at a name, and whose it is.
struct SaveRefusal {
    std::filesystem::path entry;
    uid_t owner = 0;
    bool link = false;
    friend bool operator==(const SaveRefusal&, const SaveRefusal&) = default;
};

// Replaces a file's whole content through a temporary file in the same folder
// and a rename, so that a reader sees either the old or the new content and a
// failed write leaves the old file as it was. An existing file keeps its
// permission bits (never set-id ones); a symbolic link is followed (see
// saveTarget) and its target replaced. New files get `newFileMode` (less the
// umask). The new file is always the process's own, in a folder of its own.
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
// when it cannot, and refusal() saying why where the folder or a link is
// another user's), write appends to it, and commit forces it to disk and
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
    // The temporary file made by the last open, named through the folder's
    // descriptor while the writer is open.
    const std::filesystem::path& temporaryPath() const { return temp_; }
    // The temporary file's descriptor while the writer is open; -1 otherwise.
    int descriptor() const { return fd_; }
    // Why the last open was refused by the owner's rule; none otherwise.
    const std::optional<SaveRefusal>& refusal() const { return refusal_; }
    // False once any piece could not be written; commit then fails too.
    bool write(std::string_view bytes);
    // False, with the old file left as it was, when a write, the sync, the
    // close or the rename failed. The writer is closed afterwards.
    bool commit();
    void discard();

private:
    // Ends the forcing thread; false when one of its syncs failed.
    bool stopForcing();
    void closeFolder();

    int fd_ = -1;
    bool failed_ = false;
    // Bytes written, those handed to the disk ahead of the commit's sync, and
    // those asked to be forced to it ahead of the commit.
    std::uint64_t written_ = 0;
    std::uint64_t flushed_ = 0;
    std::uint64_t forced_ = 0;
    std::unique_ptr<BackgroundDataSync> forcing_;
    // The folder judged, which the temporary file and the rename go through,
    // and the names in it.
    int folder_ = -1;
    std::string targetName_;
    std::string tempName_;
    std::filesystem::path temp_;
    std::optional<SaveRefusal> refusal_;
};

// For tests: runs in every AtomicFileWriter::open between the check of the
// file the save replaces (its folder judged and held open) and the making
// of the temporary file, with the file's path, so that a test can change
// the folder or its path in between; none by default.
void setSaveTargetCheckedHook(std::function<void(const std::filesystem::path&)> hook);

// For tests: asked at the writer's steps that can fail once its temporary
// file was made: "look at temporary" (the look whether it is the one at its
// name) and "rename" (asked once the rename was made, as a network file
// system may report a rename it made as failed); anything but 0 is the
// error the step reports. None by default.
void setAtomicWriterFaultHook(std::function<int(const char* step)> hook);

// Writes a file that must not exist yet, made with `mode` (less the umask)
// from the start and never through a link. False, leaving no file, when a
// step fails. Not forced to disk: for files that live with the process.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode);

} // namespace platform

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
// them. The system's permissions decide where a save may write, with these
// protections in every folder: the folders on the way are reached through
// links only where no other user may have placed them
// (openFolderThroughTrustedLinks); a link at the name is followed only where
// it is the caller's own or root's (root follows root's only), so that no
// other user steers a save elsewhere, in a folder open to all (the sticky
// /tmp) as in a colleague's; an existing file the caller may not write is
// not replaced by the rename that its folder's permissions would allow; and
// in the program folder, or a folder inside it (liesInProgramFolder,
// ProgramFolder.h), only the folder's owner saves, root included. None, with
// errno set (EPERM for the program folder of another user or another user's
// link, EACCES for a file the caller may not write), where the save is
// refused.
std::optional<std::filesystem::path> saveTarget(const std::filesystem::path& path);

// Whether a save to `path` may replace it at all: saveTarget allows it and
// the caller may make a file in its folder, on a file system mounted for
// writing. A save it allows can still fail (a full disk); one it refuses
// fails however long one waits.
bool canReplaceFile(const std::filesystem::path& path);

// What a save was refused for by the protections of saveTarget, and whose
// the refused entry is.
struct SaveRefusal {
    enum class Kind {
        // The program folder, or a folder inside it, of another user.
        ProgramFolder,
        // A link at a name that is neither the caller's nor root's.
        Link,
        // An existing file the caller may not write.
        File,
    };
    Kind kind = Kind::ProgramFolder;
    // The folder, link or file, as the system names its folder.
    std::filesystem::path entry;
    uid_t owner = 0;
    friend bool operator==(const SaveRefusal&, const SaveRefusal&) = default;
};

// The refusal of this thread's last save (AtomicFileWriter::open) where it
// was a save to `path` as named and refused by saveTarget's protections;
// none otherwise. For the message that tells the user why a save failed.
std::optional<SaveRefusal> lastSaveRefusal(const std::filesystem::path& path);

// Replaces a file's whole content through a temporary file in the same folder
// and a rename, so that a reader sees either the old or the new content and a
// failed write leaves the old file as it was. An existing file keeps its
// permission bits (never set-id ones); a symbolic link is followed (see
// saveTarget) and its target replaced. New files get `newFileMode` (less the
// umask). The new file is always the process's own; nothing is given to
// another user.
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
// when it cannot, and refusal() saying why where saveTarget's protections
// refused it), write appends to it, and commit forces it to disk and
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
    // Why the last open was refused by saveTarget's protections; none
    // otherwise.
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

#include "DxfFile.h"

#include "DxfWriter.h"

#include <AtomicFile.h>
#include <FileLocks.h>
#include <LockFile.h>
#include <RegularFile.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace cadhost {

namespace {

DxfReadResult readContent(std::string_view content, const std::string& path,
                          const HostProfile& profile) {
    DxfReadResult result = readDxf(content, profile);
    if (result.ok())
        result.drawing->setFilePath(path);
    else
        result.error = path + ": " + result.error;
    return result;
}

} // namespace

DxfReadResult loadDxfFile(const std::string& path, const HostProfile& profile) {
    const auto failed = [](std::string error) {
        DxfReadResult result;
        result.error = std::move(error);
        return result;
    };
    // Read, never mapped: a mapped file that another program truncates during
    // the load would end the process; a read file is at worst one that does
    // not parse. Opening never waits: a FIFO is refused at once.
    const std::optional<platform::RegularFile> file = platform::RegularFile::open(path);
    if (!file && errno == EISDIR)
        return failed(path + " is a folder, not a drawing");
    if (!file && errno == EINVAL)
        return failed(path + " is no regular file, not a drawing");
    if (!file)
        return failed("cannot open " + path + ": " + std::strerror(errno));
    // A drawing larger than the memory at hand is an error like any other.
    try {
        const std::optional<platform::FileContent> content = platform::readBounded(*file);
        if (!content)
            return failed("cannot read " + path + ": " + std::strerror(errno));
        if (content->size == 0)
            return failed(path + " is empty: no drawing to open");
        return readContent(content->view(), path, profile);
    } catch (const std::bad_alloc&) {
        return failed(path + " is too large to open: there is not enough memory for it");
    }
}

namespace {

// Why a save to `path` failed with `error`: the refused entry and whose it is
// where the platform's protections refused it, else the system's cause.
std::string saveFailure(const std::string& path, int error) {
    const std::optional<platform::SaveRefusal> refusal = platform::lastSaveRefusal(path);
    if (!refusal)
        return std::strerror(error);
    const std::string owner = platform::userDescription(refusal->owner);
    switch (refusal->kind) {
    case platform::SaveRefusal::Kind::ProgramFolder:
        return refusal->entry.string() + " is the program folder of " + owner +
               ", or lies in it, and only that user saves there";
    case platform::SaveRefusal::Kind::Link:
        return refusal->entry.string() + " is a link of " + owner +
               ", and a save follows no link of another user";
    case platform::SaveRefusal::Kind::File:
        break;
    }
    return refusal->entry.string() + " belongs to " + owner + ", and this user may not write it";
}

} // namespace

std::string saveDxfFile(const Drawing& drawing, const std::string& path) {
    if (platform::fileLocks().isLocked(path, platform::LockWay::WriteExclusive))
        return "cannot write " + path + ": the file is read-only or in use";
    if (!platform::replaceFileContent(path, [&drawing](const platform::ContentSink& sink) {
            return writeDxf(drawing, sink);
        }))
        return "cannot write " + path + ": " + saveFailure(path, errno);
    return {};
}

} // namespace cadhost

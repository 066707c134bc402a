/*
 * Opens a point file, reads it up to a size bound, and sorts a failure of either step into a
 * result kind by errno.
 */
#include "PointFileBytes.h"

#include "FisCoo.h"

#include <QtText.h>

#include <cerrno>
#include <optional>
#include <utility>

TPointFileBytes ReadPointFileBytes(const QString& FileName) {
    TPointFileBytes read;
    const std::optional<platform::RegularFile> file =
        platform::RegularFile::open(platform::toPath(FileName));
    std::optional<platform::FileContent> content =
        file ? platform::readBounded(*file, std::size_t(MaxPointFileBytes)) : std::nullopt;
    if (content) {
        read.Result = TPointFileRead::Read;
        read.Content = std::move(*content);
        return read;
    }
    // A failed open skips the read, so errno still holds the number from opening.
    read.Error = errno;
    switch (read.Error) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case EINVAL:
        // These numbers mean NoFile only when opening failed; EINVAL from reading an opened file
        // gives Unreadable.
        read.Result = file ? TPointFileRead::Unreadable : TPointFileRead::NoFile;
        break;
    case EFBIG:
        read.Result = TPointFileRead::TooLarge;
        break;
    default:
        read.Result = TPointFileRead::Unreadable;
        break;
    }
    return read;
}

/*
 * Reads a whole project file into lines and sorts the outcome into no file, unreadable with a
 * cause, or read. The name is tested first, then the file is opened, read within a bound and
 * decoded; the stamp is added only after a successful read.
 */
#include "ProjectFileRead.h"

#include "FctStrMessages.h"
#include "FisUtil.h"
#include "UnreadFileTexts.h"

#include <QtText.h>
#include <RegularFile.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include <sys/stat.h>

TProjectFileLines ReadProjectFileLines(const QString& fileName) {
    TProjectFileLines read;
    if (NothingAtName(fileName)) {
        read.result.status = FileReadStatus::NoFile;
        return read;
    }
    const std::optional<platform::RegularFile> file =
        platform::RegularFile::open(platform::toPath(fileName));
    const std::optional<platform::FileContent> content =
        file ? platform::readBounded(*file) : std::nullopt;
    // One branch serves a failed open and a failed read, so errno must be taken before another
    // call can overwrite it.
    if (!content) {
        read.result = FileReadResult::unreadable(fileName, 0, FileReadCause(errno));
        return read;
    }
    const std::string_view bytes = content->view();
    read.lines = TextLinesFromBytes(QByteArrayView(bytes.data(), qsizetype(bytes.size())), nullptr,
                                    &read.decodedWhole);
    read.stamp = platform::fileStamp(file->status());
    return read;
}

bool NothingAtName(const QString& fileName) {
    struct stat status {};
    // Only ENOENT counts as absence. Another failure, such as EACCES on a parent folder, means the
    // name is treated as occupied.
    return fileName.isEmpty() ||
           (::stat(platform::toPath(fileName).c_str(), &status) != 0 && errno == ENOENT);
}

QString FileReadCause(int error) {
    // A file of another kind than an ordinary one is refused before any read.
    if (error == EINVAL)
        return FisUtilMsg::NotOrdinaryFile;
    return QString::fromLocal8Bit(std::strerror(error));
}

QString UnreadFileKeptMessage(const QString& fileName, const QString& cause) {
    return FillPlaceholders(FisUtilMsg::UnreadFileKept, {fileName, cause}, true);
}

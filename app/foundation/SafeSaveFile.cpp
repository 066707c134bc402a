/*
 * Passes a Qt device's writes straight to the platform's atomic writer. The order is open, write,
 * commit; closing alone does not put the new content in place.
 */
#include "SafeSaveFile.h"

#include <QtText.h>

#include <string_view>

bool SaveFileContent(const QString& fileName, std::string_view bytes) {
    return !fileName.isEmpty() && platform::replaceFileContent(platform::toPath(fileName), bytes);
}

SafeSaveFile::~SafeSaveFile() {
    QIODevice::close();
}

bool SafeSaveFile::open(OpenMode mode) {
    if (mode.testFlag(ReadOnly) || FFileName.isEmpty() ||
        !FWriter.open(platform::toPath(FFileName)))
        return false;
    // Unbuffered makes each write reach writeData directly, so its failure shows in that write's
    // own result.
    return QIODevice::open(mode | Unbuffered);
}

qint64 SafeSaveFile::writeData(const char* data, qint64 length) {
    return FWriter.write(std::string_view(data, std::size_t(length))) ? length : -1;
}

bool SafeSaveFile::commit() {
    QIODevice::close();
    return FWriter.commit();
}

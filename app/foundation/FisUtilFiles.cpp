/*
 * Lists, deletes, copies, reads and writes whole files for the rest of the program. Deletions end
 * in one helper that shows a message for each file that stays, so callers only need the combined
 * result. Text is read completely into memory before it is decoded, which lets a failed read be
 * reported before the caller's list or the file is changed. Copies are written through
 * SafeSaveFile and count only once commit() succeeds.
 */
#include "FisUtil.h"

#include "FctStrMessages.h"
#include "MessageSink.h"

#include <AnsiCodePage.h>
#include <QtText.h>

#include "SafeSaveFile.h"
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

void showCannotAccess(const QString& fileName) {
    CurrentMessageSink().showError(FillPlaceholder(FisUtilMsg::CannotAccess, fileName), true, true);
}

bool deleteShowingErrors(const QString& fileName) {
    if (QFile::remove(fileName))
        return true;
    showCannotAccess(fileName);
    return false;
}

// folder must end with "/", since names are appended to it directly; ListFiles sees to that for
// the first level and the recursive call for the deeper ones.
void listFolder(const QString& folder, const QString& mask, bool recursive, QStringList& list) {
    // "*.*" names every file, with or without an extension.
    const QString pattern = mask == QStringLiteral("*.*") ? QStringLiteral("*") : mask;
    QDirIterator files(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        files.next();
        list.append(folder + files.fileName());
    }
    if (!recursive)
        return;
    // The mask is not applied to folders, so "*.txt" also finds files below a folder named "data".
    // Leaving out linked folders prevents endless loops and keeps a recursive DeleteFiles from
    // following a link out of the tree.
    QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (folders.hasNext()) {
        folders.next();
        listFolder(folder + folders.fileName() + u'/', mask, true, list);
    }
}

std::optional<platform::TextLines> readLines(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got up to an error, so only this test tells a partly read file
    // from a complete one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return platform::decodeTextLines(std::string_view(bytes.constData(), bytes.size()));
}

bool copyContent(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    SafeSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // This must be asked before commit(), which puts the target in place.
    const bool existed = QFileInfo::exists(target);
    // The content passes through in blocks of at most 65536 bytes, so memory use does not grow
    // with the file.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        // A short write counts as a failure and returns before commit().
        if (out.write(buffer.constData(), read) != read)
            return false;
    }
    if (!out.commit())
        return false;
    // Only a new target takes over the source's permissions. The result of setting them is not
    // part of the copy's success.
    if (!existed)
        QFile::setPermissions(target, QFile::permissions(source));
    return true;
}

} // namespace

void ListFiles(const QString& folder, const QString& mask, bool recursive, QStringList* list) {
    if (!list || mask.isEmpty())
        return;
    listFolder(AddPathDelimiter(folder), mask, recursive, *list);
}

bool DeleteFiles(const QString& folder, const QString& mask, bool recursive) {
    if (folder.isEmpty())
        return false;
    QStringList files;
    // The list is complete before the first deletion, so removing files cannot disturb the folder
    // iteration.
    ListFiles(folder, mask, recursive, &files);
    return DeleteFileList(files);
}

bool DeleteFileList(const QStringList& list) {
    bool all = true;
    for (const QString& fileName : list)
        all = deleteShowingErrors(fileName) && all;
    return all;
}

bool DeleteFileChecked(const QString& fileName) {
    // The name of a folder also ends here with true, and the folder stays.
    if (!FileExistsEx(fileName))
        return true;
    if (!CheckFileAccessRetry(fileName, foDelete, false))
        return false;
    return deleteShowingErrors(fileName);
}

bool CopyFileOverwrite(const QString& source, const QString& target, bool overwrite) {
    // The source must be a file, while anything that exists under the target's name, a folder too,
    // blocks a copy without overwrite.
    if (!FileExistsEx(source) || (!overwrite && QFileInfo::exists(target)))
        return false;
    return copyContent(source, target);
}

bool CreateEmptyFile(const QString& fileName) {
    return SaveFileContent(fileName, {});
}

bool WriteTextFile(const QString& fileName, const QString& text) {
    // An empty name means that no file is wanted, which counts as success.
    if (fileName.isEmpty())
        return true;
    const std::string bytes =
        platform::ansiCodePage().encode(platform::toU16String(text + QStringLiteral("\r\n")));
    const bool written = SaveFileContent(fileName, bytes);
    if (!written)
        CurrentMessageSink().showCannotSave(fileName);
    return written;
}

bool LoadListFromFileEnc(const QString& fileName, QStringList* list,
                         platform::TextEncoding& encoding) {
    // On this path neither the list nor encoding is touched, so a caller must give both a usable
    // value first if the file may be missing.
    if (!list || !FileExistsEx(fileName))
        return true;
    const std::optional<platform::TextLines> text = readLines(fileName);
    if (!text)
        return false;
    // The old lines go only after a successful read; a failed one leaves the list as it was.
    list->clear();
    for (const std::u16string& line : text->lines)
        list->append(platform::toQString(line));
    encoding = text->encoding;
    return true;
}

QStringList TextLinesFromBytes(QByteArrayView bytes, platform::TextEncoding* encoding,
                               bool* whole) {
    const platform::TextLines text =
        platform::decodeTextLines(std::string_view(bytes.data(), std::size_t(bytes.size())));
    QStringList lines;
    lines.reserve(qsizetype(text.lines.size()));
    for (const std::u16string& line : text.lines)
        lines.append(platform::toQString(line));
    if (encoding)
        *encoding = text.encoding;
    if (whole)
        *whole = text.whole;
    return lines;
}

bool LoadListFromFile(const QString& fileName, QStringList* list) {
    platform::TextEncoding encoding;
    return LoadListFromFileEnc(fileName, list, encoding);
}

bool ConvertFileEncoding(const QString& fileName, platform::TextEncoding encoding) {
    const std::optional<platform::TextLines> text = readLines(fileName);
    // A missing file gives false here, unlike in LoadListFromFileEnc, and nothing is written
    // unless the read succeeded.
    return text && platform::writeTextFile(platform::toPath(fileName), text->lines, encoding);
}

platform::TextEncoding GetEncodingByType(int code) {
    switch (code) {
    case 0:
        return platform::TextEncoding::Ansi;
    case 1:
        return platform::TextEncoding::Utf8;
    case 3:
        return platform::TextEncoding::Utf16BE;
    default:
        return platform::TextEncoding::Utf16LE;
    }
}

platform::TextEncoding GetEncodingByTypeEx(int code, bool utf8Only) {
    // Code 3 gives UTF-8 with utf8Only and UTF-16 big endian without it; 0 and 1 mean the same
    // either way.
    return utf8Only && code > 1 ? platform::TextEncoding::Utf8 : GetEncodingByType(code);
}

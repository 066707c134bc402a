/*
 * Turns lines into the bytes of a project text file and saves them; the save reports a failed
 * write to the current message sink and also returns false.
 */
#include "ProjectTextFile.h"

#include "MessageSink.h"

#include <QtText.h>
#include <TextFile.h>

#include "SafeSaveFile.h"

QByteArray ProjectTextBytes(const QStringList& lines) {
    std::vector<std::u16string> texts;
    texts.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        texts.push_back(platform::toU16String(line));
    const std::string bytes = platform::encodeTextLines(texts, platform::TextEncoding::Utf16LE);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool SaveProjectTextFile(const QString& fileName, const QStringList& lines) {
    // An empty name counts as success, so the caller gets true although nothing was written and no
    // message was shown.
    if (fileName.isEmpty())
        return true;
    const QByteArray bytes = ProjectTextBytes(lines);
    const bool written =
        SaveFileContent(fileName, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!written)
        CurrentMessageSink().showCannotSave(fileName);
    return written;
}

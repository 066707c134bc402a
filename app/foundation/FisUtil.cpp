/*
 * Derives path texts from other path texts by looking for "/" and ".", and asks the disk through
 * QFileInfo where existence matters. One helper decides where an extension begins, so the
 * functions for the bare name, the extension test and the unique name agree on it. Nothing is
 * remembered between calls. An empty name counts as neither a file nor a folder, and callers rely
 * on this to treat "no name" as "not there".
 */
#include "FisUtil.h"

#include "AsciiCase.h"
#include "FctStrEdit.h"
#include "FctStrMessages.h"
#include "MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The position of the extension's dot in the name part; -1 without one.
qsizetype extensionDot(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last "/" belongs to a folder: "/a.b/name" has its dot at 2 and its slash at
    // 4, so the result is -1. In ".profile" the dot at 0 counts, and the whole name is the
    // extension.
    return dot > fileName.lastIndexOf(u'/') ? dot : -1;
}

QString extensionOf(const QString& fileName) {
    const qsizetype dot = extensionDot(fileName);
    return dot < 0 ? QString() : fileName.mid(dot);
}

QChar validFileNameChar(QChar ch) {
    switch (ch.unicode()) {
    case u'"':
        return u'\'';
    case u'*':
        return u'x';
    case u'/':
    case u'\\':
    case u'|':
        return u'-';
    case u':':
    case u'?':
        return u'.';
    case u'<':
        return u'[';
    case u'>':
        return u']';
    default:
        return ch;
    }
}

} // namespace

QString DoubleBackslashes(const QString& path) {
    return ReplaceAll(path, QStringLiteral("\\"), QStringLiteral("\\\\"));
}

QString JoinPath(const QString& folder, const QString& path) {
    return path.startsWith(u'/') ? path : folder + path;
}

QString AddPathDelimiter(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QString DeleteTextPrefix(const QString& prefix, const QString& text) {
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString ExtractFileNameNoExt(const QString& fileName) {
    const qsizetype nameStart = fileName.lastIndexOf(u'/') + 1;
    const qsizetype dot = extensionDot(fileName);
    return fileName.mid(nameStart, (dot < 0 ? fileName.size() : dot) - nameStart);
}

bool HasFileExt(const QString& fileName, const QString& ext) {
    // ext must bring its dot, as ".txt" does; an empty ext matches a name without a dot.
    return AsciiUpperCase(extensionOf(fileName)) == AsciiUpperCase(ext);
}

bool HasFileExtOf2(const QString& fileName, const QString& ext1, const QString& ext2) {
    return HasFileExt(fileName, ext1) || HasFileExt(fileName, ext2);
}

QString MakeValidFileName(const QString& text, bool keepFolder, bool replaceArrows) {
    if (text.isEmpty())
        return text;
    QString prefix;
    QString name = text;
    if (keepFolder) {
        const qsizetype slash = text.lastIndexOf(u'/');
        if (slash >= 0) {
            const QString folder = text.left(slash + 1);
            // A folder that does not exist is dropped, and the result is then the bare name.
            if (FolderExists(folder))
                prefix = folder;
            name = text.mid(slash + 1);
        }
    }
    if (replaceArrows) {
        // The arrows go before the single characters, which would turn "<" and ">" into brackets,
        // and the double arrows before "->" and "<-", which are parts of them. "a->b: c?" becomes
        // "a→b: c?" and then "a→b. c.".
        name = ReplaceAll(name, QStringLiteral("<->"), QStringLiteral("⇄"));
        name = ReplaceAll(name, QStringLiteral("<-->"), QStringLiteral("⇄"));
        name = ReplaceAll(name, QStringLiteral("->"), QStringLiteral("→"));
        name = ReplaceAll(name, QStringLiteral("<-"), QStringLiteral("←"));
    }
    for (QChar& ch : name)
        ch = validFileNameChar(ch);
    return prefix + name;
}

QString MakeUniqueFileName(const QString& fileName) {
    // A folder of that name also counts as taken.
    if (!QFileInfo::exists(fileName))
        return fileName;
    const qsizetype dot = extensionDot(fileName);
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    for (int n = 1;; ++n) {
        // The number goes before the extension, so "/d/a.txt" is followed by "/d/a (1).txt", and
        // the file type is kept.
        const QString candidate = stem + QStringLiteral(" (%1)").arg(n) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString GetTempFolder(const QString& def) {
    const QString folder = QDir::tempPath();
    // def is returned as it stands, so a caller that appends a name must pass it with its final
    // "/".
    return FolderExists(folder) ? AddPathDelimiter(folder) : def;
}

bool IsPathTooLong(const QString& path) {
    // The limit is on encoded bytes, not on characters: in UTF-8 a letter such as "ă" takes two.
    if (QFile::encodeName(path).size() <= MaxPathLength)
        return false;
    CurrentMessageSink().showError(
        FillPlaceholders(FisUtilMsg::PathTooLong, {path, QString::number(MaxPathLength)}, true),
        true, true);
    return true;
}

bool FolderExists(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool FileExistsEx(const QString& fileName) {
    return !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

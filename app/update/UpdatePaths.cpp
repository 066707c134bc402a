/*
 * Turns path texts from a reply or an archive into places in the program folder that can be acted
 * on. NormaliseUpdatePath judges the text alone, while InstallEntryAt walks the folders on the
 * disk and yields an open parent folder with a name in it, so later calls need not resolve the
 * path again. Failures travel in errno, which callers must read before making another system call.
 */
#include "UpdatePaths.h"

#include "FolderWriters.h"
#include "QtText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

std::optional<QString> NormaliseUpdatePath(const QString& path, bool wildcardInLast) {
    QString normal = path;
    normal.replace(u'\\', u'/');
    // Backslashes are already turned here, so a network name such as "\\host\x" is refused for its
    // leading "/", and "C:\x" for its colon.
    if (normal.isEmpty() || normal.startsWith(u'/') || normal.contains(u':'))
        return std::nullopt;
    const bool folder = normal.endsWith(u'/');
    QStringList parts = normal.split(u'/');
    // "a/b/" splits into "a", "b" and an empty part; without dropping that one, the test for empty
    // elements would refuse every folder entry.
    if (folder)
        parts.removeLast();
    if (parts.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty() || part == u"." || part == u"..")
            return std::nullopt;
        const bool last = i + 1 == parts.size() && !folder;
        if (part.contains(u'*') && !(last && wildcardInLast))
            return std::nullopt;
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'?')
                return std::nullopt;
    }
    return normal;
}

QString ProgramBackupName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // Only the last extension is replaced: "bin/prog.exe" gives "bin/prog.bak", "a.b.c" gives
    // "a.b.bak", and "prog" gives "prog.bak".
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QStringLiteral(".bak");
}

std::optional<struct stat> TInstallEntry::status() const {
    struct stat found {};
    if (!parent.valid() || ::fstatat(parent.get(), name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return found;
}

platform::FileId TInstallEntry::file() const {
    const std::optional<struct stat> found = status();
    return found ? platform::fileIdOf(*found) : platform::FileId{};
}

platform::Descriptor OpenProgramFolder(const QString& path) {
    if (path.isEmpty()) {
        // Set by hand as no system call has run; ProgramFolderNotOpenedText then says that the
        // folder does not exist.
        errno = ENOENT;
        return platform::Descriptor();
    }
    return platform::Descriptor(
        platform::openFolderThroughTrustedLinks(AT_FDCWD, platform::toPath(path)));
}

QString ProgramFolderNotOpenedText(const QString& path, int error) {
    const QString folder = QStringLiteral("the program folder ") + path;
    if (error == ENOENT || error == ENOTDIR)
        return folder + QStringLiteral(" does not exist");
    const QString text = folder + QStringLiteral(" cannot be opened (") +
                         QString::fromLocal8Bit(std::strerror(error)) + u')';
    if (error != EACCES)
        return text;
    return text + QStringLiteral(": it may not be entered, or a link on its way is one that "
                                 "another user may have placed, which is not followed");
}

QString NameOfProgramFolder(int folder, const QString& asked) {
    const std::optional<std::filesystem::path> name = platform::pathOfOpen(folder);
    return name ? QFile::decodeName(name->c_str()) : asked;
}

mode_t MadeFolderMode(const TInstallFolders& folders, const QString& relative) {
    // The added "/" keeps a folder whose name merely begins like the staging folder's from getting
    // the private mode.
    return relative.startsWith(folders.stagingName + u'/') ? StagingFolderMode
                                                           : InstalledFolderMode;
}

TInstallEntry InstallEntryAt(const TInstallFolders& folders, const QString& relative,
                             std::optional<mode_t> makeMissing) {
    const QString first = relative.section(u'/', 0, 0);
    const bool inStaging =
        folders.staging >= 0 && !folders.stagingName.isEmpty() && first == folders.stagingName;
    // With a staging folder "st", "st/a/b.txt" leaves "a/b.txt": the walk opens "a" from the
    // staging descriptor, and the entry's name is "b.txt".
    const QString below = inStaging ? relative.section(u'/', 1) : relative;
    TInstallEntry entry;
    entry.name = QFile::encodeName(below.section(u'/', -1)).toStdString();
    if (inStaging && below.isEmpty()) {
        // The staging folder itself is never an entry of a step.
        errno = EINVAL;
        return entry;
    }
    // Opening "." gives the entry a descriptor of its own, so closing it leaves the caller's
    // folder open.
    platform::Descriptor folder(::openat(inStaging ? folders.staging : folders.program, ".",
                                         O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString& part : below.section(u'/', 0, -2).split(u'/', Qt::SkipEmptyParts)) {
        platform::Descriptor next(platform::openFolderBelow(
            folder.get(), QFile::encodeName(part).toStdString(), makeMissing));
        if (!next.valid()) {
            entry.linkOnTheWay = errno == ELOOP;
            return entry;
        }
        // The folder is judged after it is opened, through the descriptor used for the next step,
        // so an exchanged name cannot slip in between.
        if (!platform::callerAloneMayChange(next.get())) {
            const std::optional<std::filesystem::path> name = platform::pathOfOpen(next.get());
            entry.othersFolder = name ? QFile::decodeName(name->c_str()) : relative;
            // Set after the name lookup, which may itself change errno.
            errno = EACCES;
            return entry;
        }
        folder = std::move(next);
    }
    // The parent is handed over only once every folder has passed, so a valid parent means the
    // place was reached; the name is filled in even on failure.
    entry.parent = std::move(folder);
    return entry;
}

namespace {

std::function<int(const char*)>& fileStepHook() {
    static std::function<int(const char*)> hook;
    return hook;
}

} // namespace

void SetInstallFileStepHook(std::function<int(const char* change)> hook) {
    fileStepHook() = std::move(hook);
}

int InstallFileStep(const char* change) {
    // Without a hook the answer is 0 and errno is left as it was.
    const int answer = fileStepHook() ? fileStepHook()(change) : 0;
    if (answer != 0)
        errno = answer;
    return answer;
}

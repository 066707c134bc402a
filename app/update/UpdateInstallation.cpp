/*
 * Carries an update from the service's reply to the installed program: it picks the kit or the
 * patch, provides the folder for the download, and installs a patch or merely shows a kit. A patch
 * folder is locked through a descriptor kept in heldPatchFolders, from NewPatchDownloadFolder
 * until InstallDownloadedUpdate has removed it or the process ends. RemoveLeftoverPatchFolders
 * relies on that lock to tell a folder in use from one that an interrupted run left behind.
 */
#include "UpdateInstallation.h"

#include "FctStrNumbers.h"
#include "FileSystem.h"
#include "FisZip.h"
#include "FolderWriters.h"
#include "LspAddLin.h"
#include "QtText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcInstallation, "sorvan.update.installation")

} // namespace

TDownloadChoice ChooseDownload(const TUpdateReply& reply, const QString& runningVersion) {
    TDownloadChoice choice;
    bool kit = true;
    // A running version equal to the minimum takes the patch; only a lower one needs the kit.
    if (!reply.verMinPatch.isEmpty() && !reply.dnlLinkPatch.isEmpty())
        kit = VersionToNumber(runningVersion) < VersionToNumber(reply.verMinPatch);
    choice.link = kit ? reply.dnlLinkKit : reply.dnlLinkPatch;
    choice.size = kit ? reply.sizeKit : reply.sizePatch;
    choice.sha256 = kit ? reply.sha256Kit : reply.sha256Patch;
    QString path = choice.link;
    path.replace(u'\\', u'/');
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole link. The link "files\p.ZIP"
    // gives "p.ZIP", which counts as a patch because letter case is ignored.
    choice.fileName = path.mid(path.lastIndexOf(u'/') + 1);
    choice.isPatch = choice.fileName.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
    return choice;
}

QString WhatsNewAddress(const QString& pattern, const QString& prgName, const QString& verMajor,
                        const QString& langCode) {
    QString address = pattern;
    const QString dots = QStringLiteral("...");
    qsizetype at = address.indexOf(dots);
    if (at < 0)
        return address;
    const QString program = prgName + QStringLiteral("-V") + verMajor;
    address.replace(at, dots.size(), program);
    // The search resumes behind the inserted text, so dots within the program name or version are
    // not taken for the language's place. A pattern with a single "..." gets no language code.
    at = address.indexOf(dots, at + program.size());
    if (at >= 0)
        address.replace(at, dots.size(), langCode);
    return address;
}

bool IsHttpsLink(const QString& link) {
    const QUrl url(link);
    // QUrl turns the scheme into lower case, so "HTTPS" passes as well; a link without a host is
    // refused.
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

QString KitDownloadFolder() {
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DesktopLocation,
                                QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // writableLocation may name a folder that does not exist, hence the test on the disk
        // before it is chosen.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

namespace {

const QString PatchFolderPrefix = QStringLiteral("sorvan-update-");
// A folder is made under this name and renamed to its own name once locked;
// the name is never taken for a leftover.
const QString NewPatchFolderPrefix = QStringLiteral("sorvan-update-new-");
// mkdtemp demands exactly six trailing X characters, so this length cannot be changed on its own.
constexpr int RandomPartLength = 6;

// The patch folders this process uses, each held by a lock on the folder
// (closed when the installation removed the folder, or with the process).
std::map<QString, int>& heldPatchFolders() {
    static std::map<QString, int> folders;
    return folders;
}

// Opens the folder named relative to the open folder `parent` (never
// through a link) and locks it; -1 when it cannot or another process holds it.
int lockPatchFolder(int parent, const QByteArray& name) {
    // O_CLOEXEC keeps the descriptor out of programs started later: an inherited copy would hold
    // the lock even after this process has ended.
    const int fd =
        ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // LOCK_NB makes a folder in use fail at once; without it the call would wait until the other
    // process lets go.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void releasePatchFolder(const QString& folder) {
    // Folders are found by their path text, so the path must be spelled as NewPatchDownloadFolder
    // returned it. A folder not held here is simply ignored.
    const auto held = heldPatchFolders().find(folder);
    if (held == heldPatchFolders().end())
        return;
    ::close(held->second);
    heldPatchFolders().erase(held);
}

bool isPatchFolderName(const QString& name) {
    // A finished name has 14 + 6 = 20 characters. One still under the "new-" prefix has 18 + 6 =
    // 24 and fails on its length, although it starts with PatchFolderPrefix too.
    if (!name.startsWith(PatchFolderPrefix) ||
        name.size() != PatchFolderPrefix.size() + RandomPartLength)
        return false;
    // isLetterOrNumber also accepts letters of other alphabets; the limit 0x80 leaves the ASCII
    // ones, which are what mkdtemp fills in.
    for (const QChar c : name.mid(PatchFolderPrefix.size()))
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80))
            return false;
    return true;
}

// Removes the leftover folder `name` of the open temporary folder, whose lock
// fd is held: only when it is the user's and holds nothing but regular files.
// Its entries are listed and removed through fd, whatever its name comes to
// name meanwhile.
void removeLeftover(int temp, const QByteArray& name, int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid())
        return;
    const std::vector<std::string> entries = platform::entryNames(fd);
    // All entries are judged before the first is removed, so one subfolder or link leaves the
    // whole folder as it was.
    for (const std::string& entry : entries) {
        struct stat entryStatus {};
        if (::fstatat(fd, entry.c_str(), &entryStatus, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(entryStatus.st_mode))
            return;
    }
    for (const std::string& entry : entries)
        ::unlinkat(fd, entry.c_str(), 0);
    struct stat named {};
    // A folder can only be removed by name, so the name is first compared with the locked folder;
    // if it now stands for something else, that is left. AT_REMOVEDIR also fails when a file was
    // added after the listing.
    if (::fstatat(temp, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        platform::sameFile(named, status) && ::unlinkat(temp, name.constData(), AT_REMOVEDIR) == 0)
        qCInfo(lcInstallation, "removed the leftover download %s", name.constData());
}

std::function<void(const QString&)>& leftoverLockedHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

QString NewPatchDownloadFolder(const QString& tempFolder) {
    // Made under a name no start takes for a leftover, locked, then renamed
    // to its own: no start ever sees it unlocked.
    QByteArray pattern = QFile::encodeName(tempFolder + u'/' + NewPatchFolderPrefix) +
                         QByteArray(RandomPartLength, 'X');
    // mkdtemp writes the random characters into the pattern's own buffer, so afterwards it holds
    // the name of the folder made.
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    const QByteArray made = pattern;
    // The random part is carried over: "sorvan-update-new-aB3xY9" becomes "sorvan-update-aB3xY9".
    const QByteArray random = made.right(RandomPartLength);
    const QString folder = tempFolder + u'/' + PatchFolderPrefix + QString::fromLatin1(random);
    const int fd = lockPatchFolder(AT_FDCWD, made);
    // The lock belongs to the open folder, not to its name, so it outlasts the rename. If the
    // final name is already taken the rename fails, and the new folder, still empty, is removed
    // again.
    if (fd < 0 || !platform::renameNoReplace(made.toStdString(), platform::toPath(folder))) {
        if (fd >= 0)
            ::close(fd);
        ::rmdir(made.constData());
        return {};
    }
    // The descriptor stays open on purpose, since closing it would give up the lock.
    heldPatchFolders()[folder] = fd;
    return folder;
}

void RemoveLeftoverPatchFolders(const QString& tempFolder) {
    const int temp =
        ::open(QFile::encodeName(tempFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temp < 0)
        return;
    if (platform::folderWriters(temp).othersMayRenameOwn) {
        qCInfo(lcInstallation, "others may rename in %s: its leftover downloads are left",
               qUtf8Printable(tempFolder));
        ::close(temp);
        return;
    }
    for (const std::string& entry : platform::entryNames(temp)) {
        const QByteArray name = QByteArray::fromStdString(entry);
        const QString decoded = QFile::decodeName(name);
        if (!isPatchFolderName(decoded) ||
            heldPatchFolders().count(tempFolder + u'/' + decoded) != 0)
            continue;
        const int fd = lockPatchFolder(temp, name);
        if (fd < 0)
            continue;
        if (leftoverLockedHook())
            leftoverLockedHook()(tempFolder + u'/' + decoded);
        // The lock is held until the removal is over, so no other start works on the same leftover
        // at the same time.
        removeLeftover(temp, name, fd);
        ::close(fd);
    }
    ::close(temp);
}

void SetLeftoverLockedHook(std::function<void(const QString& leftover)> hook) {
    leftoverLockedHook() = std::move(hook);
}

TInstallOutcome InstallDownloadedUpdate(const TUpdateReply& reply, const TDownloadChoice& choice,
                                        const QString& downloadedFile, const QString& programFolder,
                                        const QString& exeFile, const TInstallPorts& ports) {
    TInstallOutcome outcome;
    if (!choice.isPatch) {
        // A kit counts as a success even when no port is set to show it, and its file is kept,
        // unlike a patch archive.
        if (ports.showFile)
            ports.showFile(downloadedFile);
        outcome.ok = true;
        return outcome;
    }
    TInstallRequest request;
    request.zipFileName = downloadedFile;
    request.destFolder = programFolder;
    request.onlyExisting = true;
    request.exeName = QFileInfo(exeFile).fileName();
    request.clearExt = QStringLiteral(".LNG");
    request.findExt = QStringLiteral(".LSP");
    request.newExt = QStringLiteral(".MDB");
    // The names are separated by CR LF; an empty text gives a list of one empty name, not an empty
    // list.
    request.deleteFiles = reply.lstDelFiles.split(QStringLiteral("\r\n"));
    request.change = {reply.chgIniFile, reply.chgIniSect, reply.chgIniIdent, reply.chgIniNewVal};
    const TInstallResult result = InstallUpdate(request);
    // The archive goes whether or not the installation succeeded, so a further attempt needs a new
    // download.
    QFile::remove(downloadedFile);
    const QString downloadFolder = QFileInfo(downloadedFile).absolutePath();
    // rmdir removes only an empty folder. The lock is released after it, so the folder never
    // stands unlocked under its name; if something else is left in it, the lock stays until the
    // process ends.
    if (QDir().rmdir(downloadFolder))
        releasePatchFolder(downloadFolder);
    if (!result.ok) {
        outcome.failure = result.failure;
        outcome.deleteFailed = result.deleteFailed;
        outcome.changedMeanwhile = result.changedMeanwhile;
        outcome.earlierUnresolved = result.earlierUnresolved;
        outcome.unresolvedFolder = result.unresolvedFolder;
        outcome.partlyUndoneFolder = result.partlyUndoneFolder;
        outcome.refusal = result.refusal;
        outcome.refusalFolder = result.refusalFolder;
        return outcome;
    }
    outcome.ok = true;
    outcome.bakCreated = result.bakCreated;
    if (!result.foundFile.isEmpty()) {
        try {
            WriteLspSetqVar(exeFile, QStringLiteral("PEXE"), result.foundFile);
        } catch (const LspFileError&) {
            // The files are already installed here, so ok stays true and the text only reports the
            // missing PEXE line. The LISP file is still handed to the CAD host.
            outcome.failure = QStringLiteral("Cannot write file ") + result.foundFile;
        }
        if (ports.loadLspInCad)
            ports.loadLspInCad(result.foundFile);
    }
    return outcome;
}

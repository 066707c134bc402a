/*
 * Puts an open folder on the system-wide search path and turns the platform layer's result into a
 * yes or no. AddFolderToSystemPath picks the system's environment folder and hands over to
 * AddFolderToPathKey, whose result goes through Added, where a folder open to others also raises
 * an error message.
 */
#include "EnvVar.h"

#include "FctStrMessages.h"
#include "MessageSink.h"

#include <FileSystem.h>
#include <QtText.h>
#include <SystemSearchPath.h>

#include <QDir>
#include <QFile>

#include <filesystem>

namespace {

// True when an entry was written; a folder open to others is reported by
// its name as the system gives it.
bool Added(platform::SearchPathResult result, int folder) {
    if (result == platform::SearchPathResult::OpenToOthers) {
        // The name may be unavailable; an empty path then takes its place, and the message is
        // still shown.
        const std::filesystem::path name =
            platform::pathOfOpen(folder).value_or(std::filesystem::path());
        CurrentMessageSink().showError(
            FillPlaceholder(FolderOpenToOthersMsg(),
                            QDir::toNativeSeparators(QFile::decodeName(name.c_str()))),
            true, true);
    }
    return result == platform::SearchPathResult::Added;
}

} // namespace

QString& FolderOpenToOthersMsg() {
    // One static text shared by all callers: an assignment through the returned reference changes
    // later messages too.
    static QString text = QStringLiteral(
        "The folder \u201E...\u201D is not added to the search path of every user: other users "
        "can change what it holds. Only a folder that only its owner and the administrator can "
        "write to (with every folder above it) is added.");
    return text;
}

bool AddFolderToPathKey(const QString& environmentFolder, int folder) {
    return Added(platform::addFolderToSystemSearchPath(folder, platform::toPath(environmentFolder),
                                                       platform::isUserAdministrator()),
                 folder);
}

bool AddFolderToSystemPath(int folder) {
    return AddFolderToPathKey(QString::fromLatin1(platform::systemEnvironmentFolder), folder);
}

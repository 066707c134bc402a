#include "EnvVar.h"

#include "FctStrMessages.h"
#include "MessageSink.h"

#include <QtText.h>
#include <SystemSearchPath.h>

#include <QDir>

namespace {

// True when an entry was written; a folder open to others is reported.
bool Added(platform::SearchPathResult result, const QString& folder) {
    if (result == platform::SearchPathResult::OpenToOthers)
        CurrentMessageSink().showError(
            FillPlaceholder(FolderOpenToOthersMsg(), QDir::toNativeSeparators(folder)), true, true);
    return result == platform::SearchPathResult::Added;
}

} // namespace

QString& FolderOpenToOthersMsg() {
    static QString text = QStringLiteral(
        "The folder \u201E...\u201D is not added to the search path of every user: other users "
        "can change what it holds. Only a folder that only its owner and the administrator can "
        "write to (with every folder above it) is added.");
    return text;
}

bool AddFolderToPathKey(const QString& environmentFolder, const QString& folder) {
    return Added(platform::addFolderToSystemSearchPath(platform::toPath(folder),
                                                       platform::toPath(environmentFolder),
                                                       platform::isUserAdministrator()),
                 folder);
}

bool AddFolderToSystemPath(const QString& folder) {
    return AddFolderToPathKey(QString::fromLatin1(platform::systemEnvironmentFolder), folder);
}

#include "EnvVar.h"

#include <QtText.h>
#include <SystemSearchPath.h>

bool AddFolderToPathKey(const QString& environmentFolder, const QString& folder) {
    return platform::addFolderToSystemSearchPath(
               platform::toPath(folder), platform::toPath(environmentFolder),
               platform::isUserAdministrator()) == platform::SearchPathResult::Added;
}

bool AddFolderToSystemPath(const QString& folder) {
    return platform::addFolderToSystemSearchPath(platform::toPath(folder)) ==
           platform::SearchPathResult::Added;
}

/*
 * Answers by trying: both staging folders are made and then really exchanged, and the error that
 * comes back can be sorted by the second function.
 */
#include "NameExchange.h"

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>

int NameExchangeError(const TInstallFolders& folders) {
    const QString staging = folders.stagingName + u'/';
    // An entry inside each folder, which makes the folder where it is missing.
    const TInstallEntry fresh =
        InstallEntryAt(folders, staging + QStringLiteral("new/probe"), StagingFolderMode);
    const TInstallEntry old =
        InstallEntryAt(folders, staging + QStringLiteral("old/probe"), StagingFolderMode);
    // EIO stands in for an errno of 0, which would read as success.
    if (!fresh.parent.valid() || !old.parent.valid())
        return errno != 0 ? errno : EIO;
    if (const int error = InstallFileStep("exchange"); error != 0)
        return error;
    // RENAME_EXCHANGE needs both names to exist, hence the folders made above.
    if (::renameat2(folders.staging, "new", folders.staging, "old", RENAME_EXCHANGE) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

bool ExchangeUnsupported(int error) {
    return error == EINVAL || error == EXDEV || error == ENOSYS || error == EOPNOTSUPP;
}

#pragma once

#include "OtherUser.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

// Folders that other users own but the system lets a user write, for the
// tests of where the user's files land: a colleague's (4242, without an
// account) shared with the user's group (set-group-id), a sticky folder of
// root's open to all (as /tmp), and a colleague's open to all.

inline constexpr uid_t colleagueOfTheUser = 4242;

struct FolderOpenToAUser {
    std::string name;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

inline std::vector<FolderOpenToAUser> foldersOpenTo(const UserIds& user) {
    return {{"shared", colleagueOfTheUser, user.gid, 02775},
            {"sticky", 0, 0, 01777},
            {"open", colleagueOfTheUser, colleagueOfTheUser, 0777}};
}

// Makes the folder `kind.name` in `parent`, its path; empty where it could
// not be made so.
inline QString makeFolderOpenToAUser(const QString& parent, const FolderOpenToAUser& kind) {
    const QString folder = QDir(parent).filePath(QString::fromStdString(kind.name));
    const QByteArray name = QFile::encodeName(folder);
    const bool made = QDir().mkdir(folder) &&
                      ::chown(name.constData(), kind.owner, kind.group) == 0 &&
                      ::chmod(name.constData(), kind.mode) == 0;
    return made ? folder : QString();
}

// The owner of the file, its link not followed; -1 where there is none.
inline long long ownerOf(const QString& file) {
    struct stat status {};
    return ::lstat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_uid : -1;
}

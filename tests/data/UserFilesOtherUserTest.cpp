// The editors' tables land wherever the system lets the user write: in
// folders other users own but open to the user.
#include "FisLay.h"
#include "FisRtb.h"
#include "FoldersOpenToAUser.h"
#include "UserChild.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>

// As a user (nobody, in group nogroup) in a colleague's folder shared with
// that group (set-group-id), a sticky folder open to all and a colleague's
// folder open to all, the layer file and the band table are saved, each the
// user's own. Acts as another user in a run of its own; skipped where the
// tests do not run as root.
TEST(UserFilesOtherUser, TheEditorsTablesLandInFoldersOthersOwn) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const UserIds user = *otherUserIds();
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    for (const FolderOpenToAUser& kind : foldersOpenTo(user)) {
        SCOPED_TRACE(kind.name);
        const QString folder = makeFolderOpenToAUser(top.path(), kind);
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_TRUE(runUserChild(user.uid, user.gid, "UserFilesOtherUserChild.SavesTheTables",
                                 folder.toStdString()));
        for (const char* file : {"layers.lay", "bands.rtb"})
            EXPECT_EQ(ownerOf(folder + u'/' + QLatin1String(file)), user.uid) << file;
    }
}

// The user's part of the test above: FOLDER to save in.
TEST(UserFilesOtherUserChild, SavesTheTables) {
    const std::optional<std::string> what = userChildArgument();
    if (!what)
        GTEST_SKIP() << "the user's part of the tests of where the tables land";
    const QString folder = QString::fromStdString(*what);
    TLayTable layers;
    ASSERT_TRUE(layers.LoadLayFile(folder + QStringLiteral("/none.lay")));
    EXPECT_TRUE(layers.SaveLayFile(folder + QStringLiteral("/layers.lay")));
    TRtbTable bands;
    ASSERT_TRUE(bands.LoadRubFile(folder + QStringLiteral("/none.rtb")));
    EXPECT_TRUE(bands.SaveRubFile(folder + QStringLiteral("/bands.rtb")));
}

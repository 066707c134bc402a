// The editors' tables land wherever the system lets the user write: in
// folders other users own but open to the user.
#include "FisLay.h"
#include "FisRtb.h"
#include "UserChild.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A colleague of the user's, without an account.
constexpr uid_t colleague = 4242;

// The owner of the file; -1 where there is none.
long long ownerOf(const QString& file) {
    struct stat status {};
    return ::lstat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_uid : -1;
}

} // namespace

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
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } folders[] = {
        {"shared", colleague, user.gid, 02775},
        {"sticky", 0, 0, 01777},
        {"open", colleague, colleague, 0777},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        const QString folder = top.filePath(QString::fromLatin1(f.name));
        const QByteArray name = QFile::encodeName(folder);
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chown(name.constData(), f.owner, f.group), 0);
        ASSERT_EQ(::chmod(name.constData(), f.mode), 0);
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

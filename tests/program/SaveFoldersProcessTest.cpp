// Where a user's files land: the text export's table of the Sorvan
// executable and what the stand-in host with the plug-in writes, run as a
// user in folders that others own but the system lets the user write.
#include "ExchangeFileWriter.h"
#include "FoldersOpenToAUser.h"
#include "ProgramProcessFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

// As a user (nobody, in group nogroup) in a colleague's folder shared with
// that group (set-group-id), a sticky folder open to all, a colleague's
// folder open to all and one whose access list opens it to the user: the
// text export writes its table there, and the stand-in host with the plug-in
// its drawing (--out), a copy (qvfc) and the shared output file (qvow), each
// the user's own; a colleague's link there is not followed, and the host
// names it and its owner.
TEST_F(ProgramProcessTest, AUsersTablesDrawingsAndLispFilesLandWhereTheSystemLetsIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "acts as another user: only a run as root can";
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    ASSERT_TRUE(runPeerAndProgramsAsOtherUser());
    const UserIds user = *otherUser;
    // The program folder is the user's own, as an installation of its own.
    ASSERT_EQ(::chown(qUtf8Printable(programFolder()), user.uid, user.gid), 0);
    std::vector<FolderOpenToAUser> folders = foldersOpenTo(user);
    // And one whose access list opens it to the user.
    folders.push_back({"listed", colleagueOfTheUser, colleagueOfTheUser, 0755});
    for (const FolderOpenToAUser& kind : folders) {
        SCOPED_TRACE(kind.name);
        const QString folder = makeFolderOpenToAUser(root.path(), kind);
        ASSERT_FALSE(folder.isEmpty());
        if (kind.name == "listed") {
            const std::string text =
                "u::rwx,u:" + std::to_string(user.uid) + ":rwx,g::r-x,m::rwx,o::r-x";
            const acl_t list = ::acl_from_text(text.c_str());
            ASSERT_NE(list, nullptr);
            const bool set =
                ::acl_set_file(QFile::encodeName(folder).constData(), ACL_TYPE_ACCESS, list) == 0;
            ::acl_free(list);
            if (!set)
                continue;
        }

        const platform::WindowHandle cad = startPeer();
        ASSERT_NE(cad, 0u) << "the peer did not publish its window";
        ASSERT_TRUE(WriteExchangeFile(programFolder() + QStringLiteral("/Entities.lsp"),
                                      ExchangeFileLines(SampleJobValues(), {SampleLongBlock()})));
        const QString table = folder + QStringLiteral("/tables.txt");
        QProcess exportRun;
        prepare(exportRun);
        exportRun.setProcessChannelMode(QProcess::ForwardedChannels);
        exportRun.start(program(), {QStringLiteral("TCS"), QString::number(cad), QString(),
                                    QString(), QString(), table});
        ASSERT_TRUE(exportRun.waitForFinished(60000));
        EXPECT_EQ(exportRun.exitCode(), 0);
        finishPeer(cad);

        const auto lisp = [&](const char* file) {
            return QStringLiteral("\"%1/%2\"").arg(folder, QLatin1String(file));
        };
        QProcess host;
        prepare(host);
        host.setProcessChannelMode(QProcess::ForwardedChannels);
        host.start(QStringLiteral(CADHOST_EXE),
                   {QStringLiteral("--plugin"), QStringLiteral(SORVAN_PLUGIN),
                    QStringLiteral("--eval"),
                    QStringLiteral("(qvfc \"%1/Sorvan-english.lng\" %2)")
                        .arg(programFolder(), lisp("copy.lng")),
                    QStringLiteral("--eval"),
                    QStringLiteral("(qvow %1 \"w\" \"\")").arg(lisp("written.txt")),
                    QStringLiteral("--eval"), QStringLiteral("(qvlw nil \"line\")"),
                    QStringLiteral("--eval"), QStringLiteral("(qvcw)"), QStringLiteral("--out"),
                    folder + QStringLiteral("/drawing.dxf")});
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), 0);

        for (const char* file : {"tables.txt", "copy.lng", "written.txt", "drawing.dxf"})
            EXPECT_EQ(ownerOf(folder + u'/' + QLatin1String(file)), user.uid) << file;

        // A colleague's link there, to a drawing of the user's: not followed,
        // and the host says whose link it is.
        const QString mine = programFolder() + QStringLiteral("/mine.dxf");
        const QString theirs = folder + QStringLiteral("/theirs.dxf");
        ASSERT_TRUE(QFile::link(mine, theirs));
        ASSERT_EQ(
            ::lchown(QFile::encodeName(theirs).constData(), colleagueOfTheUser, colleagueOfTheUser),
            0);
        QProcess refused;
        prepare(refused);
        refused.start(
            QStringLiteral(CADHOST_EXE),
            {QStringLiteral("--eval"), QStringLiteral("(princ)"), QStringLiteral("--out"), theirs});
        ASSERT_TRUE(refused.waitForFinished(60000));
        EXPECT_EQ(refused.exitCode(), 1);
        EXPECT_TRUE(
            refused.readAllStandardError().contains(QStringLiteral("%1 is a link of user %2")
                                                        .arg(theirs)
                                                        .arg(colleagueOfTheUser)
                                                        .toUtf8()));
        EXPECT_FALSE(QFileInfo::exists(mine));
    }
}

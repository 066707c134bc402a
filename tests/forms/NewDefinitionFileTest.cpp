// "Create it? Yes" for a code, layer or band-table file named where it cannot
// be made: the question, then the file named with the system's cause, and
// neither a file nor an editor. Where it can be made, the editor opens on it.

#include "FileEditorFixture.h"
#include "FrmEditCod.h"
#include "FrmEditLay.h"
#include "FrmEditRtb.h"
#include "ProjectFileRead.h"
#include "UnreadFileShapes.h"
#include "UserChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The user who owns the folder of the user's part of the last test.
constexpr uid_t FolderOwner = 4242;

struct EditorAsked {
    const char* name;
    void (*show)(QWidget*, const QString&);
    const char* extension;
};
constexpr EditorAsked Editors[] = {{"code editor", ShowEditCod, ".cod"},
                                   {"layer editor", ShowEditLay, ".lay"},
                                   {"band-table editor", ShowEditRtb, ".rtb"}};

// Where the new file is named, and the cause the user is told.
struct NewFilePlace {
    const char* name;
    QString folder;
    QString cause;
};

class NewDefinitionFileTest : public FileEditorTest {
protected:
    void SetUp() override {
        FileEditorTest::SetUp();
        // The band-table editor asks by message number.
        TLangFile& lang = ProgLangFile();
        lang.LoadLangFromFile(langFile);
        lang.SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent,
                                 NrlStartMsgErr);
    }
    void TearDown() override {
        TLangFile& lang = ProgLangFile();
        lang.SetNrlStartMessages(0, 0, 0, 0);
        lang.Clear();
        FileEditorTest::TearDown();
    }

    // A folder of the test's own that no one may write.
    QString ReadOnlyFolder() const {
        const QString made = folder.filePath(QStringLiteral("read-only"));
        EXPECT_TRUE(QDir().mkpath(made));
        EXPECT_TRUE(QFile::setPermissions(made, QFile::ReadOwner | QFile::ExeOwner));
        return made;
    }

    // Yes to each editor's question over a new file in the place.
    static void ExpectToldWhyNotMade(const NewFilePlace& place) {
        SCOPED_TRACE(place.name);
        for (const EditorAsked& editor : Editors) {
            SCOPED_TRACE(editor.name);
            const QString file = place.folder + QStringLiteral("/new") + editor.extension;
            ScriptedDialogAnswers user;
            user.reply(QStringLiteral("Yes"));
            editor.show(nullptr, file);
            EXPECT_EQ(user.shown().size(), 2) << "the question and the failure, no editor";
            const QString told = user.shown().size() > 1 ? user.shown()[1].labels.join(u' ') : "";
            EXPECT_TRUE(told.contains(file)) << told.toStdString();
            EXPECT_TRUE(told.contains(place.cause)) << told.toStdString();
            EXPECT_TRUE(NothingAtName(file));
        }
    }
};

TEST_F(NewDefinitionFileTest, YesWhereTheFileCannotBeMadeSaysWhy) {
    std::vector<NewFilePlace> places{{"a folder that does not exist",
                                      folder.filePath(QStringLiteral("missing")),
                                      SystemCause(ENOENT)}};
    // Root writes in any folder.
    if (::geteuid() != 0)
        places.push_back({"a folder no one may write", ReadOnlyFolder(), SystemCause(EACCES)});
    for (const NewFilePlace& place : places)
        ExpectToldWhyNotMade(place);
}

TEST_F(NewDefinitionFileTest, YesWhereTheFileCanBeMadeOpensTheEditorOnIt) {
    for (const EditorAsked& editor : Editors) {
        SCOPED_TRACE(editor.name);
        const QString file = folder.filePath(QStringLiteral("new") + editor.extension);
        ScriptedDialogAnswers user;
        user.reply(QStringLiteral("Yes"));
        editor.show(nullptr, file);
        ASSERT_EQ(user.shown().size(), 2) << "the question and the editor";
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_TRUE(user.shown()[1].title.endsWith(u'[' + QFileInfo(file).fileName() + u']'))
            << user.shown()[1].title.toStdString();
    }
}

// The user's part of the next test, as the owner of the test's folder.
class NewDefinitionFileOtherUserChild : public NewDefinitionFileTest {
protected:
    void SetUp() override {
        if (!std::getenv(userChildVariable))
            return;
        NewDefinitionFileTest::SetUp();
        ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), FolderOwner, FolderOwner),
                  0);
        argument = userChildArgument();
    }
    void TearDown() override {
        if (argument)
            NewDefinitionFileTest::TearDown();
    }
    std::optional<std::string> argument;
};

TEST_F(NewDefinitionFileOtherUserChild, AReadOnlyFolderOfTheUsersOwn) {
    if (!argument)
        GTEST_SKIP() << "the user's part of AReadOnlyFolderOfTheUsersOwnSaysWhy";
    ExpectToldWhyNotMade({"a folder no one may write", ReadOnlyFolder(), SystemCause(EACCES)});
}

// Root writes in any folder: the user meets the read-only folder.
TEST(NewDefinitionFileOtherUserTest, AReadOnlyFolderOfTheUsersOwnSaysWhy) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user; others run the case in process";
    EXPECT_TRUE(runUserChild(FolderOwner, FolderOwner,
                             "NewDefinitionFileOtherUserChild.AReadOnlyFolderOfTheUsersOwn", ""));
}

} // namespace

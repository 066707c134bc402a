// A program folder made as the installation makes it: a copy of the files
// that ship beside the program (as the build put them beside this test), the
// settings file that chooses the English language and what mode ENV adds;
// then what a new user meets first there.
#include "CadLinkMessage.h"
#include "DialogAnswers.h"
#include "FormChild.h"
#include "FrmCfgProf.h"
#include "ProfCfgFile.h"
#include "ProgramTestFixture.h"
#include "StartupFormTexts.h"
#include "TextFileTestSupport.h"
#include <core/CfgProfRules.h>
#include <core/MsgIniRules.h>

#include <QPushButton>
#include <QTimer>

namespace {

class InstalledFolderTest : public ProgramStartTest {
protected:
    void install() {
        const QDir built(QCoreApplication::applicationDirPath());
        for (const QString& name :
             QDir(QStringLiteral(SORVAN_PROGRAM_FILES)).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(built.filePath(name), programFile(name))) << name.toStdString();
        const QString examples = QStringLiteral("Example");
        ASSERT_TRUE(QDir(programFolder).mkdir(examples));
        for (const QString& name : QDir(built.filePath(examples)).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(built.filePath(examples + u'/' + name),
                                    programFile(examples + u'/' + name)));
        writeFile(programFile(QStringLiteral("Sorvan.ini")),
                  "[Product info]\r\nLanguageFile=Sorvan-english.lng\r\n");
        services.addToSystemPath = [](int) { return false; };
        ASSERT_EQ(run({"ENV"}), ExitNormal);
        ASSERT_TRUE(QFile::exists(programFile(QStringLiteral("Sorvan.lay"))));
        ASSERT_TRUE(QFile::exists(programFile(QStringLiteral("Sorvan.rtb"))));
    }

    QByteArray configBytes() {
        QFile file(programFile(QStringLiteral("Sorvan.cfg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every file the configuration names lies in the program folder.
    void expectNamedFilesExist() {
        TProfCfgFile cfg;
        cfg.ReadCfgFromFile(programFile(QStringLiteral("Sorvan.cfg")), true);
        const auto in = [this](const QString& name) { return programFile(name); };
        for (const QString& name : {cfg.CfgFile.DFrtb, cfg.CfgFile.DFlay, cfg.CfgFile.DFlin})
            EXPECT_TRUE(QFileInfo(in(name)).isFile()) << name.toStdString();
        EXPECT_TRUE(cfg.CfgFile.DFcod.isEmpty() || QFileInfo(in(cfg.CfgFile.DFcod)).isFile());
        for (const QString& block : {cfg.CfgPlan.DenBloc, cfg.CfgPL.BlocDecliv,
                                     cfg.CfgPlnPL.BlocCartus, cfg.CfgPlnPT.BlocCartus})
            EXPECT_TRUE(BlockFileExists(in(block))) << block.toStdString();
    }
};

// OK on the untouched options form saves the configuration as it was read,
// byte for byte, and answers "(SetProfCfg)": the job's configuration and the
// program's defaults as it writes them.
TEST_F(InstalledFolderTest, UntouchedOkSavesTheConfigurationAsRead) {
    install();
    QFile example(QStringLiteral(SORVAN_EXAMPLES "/Sorvan.cfg"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray job = example.readAll();
    // The file is written in UTF-16 with a byte-order mark whatever it was
    // read in: the job's configuration (ASCII) comes back as the same text.
    const auto asWritten = [](const QByteArray& ascii) {
        QStringList lines = QString::fromLatin1(ascii).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return TextFileBytes(lines, platform::TextEncoding::Utf16LE);
    };
    const QByteArray notInstalled =
        QByteArray(job).replace("DEJAVU SANS;DEJAVUSANS.TTF", "SEGOE UI LIGHT;SEGOEUIL.TTF");
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray saved;
    } cases[] = {
        {"the job's configuration", job, asWritten(job)},
        {"the defaults", TProfCfgFile().CfgFileBytes(), TProfCfgFile().CfgFileBytes()},
        // A face this machine lacks keeps its name.
        {"fonts not installed", notInstalled, asWritten(notInstalled)},
    };
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Cfg);
    services.forms[ProgramMode::Cfg] = [create] {
        QTimer::singleShot(0, [] {
            auto* form = dynamic_cast<TFormCfgProf*>(ProgramForm::mainForm());
            ASSERT_NE(form, nullptr);
            Child<QPushButton>(*form, "ButtonOK")->click();
        });
        return create();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(programFile(QStringLiteral("Sorvan.cfg")), c.bytes);
        expectNamedFilesExist();
        replies.clear();
        ScriptedDialogAnswers user;
        EXPECT_EQ(run({"CFG", "@"}), ExitNormal);
        for (const DialogSnapshot& shown : user.shown())
            ADD_FAILURE() << "shown: " << shown.labels.join(u' ').toStdString();
        EXPECT_EQ(replies,
                  (std::vector<CadReply>{{LinkReply, QStringLiteral("(SetProfCfg)")},
                                         {LinkEnableCad, QStringLiteral("EnableWindow")}}));
        EXPECT_EQ(configBytes(), c.saved);
    }
}

// The first-run message names the LISP file to load and the examples
// folder; both are there.
TEST_F(InstalledFolderTest, FirstRunMessageNamesWhatIsInstalled) {
    install();
    EXPECT_EQ(run({"MSG"}), ExitNormal);
    const TMsgIniView view = MsgIniView(FormMsgIniTexts(), true);
    EXPECT_TRUE(QFileInfo(view.LispFile).isFile()) << view.LispFile.toStdString();
    EXPECT_TRUE(MsgIniFolderExists(view.ExamplesFolder)) << view.ExamplesFolder.toStdString();
    EXPECT_FALSE(QDir(view.ExamplesFolder).isEmpty());
    // ENV gave the LISP file the program's path.
    QFile lisp(view.LispFile);
    ASSERT_TRUE(lisp.open(QIODevice::ReadOnly));
    EXPECT_TRUE(lisp.readAll().startsWith("(SETQ PEXE\"" + programFolder.toUtf8() + "/Sorvan\")"));
}

} // namespace

/*
 * Runs the saving and loading of configuration models, and the return to default values, on real
 * files in temporary folders. A recording port object takes the place of the form: it answers
 * questions by number and keeps what was asked, shown or warned about. The context ties together
 * the configuration, the data folder, the ports and, in one helper, the backups behind Cancel.
 * Tests set answers first, call the operation, then compare file bytes and recorded messages.
 * Later tests put unreadable things at the names to be written and check that they stay untouched,
 * once more as another user when run by root.
 */
#include "CfgProfFolder.h"
#include "ProfCfgFile.h"
#include "ProjectFileRead.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"
#include "UnreadFileShapes.h"
#include "UserChild.h"

#include <core/CfgDefinitionBackups.h>
#include <core/CfgModels.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records what the model operations ask and show; answers questions from a
// table by number (No for the others).
class RecordingModelPorts final : public TCfgModelPorts {
public:
    // Stands for collecting and checking the form's values; with collectOk false a save has to
    // stop before it writes anything.
    bool ReadControlsToCfg() override {
        ++collections;
        return collectOk;
    }
    void LoadCfgToControls() override { ++loads; }
    // Both number and text are kept, so tests can check the question and the file name in it. 7
    // means No and 6 means Yes; a number missing from the table gets No, so a question a test did
    // not foresee never lets an overwrite through.
    int Confirm(int nr, const QString& text) override {
        questions << std::pair{nr, text};
        return answers.value(nr, 7);
    }
    void ShowErr(int nr, const QString& text) override { errors << std::pair{nr, text}; }
    void ShowWarning(const QString& text) override { warnings << text; }
    void ShowWarning(TCfgModelWarning warning, const QStringList& files) override {
        fileWarnings << std::pair{warning, files};
    }
    // Keeps the last state only. A test that finds false afterwards knows the busy state was
    // lifted at the end, also after an odd file.
    void SetBusy(bool busy) override { busyNow = busy; }

    bool collectOk = true;
    int collections = 0;
    int loads = 0;
    bool busyNow = false;
    QHash<int, int> answers;
    QList<std::pair<int, QString>> questions;
    QList<std::pair<int, QString>> errors;
    QStringList warnings;
    QList<std::pair<TCfgModelWarning, QStringList>> fileWarnings;
};

// A file that cannot be opened gives empty bytes, the same as an empty file; where existence
// matters the tests ask QFileInfo as well.
QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A data folder with the default configuration's files and a models folder
// beside it.
class CfgModelsTest : public ::testing::Test {
protected:
    // Sets up three named definition files and leaves the code file's name empty on purpose, so
    // saving also meets a companion it has to leave out. The models folder is made here because
    // tests write model files straight into it.
    CfgModelsTest() {
        WriteCfgProfFiles(data.path());
        cfg.CfgFile.DFrtb = QStringLiteral("Sorvan.rtb");
        cfg.CfgFile.DFcod = QString();
        cfg.CfgFile.DFlay = QStringLiteral("Sorvan.lay");
        cfg.CfgFile.DFlin = QStringLiteral("Sorvan.lin");
        context.Cfg = &cfg;
        context.DataFolder = data.path();
        context.Ports = &ports;
        QDir().mkpath(models());
    }
    QString models() const { return QDir(outside.path()).filePath(QStringLiteral("models")); }
    QString model(const char* name) const { return QDir(models()).filePath(QLatin1String(name)); }

    TempProgramFolder data;
    QTemporaryDir outside;
    TProfCfgFile cfg;
    RecordingModelPorts ports;
    // Holds pointers to cfg and ports. Both are declared earlier and so are destroyed later; keep
    // that order.
    TCfgModelContext context;
};

TEST_F(CfgModelsTest, SaveAsksBeforeOverwritingAndCopiesTheDefinitionFiles) {
    // A model that is not there yet is written without a question.
    const QString file = model("ModelRoads.cfg");
    cfg.CfgPlan.Scpl = 2500;
    EXPECT_TRUE(SaveOrLoadModel(TButtonType::btSave, true, file, context));
    EXPECT_TRUE(ports.questions.isEmpty());
    // Read back into a separate object, so the check sees what reached the disk and not the
    // configuration still in memory.
    TProfCfgFile saved;
    saved.ReadCfgFromFile(file, true);
    EXPECT_EQ(saved.CfgPlan.Scpl, 2500);
    // Companions take the model's base name and their own extension, with the source found through
    // the names in cfg.CfgFile: Sorvan.rtb in the data folder becomes ModelRoads.rtb beside the
    // model.
    EXPECT_EQ(Bytes(model("ModelRoads.rtb")), Bytes(data.filePath(QStringLiteral("Sorvan.rtb"))));
    EXPECT_EQ(Bytes(model("ModelRoads.lay")), Bytes(data.filePath(QStringLiteral("Sorvan.lay"))));
    EXPECT_EQ(Bytes(model("ModelRoads.lin")), Bytes(data.filePath(QStringLiteral("Sorvan.lin"))));
    EXPECT_FALSE(QFileInfo::exists(model("ModelRoads.cod"))) << "no code file named";
    EXPECT_TRUE(ports.warnings.isEmpty());
    EXPECT_TRUE(ports.fileWarnings.isEmpty());

    // Over an existing one: 508 with its name; No writes nothing.
    const QByteArray before = Bytes(file);
    // A changed value makes a write visible: the bytes must stay the same after No, and 750 must
    // be read back after Yes.
    cfg.CfgPlan.Scpl = 750;
    EXPECT_FALSE(SaveOrLoadModel(TButtonType::btSave, true, file, context));
    ASSERT_EQ(ports.questions.size(), 1);
    // The question shows the bare file name, not the path.
    EXPECT_EQ(ports.questions[0], std::pair(508, QStringLiteral("ModelRoads.cfg")));
    EXPECT_EQ(Bytes(file), before) << "No writes nothing";
    ports.answers[508] = 6;
    EXPECT_TRUE(SaveOrLoadModel(TButtonType::btSave, true, file, context));
    TProfCfgFile overwritten;
    overwritten.ReadCfgFromFile(file, true);
    EXPECT_EQ(overwritten.CfgPlan.Scpl, 750);

    // Without the question; a failing check writes nothing.
    ports.questions.clear();
    // The check now fails. Neither a new model nor an existing one saved without asking may be
    // written, and the new name must not appear on disk.
    ports.collectOk = false;
    EXPECT_FALSE(SaveOrLoadModel(TButtonType::btSave, true, model("Other.cfg"), context));
    EXPECT_FALSE(SaveOrLoadModel(TButtonType::btSave, false, file, context));
    EXPECT_TRUE(ports.questions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(model("Other.cfg")));
    EXPECT_FALSE(SaveOrLoadModel(TButtonType::btNone, false, model("Other.cfg"), context));
}

TEST_F(CfgModelsTest, SaveSaysWhichCompanionsCouldNotBeCopied) {
    // A folder at the companion's name makes the copy fail there while the model itself can still
    // be written. The save therefore counts as done and returns true, and one warning names the
    // companion that was not copied.
    ASSERT_TRUE(QDir().mkpath(model("Blocked.lay")));
    EXPECT_TRUE(SaveOrLoadModel(TButtonType::btSave, false, model("Blocked.cfg"), context));
    EXPECT_TRUE(QFileInfo::exists(model("Blocked.cfg")));
    ASSERT_EQ(ports.fileWarnings.size(), 1);
    EXPECT_EQ(ports.fileWarnings[0],
              std::pair(TCfgModelWarning::CompanionsNotSaved, QStringList{"Blocked.lay"}));
}

TEST_F(CfgModelsTest, LoadOfAMissingModelShowsError100) {
    // Asking is switched on, yet no question comes: the missing file is found first, and the
    // controls are not refilled from a configuration that was never read.
    EXPECT_FALSE(SaveOrLoadModel(TButtonType::btLoad, true, model("ModelWaters.cfg"), context));
    ASSERT_EQ(ports.errors.size(), 1);
    EXPECT_EQ(ports.errors[0], std::pair(100, QStringLiteral("ModelWaters.cfg")));
    EXPECT_EQ(ports.loads, 0);
    EXPECT_TRUE(ports.questions.isEmpty());
}

TEST_F(CfgModelsTest, LoadCopiesCompanionsOntoTheNamedDefinitionFiles) {
    // The model is written directly, not through a save, so it starts without companions. Only the
    // band table is added by hand; the layer and line files stay absent to show that a missing
    // companion leaves its target alone.
    TProfCfgFile stored;
    stored.CfgPlan.Scpl = 750;
    stored.CfgFile.DFrtb = QStringLiteral("Sorvan.rtb");
    stored.CfgFile.DFlay = QStringLiteral("Sorvan.lay");
    stored.CfgFile.DFlin = QStringLiteral("Sorvan.lin");
    ASSERT_TRUE(stored.WriteCfgToFile(model("ModelHVL.cfg")));
    {
        // The inner scope closes the file, so its bytes are on disk before the load reads them.
        QFile rtb(model("ModelHVL.rtb"));
        ASSERT_TRUE(rtb.open(QIODevice::WriteOnly));
        rtb.write("model bands");
    }
    const QByteArray layBefore = Bytes(data.filePath(QStringLiteral("Sorvan.lay")));
    EXPECT_TRUE(SaveOrLoadModel(TButtonType::btLoad, false, model("ModelHVL.cfg"), context));
    EXPECT_EQ(cfg.CfgPlan.Scpl, 750);
    // The target comes from the loaded configuration: ModelHVL.rtb goes onto Sorvan.rtb because
    // the stored DFrtb says so.
    EXPECT_EQ(Bytes(data.filePath(QStringLiteral("Sorvan.rtb"))), QByteArray("model bands"));
    EXPECT_EQ(Bytes(data.filePath(QStringLiteral("Sorvan.lay"))), layBefore)
        << "a model without a layer companion leaves the layer file";
    // The controls are refilled once per load and the busy state is off again.
    EXPECT_EQ(ports.loads, 1);
    EXPECT_FALSE(ports.busyNow);
    EXPECT_TRUE(ports.warnings.isEmpty());
    EXPECT_TRUE(ports.fileWarnings.isEmpty());
}

// A model's configuration may name any file: only definition files of their
// kind inside the data folder are overwritten.
TEST_F(CfgModelsTest, LoadSkipsTargetsOutsideTheDataFolderOrOfAnotherKind) {
    // The extension is right and only the place is wrong, so this target tests the folder rule by
    // itself.
    const QString victim = QDir(outside.path()).filePath(QStringLiteral("victim.rtb"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    data.writeFile(QStringLiteral("notes.txt"), "keep");
    TProfCfgFile stored;
    // Each name breaks one rule: an absolute path outside the data folder, a file inside it of
    // another kind, and a relative path that climbs out although its extension fits.
    stored.CfgFile.DFrtb = victim;
    stored.CfgFile.DFlay = QStringLiteral("notes.txt");
    stored.CfgFile.DFlin = QStringLiteral("../escape.lin");
    ASSERT_TRUE(stored.WriteCfgToFile(model("Evil.cfg")));
    // All three companions have to exist, as a missing one would be passed over and the target
    // rule would never be tried.
    for (const char* companion : {"Evil.rtb", "Evil.lay", "Evil.lin"}) {
        QFile file(model(companion));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("overwrite");
    }
    EXPECT_TRUE(SaveOrLoadModel(TButtonType::btLoad, false, model("Evil.cfg"), context));
    EXPECT_EQ(Bytes(victim), QByteArray("keep"));
    EXPECT_EQ(Bytes(data.filePath(QStringLiteral("notes.txt"))), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo::exists(QDir(data.path()).filePath(QStringLiteral("../escape.lin"))));
    // Skipped targets are gathered into one warning, and the load still succeeds with the
    // configuration itself.
    ASSERT_EQ(ports.fileWarnings.size(), 1);
    EXPECT_EQ(ports.fileWarnings[0].first, TCfgModelWarning::TargetsSkipped);
    EXPECT_TRUE(ports.fileWarnings[0].second.contains(QStringLiteral("notes.txt")));
    EXPECT_EQ(ports.loads, 1) << "the configuration itself is loaded";

    // The extension is compared without regard to case, but it must be the one for that kind: a
    // .lin file is no target for layers, even inside the data folder.
    EXPECT_TRUE(CfgModelTargetAllowed(data.filePath(QStringLiteral("x.LIN")), ".lin", data.path()));
    EXPECT_FALSE(
        CfgModelTargetAllowed(data.filePath(QStringLiteral("x.lin")), ".lay", data.path()));
}

TEST_F(CfgModelsTest, LoadOfAFileThatIsNoConfigurationTakesTheFallbacks) {
    {
        QFile junk(model("Junk.cfg"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of 0xFF and a line of bare commas give the reader neither valid text nor
        // fields.
        junk.write(QByteArray(4096, '\xff') + "\r\n,,,\r\n");
    }
    const QByteArray rtbBefore = Bytes(data.filePath(QStringLiteral("Sorvan.rtb")));
    // The result is left open here. What counts is that the band table keeps its bytes and the
    // busy state is lifted.
    SaveOrLoadModel(TButtonType::btLoad, false, model("Junk.cfg"), context);
    EXPECT_EQ(Bytes(data.filePath(QStringLiteral("Sorvan.rtb"))), rtbBefore);
    EXPECT_FALSE(ports.busyNow);
}

TEST_F(CfgModelsTest, DefaultValuesKeepTheSheetsUnlessAskedAndWriteTheDefaultFiles) {
    // Both sheets get the same values, which differ from the defaults or carry blanks and commas,
    // so it shows which ones are kept, cleaned or replaced.
    TCfgSheetControls sheets[2];
    for (TCfgSheetControls& sheet : sheets) {
        sheet.Paper.PrinterName = QStringLiteral("Office Laser");
        sheet.Paper.PaperName = QStringLiteral("A3");
        sheet.Paper.Orientation = 1;
        sheet.Paper.WpagInch = 16.5354;
        sheet.Paper.MgPrinStgInch = 0.2;
        sheet.Paper.CorAreaInch = 0.3;
        sheet.Paper.MgChenStg = 40;
        sheet.BlocCartus = QStringLiteral("  Cart.dwg ");
        sheet.PozInsCartus = 6;
        sheet.AtribNoPage = QStringLiteral(" NR,PL ");
        sheet.AtribScLung = QStringLiteral(" SC ");
        sheet.DimXcart = -120;
    }
    const QString lang =
        QCoreApplication::applicationDirPath() + QStringLiteral("/Sorvan-english.lng");
    TCfgDefaultFiles files{lang, data.filePath(QStringLiteral("Prog.lay")),
                           data.filePath(QStringLiteral("Prog.rtb"))};

    cfg.CfgPlan.Scpl = 2500;
    // Question 510 guards the whole operation. It has no answer yet, so it gets No, and neither
    // the configuration nor the controls change.
    EXPECT_FALSE(LoadDefaultValues(context, sheets, files)) << "510 answered No";
    EXPECT_EQ(cfg.CfgPlan.Scpl, 2500);
    EXPECT_EQ(ports.loads, 0);

    // 510 Yes takes the defaults and 511 No keeps the sheets as the controls show them. 512 still
    // has no entry and gets No, so no default files are written.
    ports.answers[510] = 6;
    ports.answers[511] = 7;
    EXPECT_TRUE(LoadDefaultValues(context, sheets, files));
    EXPECT_NE(cfg.CfgPlan.Scpl, 2500);
    // Both sheet records have to come through alike, so a value carried over for one sheet alone
    // fails here.
    for (const TCfgPlanseRec* sheet : {&cfg.CfgPlnPL, &cfg.CfgPlnPT}) {
        const TPrnPaper& paper = sheet->PrnPaperPlansa;
        EXPECT_EQ(paper.PrinterName, QStringLiteral("Office Laser"));
        EXPECT_EQ(paper.PaperName, QStringLiteral("A3"));
        EXPECT_EQ(paper.Orientation, 1);
        EXPECT_EQ(paper.WpagInch, 16.5354);
        EXPECT_EQ(paper.MgPrinStgInch, 0.2);
        // The 0.3 given in the controls does not come through, unlike the printer margin just
        // above.
        EXPECT_EQ(paper.CorAreaInch, 0.01965);
        EXPECT_EQ(paper.MgChenStg, TProfCfgFile().CfgPlnPL.PrnPaperPlansa.MgChenStg)
            << "frame margins take the defaults";
        // Kept texts are not all treated alike: the block name is trimmed, the page attribute is
        // trimmed and has its comma replaced (" NR,PL " becomes "NR_PL"), and the scale attribute
        // keeps its blanks.
        EXPECT_EQ(sheet->BlocCartus, QStringLiteral("Cart.dwg"));
        EXPECT_EQ(sheet->PozInsCartus, 6);
        EXPECT_EQ(sheet->AtribNoPage, QStringLiteral("NR_PL"));
        EXPECT_EQ(sheet->AtribScLung, QStringLiteral(" SC "));
        EXPECT_EQ(sheet->DimXcart, -120);
    }
    EXPECT_FALSE(QFileInfo::exists(files.LayerFile)) << "512 answered No";
    EXPECT_EQ(ports.loads, 1);

    // 510 is still Yes from before. 511 Yes now drops the sheets' own values, so the printer falls
    // back to "None", and 512 Yes writes both default files.
    ports.answers[511] = 6;
    ports.answers[512] = 6;
    EXPECT_TRUE(LoadDefaultValues(context, sheets, files));
    EXPECT_EQ(cfg.CfgPlnPL.PrnPaperPlansa.PrinterName, QStringLiteral("None"));
    EXPECT_TRUE(QFileInfo(files.LayerFile).size() > 0);
    EXPECT_TRUE(QFileInfo(files.BandTableFile).size() > 0);
    // The files were given with full paths but lie in the data folder, so the configuration names
    // them without a folder.
    EXPECT_EQ(cfg.CfgFile.DFlay, QStringLiteral("Prog.lay"));
    EXPECT_EQ(cfg.CfgFile.DFrtb, QStringLiteral("Prog.rtb"));
    EXPECT_TRUE(ports.fileWarnings.isEmpty());
}

// What stands at the name: its kind and mode, its inode, size and status
// change time (a file replaced has another inode, even with its old mode; one
// written in place another change time).
std::string Standing(const QString& path) {
    struct stat status {};
    // lstat describes a link itself, not what it points to, so a link replaced by a file is
    // noticed. Access time is left out of the text, which means merely reading the file does not
    // count as a change.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "nothing";
    return QByteArray::number(status.st_mode, 8).toStdString() + " inode " +
           std::to_string(status.st_ino) + ", " + std::to_string(status.st_size) +
           " bytes, changed " + std::to_string(status.st_ctim.tv_sec) + '.' +
           std::to_string(status.st_ctim.tv_nsec);
}

void WriteBytes(const QString& file, const QByteArray& bytes) {
    QFile made(file);
    // A failed ASSERT leaves only this helper; the caller goes on, with the failure recorded.
    // ASSERT also needs a function that returns void.
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    ASSERT_EQ(made.write(bytes), bytes.size());
}

// Every way the options form writes a definition file, each over the shape
// at a name it would write: a model loaded (the form's backups taken as it
// opens, then Cancel), the default values' layer file, a model saved over a
// companion. What stands there stays, and a load or the default values name
// it with the cause. Folders are made inside parent.
void ExpectUnreadFileKept(const QString& parent, const UnreadShape& shape) {
    SCOPED_TRACE(shape.name);
    TempProgramFolder data(parent);
    QTemporaryDir models(parent + QStringLiteral("/models-XXXXXX"));
    ASSERT_TRUE(models.isValid());
    WriteCfgProfFiles(data.path());
    const QString layer = data.filePath(QStringLiteral("Sorvan.lay"));
    const QString bands = data.filePath(QStringLiteral("Sorvan.rtb"));
    // The readable layer file goes first to free the name for the shape. Its standing is taken
    // right after the shape is made and is the measure for every later step.
    ASSERT_TRUE(QFile::remove(layer));
    ASSERT_TRUE(shape.make(layer));
    const std::string layerBefore = Standing(layer);
    const QByteArray bandsBefore = Bytes(bands);
    const QString model = models.filePath(QStringLiteral("Model.cfg"));
    TProfCfgFile stored;
    stored.CfgFile.DFrtb = QStringLiteral("Sorvan.rtb");
    stored.CfgFile.DFlay = QStringLiteral("Sorvan.lay");
    ASSERT_TRUE(stored.WriteCfgToFile(model));
    // Both companions exist, so the load has one file to refuse and one to replace. That shows an
    // unreadable target stops its own copy and not the others.
    WriteBytes(models.filePath(QStringLiteral("Model.lay")), "model layers");
    WriteBytes(models.filePath(QStringLiteral("Model.rtb")), "model bands");

    TProfCfgFile cfg;
    RecordingModelPorts ports;
    TCfgDefinitionBackups backups;
    // Remembered before the load, as the form does on opening; taken later, the backups would hold
    // the model's bytes and Cancel could not bring the old ones back.
    for (const QString& file : {bands, layer})
        backups.Remember(file);
    const TCfgModelContext context{&cfg, data.path(), &ports, &backups};
    const std::string told = UnreadFileKeptMessage(layer, shape.cause).toStdString();

    EXPECT_TRUE(SaveOrLoadModel(TButtonType::btLoad, false, model, context));
    EXPECT_EQ(Standing(layer), layerBefore) << "after the load";
    EXPECT_EQ(Bytes(bands), QByteArray("model bands")) << "a file read is replaced";
    // All warnings are joined and compared with a single message, so a second warning or a
    // different cause fails too.
    EXPECT_EQ(ports.warnings.join(u'\n').toStdString(), told);
    EXPECT_TRUE(ports.fileWarnings.isEmpty());
    // The restore has to do two things: leave the unreadable layer file as it stands, and put the
    // bands back from the bytes remembered before the load.
    EXPECT_TRUE(backups.RestoreChanged().isEmpty()) << "Cancel";
    EXPECT_EQ(Standing(layer), layerBefore) << "after Cancel";
    EXPECT_EQ(Bytes(bands), bandsBefore) << "Cancel puts back the file read";

    // Cleared so that the next comparison sees only what the default values report. All three
    // questions get Yes, as the files are written only after 512.
    ports.warnings.clear();
    ports.answers = {{510, 6}, {511, 6}, {512, 6}};
    const TCfgSheetControls sheets[2]{};
    const TCfgDefaultFiles defaults{QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/Sorvan-english.lng"),
                                    layer, bands};
    // One refused file does not fail the operation: it returns true, the layer file stays, and the
    // band table is written.
    EXPECT_TRUE(LoadDefaultValues(context, sheets, defaults));
    EXPECT_EQ(Standing(layer), layerBefore) << "after the default values";
    EXPECT_NE(Bytes(bands), bandsBefore) << "the default band table is written";
    EXPECT_EQ(ports.warnings.join(u'\n').toStdString(), told);
    EXPECT_TRUE(ports.fileWarnings.isEmpty());

    // A model saved where its layer companion cannot be read.
    const QString companion = models.filePath(QStringLiteral("Saved.lay"));
    ASSERT_TRUE(shape.make(companion));
    const std::string companionBefore = Standing(companion);
    // The source has to be readable now, so that the target alone stands in the way. remove() does
    // not delete a folder, hence the second attempt for a shape that is one.
    ASSERT_TRUE(QFile::remove(layer) || QDir(layer).removeRecursively());
    WriteBytes(layer, "readable layers");
    EXPECT_TRUE(SaveOrLoadModel(TButtonType::btSave, false,
                                models.filePath(QStringLiteral("Saved.cfg")), context));
    EXPECT_EQ(Standing(companion), companionBefore);
    // The first entry in fileWarnings, since it was found empty after both earlier steps. A
    // refused companion of a save is told by file name here, not by the text with the cause.
    ASSERT_EQ(ports.fileWarnings.size(), 1);
    EXPECT_EQ(ports.fileWarnings[0],
              std::pair(TCfgModelWarning::CompanionsNotSaved, QStringList{"Saved.lay"}));
    QFile::setPermissions(companion, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(CfgModelsUnreadTest, AFileThatCannotBeReadIsNeverWrittenOverAndTheUserIsTold) {
    // One parent serves all shapes; each call makes its own data and models folders inside it.
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    for (const UnreadShape& shape : UnreadShapes())
        ExpectUnreadFileKept(parent.path(), shape);
}

// The user who owns the folder in which the user's part of the next test runs.
constexpr uid_t FolderOwner = 4242;

// The user's part of the next test: the file of mode 000 in the folder named
// by the argument, as the folder's owner.
TEST(CfgModelsUnreadOtherUserChild, TheUsersUnreadableFileIsKept) {
    // In an ordinary run of the test program the variable is not set and this part skips; it does
    // its work when started as the child of the test below.
    if (!std::getenv(userChildVariable))
        GTEST_SKIP() << "the user's part of AUsersFileOfMode000IsKept";
    const std::optional<std::string> folder = userChildArgument();
    ASSERT_TRUE(folder);
    // Makes sure the change of user took effect, because root would read the file and the case
    // would prove nothing.
    ASSERT_EQ(::geteuid(), FolderOwner);
    const std::vector<UnreadShape> shapes = UnreadShapes();
    // The mode 000 shape is taken as the last of three. The count is checked so that a shape added
    // to the list is noticed here and does not silently become the one tested.
    ASSERT_EQ(shapes.size(), 3u);
    ExpectUnreadFileKept(QString::fromStdString(*folder), shapes.back());
}

// Root reads every file: the file of mode 000 is a user's, met by that user.
TEST(CfgModelsUnreadOtherUserTest, AUsersFileOfMode000IsKept) {
    // Switching to another user needs root. For everyone else the in-process test above already
    // meets mode 000 as a plain user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user; others run the case in process";
    const QTemporaryDir top;
    const QString usersFolder = MakeUsersFolder(top, FolderOwner);
    ASSERT_FALSE(usersFolder.isEmpty());
    // The child test is chosen by its name as text, so renaming its suite or case means changing
    // this string as well.
    EXPECT_TRUE(runUserChild(FolderOwner, FolderOwner,
                             "CfgModelsUnreadOtherUserChild.TheUsersUnreadableFileIsKept",
                             usersFolder.toStdString()));
}

TEST(CfgModelsModelItems, MenuItemsAndCompanions) {
    const auto items = CfgModelItems();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_STREQ(items[0].FileName, "ModelRoads.cfg");
    EXPECT_STREQ(items[3].FileName, "ModelSewages.cfg");
    // The fifth entry has no file name, so code that walks the items has to expect a null there.
    EXPECT_EQ(items[4].FileName, nullptr);
    EXPECT_STREQ(items[6].Name, "MN_Default7");
    // Only the last extension is exchanged, so the dot inside "Model.Roads" survives. A name
    // without an extension gets the new one appended.
    EXPECT_EQ(CfgModelCompanion(QStringLiteral("/m/Model.Roads.cfg"), ".rtb"),
              QStringLiteral("/m/Model.Roads.rtb"));
    EXPECT_EQ(CfgModelCompanion(QStringLiteral("/m/Plain"), ".lin"),
              QStringLiteral("/m/Plain.lin"));
}

} // namespace

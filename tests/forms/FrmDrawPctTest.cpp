/*
 * Drives the point drawing form from loading a point file to the reply for the CAD program. The
 * usual path is a point file named in ProgramRun, the rows of the grid, a click on Draw, a run in
 * a worker, and then the exchange file, the stored options and the reply text. Where something
 * goes wrong, the tests look instead at the dialogs shown, the grid's rows and an empty reply.
 * ProgramRun, the language file and the source of dialog answers are shared by the whole process,
 * so the fixture sets them up before a form exists and resets them afterwards. Tests of the shared
 * grid menu create the data module before they open a form.
 */
#include "FrmDrawPct.h"

#include "ChangedPixels.h"
#include "ChmHelp.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "EditReal.h"
#include "FctStyle.h"
#include "FisLmb.h"
#include "FormChild.h"
#include "FormFindReplace.h"
#include "FormLangCheck.h"
#include "FormScreenshot.h"
#include "GridTyping.h"
#include "LangSetup.h"
#include "LangSharedTexts.h"
#include "MetaCellEditor.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "OfficeExportSettings.h"
#include "ProfCfgFile.h"
#include "ProgramButton.h"
#include "ProgramRun.h"
#include "ScopedRecordingOpener.h"
#include "ScopedUiFonts.h"
#include "TestMonitors.h"
#include "TextFileTestSupport.h"
#include "XStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

// A point drawing form over a folder of its own, in English; argument 6 is
// the point file given.
class FrmDrawPctTest : public ::testing::Test {
protected:
    // The temporary folder is a member and so exists before this body runs. The paths are set
    // first because the configuration is then written to one of them, which gives the form a
    // default configuration to read.
    FrmDrawPctTest() {
        TProgramFiles& files = ProgramRun().files;
        files.programFolder = dir.path() + u'/';
        files.configFile = dir.filePath(QStringLiteral("Sorvan.cfg"));
        files.settingsFile = dir.filePath(QStringLiteral("Sorvan.ini"));
        files.tempExchangeFile = dir.filePath(QStringLiteral("Sorvan.$$$"));
        ProgLangFile().LoadLangFromFile(CopyEnglishLangFile(dir.path()));
        ProgLangFile().SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent,
                                           NrlStartMsgErr);
        TProfCfgFile().WriteCfgToFile(files.configFile);
    }
    // The run data and the language texts outlive a test, so they are put back to their empty
    // state here. The folder itself goes afterwards, when the members are destroyed.
    ~FrmDrawPctTest() override {
        ProgLangFile().SetNrlStartMessages(0, 0, 0, 0);
        ProgLangFile().Clear();
        ProgramRun() = TProgramRun();
    }

    // Returning destroys the QFile, which flushes and closes it before the caller can open the
    // path. EXPECT_TRUE is used because the ASSERT macros cannot be used in a function that
    // returns a value.
    QString pointFile(const QString& name, const QByteArray& lines) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        return path;
    }

    // The file name must be in ProgramRun before the form is activated, since activation loads the
    // points. The form is not shown here, so FormActivate is called directly. An empty name opens
    // the form with an empty grid.
    std::unique_ptr<TFormDrawPct> open(const QString& file) {
        ProgramRun().modeFile = file;
        auto form = std::make_unique<TFormDrawPct>();
        form->FormActivate();
        return form;
    }

    // Cells are addressed by column, then row. Row 0 holds the headings and column 0 the
    // numbering, so the first point's name is Cells(1, 1).
    static TXStringGridCore& grid(TFormDrawPct& form) {
        return Child<TXStringGrid>(form, "XStringGridCoo")->Core();
    }

    // Clicks Draw and waits for the run's end.
    static void draw(TFormDrawPct& form) {
        // The spy is connected before the click so that the end of the run cannot slip past it.
        // The run is still going when click returns, and wait then runs the event loop for up to
        // 20 seconds until the signal arrives.
        QSignalSpy ended(&form, &TFormDrawPct::RunEnded);
        Child<QPushButton>(form, "ButtonDraw")->click();
        EXPECT_TRUE(form.Running());
        EXPECT_TRUE(ended.wait(20000));
    }

    // The texts of the messages shown.
    QStringList shown() const {
        // There is one entry for each dialog, its labels joined with spaces, so the size of the
        // list is the number of dialogs.
        QStringList texts;
        for (const DialogSnapshot& dialog : answers.shown())
            texts << dialog.labels.join(u' ');
        return texts;
    }

    // A body shared by two tests that make the exchange file unwritable in different ways. The
    // caller prepares the obstacle first, then calls this.
    void expectUnsavedPointsReported();

    QTemporaryDir dir;
    ScriptedDialogAnswers answers;
};

// Chooses a file in the open dialog with a filter pair (from 1).
class PointFileChoice final : public DialogAnswerSource {
public:
    // Takes over the dialog answers for as long as the object lives. The source in force before is
    // read in the initializer list, ahead of the call that replaces it, and the destructor puts it
    // back, so nested choices have to end in reverse order.
    PointFileChoice(QString file, int filterIndex)
        : file_(std::move(file)), filterIndex_(filterIndex),
          previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~PointFileChoice() override { SetDialogAnswerSource(previous_); }
    void answer(QDialog& dialog) override {
        // The cast is not checked, so an object of this class may be in force only while the
        // dialogs that open are file dialogs.
        auto& files = static_cast<QFileDialog&>(dialog);
        title = dialog.windowTitle();
        filters = files.nameFilters();
        // The index counts from 1 and the list from 0. An index beyond the list gives an empty
        // filter name instead of an access out of range.
        files.selectNameFilter(filters.value(filterIndex_ - 1));
        files.selectFile(file_);
        // done is protected in QFileDialog, so it is called through the QDialog reference. It ends
        // the dialog directly, without the checks that accept makes on the chosen file.
        dialog.done(QDialog::Accepted);
    }
    // Filled in while the dialog is answered, so that the test can check the title and the filters
    // after the dialog has closed.
    QString title;
    QStringList filters;

private:
    QString file_;
    int filterIndex_;
    DialogAnswerSource* previous_;
};

// The fields are name, two coordinates, level and code, and they fill grid columns 1 to 5. The
// last name is 17 and not 5, which tells the last point number apart from the count of points.
const QByteArray FivePoints = "1 100 200 10.5 ST\n2 110 210 11.0 X\n3 120 200 12.0 X\n"
                              "4 130 220 13.0 Y\n17 140 230 14.0 Y\n";

// 20,000 points: enough for a run that is still going when the test acts.
QByteArray ManyPoints() {
    QByteArray many;
    // Names and first coordinates differ from point to point, so the run is not ended early by a
    // report of equal names. Point 301, for example, is "301 451.5 1 1.0 C".
    for (int i = 0; i < 20000; ++i)
        many += QByteArray::number(i) + ' ' + QByteArray::number(i * 1.5) + ' ' +
                QByteArray::number(i % 300) + " 1.0 C\n";
    return many;
}

// The form shown and made the active window, as a user's keys find it.
void ShowActive(QWidget& form) {
    form.show();
    form.activateWindow();
    // A failed ASSERT leaves this helper but not the test that called it. Callers that must stop
    // then wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

} // namespace

TEST_F(FrmDrawPctTest, OpensWithTheLanguageAndThePointsOfArgumentSix) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    ExpectLangTableNamesResolve(*form, DrawPctLangTable());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Draw points")));
    EXPECT_EQ(Child<QPushButton>(*form, "ButtonDraw")->text(), QStringLiteral("Draw"));
    EXPECT_EQ(Child<QCheckBox>(*form, "CheckBoxVerDen")->text(),
              QStringLiteral("Check the points with the same name"));
    // The logo's hint is the about button's.
    const QString about = ProgLangFile().GetBtnHint(btAbout);
    EXPECT_FALSE(about.isEmpty());
    EXPECT_EQ(Child<QWidget>(*form, "ImageSigla")->toolTip(), about);
    EXPECT_EQ(grid(*form).Cells(1, 1), QStringLiteral("1"));
    // Column 2 of row 5 is the first coordinate of the last point, shown with three decimals.
    EXPECT_EQ(grid(*form).Cells(2, 5), QStringLiteral("140.000"));
    EXPECT_EQ(form->LastPointNumber(), 17);
    // A second activation loads nothing more.
    const int rows = grid(*form).RowCount();
    // Showing a form activates it again, so without this rule the tests that show an opened form
    // would find its points twice.
    form->FormActivate();
    EXPECT_EQ(grid(*form).RowCount(), rows);
}

// The points grid's open and save dialogs offer the coordinate files by
// their extension, with the language's filters after them.
TEST_F(FrmDrawPctTest, PointFileFiltersNameTheCoordinateFilesExtension) {
    // These are copies of the shared texts, taken to be put back below, while the reference two
    // lines on changes the texts themselves.
    const TFormFileTexts formFiles = FormFileTexts();
    const TPointGridTexts gridTexts = PointGridTexts();
    TFormFileTexts& files = FormFileTexts();
    files.coordinateFilter = QStringLiteral("Coordinate files|*...|");
    files.csvXmlFilter = QStringLiteral("CSV (*.csv)|*.csv|");
    files.textFilter = QStringLiteral("Text files (*.txt)|*.txt|");
    files.allFilesFilter = QStringLiteral("All files (*.*)|*.*");
    files.rtfFilter = QStringLiteral("RTF files (*.rtf)|*.rtf");
    // The filters are put together when the form opens, so the texts above have to be set first.
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    // Copied into strings of their own, because the shared texts are restored before the
    // comparison.
    const QString load = PointGridTexts().loadFilter;
    const QString save = PointGridTexts().saveFilter;
    FormFileTexts() = formFiles;
    PointGridTexts() = gridTexts;
    // The "..." of the coordinate filter becomes ".coo". The parts are joined as they stand: those
    // ahead of the last one end in a bar, which separates them from the next. Loading ends with
    // the filter for all files, saving with the RTF one.
    EXPECT_EQ(load, QStringLiteral("Coordinate files|*.coo|CSV (*.csv)|*.csv|"
                                   "Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    EXPECT_EQ(save, QStringLiteral("Coordinate files|*.coo|CSV (*.csv)|*.csv|"
                                   "Text files (*.txt)|*.txt|RTF files (*.rtf)|*.rtf"));
}

TEST_F(FrmDrawPctTest, TheTemporaryPointFileGoesAtCloseAndOthersStay) {
    for (const char* name : {"pts.TMP", "pts.tmp", "pts.coo"}) {
        SCOPED_TRACE(name);
        const QString file = pointFile(QString::fromLatin1(name), FivePoints);
        const auto form = open(file);
        Child<QPushButton>(*form, "ButtonClose")->click();
        // The extension is compared without regard to case, so both "pts.TMP" and "pts.tmp" are
        // gone after Close and "pts.coo" is still there.
        EXPECT_EQ(QFile::exists(file), QByteArray(name).endsWith(".coo"));
        EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    }
}

TEST_F(FrmDrawPctTest, TypingANumberMakesTheNextOneTheDefaultName) {
    const auto form = open(QString());
    TXStringGrid* grid = Child<TXStringGrid>(*form, "XStringGridCoo");
    // Looks the editor up again at each call, so it returns the default text at that moment and
    // not the one from the start.
    const auto defaultName = [&] {
        return dynamic_cast<TMetaCellEditor*>(grid->Core().Columns().Items(1).Editor())
            ->DefaultText;
    };
    EXPECT_EQ(defaultName(), QStringLiteral("1"));
    EXPECT_EQ(grid->Core().DefaultRowHeight(), 19);
    grid->SetEditText(1, 2, QStringLiteral("17"));
    EXPECT_EQ(form->LastPointNumber(), 17);
    EXPECT_EQ(defaultName(), QStringLiteral("18"));
    // "B40" is not a number and 12 is below the 17 already reached, so neither moves the default
    // name on from 18.
    for (const char* name : {"B40", "12"}) {
        grid->SetEditText(1, 3, QString::fromLatin1(name));
        EXPECT_EQ(defaultName(), QStringLiteral("18")) << name;
    }
    // Not a name: a number in another column.
    grid->SetEditText(2, 3, QStringLiteral("500"));
    EXPECT_EQ(form->LastPointNumber(), 17);
}

TEST_F(FrmDrawPctTest, ARunWritesThePointsTheOptionsAndTheReply) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    // The option is changed before the run so that the last check can show that a run stores the
    // options as they are set in the form.
    Child<QCheckBox>(*form, "CheckBoxOrdonarePcte")->setChecked(false);
    QSignalSpy finished(form.get(), &QDialog::finished);
    draw(*form);
    // Delivers what is still queued when the run reports its end, before the state of the form and
    // the reply is checked.
    QCoreApplication::processEvents();
    const auto* action = Child<QLabel>(*form, "LabelAct");
    EXPECT_TRUE(action->isHidden());
    EXPECT_FALSE(action->text().isEmpty()) << "hidden with the last action's caption";
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'\n').toStdString();
    EXPECT_EQ(ProgramRun().replyText, QStringLiteral("(InsProfPct)"));
    EXPECT_EQ(finished.size(), 1);
    // The exchange file separates its fields with bars. It is UTF-16, but the code of the bar
    // still appears in it as a byte, so counting bytes works.
    EXPECT_EQ(FileBytes(ProgramRun().files.tempExchangeFile).count('|') > 0, true);
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_FALSE(written.CfgPuncte.codOrdPcte);
}

// A run shows its step and the count of points removed under the options:
// the options stay where they are.
TEST_F(FrmDrawPctTest, TheOptionsStayInPlaceWhenARunShowsItsSteps) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    form->resize(1000, 700);
    form->show();
    // Forces the layout to run now, so that the rectangle recorded next is the final one with both
    // labels still hidden.
    form->layout()->activate();
    const QRect before = Child<QWidget>(*form, "PanelUp")->geometry();
    for (const char* name : {"LabelAct", "LabelNrPctElim"}) {
        // The labels are filled and shown directly, without a run, which leaves the geometry as
        // the one thing that can change.
        Child<QLabel>(*form, QString::fromLatin1(name))->setText(QStringLiteral("Step"));
        Child<QLabel>(*form, QString::fromLatin1(name))->show();
    }
    form->layout()->activate();
    EXPECT_EQ(Child<QWidget>(*form, "PanelUp")->geometry(), before);
}

TEST_F(FrmDrawPctTest, EqualNamesAreSelectedAndReported) {
    const auto form = open(pointFile(
        QStringLiteral("pts.coo"),
        "10 100 200 1.0\n2 110 210 1.0\n10 120 220 1.0\n10 130 230 1.0\n5 140 240 1.0\n"));
    draw(*form);
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    // Three rows share the name, yet there is one message. It names the first two of them and
    // shortens the rest to dots.
    ASSERT_EQ(shown().size(), 1);
    // The rows as the user has them: 10 in rows 1, 3 and 4.
    EXPECT_TRUE(shown()[0].contains(QStringLiteral(" 1 - 3 ... "))) << shown()[0].toStdString();
    const TGridRect sel = grid(*form).Selection();
    // The selection covers an unbroken block of rows. Row 2 has another name, so the block that
    // starts at row 1 also ends there.
    EXPECT_EQ(sel.Top, 1);
    EXPECT_EQ(sel.Bottom, 1);
    EXPECT_EQ(grid(*form).Row(), 1) << "the first row of the name is the current cell";
    QStringList names;
    for (int row = 1; row < grid(*form).RowCount(); ++row)
        names << grid(*form).Cells(1, row);
    // The names would come out in another order if the run sorted the grid's own rows, so this
    // shows that the check leaves them alone.
    EXPECT_EQ(names, (QStringList{"10", "2", "10", "10", "5"})) << "the user's order stays";
}

TEST_F(FrmDrawPctTest, AGridWithoutPointsIsReported) {
    const auto form = open(QString());
    // A run is started even for an empty grid, and the lack of points is reported when it ends.
    draw(*form);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("no valid point"))) << shown()[0].toStdString();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
}

// The processed-points file cannot be written: one message names it and its
// folder, nothing blames the points, and the form stays open with them.
void FrmDrawPctTest::expectUnsavedPointsReported() {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    QSignalSpy finished(form.get(), &QDialog::finished);
    // The end of the run is signalled although the file could not be written, so the wait in draw
    // does not run into its time limit.
    draw(*form);
    QCoreApplication::processEvents();
    // The path is taken from ProgramRun and not from the fixture's folder, because one of the
    // callers moves the exchange file elsewhere.
    const QFileInfo out(ProgramRun().files.tempExchangeFile);
    ASSERT_EQ(shown().size(), 1) << shown().join(u'\n').toStdString();
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("Unable to save the file „Sorvan.$$$” in "
                                                   "directory „%1”")
                                        .arg(out.path())))
        << shown()[0].toStdString();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    // The form has not been finished and Draw is enabled again, so the user can try once more with
    // the same points.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(Child<QPushButton>(*form, "ButtonDraw")->isEnabled());
    QStringList names;
    for (int row = 1; row < grid(*form).RowCount(); ++row)
        names << grid(*form).Cells(1, row);
    // The comparison stops after five names because the grid may have empty rows below the points.
    EXPECT_EQ(names.mid(0, 5), (QStringList{"1", "2", "3", "4", "17"}));
}

// A folder in the file's place: no one, root neither, can replace it.
TEST_F(FrmDrawPctTest, AProcessedPointsFileThatCannotBeWrittenIsReportedAsSuch) {
    ASSERT_TRUE(QDir().mkdir(ProgramRun().files.tempExchangeFile));
    expectUnsavedPointsReported();
}

TEST_F(FrmDrawPctTest, AProgramFolderTheUserCannotWriteIsReportedForTheProcessedPoints) {
    // The permission bits do not hold root back, so the write would succeed and there would be
    // nothing to report.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    const QString folder = dir.filePath(QStringLiteral("installed"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Reading and entering the folder stay possible, while creating a file in it does not.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    ProgramRun().files.tempExchangeFile = folder + QStringLiteral("/Sorvan.$$$");
    expectUnsavedPointsReported();
    // Gives the write permission back, so that the folder can be cleared away with the temporary
    // folder around it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Started on a point file that is not there: the grid stays empty and the
// user is told which file is missing.
TEST_F(FrmDrawPctTest, AMissingPointFileIsReported) {
    const QString missing = dir.filePath(QStringLiteral("gone.coo"));
    const auto form = open(missing);
    // The message comes from opening the form alone, before a run is started.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("does not exist"))) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].contains(missing)) << shown()[0].toStdString();
    EXPECT_TRUE(grid(*form).Cells(1, 1).isEmpty());
}

// Started on a point file beyond the size limit: the file is not read and
// the user is told so, as the points grid tells it.
TEST_F(FrmDrawPctTest, APointFileLargerThanTheLimitIsReportedUnread) {
    // The file starts with five valid points, so a form that read it in spite of its size would
    // fill the first rows.
    const QString huge = pointFile(QStringLiteral("huge.coo"), FivePoints);
    {
        QFile file(huge);
        // ReadWrite keeps the points already written, whereas WriteOnly would empty the file
        // first.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // 257 shifted left by 20 is 257 MiB, one more than the limit named in the message.
        ASSERT_TRUE(file.resize(qint64(257) << 20));
    }
    const auto form = open(huge);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("larger than 256 MiB")))
        << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].contains(huge)) << shown()[0].toStdString();
    // An empty first cell shows that none of the five points at the head of the file were taken
    // over.
    EXPECT_TRUE(grid(*form).Cells(1, 1).isEmpty());
}

TEST_F(FrmDrawPctTest, DrawDuringARunStopsItWithoutAReply) {
    const QByteArray many = ManyPoints();
    const auto form = open(pointFile(QStringLiteral("many.coo"), many));
    QPushButton* button = Child<QPushButton>(*form, "ButtonDraw");
    button->click();
    ASSERT_TRUE(form->Running());
    // While a run is going the same button stops it, and its caption says so. Close is disabled
    // for that time.
    EXPECT_NE(button->text(), QStringLiteral("Draw"));
    EXPECT_FALSE(Child<QPushButton>(*form, "ButtonClose")->isEnabled());
    form->resize(900, 600);
    form->show();
    EXPECT_TRUE(
        SaveFormScreenshot(form->grab().toImage(), QStringLiteral("point-drawing-running.png")));
    // The stop is complete when click returns: the form no longer runs and both buttons are back
    // to normal, without a turn of the event loop.
    button->click();
    EXPECT_FALSE(form->Running());
    EXPECT_EQ(button->text(), QStringLiteral("Draw"));
    EXPECT_TRUE(Child<QPushButton>(*form, "ButtonClose")->isEnabled());
    // Anything the stopped run had queued is delivered here and must lead neither to a reply nor
    // to a message.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    // Closed during a run: the worker is waited for.
    button->click();
    form->close();
    EXPECT_FALSE(form->Running());
}

TEST_F(FrmDrawPctTest, PlacementWidthsAndFilterAreKeptInTheSettings) {
    {
        const auto form = open(QString());
        EXPECT_EQ(grid(*form).RowCount(), 9) << "the designed rows";
        // The widths are changed in the grid and written when the form closes. The block then
        // ends, so the first form is gone before the settings are read.
        grid(*form).SetColWidths(0, 41);
        grid(*form).SetColWidths(2, 123);
        Child<QPushButton>(*form, "ButtonClose")->click();
    }
    {
        // Every column from the numbering column on.
        TIniFis ini(ProgramRun().files.settingsFile, false, true);
        const QString section = QStringLiteral("FormRapPct setting");
        // The default of 0 differs from the widths expected, so a missing entry would fail the
        // check instead of passing by chance.
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("GridPntRap0"), 0), 41);
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("GridPntRap2"), 0), 123);
        // No file dialog was opened, so this is the filter index the form starts with.
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("LastFilterIndex"), 0), 2);
        // A third width is written straight into the settings, which shows that the next form
        // reads the columns from there. The object goes at the end of the block, before that form
        // opens.
        ini.WriteInteger(section, QStringLiteral("GridPntRap4"), 140);
    }
    const auto form = open(QString());
    EXPECT_EQ(grid(*form).ColWidths(0), 41);
    EXPECT_EQ(grid(*form).ColWidths(2), 123);
    EXPECT_EQ(grid(*form).ColWidths(4), 140);
}

TEST_F(FrmDrawPctTest, FilesDroppedOnTheGridAreAppended) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    form->resize(900, 600);
    form->show();
    const QString dropped =
        pointFile(QStringLiteral("more.coo"), "20 300 400 5.0 Z\n21 310 410 6.0 Z\n");
    QMimeData data;
    // One usable file comes first, then one that does not exist and a folder, so the last two are
    // tried after points have been added.
    data.setUrls({QUrl::fromLocalFile(dropped),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.coo"))),
                  QUrl::fromLocalFile(dir.path())});
    QWidget* viewport = Child<TXStringGrid>(*form, "XStringGridCoo")->viewport();
    QDragEnterEvent enter(QPoint(20, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The events go to the viewport, since that is the widget of a scroll area that receives
    // drags. The enter event comes before the drop, as in a real drag.
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    // The missing file and the folder are left out without a dialog.
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'\n').toStdString();
    QStringList names;
    for (int row = 1; row < grid(*form).RowCount(); ++row)
        names << grid(*form).Cells(1, row);
    // The new points follow the last of the five already there, and the point number moves on from
    // 17 to 21.
    EXPECT_EQ(names.mid(0, 7).join(u','), QStringLiteral("1,2,3,4,17,20,21"));
    EXPECT_EQ(form->LastPointNumber(), 21);
}

TEST_F(FrmDrawPctTest, TheGridToolsFollowTheSharedGridMenu) {
    CreateDataModuleSRN();
    {
        // Without points there is nothing to find, renumber, swap or export, so the five tools are
        // disabled.
        const auto empty = open(QString());
        for (const char* name : {"ToolButtonFindPoint", "ToolButtonRenumPoints",
                                 "ToolButtonInvColumns", "ToolButtonExpToXL", "ToolButtonExpToWD"})
            EXPECT_FALSE(Child<QToolButton>(*empty, name)->isEnabled()) << name;
    }
    {
        const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
        for (const char* name :
             {"ToolButtonFindPoint", "ToolButtonRenumPoints", "ToolButtonInvColumns"})
            EXPECT_TRUE(Child<QToolButton>(*form, name)->isEnabled()) << name;
        // No spreadsheet or word processor here.
        EXPECT_FALSE(Child<QToolButton>(*form, "ToolButtonExpToXL")->isEnabled());
        // The grid's menu is the shared one without its file items.
        const QMenu* menu = Child<TXStringGrid>(*form, "XStringGridCoo")->PopupMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->actions().isEmpty());
        EXPECT_FALSE(DataModuleSRN()->Loadfromfile1->isVisible());
        // The caption passed to the export is the point file's name without folder and extension.
        EXPECT_EQ(OfficeExportSettings().OfficeWordCaption, QStringLiteral("pts"));
        form->resize(900, 600);
        form->show();
        EXPECT_TRUE(
            SaveFormScreenshot(form->grab().toImage(), QStringLiteral("point-drawing-form.png")));
        // The answer is scripted ahead of the click, because the question is asked and answered
        // before click returns.
        answers.reply(QStringLiteral("Yes"));
        Child<QToolButton>(*form, "ToolButtonInvColumns")->click();
        ASSERT_EQ(shown().size(), 1);
        // Swapping the columns turns the first point's 100 and 200 into 200 and 100, and the cells
        // keep their three decimals.
        EXPECT_EQ(grid(*form).Cells(2, 1), QStringLiteral("200.000"));
        EXPECT_EQ(grid(*form).Cells(3, 1), QStringLiteral("100.000"));
    }
    // Both forms are gone at this point, since each lived in a block of its own. They are
    // connected to the module's menu, so the module goes last.
    FreeDataModuleSRN();
}

// A file just loaded or saved through the shared grid menu leaves the grid
// unmodified at the end of the update, and the menu's flags are taken back;
// an added file leaves the grid as modified as it was.
TEST_F(FrmDrawPctTest, AFileLoadedOrSavedLeavesTheGridUnmodified) {
    CreateDataModuleSRN();
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    TDataModuleSRN& module = *DataModuleSRN();
    // The three flags are what the shared menu sets around a file action. The last field is the
    // state expected of the grid, which goes into the update modified.
    struct Case {
        const char* name;
        bool loaded, saved, added, modifiedAfter;
    };
    const Case cases[] = {{"loaded", true, false, false, false},
                          {"saved", false, true, false, false},
                          {"added", false, false, true, true},
                          {"other update", false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each case, because the two first cases leave the grid unmodified and the
        // following ones need a modified grid to start from.
        grid(*form).Modified = true;
        module.SetGridFileIsLoaded(c.loaded);
        module.SetGridFileIsSaved(c.saved);
        module.SetGridFileIsAdded(c.added);
        // Ends the update as the shared menu would. The form reads the flags here and then clears
        // them, so a later update is not taken for a file action.
        grid(*form).DoEndUpdate();
        EXPECT_EQ(grid(*form).Modified, c.modifiedAfter);
        EXPECT_FALSE(module.GridFileIsLoaded());
        EXPECT_FALSE(module.GridFileIsSaved());
        EXPECT_FALSE(module.GridFileIsAdded());
    }
    FreeDataModuleSRN();
}

// Each tool button is enabled exactly while its menu item is: when the item
// changes by itself, and when a typed or cleared cell changes what the items
// allow, without the focus leaving the grid.
TEST_F(FrmDrawPctTest, TheGridToolsFollowTheirMenuItemsWheneverTheyChange) {
    CreateDataModuleSRN();
    {
        const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
        TDataModuleSRN& module = *DataModuleSRN();
        const std::pair<const char*, QAction*> tools[] = {
            {"ToolButtonFindPoint", module.Find1},
            {"ToolButtonRenumPoints", module.RenumPoints1},
            {"ToolButtonInvColumns", module.InvColumns1},
            {"ToolButtonExpToXL", module.ExportToXL1},
            {"ToolButtonExpToWD", module.ExportToWD1}};
        for (const auto& [name, item] : tools) {
            SCOPED_TRACE(name);
            auto* button = Child<QToolButton>(*form, name);
            // Going through off, on and off gives a change in both directions, whatever state the
            // item starts in.
            for (const bool enabled : {false, true, false}) {
                item->setEnabled(enabled);
                EXPECT_EQ(button->isEnabled(), enabled);
            }
        }
    }
    {
        const auto form = open(QString());
        ASSERT_TRUE(ActivateForTyping(*form));
        auto* points = Child<TXStringGrid>(*form, "XStringGridCoo");
        auto* find = Child<QToolButton>(*form, "ToolButtonFindPoint");
        // The grid starts empty, so the button is disabled and its change below can come only from
        // the typed cell.
        ASSERT_FALSE(find->isEnabled());
        TypeIntoCell(*points, 1, 1, QStringLiteral("7"));
        EXPECT_TRUE(points->hasFocus());
        EXPECT_TRUE(find->isEnabled()) << "a typed point can be found";
        // Clearing the cell takes the last point away, and the button has to follow at once, with
        // the focus still in the grid.
        PressKey(points, Qt::Key_Delete);
        EXPECT_FALSE(find->isEnabled()) << "an emptied grid has nothing to find";
    }
    FreeDataModuleSRN();
}

// A move to a monitor of another density draws the tools, rows and file
// buttons at it: the buttons' images keep 3 design pixels left of them and
// none right, and the grid's header starts level with the add button.
TEST_F(FrmDrawPctTest, ToolsAndRowsFollowADensityChange) {
    CreateDataModuleSRN();
    {
        const auto form = open(QString());
        form->show();
        auto* tool = Child<QToolButton>(*form, "ToolButtonFindPoint");
        EXPECT_FALSE(tool->icon().isNull());
        const auto* add = Child<TButton>(*form, "ButtonAddCoo");
        const auto* header = Child<QWidget>(*form, "PanelAntetTab");
        // 3 design pixels are 4.5 at 144 pixels per inch, rounded to 5. Going back to 96 must give
        // 3 again, so the margin has to come from the design value and not from the one in use.
        for (const auto& [ppi, left] : {std::pair{96, 3}, std::pair{144, 5}, std::pair{96, 3}}) {
            SCOPED_TRACE(ppi);
            form->ChangeDensity(ppi);
            QCoreApplication::processEvents();
            EXPECT_EQ(form->pixelsPerInch(), ppi);
            EXPECT_EQ(tool->iconSize(), QSize(16 * ppi / 96, 16 * ppi / 96));
            // A row is 18 design pixels and one more: 19 at 96 pixels per inch and 28 at 144, with
            // one pixel allowed for rounding.
            EXPECT_NEAR(grid(*form).DefaultRowHeight(), 18 * ppi / 96 + 1, 1);
            for (const char* name : {"ButtonOpenFin", "ButtonAddCoo", "ButtonDelAll"}) {
                const auto* button = Child<TButton>(*form, name);
                EXPECT_TRUE(button->HasImage()) << name;
                EXPECT_EQ(button->Images()->Width, 16 * ppi / 96) << name;
                EXPECT_EQ(button->ImageMargins().Left, left) << name;
                EXPECT_EQ(button->ImageMargins().Right, 0) << name;
                // A button narrower than its size hint would cut its caption or image.
                EXPECT_GE(button->width(), button->sizeHint().width()) << name;
            }
            // The two widgets may have different parents, so their positions are compared in the
            // coordinates of the form.
            EXPECT_EQ(header->mapTo(form.get(), QPoint()).y(),
                      add->mapTo(form.get(), QPoint()).y());
        }
    }
    FreeDataModuleSRN();
}

TEST_F(FrmDrawPctTest, TheHintOverACodeIsItsTranslation) {
    QFile codes(dir.filePath(QStringLiteral("points.cod")));
    ASSERT_TRUE(codes.open(QIODevice::WriteOnly));
    codes.write("ST=Station\nX=Fence\n");
    // Closed before the form opens, so that the written codes are on disk when they are read.
    codes.close();
    TProfCfgFile cfg;
    // The name has no folder; the file is found in the program folder, which is the fixture's
    // temporary one.
    cfg.CfgFile.DFcod = QStringLiteral("points.cod");
    cfg.WriteCfgToFile(ProgramRun().files.configFile);
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    form->resize(900, 600);
    form->show();
    TXStringGrid* grid = Child<TXStringGrid>(*form, "XStringGridCoo");
    // Sends a mouse move without a button to the middle of a cell and returns the hint the grid
    // then has. The hint is worked out during the move, so it can be read straight after.
    const auto moveTo = [&](int col, int row) {
        const QPointF at = grid->CellRect(col, row).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
        return grid->toolTip();
    };
    EXPECT_EQ(moveTo(5, 1), QStringLiteral("Station"));
    EXPECT_EQ(moveTo(5, 2), QStringLiteral("Fence"));
    // Row 2 has a code with a translation, but column 1 holds names, so the hint has to be empty
    // there.
    EXPECT_EQ(moveTo(1, 2), QString());
}

TEST_F(FrmDrawPctTest, TheFormAndItsControlsTakeTheOptionFont) {
    // Declared before the form, so the fonts are in force when the form is built and are restored
    // after it is gone.
    const ScopedUiFonts fonts("WinFontName=Option Test Sans\nWinFontSize=10\nOptFontSize=7\n");
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    // The size is the 7 of the options and not the 10 of the windows: at 96 pixels per inch that
    // is 7 * 96 / 72 = 9.33, so 9 pixels.
    const int pixels = MulDiv(ProgIniFonts().OptFontSize(), form->pixelsPerInch(), 72);
    const QWidget* const widgets[] = {form.get(), Child<QWidget>(*form, "CheckBoxVerDen"),
                                      Child<QWidget>(*form, "LabelNrPctElim")};
    for (const QWidget* widget : widgets) {
        EXPECT_EQ(widget->font().family(), QStringLiteral("Option Test Sans"))
            << widget->objectName().toStdString();
        EXPECT_EQ(widget->font().pixelSize(), pixels) << widget->objectName().toStdString();
    }
    // The label has a style of its own, and the option font replaces its family and size without
    // taking the bold away.
    EXPECT_TRUE(Child<QWidget>(*form, "LabelNrPctElim")->font().bold());
}

TEST_F(FrmDrawPctTest, TheFontListKeepsTheConfiguredFont) {
    TProfCfgFile cfg;
    cfg.CfgPuncte.Font = QStringLiteral("romans;romans.shx");
    cfg.WriteCfgToFile(ProgramRun().files.configFile);
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    const auto* combo = Child<QComboBox>(*form, "ComboBoxFontPct");
    // The configuration holds a name and a file separated by a semicolon, and the list shows the
    // name. Case is levelled out here because the list may write it differently.
    EXPECT_EQ(combo->currentText().toUpper(), QStringLiteral("ROMANS"));
    EXPECT_FALSE(combo->itemIcon(combo->currentIndex()).isNull()) << "a stroke font's picture";
    draw(*form);
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    // The run stores the font from the list, in capitals, with both parts of the pair intact.
    EXPECT_EQ(written.CfgPuncte.Font, QStringLiteral("ROMANS;ROMANS.SHX"));
}

TEST_F(FrmDrawPctTest, F1OpensTheFormsHelpTopic) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Help")));
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // page itself lies in a folder beside it that has the same name without the extension.
    QFile(dir.filePath(QStringLiteral("Help.chm"))).open(QIODevice::WriteOnly);
    QFile page(dir.filePath(QStringLiteral("Help/DrawPts.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    ProgLangFile().SetDefaultChmFile(dir.filePath(QStringLiteral("Help.chm")));
    // Records what would be opened, so that the test starts no browser or viewer.
    ScopedRecordingOpener opener;
    {
        const auto form = open(QString());
        QTest::keyClick(form.get(), Qt::Key_F1);
    }
    // The help file is part of the shared language state, so it is taken back before the first
    // ASSERT can leave the test.
    ProgLangFile().SetDefaultChmFile(QString());
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].endsWith(QStringLiteral("/Help/DrawPts.htm")));
}

TEST_F(FrmDrawPctTest, F1WithoutHelpPagesSaysHelpIsNotAvailable) {
    ProgLangFile().SetDefaultChmFile(QString());
    ScopedRecordingOpener opener;
    // A second source of answers on top of the fixture's one. The dialog is recorded here, so it
    // is looked up in user and not through shown().
    ScriptedDialogAnswers user;
    {
        const auto form = open(QString());
        QTest::keyClick(form.get(), Qt::Key_F1);
    }
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains(HelpNotAvailableText()));
}

TEST_F(FrmDrawPctTest, ThousandsOfEqualNamesAreMarkedAsOneBlock) {
    QByteArray lines = "1 10 10 1.0\n9 20 20 1.0\n";
    // The 3000 points differ in their first coordinate and share the name 7. They follow two
    // points with other names, so they fill rows 3 to 3002.
    for (int i = 0; i < 3000; ++i)
        lines += "7 " + QByteArray::number(100 + i) + " 200 1.0\n";
    const auto form = open(pointFile(QStringLiteral("same.coo"), lines));
    Child<QCheckBox>(*form, "CheckBoxElimPcteComune")->setChecked(false);
    draw(*form);
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral(" 3 - 4 ... "))) << shown()[0].toStdString();
    const TGridRect sel = grid(*form).Selection();
    EXPECT_EQ(sel.Top, 3);
    // 2 rows ahead of the block and 3000 in it give 3002. The selection covers the whole block
    // although the message names just its first rows.
    EXPECT_EQ(sel.Bottom, 3002);
    EXPECT_EQ(grid(*form).Cells(1, 2), QStringLiteral("9")) << "the user's order stays";
    EXPECT_FALSE(QFile::exists(ProgramRun().files.tempExchangeFile));
}

TEST_F(FrmDrawPctTest, AMillionRowsGoToTheWorkerAndStop) {
    const auto form = open(QString());
    TXStringGridCore& core = grid(*form);
    constexpr int Rows = 1000000;
    // One row more than there are points, for the headings in row 0.
    core.SetRowCount(Rows + 1);
    for (int row = 1; row <= Rows; ++row) {
        core.SetCells(1, row, QString::number(row));
        // The quotient and the remainder of the row number by 1000 give each row its own position:
        // row 123456 gets 1123 and 2456.
        core.SetCells(2, row, QString::number(1000 + row / 1000));
        core.SetCells(3, row, QString::number(2000 + row % 1000));
    }
    QPushButton* button = Child<QPushButton>(*form, "ButtonDraw");
    button->click();
    ASSERT_TRUE(form->Running());
    // Clicked right after the start, so the stop has to work while the run has a million rows
    // ahead of it.
    button->click();
    EXPECT_FALSE(form->Running());
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    EXPECT_FALSE(QFile::exists(ProgramRun().files.tempExchangeFile));
    // The stopped run has neither removed nor added a row.
    EXPECT_EQ(core.RowCount(), Rows + 1);
}

// A file chosen with the CSV filter is read with the configured separator and
// appended; the filter is kept for the next dialog.
TEST_F(FrmDrawPctTest, AFileChosenWithTheCsvFilterIsAppendedAsCsv) {
    // The line is joined with the separator of a default configuration, the same kind the fixture
    // wrote to the file the form reads.
    const QString csv =
        pointFile(QStringLiteral("more.csv"), QStringList{"20", "300", "400", "5.0", "Z"}
                                                  .join(QChar(TProfCfgFile().CfgPlan.BChCsv))
                                                  .toUtf8());
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    {
        // The third filter is the CSV one. The choice ends with this block, and the fixture's
        // answers are in force again for the rest.
        PointFileChoice choice(csv, 3);
        Child<QPushButton>(*form, "ButtonAddCoo")->click();
        EXPECT_EQ(choice.title, QStringLiteral("Coordinate file"));
        ASSERT_EQ(choice.filters.size(), 3);
        EXPECT_TRUE(choice.filters[1].startsWith(QStringLiteral("Coordinate file")));
    }
    // Row 6 follows the five points already loaded, so the file was added and did not replace
    // them.
    EXPECT_EQ(grid(*form).Cells(1, 6), QStringLiteral("20"));
    EXPECT_EQ(grid(*form).Cells(2, 6), QStringLiteral("300.000"));
    EXPECT_EQ(form->LastPointNumber(), 20);
    const auto* action = Child<QLabel>(*form, "LabelAct");
    EXPECT_TRUE(action->isHidden());
    EXPECT_FALSE(action->text().isEmpty()) << "hidden with the reading's caption";
    // The edit still names the first file, as adding points does not change which file the form
    // works on.
    EXPECT_TRUE(Child<QLineEdit>(*form, "EditDFin")->text().endsWith(QStringLiteral("pts.coo")));
    // The settings are written at Close, so the filter index can be read from the file only after
    // this click.
    Child<QPushButton>(*form, "ButtonClose")->click();
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    EXPECT_EQ(
        ini.ReadInteger(QStringLiteral("FormRapPct setting"), QStringLiteral("LastFilterIndex"), 0),
        3);
}

// Each of the form's own steps closes the shared find window first; Close and
// Esc while it shows close only that window.
TEST_F(FrmDrawPctTest, TheFormsStepsCloseTheFindWindowFirst) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    form->show();
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The order matters. Deleting is answered by Escape, which leaves the points for the run, and
    // "draw" stands last because a successful run closes the form.
    const Step steps[] = {
        {"open a file", [&] { Child<QPushButton>(*form, "ButtonOpenFin")->click(); }},
        {"add a file", [&] { Child<QPushButton>(*form, "ButtonAddCoo")->click(); }},
        {"delete all", [&] { Child<QPushButton>(*form, "ButtonDelAll")->click(); }},
        {"about box",
         [&] { QTest::mouseClick(Child<QWidget>(*form, "ImageSigla"), Qt::LeftButton); }},
        {"close", [&] { Child<QPushButton>(*form, "ButtonClose")->click(); }},
        {"escape", [&] { QTest::keyClick(form.get(), Qt::Key_Escape); }},
        {"draw", [&] { draw(*form); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The window is opened again for each step, as the step before has closed it.
        ShowFormFindReplace(nullptr, false, false, true, QString(), {}, {}, {}, {}, {});
        ASSERT_TRUE(FormFindReplace()->isVisible());
        step.run();
        EXPECT_FALSE(FormFindReplace()->isVisible());
    }
    // The dialogs were answered by Escape: the file dialogs, the question
    // before deleting and the about box.
    EXPECT_EQ(shown().size(), 4);
    EXPECT_EQ(grid(*form).Cells(1, 5), QStringLiteral("17"));
    // Only the run's success closed the form.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ProgramRun().replyText, QStringLiteral("(InsProfPct)"));
    // The find window is shared and not owned by the form, so it is freed separately.
    FreeFormFindReplace();
}

// The text angle runs up to 400 excluded: a larger angle falls back to the
// initial 100, not to the nearest allowed value.
TEST_F(FrmDrawPctTest, ATextAngleBeyondTheRangeFallsBackToTheInitialValue) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    // The typed keys and the change of focus need an active window.
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    auto* angle = Child<TEditReal>(*form, "EditRealUtxt");
    // The second number is typed over the 250 that was accepted, so the 100 shows that the edit
    // falls back to its initial value and not to the one before.
    for (const auto& [typed, kept] : {std::pair{"250", 250.0}, {"500", 100.0}}) {
        SCOPED_TRACE(typed);
        angle->setFocus();
        angle->selectAll();
        QTest::keyClicks(angle, QString::fromLatin1(typed));
        // Moving the focus away ends the edit, which is when the typed number is checked against
        // the range. Draw gets the focus but is not clicked.
        Child<QPushButton>(*form, "ButtonDraw")->setFocus();
        EXPECT_EQ(angle->ValueReal(), kept);
    }
}

// Closed during a run, the form leaves its temporary point file to the run.
TEST_F(FrmDrawPctTest, ClosedDuringARunTheTemporaryPointFileStays) {
    const QByteArray many = ManyPoints();
    const QString file = pointFile(QStringLiteral("many.TMP"), many);
    const auto form = open(file);
    form->show();
    Child<QPushButton>(*form, "ButtonDraw")->click();
    ASSERT_TRUE(form->Running());
    // Close is disabled during a run, so this is the way out that remains. The run is stopped by
    // the time close returns, yet the file is kept, unlike after Close without a run.
    form->close(); // the window's close box
    ASSERT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Running());
    EXPECT_TRUE(QFile::exists(file));
}

// Escape in the grid with the focus closes the form as its Close button does.
TEST_F(FrmDrawPctTest, EscapeInTheGridClosesTheForm) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    auto* points = Child<TXStringGrid>(*form, "XStringGridCoo");
    points->setFocus();
    // The key goes to the grid itself and carries the escape character as its text, as a key press
    // from the keyboard does.
    QTest::sendKeyEvent(QTest::Click, points, Qt::Key_Escape, char(0x1b), Qt::NoModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
}

// A point typed cell by cell (a click, then the keys with Tab between the
// cells) is drawn: it reaches the point file handed to the CAD program.
TEST_F(FrmDrawPctTest, APointTypedIntoTheGridReachesThePointFile) {
    const auto form = open(QString());
    ASSERT_TRUE(ActivateForTyping(*form));
    auto* points = Child<TXStringGrid>(*form, "XStringGridCoo");
    ClickGridCell(*points, 1, 1);
    for (const char* cell : {"7", "100.5", "200.25", "10.75"}) {
        TypeText(points, QString::fromLatin1(cell));
        // Tab takes over the typed text and moves to the next column. The code in the last column
        // is ended with Return instead, so the cursor does not run on past the row.
        PressKey(points, Qt::Key_Tab);
    }
    TypeText(points, QStringLiteral("K1"));
    PressKey(points, Qt::Key_Return);
    const double typed[] = {7, 100.5, 200.25, 10.75};
    for (int col = 1; col <= 4; ++col)
        EXPECT_EQ(grid(*form).Cells(col, 1).toDouble(), typed[col - 1]) << col;
    EXPECT_EQ(grid(*form).Cells(5, 1), "K1");
    draw(*form);
    const QString written = Utf16LeFileText(ProgramRun().files.tempExchangeFile);
    // The file holds a line for each point with the fields between bars and the numbers with three
    // decimals, so 100.5 is written as 100.500.
    EXPECT_TRUE(written.startsWith(QStringLiteral("7|100.500|200.250|10.750|K1|")))
        << written.toStdString();
}

// The form opens with the focus in the grid. Ctrl+Tab and Ctrl+Shift+Tab
// leave it, from a cell and from an edit under way; Tab then walks every
// control of the form, file buttons, options, Draw and Close, and comes
// back to the grid.
TEST_F(FrmDrawPctTest, TheKeyboardLeavesTheGridAndReachesEveryControl) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    ASSERT_TRUE(ActivateForTyping(*form));
    auto* points = Child<TXStringGrid>(*form, "XStringGridCoo");
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "ctrl tab" : "ctrl shift tab");
        EXPECT_TRUE(FocusLeftGrid(*points, FocusAfterLeavingGrid(*points, next)));
        // The click brings the focus back into the grid, and typing opens an editor that takes the
        // focus, so the second way out starts from an edit.
        ClickGridCell(*points, 2, 1);
        TypeText(points, QStringLiteral("5"));
        ASSERT_NE(QApplication::focusWidget(), points) << "an edit is open";
        PressKey(points, next ? Qt::Key_Tab : Qt::Key_Backtab,
                 next ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(FocusLeftGrid(*points, QApplication::focusWidget()));
        // Leaving with Ctrl+Tab ends the edit as Tab does, by keeping the text.
        EXPECT_EQ(grid(*form).Cells(2, 1).toDouble(), 5) << "the edit's text is kept";
    }
    FocusAfterLeavingGrid(*points, true);
    QStringList reached;
    // The limit of 80 steps ends the loop if Tab is caught somewhere and does not come back to the
    // grid.
    for (int step = 0; step < 80 && QApplication::focusWidget() != points; ++step) {
        // The names of the parents are recorded too, because the focus can be in an inner widget:
        // a radio button stands for its group, for example.
        for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != form.get();
             w = w->parentWidget())
            reached << w->objectName();
        // The key acts on the widget that has the focus; the grid passed here does not have it
        // during this loop.
        PressKey(points, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), points) << "Tab comes back to the grid";
    for (const char* name :
         {"ButtonOpenFin", "ButtonAddCoo", "ButtonDelAll", "RadioGroupTipText",
          "CheckBoxElimPcteComune", "CheckBoxOrdonarePcte", "CheckBoxVerDen", "CheckBoxOptimizare",
          "CheckBoxDrawText", "ComboBoxFontPct", "EditRealHtxt", "EditRealWtxt", "EditRealUtxt",
          "EditRealDpct", "CheckBoxDrawLinMj", "ButtonDraw", "ButtonClose"})
        EXPECT_TRUE(reached.contains(QLatin1String(name))) << name;
}

// The focus shows where it is. Tab into the grid frames its cursor cell and
// changes nothing else; Tab onto Draw, the default button, outlines it all
// round as Tab onto Close does. Shift+Tab at the grid's first cell goes back
// to the control before the grid, from the cell and from an edit under way.
TEST_F(FrmDrawPctTest, TheFocusShowsOnTheGridAndOnDraw) {
    // Sets a definite style, since how a focus looks, and so what the pictures below show, depends
    // on it.
    ApplyVclStyle(nullptr, QStringLiteral("Windows"));
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    ASSERT_TRUE(ActivateForTyping(*form));
    auto* points = Child<TXStringGrid>(*form, "XStringGridCoo");
    QWidget* before = FocusAfterLeavingGrid(*points, false);
    ASSERT_TRUE(FocusLeftGrid(*points, before));
    // Taken with the focus outside the grid, as the picture to compare the focused one with.
    const QImage away = points->viewport()->grab().toImage();
    PressKey(points, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), points);
    ASSERT_EQ(QPoint(grid(*form).Col(), grid(*form).Row()), QPoint(1, 1));
    const QImage focused = points->viewport()->grab().toImage();
    const QRect cell = points->CellRect(1, 1);
    int outside = 0;
    // Gives the rectangle around the changed pixels in the cell and counts those changed
    // elsewhere. A count of 0 means that the rest of the grid looks as it did.
    const QRect frame = ChangedPart(away, focused, cell, outside);
    EXPECT_EQ(outside, 0);
    // The frame may lie up to two pixels inside the cell on either side.
    EXPECT_GE(frame.width(), cell.width() - 4);
    EXPECT_GE(frame.height(), cell.height() - 4);

    PressKey(points, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before) << "shift tab at the first cell";
    ClickGridCell(*points, 1, 1);
    TypeText(points, QStringLiteral("9"));
    ASSERT_NE(QApplication::focusWidget(), points) << "an edit is open";
    PressKey(points, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before) << "shift tab in an edit of the first cell";
    // The text typed before Shift+Tab replaced the name 1, so leaving backwards keeps an edit too.
    EXPECT_EQ(grid(*form).Cells(1, 1), QStringLiteral("9"));

    // Tab and Shift+Tab between Draw and Close: the style shows the focus
    // that the keyboard moved.
    auto* drawButton = Child<QPushButton>(*form, "ButtonDraw");
    auto* close = Child<QPushButton>(*form, "ButtonClose");
    // Gives the keyboard a place to start. The pictures are taken after the focus has been moved
    // by a key, because a style may not draw a focus set in another way.
    close->setFocus(Qt::OtherFocusReason);
    PressKey(close, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), drawButton);
    const QImage drawFocused = drawButton->grab().toImage();
    PressKey(close, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), close);
    const QImage closeFocused = close->grab().toImage();
    // Close has the focus now, so Draw can be pictured without it. The picture of Close without
    // the focus needs the step back that follows.
    const QImage drawPlain = drawButton->grab().toImage();
    PressKey(close, Qt::Key_Backtab, Qt::ShiftModifier);
    const QImage closePlain = close->grab().toImage();
    for (const auto& [button, plain, focusedLook] : {std::tuple(drawButton, drawPlain, drawFocused),
                                                     std::tuple(close, closePlain, closeFocused)}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // A button's picture holds nothing beyond its own rectangle, so the count of pixels
        // outside is not looked at here.
        const QRect outline = ChangedPart(plain, focusedLook, button->rect(), outside);
        EXPECT_GE(outline.width(), button->width() - 4);
        EXPECT_GE(outline.height(), button->height() - 4);
    }
}

// After "Delete all", Tab goes on to the text kind that is set ("name and
// level"), never to the scroll box of the options, which shows no focus, nor
// to another text kind; Shift+Tab from the options comes back to it.
TEST_F(FrmDrawPctTest, TabAfterDeleteAllLandsOnTheSetTextKind) {
    TProfCfgFile cfg;
    // A kind other than the first, so that landing on the first button of the group would be
    // noticed.
    cfg.CfgPuncte.TipText = 2;
    ASSERT_TRUE(cfg.WriteCfgToFile(ProgramRun().files.configFile));
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    ASSERT_TRUE(ActivateForTyping(*form));
    auto* deleteAll = Child<QPushButton>(*form, "ButtonDelAll");
    auto* set = Child<QRadioButton>(*form, "RadioGroupTipTextItem2");
    ASSERT_TRUE(set->isChecked());
    deleteAll->setFocus(Qt::TabFocusReason);
    answers.reply(QStringLiteral("Yes"));
    PressKey(deleteAll, Qt::Key_Space);
    ASSERT_EQ(shown().size(), 1) << "the question before deleting";
    ASSERT_TRUE(grid(*form).Cells(1, 1).isEmpty());
    // The question took the focus, and it has to come back to the button for the Tab below to
    // start from there.
    ASSERT_EQ(QApplication::focusWidget(), deleteAll);
    PressKey(deleteAll, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), set);
    // Round the form: Ctrl+Tab leaves the grid, where Tab moves between cells.
    auto* points = Child<TXStringGrid>(*form, "XStringGridCoo");
    QStringList reached;
    // The walk ends when it is back at its start, or after 40 steps if it does not get there; the
    // check behind the loop tells the two apart.
    for (int step = 0; step < 40 && QApplication::focusWidget() != deleteAll; ++step) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        reached << focus->objectName();
        EXPECT_EQ(qobject_cast<QScrollArea*>(focus), nullptr) << focus->objectName().toStdString();
        // A focused radio button has to be the one that is set. Other kinds of controls pass.
        EXPECT_TRUE(!qobject_cast<QRadioButton*>(focus) || focus == set)
            << focus->objectName().toStdString();
        PressKey(deleteAll, Qt::Key_Tab, focus == points ? Qt::ControlModifier : Qt::NoModifier);
    }
    EXPECT_EQ(QApplication::focusWidget(), deleteAll) << reached.join(u' ').toStdString();
    // This is where the walk backwards starts: the text kind has to be reached from the options as
    // well.
    Child<QCheckBox>(*form, "CheckBoxElimPcteComune")->setFocus(Qt::TabFocusReason);
    PressKey(deleteAll, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), set);
}

// Tab past the last cell of a typed point appends an empty row; Draw draws
// the typed point and makes nothing of the empty row.
TEST_F(FrmDrawPctTest, AnEmptyRowAppendedByTabIsNoPoint) {
    const auto form = open(QString());
    ASSERT_TRUE(ActivateForTyping(*form));
    auto* points = Child<TXStringGrid>(*form, "XStringGridCoo");
    // The last row the grid has at the start. The rows above it stay empty, so the run also has to
    // pass over those.
    const int last = grid(*form).RowCount() - 1;
    ClickGridCell(*points, 1, last);
    for (const char* cell : {"7", "100.5", "200.25", "10.75", "K1"}) {
        TypeText(points, QString::fromLatin1(cell));
        // The fifth Tab leaves the last column of the last row, and that is the one that appends a
        // row.
        PressKey(points, Qt::Key_Tab);
    }
    // The count was last + 1 before, headings included, so one row has been added. From 9 rows it
    // goes to 10.
    ASSERT_EQ(grid(*form).RowCount(), last + 2);
    EXPECT_TRUE(grid(*form).RowIsEmpty(last + 1));
    draw(*form);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'\n').toStdString();
    const QStringList written =
        Utf16LeFileText(ProgramRun().files.tempExchangeFile).split(u'\n', Qt::SkipEmptyParts);
    // One line in the file means that neither the appended row nor the empty ones above became a
    // point.
    ASSERT_EQ(written.size(), 1) << written.join(u'\n').toStdString();
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("7|100.500|200.250|10.750|K1|")));
}

// Ctrl+C and Ctrl+V in the grid run the menu's items; Paste follows the
// clipboard filled by the copy.
TEST_F(FrmDrawPctTest, CopyAndPasteKeysWorkThroughTheMenu) {
    CreateDataModuleSRN();
    // The clipboard is shared with whatever ran before, so it is emptied to let the copy below be
    // the one thing that makes Paste possible.
    QGuiApplication::clipboard()->clear();
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    ASSERT_NO_FATAL_FAILURE(ShowActive(*form));
    auto* points = Child<TXStringGrid>(*form, "XStringGridCoo");
    points->setFocus();
    // Marks a single cell, the code "ST" of the first point. The target below is the cell with the
    // "X" of the third.
    points->MarkSelection(5, 1, 5, 1);
    QTest::keyClick(points, Qt::Key_C, Qt::ControlModifier);
    points->setFocus();
    points->MarkSelection(5, 3, 5, 3);
    QTest::keyClick(points, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid(*form).Cells(5, 3), grid(*form).Cells(5, 1));
    // Both cells could be equal by being empty, so the text itself is checked as well.
    EXPECT_EQ(grid(*form).Cells(5, 3), QStringLiteral("ST"));
    FreeDataModuleSRN();
}

// The grid keeps its rows at creation in view at the form's minimum, which
// fits a 1366 x 768 screen with the options whole, and at the lowest its
// layout goes, which fits a 1920 x 1080 screen at scale 2 (540 pixels high)
// with the options scrolling.
TEST_F(FrmDrawPctTest, TheGridKeepsItsRowsAtCreationInViewAtTheMinimumHeight) {
    constexpr int FrameAllowance = 30; // the window manager's title bar and borders
    // Has to be in place before the form is created, so that the form is laid out for this screen.
    const FakeMonitorSet monitors({MonitorWithPanel({0, 0, 1366, 768}, 96, true)});
    CreateDataModuleSRN();
    {
        // Activated once shown, as the program does.
        const auto form = std::make_unique<TFormDrawPct>();
        ShowActive(*form);
        const auto* grid = Child<TXStringGrid>(*form, "XStringGridCoo");
        const auto* options = Child<QScrollArea>(*form, "ScrollBoxOptions");
        const TXStringGridCore& core = grid->Core();
        // Starts at minus one line because n rows have n - 1 lines between them. With rows of 19
        // pixels and lines of 1, nine rows give 9 * 20 - 1 = 179.
        int rowsHeight = -core.GridLineWidth();
        for (int row = 0; row < core.RowCount(); ++row)
            rowsHeight += core.RowHeights(row) + core.GridLineWidth();
        EXPECT_EQ(core.RowCount(), 9);
        struct Size {
            const char* name;
            QSize size;
            int screenHeight;
            bool optionsWhole;
        };
        // Both sizes are read before the loop changes the form's minimum.
        const Size sizes[] = {
            {"designed minimum", form->minimumSize(), 768, true},
            {"layout's minimum",
             QSize(form->minimumWidth(), form->layout()->totalMinimumSize().height()), 540, false},
        };
        for (const Size& size : sizes) {
            SCOPED_TRACE(size.name);
            // The minimum is lowered first, since a resize below it would be held at the old one.
            form->setMinimumSize(size.size);
            form->resize(size.size);
            QCoreApplication::processEvents();
            EXPECT_LE(form->height() + FrameAllowance, size.screenHeight);
            EXPECT_GE(grid->viewport()->height(), rowsHeight);
            if (size.optionsWhole) {
                // A scroll bar with a maximum of 0 has nothing to scroll, so the options are in
                // view as a whole.
                EXPECT_EQ(options->verticalScrollBar()->maximum(), 0);
            }
        }
    }
    FreeDataModuleSRN();
}

// The bar is empty once the point file of the command line is loaded and
// after a run stopped with Draw: the load's or the run's last values, queued
// for the bar, do not fill it afterwards.
TEST_F(FrmDrawPctTest, TheProgressBarIsEmptyBeforeARunAndAfterAStop) {
    const QByteArray many = ManyPoints();
    const auto form = open(pointFile(QStringLiteral("many.coo"), many));
    const auto* bar = Child<QProgressBar>(*form, "ProgressBarProcAct");
    // Delivers the values the load queued for the bar, so the check sees the bar after they have
    // arrived.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->minimum()) << "loaded, not yet run";

    QPushButton* button = Child<QPushButton>(*form, "ButtonDraw");
    button->click();
    ASSERT_TRUE(form->Running());
    // Gives the run time to send values to the bar, so that there is something to be cleared by
    // the stop.
    QTest::qWait(50);
    button->click();
    ASSERT_FALSE(form->Running());
    // Waits once more after the stop: a value queued earlier would arrive now and fill the bar
    // again.
    QTest::qWait(50);
    EXPECT_EQ(bar->value(), bar->minimum()) << "stopped";
}

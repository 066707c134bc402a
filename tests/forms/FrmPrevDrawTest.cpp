/*
 * Drives the sheet arrangement form from the exchange file it reads to the drawing program it
 * writes back. The fixture points the files of the global ProgramRun into a temporary folder; a
 * test writes the profiles there first and then constructs the form, which lists them and deletes
 * the file it has read. Clicks on ButtonAranj start a run whose results are read through
 * Run().Placed() and LstDrawPage(), and ButtonDraw or ButtonClose ends the form. Questions asked
 * on the way are answered by objects registered before the click, and messages end up in the
 * recording sink. Widgets are found by object name.
 */
#include "FrmPrevDraw.h"

#include "ArrangeChoiceAnswer.h"
#include "Container2D.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "Draw2D.h"
#include "DrawPage.h"
#include "DrawProfArrange.h"
#include "DrawProfModel.h"
#include "EditReal.h"
#include "ExchangeFileWriter.h"
#include "FisLmb.h"
#include "FormBuilder.h"
#include "FormChild.h"
#include "FormLangCheck.h"
#include "FormScreenshot.h"
#include "FrmOptAranj.h"
#include "InfoWhileShown.h"
#include "MsgDlg.h"
#include "MyIniFis.h"
#include "PrevDrawJob.h"
#include "ProgramRun.h"
#include "RecordingMessageSink.h"
#include "TextFileTestSupport.h"
#include "UnchangeableFolder.h"
#include "ZoomToReady.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A sheet arrangement form over a folder of its own; the run's files point
// into it.
class FrmPrevDrawTest : public ::testing::Test {
protected:
    // ProgramRun is global, so the paths must be set before a form is constructed, since the form
    // finds its files through them.
    FrmPrevDrawTest() {
        TProgramFiles& files = ProgramRun().files;
        files.configFile = dir.filePath(QStringLiteral("Sorvan.cfg"));
        files.settingsFile = dir.filePath(QStringLiteral("Sorvan.ini"));
        files.exchangeFile = dir.filePath(QStringLiteral("Entities.lsp"));
    }
    // Puts the whole run back to its defaults, reply text included, so that nothing leaks into the
    // next test. This body runs before the member dir removes the folder.
    ~FrmPrevDrawTest() override { ProgramRun() = TProgramRun(); }

    // Three cross sections that fit a sheet, the middle one `middleWidth` wide.
    std::unique_ptr<TFormPrevDraw> open(double middleWidth = 8) {
        // An EXPECT and not an ASSERT, because a fatal assertion needs a function returning void.
        // The file is written anew at each call, since a form opened earlier has deleted the
        // previous one; this lets a test open several forms in a loop.
        EXPECT_TRUE(
            WritePrevDrawFolder(dir.path(), {PrevDrawCross(QStringLiteral("1"), 6),
                                             PrevDrawCross(QStringLiteral("2"), middleWidth),
                                             PrevDrawCross(QStringLiteral("3"), 4)}));
        return std::make_unique<TFormPrevDraw>();
    }

    // Returns the profile numbers in list order, taking the text of each item up to its first
    // space; a text without a space is taken whole.
    static QStringList listed(const TFormPrevDraw& form) {
        QStringList items;
        for (int i = 0; i < Child<QListWidget>(form, "ListBoxListProf")->count(); ++i)
            items
                << Child<QListWidget>(form, "ListBoxListProf")->item(i)->text().section(u' ', 0, 0);
        return items;
    }

    // Returns the numbers in the order in which the run placed the profiles, which is not sorted.
    // A split profile appears once for each piece.
    static QStringList placed(const TFormPrevDraw& form) {
        QStringList numbers;
        for (const TArrangeRun::TPlaced& p : form.Run().Placed())
            numbers << p.Prof->NrProfil();
        return numbers;
    }

    QTemporaryDir dir;
    // Is not handed to a form, yet receives the messages, so it has to live as long as the forms
    // do; as a fixture member it outlives those local to a test.
    RecordingMessageSink sink;
};

// The state before any click: profiles listed, one empty sheet, drawing disabled because nothing
// is arranged, and no reply set.
TEST_F(FrmPrevDrawTest, OpensIdleWithTheJobsProfilesAndOneSheet) {
    const auto form = open();
    EXPECT_EQ(listed(*form), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(form->UseProfLong());
    EXPECT_EQ(Child<QLabel>(*form, "LabelListProf")->text(),
              QStringLiteral("Profile transversale:"));
    EXPECT_EQ(form->LstDrawPage().Count(), 1);
    EXPECT_FALSE(Child<QPushButton>(*form, "ButtonDraw")->isEnabled());
    EXPECT_EQ(Child<QButtonGroup>(*form, "RadioGroupPlnAlignItems")->buttons().size(), 4)
        << "cross sections";
    EXPECT_EQ(Child<QLabel>(*form, "LabelPlnInfo1")->text(), QStringLiteral("None"))
        << "the printer's name alone after its caption";
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    EXPECT_FALSE(QFile::exists(ProgramRun().files.exchangeFile)) << "read and deleted";
}

// An exchange file read that cannot be deleted: its profiles are listed, and
// the user is told that the file stays, naming it and its folder.
TEST_F(FrmPrevDrawTest, AnExchangeFileThatCannotBeDeletedIsListedAndTold) {
    ASSERT_TRUE(WritePrevDrawFolder(dir.path(), {PrevDrawCross(QStringLiteral("1"), 6),
                                                 PrevDrawCross(QStringLiteral("2"), 8)}));
    // The folder is locked after the exchange file is written and before the form reads it. The
    // guard is declared ahead of the form and so outlives it. Where the platform cannot provide
    // such a folder, the test is skipped with the reason.
    const UnchangeableFolder unchangeable(dir.path());
    if (!unchangeable.unavailable().empty())
        GTEST_SKIP() << unchangeable.unavailable();
    const TFormPrevDraw form;
    EXPECT_EQ(listed(form), (QStringList{"1", "2"}));
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].contains(
        QStringLiteral("„Entities.lsp” in the folder „%1”").arg(dir.path())))
        << sink.errors[0].toStdString();
    EXPECT_TRUE(QFile::exists(ProgramRun().files.exchangeFile));
}

TEST_F(FrmPrevDrawTest, UnreadableExchangeFileLeavesNothingToArrange) {
    ASSERT_TRUE(WritePrevDrawFolder(dir.path(), {}));
    QFile exchange(ProgramRun().files.exchangeFile);
    // Opening for writing truncates the file, so these bytes replace the valid one written above.
    ASSERT_TRUE(exchange.open(QIODevice::WriteOnly));
    exchange.write("\xff\xfe garbage");
    exchange.close();
    TFormPrevDraw form;
    EXPECT_EQ(Child<QListWidget>(form, "ListBoxListProf")->count(), 0);
    // With an empty list the click must leave the form as it was: no arrangement, still the one
    // sheet, and drawing disabled.
    Child<QPushButton>(form, "ButtonAranj")->click();
    EXPECT_FALSE(form.Run().HasAranjProf());
    EXPECT_EQ(form.LstDrawPage().Count(), 1);
    EXPECT_FALSE(Child<QPushButton>(form, "ButtonDraw")->isEnabled());
}

// Starting from 1, 2, 3, moving the first down gives 2, 1, 3, and moving the last up then gives 2,
// 3, 1. The run must follow that order and not the order of the file.
TEST_F(FrmPrevDrawTest, ListOrderIsPlacingOrderAndTheMoveButtonsChangeIt) {
    const auto form = open();
    QListWidget* list = Child<QListWidget>(*form, "ListBoxListProf");
    list->setCurrentRow(0);
    // A move button is disabled where its direction has no neighbour: up on the first row, down on
    // the last.
    EXPECT_FALSE(Child<QToolButton>(*form, "ToolButtonLst_MoveUp")->isEnabled());
    EXPECT_TRUE(Child<QToolButton>(*form, "ToolButtonLst_MoveDown")->isEnabled());
    Child<QToolButton>(*form, "ToolButtonLst_MoveDown")->click();
    EXPECT_EQ(listed(*form), (QStringList{"2", "1", "3"}));
    // The selection travels with the moved profile, so repeated clicks keep moving the same one.
    EXPECT_EQ(list->currentRow(), 1);
    list->setCurrentRow(2);
    EXPECT_FALSE(Child<QToolButton>(*form, "ToolButtonLst_MoveDown")->isEnabled());
    Child<QToolButton>(*form, "ToolButtonLst_MoveUp")->click();
    EXPECT_EQ(listed(*form), (QStringList{"2", "3", "1"}));

    Child<QPushButton>(*form, "ButtonAranj")->click();
    EXPECT_EQ(placed(*form), (QStringList{"2", "3", "1"}));
    EXPECT_TRUE(Child<QPushButton>(*form, "ButtonDraw")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*form, "ButtonAranj")->isEnabled())
        << "options disabled while arranged";
    // The form is not shown here; isVisibleTo asks whether the button would show if the form did.
    EXPECT_FALSE(Child<QToolButton>(*form, "ToolButtonLst_MoveUp")->isVisibleTo(form.get()));
}

// A longitudinal profile too long for its sheet, split into pieces on the
// sheets: each piece keeps the profile's handle under a number of its own, so
// a click on the listed profile shows the last piece of it.
TEST_F(FrmPrevDrawTest, AClickOnASplitProfileShowsItsLastPiece) {
    ProfileDataBlock road;
    road.Hnd = QStringLiteral("2D1");
    road.IsProfLong = true;
    road.NrProfil = QStringLiteral("R1");
    // Ten rows: nine carry 200 and the last carries 0, together 1800, while the first value cycles
    // through 100, 101 and 102.
    for (int i = 0; i < 10; ++i)
        road.Rows.push_back(ExchangeRow(100 + (i % 3), i < 9 ? 200 : 0, "S"));
    road.EndReached = true;
    ASSERT_TRUE(WritePrevDrawFolder(dir.path(), {road}, true));
    TFormPrevDraw form;
    form.show();
    // Answers the question raised when the profile does not fit, so it must exist before the click
    // below.
    ArrangeChoiceAnswer split(acShorten);
    Child<QPushButton>(form, "ButtonAranj")->click();
    // A reference into the run, not a copy: it holds as long as this arrangement is neither
    // discarded nor repeated.
    const std::vector<TArrangeRun::TPlaced>& pieces = form.Run().Placed();
    ASSERT_GE(pieces.size(), 2u);
    TDrawProf& last = static_cast<TDrawProfArrange&>(*pieces.back().Prof).Prof();
    // Makes sure the case is the intended one: the last piece shares the handle of the profile but
    // not its number, so a lookup by number would not find it.
    ASSERT_EQ(last.Hnd, road.Hnd);
    ASSERT_NE(last.NrProfil, road.NrProfil);

    const TDraw2D& view = *Child<TDraw2D>(form, "Draw2DPrev");
    // The part of the world the preview shows now; comparing two of these tells whether the view
    // was zoomed.
    const auto window = [&view] {
        return QRectF(QPointF(view.WorldXMin(), view.WorldYMin()),
                      QPointF(view.WorldXMax(), view.WorldYMax()));
    };
    const QRectF allSheets = window();
    QListWidget& list = *Child<QListWidget>(form, "ListBoxListProf");
    // Row 0 may already be the current one. With the selection cleared, setting the row selects it
    // again and the form is notified.
    list.clearSelection();
    list.setCurrentRow(0);
    const QRectF shown = window();
    // Zooms to the last piece directly. If the window stays the same, the selection had already
    // zoomed there; the comparison with allSheets rules out that the view simply did not move.
    last.ZoomAll();
    EXPECT_EQ(shown, window()) << "the last piece";
    EXPECT_NE(shown, allSheets);
}

// Each option is changed on a fresh arranged form. The change must drop the placed profiles and
// the extra sheets at once, and the next run must place all three again.
TEST_F(FrmPrevDrawTest, OptionChangesDiscardTheArrangement) {
    struct Change {
        const char* name;
        std::function<void(TFormPrevDraw&)> apply;
    };
    const Change changes[] = {
        {"columns", [](TFormPrevDraw& f) { Child<QSpinBox>(f, "SpinEditPlnNrCol")->setValue(2); }},
        {"rows", [](TFormPrevDraw& f) { Child<QSpinBox>(f, "SpinEditPlnNrRow")->setValue(3); }},
        {"first number",
         [](TFormPrevDraw& f) {
             Child<QLineEdit>(f, "EditPlnNrStart")->setText(QStringLiteral("5"));
             emit Child<QLineEdit>(f, "EditPlnNrStart")->editingFinished();
         }},
        {"vertical distance",
         [](TFormPrevDraw& f) {
             Child<TEditReal>(f, "EditRealPlnDistProfV")->SetValueReal(f.DistProfV() + 5);
             emit Child<TEditReal>(f, "EditRealPlnDistProfV")->editingFinished();
         }},
        {"horizontal distance",
         [](TFormPrevDraw& f) {
             Child<TEditReal>(f, "EditRealPlnDistProfO")->SetValueReal(f.DistProfO() + 5);
             emit Child<TEditReal>(f, "EditRealPlnDistProfO")->editingFinished();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const auto form = open();
        Child<QPushButton>(*form, "ButtonAranj")->click();
        ASSERT_TRUE(form->Run().HasAranjProf());
        change.apply(*form);
        EXPECT_FALSE(form->Run().HasAranjProf());
        EXPECT_TRUE(form->Run().Placed().empty());
        EXPECT_EQ(form->LstDrawPage().Count(), 1) << "the first sheet again";
        EXPECT_FALSE(Child<QPushButton>(*form, "ButtonDraw")->isEnabled());
        // The next run uses the new option and starts at the first sheet.
        Child<QPushButton>(*form, "ButtonClear")->click();
        Child<QPushButton>(*form, "ButtonAranj")->click();
        EXPECT_EQ(placed(*form).size(), 3);
        // The distance rows come after the one that sets 5 and use the same settings file, yet
        // expect 1. A first number typed in a form that was not closed by its button must
        // therefore not reach the next form.
        EXPECT_EQ(form->LstDrawPage().GetNrPage(0),
                  QString::fromLatin1(change.name) == QLatin1String("first number")
                      ? QStringLiteral("5")
                      : QStringLiteral("1"));
    }
}

// A change of 5e-9 counts as none: the arrangement survives, and the stored distance and spacing
// stay exactly equal, not merely close, so tiny edits cannot add up.
TEST_F(FrmPrevDrawTest, DistancesWithinTheToleranceChangeNothing) {
    const auto form = open();
    Child<QPushButton>(*form, "ButtonAranj")->click();
    const double spaceV = form->RectPos().SpaceV();
    const double distV = form->DistProfV();
    Child<TEditReal>(*form, "EditRealPlnDistProfV")->SetValueReal(distV + 5e-9);
    emit Child<TEditReal>(*form, "EditRealPlnDistProfV")->editingFinished();
    EXPECT_TRUE(form->Run().HasAranjProf());
    EXPECT_EQ(form->DistProfV(), distV);
    EXPECT_EQ(form->RectPos().SpaceV(), spaceV);

    Child<TEditReal>(*form, "EditRealPlnDistProfV")->SetValueReal(distV + 2);
    emit Child<TEditReal>(*form, "EditRealPlnDistProfV")->editingFinished();
    EXPECT_DOUBLE_EQ(form->DistProfV(), distV + 2);
    // The spacing follows the distance in proportion. With a distance of 10 and a spacing of 5,
    // for example, a new distance of 12 gives 5 / 10 * 12 = 6.
    EXPECT_DOUBLE_EQ(form->RectPos().SpaceV(), spaceV / distV * (distV + 2));
}

// Unlike the options above, a new alignment keeps the run and its sheets. It changes the alignment
// of the placing rectangle and the TipAlign of the listed profiles.
TEST_F(FrmPrevDrawTest, AlignmentResetsOnlyThePlacement) {
    const auto form = open();
    Child<QPushButton>(*form, "ButtonAranj")->click();
    const QStringList before = placed(*form);
    const int sheets = form->LstDrawPage().Count();
    // The options are disabled while an arrangement exists; the group's
    // click as it would come.
    Child<QButtonGroup>(*form, "RadioGroupPlnAlignItems")->button(1)->setChecked(true);
    emit Child<QButtonGroup>(*form, "RadioGroupPlnAlignItems")->idClicked(1);
    EXPECT_EQ(form->RectPos().AlignStyle(), TRectAlignment::aRight);
    EXPECT_EQ(placed(*form), before) << "the arrangement stays";
    EXPECT_EQ(form->LstDrawPage().Count(), sheets);
    for (int i = 0; i < Child<QListWidget>(*form, "ListBoxListProf")->count(); ++i) {
        // The list items carry the address of their profile as an integer under UserRole. The
        // pointer is good only while the form keeps that profile alive, and the type must match
        // what was stored.
        const auto* prof = reinterpret_cast<TDrawProf*>(Child<QListWidget>(*form, "ListBoxListProf")
                                                            ->item(i)
                                                            ->data(Qt::UserRole)
                                                            .value<quintptr>());
        EXPECT_EQ(prof->TipAlign, 1);
    }
}

// The language table refers to widgets by name, so renaming a control without its table line shows
// up here. The language file is read from the folder of the test program and has to be there.
TEST_F(FrmPrevDrawTest, EveryLanguageLineNamesTheFormOrAControl) {
    const auto form = open();
    ExpectLangTableNamesResolve(*form, PrevDrawLangTable());
    // Hints are the part of their lines after ";".
    TLangFile english(-1);
    ASSERT_TRUE(english.LoadLangFromFile(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/Sorvan-english.lng")));
    ApplyLangTable(*form, PrevDrawLangTable(), english);
    EXPECT_EQ(Child<QToolButton>(*form, "ZoomAll")->toolTip(), QStringLiteral("Zoom to all"));
    EXPECT_EQ(Child<QToolButton>(*form, "ToolButtonLst_MoveUp")->toolTip(),
              QStringLiteral("Move the profile up"));
    EXPECT_EQ(Child<QPushButton>(*form, "ButtonAranj")->text(), QStringLiteral("Arrange"));
}

// Longitudinal profiles have no connection point: their alignment group lacks
// the last item and is lower by its pitch (at 96 per inch), also where the
// options have more room than they need.
TEST_F(FrmPrevDrawTest, LongitudinalAlignmentGroupIsLowerByOneDesignedItem) {
    // Filled by the lambda through its reference capture, so it holds the item height from the
    // last form opened.
    int pitch = 0;
    const auto alignGroupHeight = [this, &pitch](bool longitudinal) {
        // The longitudinal form is opened with no profile at all; the flag passed on to
        // WritePrevDrawFolder decides the kind, not the contents.
        std::vector<ProfileDataBlock> blocks;
        if (!longitudinal)
            blocks.push_back(PrevDrawCross(QStringLiteral("1"), 6));
        EXPECT_TRUE(WritePrevDrawFolder(dir.path(), blocks, longitudinal));
        TFormPrevDraw form;
        EXPECT_EQ(form.UseProfLong(), longitudinal);
        EXPECT_EQ(Child<QButtonGroup>(form, "RadioGroupPlnAlignItems")->buttons().size(),
                  longitudinal ? 3 : 4);
        auto* options = Child<QWidget>(form, "ScrollBoxOptions");
        // Gives the options 60 pixels more than they ask for. A group that stretched to use them
        // would hide the difference of one item, so its height is compared with its size hint
        // below.
        options->setFixedHeight(options->sizeHint().height() + 60);
        form.show();
        // Heights are final only after the layout has run and the pending events are handled;
        // measured earlier they could still be the initial ones.
        form.layout()->activate();
        QCoreApplication::processEvents();
        pitch = Child<QWidget>(form, "RadioGroupPlnAlignItem0")->height();
        const QGroupBox* group = Child<QGroupBox>(form, "RadioGroupPlnAlign");
        EXPECT_EQ(group->height(), group->sizeHint().height()) << "only what its items need";
        return group->height();
    };
    const int cross = alignGroupHeight(false);
    const int longitudinal = alignGroupHeight(true);
    // The designed 16 pixels, or the style's radio button where it is taller.
    EXPECT_GE(pitch, 16);
    // Four items against three: with a pitch of 16 pixels the cross section group is exactly 16
    // higher.
    EXPECT_EQ(cross - longitudinal, pitch);
}

// The preview back in its ready mode releases its zoom buttons and hides its
// cursor.
TEST_F(FrmPrevDrawTest, ReadyPreviewReleasesItsButtonsAndHidesItsCursor) {
    const auto form = open();
    form->show();
    ExpectReadyViewReleasesAndHidesItsCursor(*Child<TDraw2D>(*form, "Draw2DPrev"),
                                             *Child<QToolButton>(*form, "ZoomIn"));
}

// A section too wide for the sheet, placed by hand: while it waits nothing may
// change the lists, and the click places it.
TEST_F(FrmPrevDrawTest, HandPlacementKeepsTheOptionsDisabledUntilTheClick) {
    // The second section is 400 wide and does not fit, so the run places 1, asks once, and stops
    // at 2 to wait for the hand.
    const auto form = open(400);
    form->show();
    ArrangeChoiceAnswer manual(acByHand);
    Child<QPushButton>(*form, "ButtonAranj")->click();
    ASSERT_TRUE(form->Run().IsWaitingForHand());
    EXPECT_EQ(manual.shown, 1);
    EXPECT_EQ(placed(*form), QStringList{"1"});
    for (QWidget* control : std::initializer_list<QWidget*>{
             Child<QPushButton>(*form, "ButtonAranj"), Child<QPushButton>(*form, "ButtonClear"),
             Child<QPushButton>(*form, "ButtonDraw"), Child<QSpinBox>(*form, "SpinEditPlnNrCol"),
             Child<QSpinBox>(*form, "SpinEditPlnNrRow"), Child<QLineEdit>(*form, "EditPlnNrStart"),
             Child<QGroupBox>(*form, "RadioGroupPlnAlign")})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // A click on a disabled button does nothing, but setValue works on a disabled spin box. So the
    // form itself has to refuse the new column count while it waits, and the number of columns
    // stays 1.
    Child<QPushButton>(*form, "ButtonClear")->click();
    Child<QSpinBox>(*form, "SpinEditPlnNrCol")->setValue(3);
    EXPECT_TRUE(form->Run().IsWaitingForHand());
    EXPECT_EQ(form->RectPos().NumberOfColumns(), 1);

    // One click places the waiting section and lets the run go on, so 3 is placed as well by the
    // time the click returns.
    QTest::mouseClick(Child<TDraw2D>(*form, "Draw2DPrev"), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_FALSE(form->Run().IsWaitingForHand());
    EXPECT_EQ(placed(*form), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(Child<QPushButton>(*form, "ButtonDraw")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(*form, "ButtonClear")->isEnabled());
}

TEST_F(FrmPrevDrawTest, DrawingWritesTheSheetsAndProfilesOrLeavesTheFormOpen) {
    const auto form = open();
    form->show();
    Child<QPushButton>(*form, "ButtonAranj")->click();
    ASSERT_TRUE(Child<QPushButton>(*form, "ButtonDraw")->isEnabled());
    // A folder where the exchange file should be: nothing can be written.
    const QString exchange = ProgramRun().files.exchangeFile;
    // The form has deleted the exchange file it read, which frees the path for a folder of the
    // same name; opening it for writing then fails.
    ASSERT_TRUE(QDir().mkpath(exchange));
    Child<QPushButton>(*form, "ButtonDraw")->click();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty()) << "no program to load";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), 0);
    // The failure may be reported through either kind of message, so one of the two lists having
    // an entry is enough.
    EXPECT_FALSE(sink.errors.isEmpty() && sink.cannotSave.isEmpty()) << "the failure is shown";

    // The same form tries again without a new arrangement, so the failed attempt must have kept
    // the placed profiles.
    ASSERT_TRUE(QDir().rmdir(exchange));
    Child<QPushButton>(*form, "ButtonDraw")->click();
    // The reply names what is to be run on the written program, so it is set only after a
    // successful write.
    EXPECT_EQ(ProgramRun().replyText, QStringLiteral("(InsProfile)"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrOk);
    QFile program(exchange);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray text = program.readAll();
    EXPECT_TRUE(text.contains("(qvip 3)")) << "the three profiles after the sheets";
    EXPECT_LT(text.indexOf("IBK_3"), text.indexOf("(qvip 3)"));
}

TEST_F(FrmPrevDrawTest, SettingsAreReadBoundedAndWrittenAtClose) {
    {
        // The inner block ends this object before the form opens the same file. The width of 9999
        // lies far above the upper bound of 500 checked below.
        TIniFis ini(ProgramRun().files.settingsFile, false, true);
        ini.WriteInteger(QStringLiteral("FormPrevDraw setting"), QStringLiteral("ListWidth"), 9999);
        ini.WriteString(QStringLiteral("FormPrevDraw setting"), QStringLiteral("PageStart"),
                        QStringLiteral("7"));
        // The preview takes its background colour from the section of another form, not from its
        // own.
        ini.WriteInteger(QStringLiteral("FormCfgProf setting"), QStringLiteral("Preview BgrColor"),
                         0x336699);
    }
    const auto form = open();
    form->show();
    EXPECT_EQ(Child<QLineEdit>(*form, "EditPlnNrStart")->text(), QStringLiteral("7"));
    EXPECT_EQ(Child<TDraw2D>(*form, "Draw2DPrev")->Color(), 0x336699u);
    EXPECT_LE(Child<QWidget>(*form, "PanelStg")->width(), 500);
    Child<QLineEdit>(*form, "EditPlnNrStart")->setText(QStringLiteral("9"));
    // Closing without drawing saves the settings but leaves the reply empty.
    Child<QPushButton>(*form, "ButtonClose")->click();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    const QString section = QStringLiteral("FormPrevDraw setting");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("PageStart"), {}), QStringLiteral("9"));
    const int width = ini.ReadInteger(section, QStringLiteral("ListWidth"), 0);
    // The width written back is the bounded one, between 260 and 500, so the stored 9999 does not
    // survive.
    EXPECT_GE(width, 260);
    EXPECT_LE(width, 500);
    EXPECT_TRUE(ini.ValueExists(section, QStringLiteral("DPI")));
}

// In a settings file the user may not write, a first sheet number the user
// chose is told once in the task, after the form's own memory (placement,
// list width) was kept there without a word: an information while the form
// still shows, before its window, the mode's last, closes and ends the
// program.
TEST_F(FrmPrevDrawTest, AFirstSheetNumberTheSettingsFileCannotTakeIsToldOnceWhileTheFormShows) {
    const QString settings = ProgramRun().files.settingsFile;
    const QString section = QStringLiteral("FormPrevDraw setting");
    TIniFis(settings, false, true)
        .WriteString(section, QStringLiteral("PageStart"), QStringLiteral("1"));
    // Kept to show at the end that the file on disk did not change by a single byte.
    const QByteArray before = FileBytes(settings);
    ASSERT_TRUE(
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The first value equals the stored 1, so there is nothing to tell. The 3 is a change and
    // brings the message. The 4 is a change too, but the user has been told already.
    for (const char* first : {"1", "3", "4"}) {
        SCOPED_TRACE(first);
        const auto form = open();
        const InfoWhileShown watch(*form);
        form->show();
        Child<QLineEdit>(*form, "EditPlnNrStart")->setText(QString::fromLatin1(first));
        emit Child<QLineEdit>(*form, "EditPlnNrStart")->editingFinished();
        Child<QPushButton>(*form, "ButtonAranj")->click();
        Child<QPushButton>(*form, "ButtonClose")->click();
        EXPECT_FALSE(form->isVisible());
        // The list gets an entry for each information, telling whether the form was visible then.
        // One true means a single message before the window closed; an empty list means none came.
        EXPECT_EQ(watch.formShown, *first == '3' ? QList<bool>{true} : QList<bool>{});
    }
    EXPECT_TRUE(sink.errors.isEmpty());
    ASSERT_EQ(sink.infos.size(), 1);
    EXPECT_TRUE(sink.infos[0].contains(
        QStringLiteral("„Sorvan.ini” in the folder „%1”").arg(QFileInfo(settings).absolutePath())));
    EXPECT_TRUE(sink.infos[0].contains(QStringLiteral("are not saved in it")));
    // Reading gives the 4 although the file still holds 1: values that could not be written are
    // kept in memory for the rest of the run.
    EXPECT_EQ(TIniFis(settings, true, true).ReadString(section, QStringLiteral("PageStart"), {}),
              QStringLiteral("4"));
    EXPECT_EQ(FileBytes(settings), before);
}

// The arranged form as it shows, saved beside the tests for a look.
TEST_F(FrmPrevDrawTest, ArrangedFormPaintsItsPreview) {
    // The data module is created before the form and freed at the end of the test.
    CreateDataModuleSRN();
    const auto form = open();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Counted before arranging, when the preview holds the empty sheet, so that a higher count
    // afterwards must come from the profiles.
    const int sheetOnly = Child<TDraw2D>(*form, "Draw2DPrev")->Container2D().CountObj();
    Child<QPushButton>(*form, "ButtonAranj")->click();
    EXPECT_GT(Child<TDraw2D>(*form, "Draw2DPrev")->Container2D().CountObj(), sheetOnly)
        << "the profiles drawn";
    const QImage image = form->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QImage preview = Child<TDraw2D>(*form, "Draw2DPrev")->grab().toImage();
    EXPECT_GT(preview.width(), 300);
    // Something else than the background is drawn in the preview.
    bool drawn = false;
    // Looks at every second pixel in both directions and stops at the first that differs from the
    // top left corner, which is taken as background.
    for (int y = 0; y < preview.height() && !drawn; y += 2)
        for (int x = 0; x < preview.width() && !drawn; x += 2)
            drawn = preview.pixel(x, y) != preview.pixel(0, 0);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(SaveFormScreenshot(image, QStringLiteral("FormPrevDraw-arranged.png")));
    FreeDataModuleSRN();
}

} // namespace

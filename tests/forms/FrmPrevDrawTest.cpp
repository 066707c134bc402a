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
#include "FrmOptAranj.h"
#include "MsgDlg.h"
#include "MyIniFis.h"
#include "PrevDrawJob.h"
#include "ProgramRun.h"
#include "RecordingMessageSink.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A sheet arrangement form over a folder of its own; the run's files point
// into it.
class FormPrevDrawTest : public ::testing::Test {
protected:
    FormPrevDrawTest() {
        TProgramFiles& files = ProgramRun().files;
        files.configFile = dir.filePath(QStringLiteral("Sorvan.cfg"));
        files.settingsFile = dir.filePath(QStringLiteral("Sorvan.ini"));
        files.exchangeFile = dir.filePath(QStringLiteral("Entities.lsp"));
    }
    ~FormPrevDrawTest() override { ProgramRun() = TProgramRun(); }

    // Three cross sections that fit a sheet, the middle one `middleWidth` wide.
    std::unique_ptr<TFormPrevDraw> open(double middleWidth = 8) {
        EXPECT_TRUE(
            WritePrevDrawFolder(dir.path(), {PrevDrawCross(QStringLiteral("1"), 6),
                                             PrevDrawCross(QStringLiteral("2"), middleWidth),
                                             PrevDrawCross(QStringLiteral("3"), 4)}));
        return std::make_unique<TFormPrevDraw>();
    }

    static QStringList listed(const TFormPrevDraw& form) {
        QStringList items;
        for (int i = 0; i < form.ListBoxListProf()->count(); ++i)
            items << form.ListBoxListProf()->item(i)->text().section(u' ', 0, 0);
        return items;
    }

    static QStringList placed(const TFormPrevDraw& form) {
        QStringList numbers;
        for (const TArrangeRun::TPlaced& p : form.Run().Placed())
            numbers << p.Prof->NrProfil();
        return numbers;
    }

    QTemporaryDir dir;
    RecordingMessageSink sink;
};

TEST_F(FormPrevDrawTest, OpensIdleWithTheJobsProfilesAndOneSheet) {
    const auto form = open();
    EXPECT_EQ(listed(*form), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(form->UseProfLong());
    EXPECT_EQ(form->LabelListProf()->text(), QStringLiteral("Profile transversale:"));
    EXPECT_EQ(form->LstDrawPage().Count(), 1);
    EXPECT_FALSE(form->ButtonDraw()->isEnabled());
    EXPECT_EQ(form->RadioGroupPlnAlignItems()->buttons().size(), 4) << "cross sections";
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    EXPECT_FALSE(QFile::exists(ProgramRun().files.exchangeFile)) << "read and deleted";
}

TEST_F(FormPrevDrawTest, UnreadableExchangeFileLeavesNothingToArrange) {
    ASSERT_TRUE(WritePrevDrawFolder(dir.path(), {}));
    QFile exchange(ProgramRun().files.exchangeFile);
    ASSERT_TRUE(exchange.open(QIODevice::WriteOnly));
    exchange.write("\xff\xfe garbage");
    exchange.close();
    TFormPrevDraw form;
    EXPECT_EQ(form.ListBoxListProf()->count(), 0);
    form.ButtonAranj()->click();
    EXPECT_FALSE(form.Run().HasAranjProf());
    EXPECT_EQ(form.LstDrawPage().Count(), 1);
    EXPECT_FALSE(form.ButtonDraw()->isEnabled());
}

TEST_F(FormPrevDrawTest, ListOrderIsPlacingOrderAndTheMoveButtonsChangeIt) {
    const auto form = open();
    QListWidget* list = form->ListBoxListProf();
    list->setCurrentRow(0);
    EXPECT_FALSE(form->ToolButtonLstMoveUp()->isEnabled());
    EXPECT_TRUE(form->ToolButtonLstMoveDown()->isEnabled());
    form->ToolButtonLstMoveDown()->click();
    EXPECT_EQ(listed(*form), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(list->currentRow(), 1);
    list->setCurrentRow(2);
    EXPECT_FALSE(form->ToolButtonLstMoveDown()->isEnabled());
    form->ToolButtonLstMoveUp()->click();
    EXPECT_EQ(listed(*form), (QStringList{"2", "3", "1"}));

    form->ButtonAranj()->click();
    EXPECT_EQ(placed(*form), (QStringList{"2", "3", "1"}));
    EXPECT_TRUE(form->ButtonDraw()->isEnabled());
    EXPECT_FALSE(form->ButtonAranj()->isEnabled()) << "options disabled while arranged";
    EXPECT_FALSE(form->ToolButtonLstMoveUp()->isVisibleTo(form.get()));
}

TEST_F(FormPrevDrawTest, OptionChangesDiscardTheArrangement) {
    struct Change {
        const char* name;
        std::function<void(TFormPrevDraw&)> apply;
    };
    const Change changes[] = {
        {"columns", [](TFormPrevDraw& f) { f.SpinEditPlnNrCol()->setValue(2); }},
        {"rows", [](TFormPrevDraw& f) { f.SpinEditPlnNrRow()->setValue(3); }},
        {"first number",
         [](TFormPrevDraw& f) {
             f.EditPlnNrStart()->setText(QStringLiteral("5"));
             emit f.EditPlnNrStart()->editingFinished();
         }},
        {"vertical distance",
         [](TFormPrevDraw& f) {
             f.EditRealPlnDistProfV()->SetValueReal(f.DistProfV() + 5);
             emit f.EditRealPlnDistProfV()->editingFinished();
         }},
        {"horizontal distance",
         [](TFormPrevDraw& f) {
             f.EditRealPlnDistProfO()->SetValueReal(f.DistProfO() + 5);
             emit f.EditRealPlnDistProfO()->editingFinished();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const auto form = open();
        form->ButtonAranj()->click();
        ASSERT_TRUE(form->Run().HasAranjProf());
        change.apply(*form);
        EXPECT_FALSE(form->Run().HasAranjProf());
        EXPECT_TRUE(form->Run().Placed().empty());
        EXPECT_EQ(form->LstDrawPage().Count(), 1) << "the first sheet again";
        EXPECT_FALSE(form->ButtonDraw()->isEnabled());
        // The next run uses the new option and starts at the first sheet.
        form->ButtonClear()->click();
        form->ButtonAranj()->click();
        EXPECT_EQ(placed(*form).size(), 3);
        EXPECT_EQ(form->LstDrawPage().GetNrPage(0),
                  QString::fromLatin1(change.name) == QLatin1String("first number")
                      ? QStringLiteral("5")
                      : QStringLiteral("1"));
    }
}

TEST_F(FormPrevDrawTest, DistancesWithinTheToleranceChangeNothing) {
    const auto form = open();
    form->ButtonAranj()->click();
    const double spaceV = form->RectPos().SpaceV();
    const double distV = form->DistProfV();
    form->EditRealPlnDistProfV()->SetValueReal(distV + 5e-9);
    emit form->EditRealPlnDistProfV()->editingFinished();
    EXPECT_TRUE(form->Run().HasAranjProf());
    EXPECT_EQ(form->DistProfV(), distV);
    EXPECT_EQ(form->RectPos().SpaceV(), spaceV);

    form->EditRealPlnDistProfV()->SetValueReal(distV + 2);
    emit form->EditRealPlnDistProfV()->editingFinished();
    EXPECT_DOUBLE_EQ(form->DistProfV(), distV + 2);
    EXPECT_DOUBLE_EQ(form->RectPos().SpaceV(), spaceV / distV * (distV + 2));
}

TEST_F(FormPrevDrawTest, AlignmentResetsOnlyThePlacement) {
    const auto form = open();
    form->ButtonAranj()->click();
    const QStringList before = placed(*form);
    const int sheets = form->LstDrawPage().Count();
    // The options are disabled while an arrangement exists; the group's
    // click as it would come.
    form->RadioGroupPlnAlignItems()->button(1)->setChecked(true);
    emit form->RadioGroupPlnAlignItems()->idClicked(1);
    EXPECT_EQ(form->RectPos().AlignStyle(), TRectAlignment::aRight);
    EXPECT_EQ(placed(*form), before) << "the arrangement stays";
    EXPECT_EQ(form->LstDrawPage().Count(), sheets);
    for (int i = 0; i < form->ListBoxListProf()->count(); ++i) {
        const auto* prof = reinterpret_cast<TDrawProf*>(
            form->ListBoxListProf()->item(i)->data(Qt::UserRole).value<quintptr>());
        EXPECT_EQ(prof->TipAlign, 1);
    }
}

// A section too wide for the sheet, placed by hand: while it waits nothing may
// change the lists, and the click places it.
TEST_F(FormPrevDrawTest, HandPlacementKeepsTheOptionsDisabledUntilTheClick) {
    const auto form = open(400);
    form->show();
    ArrangeChoiceAnswer manual(acByHand);
    form->ButtonAranj()->click();
    ASSERT_TRUE(form->Run().IsWaitingForHand());
    EXPECT_EQ(manual.shown, 1);
    EXPECT_EQ(placed(*form), QStringList{"1"});
    for (QWidget* control : std::initializer_list<QWidget*>{
             form->ButtonAranj(), form->ButtonClear(), form->ButtonDraw(), form->SpinEditPlnNrCol(),
             form->SpinEditPlnNrRow(), form->EditPlnNrStart(), form->RadioGroupPlnAlign()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    form->ButtonClear()->click();
    form->SpinEditPlnNrCol()->setValue(3);
    EXPECT_TRUE(form->Run().IsWaitingForHand());
    EXPECT_EQ(form->RectPos().NumberOfColumns(), 1);

    QTest::mouseClick(form->Draw2DPrev(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_FALSE(form->Run().IsWaitingForHand());
    EXPECT_EQ(placed(*form), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(form->ButtonDraw()->isEnabled());
    EXPECT_TRUE(form->ButtonClear()->isEnabled());
}

TEST_F(FormPrevDrawTest, DrawingWritesTheSheetsAndProfilesOrLeavesTheFormOpen) {
    const auto form = open();
    form->show();
    form->ButtonAranj()->click();
    ASSERT_TRUE(form->ButtonDraw()->isEnabled());
    // A folder where the exchange file should be: nothing can be written.
    const QString exchange = ProgramRun().files.exchangeFile;
    ASSERT_TRUE(QDir().mkpath(exchange));
    form->ButtonDraw()->click();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty()) << "no program to load";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), 0);
    EXPECT_FALSE(sink.errors.isEmpty() && sink.cannotSave.isEmpty()) << "the failure is shown";

    ASSERT_TRUE(QDir().rmdir(exchange));
    form->ButtonDraw()->click();
    EXPECT_EQ(ProgramRun().replyText, QStringLiteral("(InsProfile)"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrOk);
    QFile program(exchange);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray text = program.readAll();
    EXPECT_TRUE(text.contains("(qvip 3)")) << "the three profiles after the sheets";
    EXPECT_LT(text.indexOf("IBK_3"), text.indexOf("(qvip 3)"));
}

TEST_F(FormPrevDrawTest, SettingsAreReadBoundedAndWrittenAtClose) {
    {
        TIniFis ini(ProgramRun().files.settingsFile, false, true);
        ini.WriteInteger(QStringLiteral("FormPrevDraw setting"), QStringLiteral("ListWidth"), 9999);
        ini.WriteString(QStringLiteral("FormPrevDraw setting"), QStringLiteral("PageStart"),
                        QStringLiteral("7"));
        ini.WriteInteger(QStringLiteral("FormCfgProf setting"), QStringLiteral("Preview BgrColor"),
                         0x336699);
    }
    const auto form = open();
    form->show();
    EXPECT_EQ(form->EditPlnNrStart()->text(), QStringLiteral("7"));
    EXPECT_EQ(form->Draw2DPrev()->Color(), 0x336699u);
    EXPECT_LE(form->findChild<QWidget*>(QStringLiteral("PanelStg"))->width(), 500);
    form->EditPlnNrStart()->setText(QStringLiteral("9"));
    form->ButtonClose()->click();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    const QString section = QStringLiteral("FormPrevDraw setting");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("PageStart"), {}), QStringLiteral("9"));
    const int width = ini.ReadInteger(section, QStringLiteral("ListWidth"), 0);
    EXPECT_GE(width, 260);
    EXPECT_LE(width, 500);
    EXPECT_TRUE(ini.ValueExists(section, QStringLiteral("DPI")));
}

// The arranged form as it shows, saved beside the tests for a look.
TEST_F(FormPrevDrawTest, ArrangedFormPaintsItsPreview) {
    CreateDataModuleSRN();
    const auto form = open();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const int sheetOnly = form->Draw2DPrev()->Container2D().CountObj();
    form->ButtonAranj()->click();
    EXPECT_GT(form->Draw2DPrev()->Container2D().CountObj(), sheetOnly) << "the profiles drawn";
    const QImage image = form->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QImage preview = form->Draw2DPrev()->grab().toImage();
    EXPECT_GT(preview.width(), 300);
    // Something else than the background is drawn in the preview.
    bool drawn = false;
    for (int y = 0; y < preview.height() && !drawn; y += 2)
        for (int x = 0; x < preview.width() && !drawn; x += 2)
            drawn = preview.pixel(x, y) != preview.pixel(0, 0);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(image.save(QStringLiteral("FormPrevDraw-arranged.png")));
    FreeDataModuleSRN();
}

} // namespace

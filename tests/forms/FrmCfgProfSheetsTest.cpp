#include "FrmCfgProfSheets.h"
#include "CfgFormFixture.h"
#include "FrmCfgProf.h"
#include "FrmCfgProfModels.h"

#include "CfgProfFolder.h"
#include "DialogAnswers.h"
#include "DialogHand.h"
#include "EditReal.h"
#include "FakePrinters.h"
#include "FctStrNumbers.h"
#include "FctStyle.h"
#include "FormChild.h"
#include "FormScreenshot.h"
#include "FrameLegenda.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "PageSetupDialog.h"
#include "PrinterSetupLabels.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "RecordingMessageSink.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Presses OK or Cancel on the page set-up dialog, whose buttons have no
// names; the source before it comes back afterwards.
class PageDialogAnswer final : public DialogAnswerSource {
public:
    explicit PageDialogAnswer(bool accept)
        : accept_(accept), previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~PageDialogAnswer() override { SetDialogAnswerSource(previous_); }
    void answer(QDialog& dialog) override { accept_ ? dialog.accept() : dialog.reject(); }

private:
    bool accept_;
    DialogAnswerSource* previous_;
};

// Accepts every dialog and records what it showed; the source before it
// comes back afterwards.
class AcceptingAnswers final : public DialogAnswerSource {
public:
    AcceptingAnswers() : previous_(CurrentDialogAnswerSource()) { SetDialogAnswerSource(this); }
    ~AcceptingAnswers() override { SetDialogAnswerSource(previous_); }
    void answer(QDialog& dialog) override {
        shown.push_back(TakeDialogSnapshot(dialog));
        dialog.accept();
    }
    std::vector<DialogSnapshot> shown;

private:
    DialogAnswerSource* previous_;
};

// Chooses a printer in the printer set-up dialog, records what the dialog
// then shows of its papers, and presses OK; the source before it comes back
// afterwards.
class PrinterChoice final : public DialogAnswerSource {
public:
    explicit PrinterChoice(QString printer)
        : printer_(std::move(printer)), previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~PrinterChoice() override { SetDialogAnswerSource(previous_); }
    void answer(QDialog& dialog) override {
        auto* printers = Child<QComboBox>(dialog, "ComboBoxPrinter");
        printers->setCurrentIndex(printers->findText(printer_));
        const auto* papers = Child<QComboBox>(dialog, "ComboBoxPaper");
        paperCount = papers->count();
        papersEnabled = papers->isEnabled();
        landscapeEnabled = Child<QRadioButton>(dialog, "RadioButtonLandscape")->isEnabled();
        for (const char* name : {"RadioButtonPortrait", "RadioButtonLandscape"}) {
            const auto* radio = Child<QRadioButton>(dialog, name);
            orientationTabStopChecked =
                orientationTabStopChecked &&
                ((radio->focusPolicy() & Qt::TabFocus) != 0) == radio->isChecked();
        }
        const auto* note = Child<QLabel>(dialog, "LabelPapersUnknown");
        noteShown = !note->isHidden();
        noteText = note->text();
        Child<QPushButton>(dialog, "OK")->click();
        ++shown;
    }
    int shown = 0;
    int paperCount = -1;
    bool papersEnabled = true;
    bool landscapeEnabled = true;
    // Tab reaches the orientation at its checked button only.
    bool orientationTabStopChecked = true;
    bool noteShown = false;
    QString noteText;

private:
    QString printer_;
    DialogAnswerSource* previous_;
};

// The options form over a program folder of its own, on the sheets page;
// printers only where a test installs them.
class FrmCfgProfSheetsTest : public CfgFormFixture {
protected:
    ~FrmCfgProfSheetsTest() override {
        SetPrinterBackend(nullptr);
        SetPrintSystemAnswerBound(std::chrono::seconds(3));
    }
    static TCfgSheetsPage& sheets(TFormCfgProf& form) {
        return *Child<TCfgSheetsPage>(form, QStringLiteral("SheetsPage"));
    }
    static QString text(TFormCfgProf& form, const char* label) {
        return Child<QLabel>(form, QString::fromLatin1(label))->text();
    }
    // Leaves the sheets page and comes back to it.
    static void SelectPageAgain(TFormCfgProf& form) {
        form.SelectPage(0);
        QCoreApplication::processEvents();
        form.SelectPage(3);
        QCoreApplication::processEvents();
    }
    // Shows the form on the sheets page, activated.
    static void open(TFormCfgProf& form) {
        form.resize(900, 1000);
        form.show();
        form.SelectPage(3);
        QCoreApplication::processEvents();
        sheets(form).Activate();
    }
};

TEST_F(FrmCfgProfSheetsTest, SheetsWithoutPrinterGetTheDefaultTitleBlocks) {
    TFormCfgProf form;
    EXPECT_EQ(Child<QLineEdit>(form, "EditPlnBlocCartusPL")->text(), "CartExLong.dwg");
    EXPECT_EQ(Child<QSpinBox>(form, "UpDownPlnPozInsCartusPL")->value(), 2);
    EXPECT_EQ(Child<QLineEdit>(form, "EditPlnBlocCartusPT")->text(), "CartExTran.dwg");
    EXPECT_EQ(Child<QSpinBox>(form, "UpDownPlnPozInsCartusPT")->value(), 4);
    EXPECT_EQ(text(form, "LabelPlnInfoPL1"), "None");
    EXPECT_EQ(text(form, "LabelPlnInfoPT2"), ": Landscape");
    EXPECT_EQ(text(form, "LabelPlnInfoPL3"),
              ": " + TProfCfgFile().CfgPlnPL.PrnPaperPlansa.PaperName);
    // Nothing is drawn before the first activation.
    EXPECT_TRUE(Child<QLabel>(form, "ImagePlnPozCartusPL")->pixmap().isNull());
    EXPECT_FALSE(Child<QFrame>(form, "ShapePlnPagPL")->isVisible());

    open(form);
    EXPECT_TRUE(Child<QFrame>(form, "ShapePlnPagPL")->isVisible());
}

// With no printer installed the printer button says so and changes nothing:
// an A2 landscape sheet stays one. The page button says once that no
// printer can be applied and opens the page dialog on the sheet's own page.
TEST_F(FrmCfgProfSheetsTest, WithoutAPrinterThePageButtonOpensTheSheetsOwnPage) {
    writeConfiguration([](TProfCfgFile& cfg) {
        TPrnPaper& paper = cfg.CfgPlnPL.PrnPaperPlansa;
        paper.PaperName = QStringLiteral("A2");
        paper.Orientation = 1;
        paper.WpagInch = 23.3858;
        paper.HpagInch = 16.5354;
        paper.PrintArea = QStringLiteral("593.5 x 419.5 mm");
    });
    TFormCfgProf form;
    open(form);
    const TPrnPaper before = sheets(form).Paper(true);
    const QString area = text(form, "LabelPlnInfoPL4");
    {
        // Every dialog that opens is accepted.
        AcceptingAnswers ok;
        Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
        ASSERT_EQ(ok.shown.size(), 1u);
        EXPECT_TRUE(ok.shown.front().labels.join(u' ').contains(QStringLiteral("No printer")))
            << ok.shown.front().labels.join(u' ').toStdString();
    }
    for (const std::size_t dialogs : {2u, 1u}) {
        SCOPED_TRACE(dialogs);
        AcceptingAnswers ok;
        Child<QPushButton>(form, "ButtonPlnSetPagPL")->click();
        ASSERT_EQ(ok.shown.size(), dialogs) << "said once";
        const QString said = ok.shown.front().labels.join(u' ');
        EXPECT_EQ(said.contains(QStringLiteral("No printer can be applied")), dialogs == 2)
            << said.toStdString();
        const DialogSnapshot& page = ok.shown.back();
        EXPECT_EQ(page.title, PageSetupTexts().title);
        for (const char* shown : {"A2", "Landscape", "594 x 420 mm"})
            EXPECT_TRUE(page.labels.contains(QString::fromLatin1(shown))) << shown;
    }
    EXPECT_TRUE(sheets(form).Paper(true).IsEqualWith(before));
    EXPECT_EQ(text(form, "LabelPlnInfoPL2"), ": Landscape");
    EXPECT_EQ(text(form, "LabelPlnInfoPL4"), area);
}

// A print server that cannot be reached: the printer button names the reason
// the printing system gave, not a machine without printers, and changes
// nothing.
TEST_F(FrmCfgProfSheetsTest, ThePrinterButtonNamesWhyAPrintServerListsNoPrinter) {
    SetPrinterBackend(
        std::make_unique<FakePrinters>(std::vector<FakePrinters::Printer>{}, "", "Host is down"));
    const auto english = useEnglishMessages();
    TFormCfgProf form;
    open(form);
    const TPrnPaper before = sheets(form).Paper(true);
    AcceptingAnswers ok;
    Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
    ASSERT_EQ(ok.shown.size(), 1u);
    const QString said = ok.shown.front().labels.join(u' ');
    EXPECT_TRUE(said.contains(QStringLiteral("gave the reason „Host is down”")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("installed"))) << said.toStdString();
    EXPECT_TRUE(sheets(form).Paper(true).IsEqualWith(before));
}

// A print server that answers each question in 0.6 s against a bound of 1 s:
// the sheets page's first showing and the page button each ask two
// questions, which share the bound; the second goes unanswered within the one
// bound, but as the server answered the first, the printers stay listed,
// nothing is said of a silent server, and the next click asks again.
TEST_F(FrmCfgProfSheetsTest, EachUserActionWaitsOneBoundInAll) {
    const auto delay = std::make_shared<std::atomic<int>>(600);
    const auto bound = std::chrono::milliseconds(1000);
    SetPrintSystemAnswerBound(bound);
    SetPrinterBackendMaker(SlowOfficePrinters(delay));
    const auto english = useEnglishMessages();
    {
        TFormCfgProf form;
        AcceptingAnswers ok;
        form.resize(900, 1000);
        form.show();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        form.SelectPage(3);
        QCoreApplication::processEvents();
        EXPECT_LT(clock.elapsed(), 2 * bound.count()) << "not a bound for each question";
        EXPECT_FALSE(PrintSystemSilent()) << "the server answered within the action";
        EXPECT_TRUE(ok.shown.empty());
        EXPECT_EQ(PrinterNames().size(), 2);
    }
    SetPrinterBackendMaker(SlowOfficePrinters(delay));
    delay->store(0);
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlnPL.PrnPaperPlansa.PrinterName = QStringLiteral("Office Laser");
    });
    TFormCfgProf form;
    AcceptingAnswers ok;
    open(form);
    QCoreApplication::processEvents();
    ASSERT_FALSE(PrintSystemSilent());
    delay->store(600);
    QElapsedTimer clock;
    clock.start();
    Child<QPushButton>(form, "ButtonPlnSetPagPL")->click();
    EXPECT_LT(clock.elapsed(), 2 * bound.count()) << "not a bound for each question";
    EXPECT_FALSE(PrintSystemSilent()) << "the server answered within the action";
    ASSERT_EQ(ok.shown.size(), 1u) << "the page dialog alone";
    EXPECT_EQ(ok.shown.front().title, PageSetupTexts().title);
    delay->store(0);
    Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
    ASSERT_EQ(ok.shown.size(), 2u);
    EXPECT_EQ(ok.shown.back().title, PrinterSetupTexts().title) << "asked again: the printers";
}

// A print server that takes the questions and never answers: the form asks
// nothing before its sheets page shows; the page then waits no longer than
// the bound, says once why no printer is listed, and the printer and page
// buttons give the same reason without asking again.
TEST_F(FrmCfgProfSheetsTest, ASilentPrintServerIsToldOfWhenTheSheetsPageShows) {
    SilentPrintServer server;
    const auto letGo = qScopeGuard([&] { server.LetGo(); });
    SetPrintSystemAnswerBound(std::chrono::milliseconds(50));
    SetPrinterBackendMaker(server.Maker());
    const auto english = useEnglishMessages();
    TFormCfgProf form;
    form.resize(900, 1000);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(server.Asked(), 0) << "no page of printers shown yet";

    AcceptingAnswers ok;
    open(form);
    QCoreApplication::processEvents();
    ASSERT_EQ(ok.shown.size(), 1u);
    const QString said = ok.shown.front().labels.join(u' ');
    EXPECT_TRUE(said.contains(QStringLiteral("The print server did not answer")))
        << said.toStdString();
    EXPECT_EQ(server.Asked(), 1);
    const TPrnPaper before = sheets(form).Paper(true);
    Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
    EXPECT_TRUE(ok.shown.back().labels.join(u' ').contains(
        QStringLiteral("The print server did not answer")));
    // The page dialog opens without a printer, after a note.
    Child<QPushButton>(form, "ButtonPlnSetPagPT")->click();
    ASSERT_EQ(ok.shown.size(), 4u);
    EXPECT_TRUE(
        ok.shown[2].labels.join(u' ').contains(QStringLiteral("No printer can be applied")));
    EXPECT_EQ(ok.shown[3].title, PageSetupTexts().title);
    EXPECT_EQ(server.Asked(), 1) << "a silent server is asked once";
    EXPECT_TRUE(sheets(form).Paper(true).IsEqualWith(before));
    SelectPageAgain(form);
    EXPECT_EQ(ok.shown.size(), 4u) << "told once";
}

// The plotter's driver tells no papers: the dialog offers it with an empty,
// disabled paper list and the orientation kept, and says why; OK takes the
// plotter, and the sheet keeps its paper, size, orientation and margins.
TEST_F(FrmCfgProfSheetsTest, APrinterWhosePapersAreUnknownIsTakenWithTheSheetsPaper) {
    SetPrinterBackend(OfficePrinters());
    writeConfiguration([](TProfCfgFile& cfg) {
        TPrnPaper& paper = cfg.CfgPlnPL.PrnPaperPlansa;
        paper.PrinterName = QStringLiteral("Office Laser");
        paper.PaperName = QStringLiteral("A3");
        paper.Orientation = 1;
        paper.WpagInch = 16.5354;
        paper.HpagInch = 11.6929;
        paper.MgPrinStgInch = 0.35;
    });
    TFormCfgProf form;
    open(form);
    const TPrnPaper before = sheets(form).Paper(true);
    PrinterChoice plotter(QStringLiteral("Plotter"));
    Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
    ASSERT_EQ(plotter.shown, 1);
    EXPECT_EQ(plotter.paperCount, 0);
    EXPECT_FALSE(plotter.papersEnabled);
    EXPECT_FALSE(plotter.landscapeEnabled);
    EXPECT_TRUE(plotter.noteShown);
    EXPECT_TRUE(plotter.noteText.contains(QStringLiteral("could not be read")))
        << plotter.noteText.toStdString();
    EXPECT_TRUE(plotter.noteText.endsWith(
        QStringLiteral("\nThe print server gave the reason „Permission denied”.")))
        << "the cause the printing system gave, in a sentence";

    const TPrnPaper& after = sheets(form).Paper(true);
    EXPECT_EQ(after.PrinterName, "Plotter");
    EXPECT_EQ(after.PaperName, "A3");
    EXPECT_EQ(after.Orientation, 1);
    EXPECT_EQ(after.WpagInch, before.WpagInch);
    EXPECT_EQ(after.MgPrinStgInch, before.MgPrinStgInch);
    EXPECT_EQ(text(form, "LabelPlnInfoPL1"), "Plotter");
    EXPECT_EQ(text(form, "LabelPlnInfoPL3"), ": A3");
    EXPECT_EQ(text(form, "LabelPlnInfoPL4"), ": 410.61 x 296.5 mm") << "the kept A3's area";

    // Back to a printer that tells its papers: its list again, no note.
    PrinterChoice laser(QStringLiteral("Office Laser"));
    Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
    EXPECT_EQ(laser.paperCount, 3);
    EXPECT_FALSE(laser.noteShown);
    EXPECT_TRUE(laser.orientationTabStopChecked);
    EXPECT_EQ(sheets(form).Paper(true).PrinterName, "Office Laser");
}

// A sheet's printer is the user's choice: one this machine lacks is shown
// and kept through the page dialog and OK, like an installed one.
TEST_F(FrmCfgProfSheetsTest, ChosenPrintersAreKeptWhetherInstalledOrNot) {
    SetPrinterBackend(OfficePrinters());
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlnPL.PrnPaperPlansa.PrinterName = QStringLiteral("Office Laser");
        cfg.CfgPlnPL.BlocCartus.clear();
        cfg.CfgPlnPT.PrnPaperPlansa.PrinterName = QStringLiteral("Printer Gone");
        cfg.CfgPlnPT.BlocCartus = QStringLiteral("CartExTran.dwg");
    });
    TFormCfgProf form;
    open(form);
    EXPECT_EQ(Child<QLineEdit>(form, "EditPlnBlocCartusPL")->text(), "");
    EXPECT_EQ(text(form, "LabelPlnInfoPL1"), "Office Laser");
    EXPECT_EQ(text(form, "LabelPlnInfoPT1"), "Printer Gone");
    {
        PageDialogAnswer ok(true);
        Child<QPushButton>(form, "ButtonPlnSetPagPT")->click();
    }
    EXPECT_EQ(sheets(form).Paper(false).PrinterName, "Printer Gone");

    Child<QPushButton>(form, "ButtonOK")->click();
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgPlnPL.PrnPaperPlansa.PrinterName, "Office Laser");
    EXPECT_EQ(written.CfgPlnPT.PrnPaperPlansa.PrinterName, "Printer Gone");
}

TEST_F(FrmCfgProfSheetsTest, PositionWrapsAndRedrawsThePictogram) {
    TFormCfgProf form;
    open(form);
    auto* position = Child<QSpinBox>(form, "UpDownPlnPozInsCartusPL");
    auto* pictogram = Child<QLabel>(form, "ImagePlnPozCartusPL");
    position->setValue(7);
    const QImage at7 = pictogram->pixmap().toImage();
    position->stepUp();
    EXPECT_EQ(position->value(), 0);
    EXPECT_NE(pictogram->pixmap().toImage(), at7);
    position->stepDown();
    EXPECT_EQ(position->value(), 7);
    // The marker follows: position 0 is the frame's top-left corner.
    position->setValue(0);
    const QRect marker = Child<QLabel>(form, "ImagePlnPctInsCartusPL")->geometry();
    const QRect paper = Child<QFrame>(form, "ShapePlnPagPL")->geometry();
    EXPECT_TRUE(paper.contains(marker.center()));
    EXPECT_LT(marker.center().x(), paper.center().x());
    EXPECT_LT(marker.center().y(), paper.center().y());
}

TEST_F(FrmCfgProfSheetsTest, EnlargedPageHidesTheOrientationAndAPrinterChangeClearsIt) {
    SetPrinterBackend(OfficePrinters());
    TFormCfgProf form;
    open(form);
    auto* zoom = Child<QCheckBox>(form, "CheckBoxPlnZoomPagPL");
    auto* portrait = Child<QLabel>(form, "ImagePlnSensPrintPortraitPL");
    auto* landscape = Child<QLabel>(form, "ImagePlnSensPrintLandscapePL");
    EXPECT_NE(portrait->isVisible(), landscape->isVisible());
    const QSize normal = Child<QFrame>(form, "ShapePlnPagPL")->size();
    zoom->setChecked(true);
    EXPECT_GT(sheets(form).PageZoom(true), 1);
    EXPECT_FALSE(portrait->isVisible() || landscape->isVisible());
    EXPECT_GT(Child<QFrame>(form, "ShapePlnPagPL")->height(), normal.height());

    // The printer dialog answered with the office laser on A3 landscape.
    user.reply(QStringLiteral("OK"));
    Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_FALSE(zoom->isChecked());
    EXPECT_EQ(sheets(form).PageZoom(true), 1);
    EXPECT_EQ(text(form, "LabelPlnInfoPL1"), "Office Laser");
    EXPECT_EQ(text(form, "LabelPlnInfoPL3"), ": A4");
    EXPECT_EQ(sheets(form).Paper(true).PrinterName, "Office Laser");
    EXPECT_EQ(text(form, "LabelPlnInfoPT1"), "None") << "the other sheet keeps its own";

    // OK stores the sheet's printer.
    Child<QPushButton>(form, "ButtonOK")->click();
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgPlnPL.PrnPaperPlansa.PrinterName, "Office Laser");
}

// A paper chosen in the printer dialog is stored, shown and saved under the
// name the printer gives it, its size included, as a sheet loaded from the
// file shows it; the loaded sheet's paper is the dialog's choice.
TEST_F(FrmCfgProfSheetsTest, AChosenPaperIsSavedWithItsSize) {
    SetPrinterBackend(SizeNamedPrinters());
    const QString a3 = QStringLiteral("A3 297 x 420 mm");
    const QString a4 = QStringLiteral("A4 210 x 297 mm");
    writeConfiguration([&](TProfCfgFile& cfg) {
        cfg.CfgPlnPL.PrnPaperPlansa.PrinterName = QStringLiteral("Office Laser");
        cfg.CfgPlnPL.PrnPaperPlansa.PaperName = a3;
    });
    {
        TFormCfgProf form;
        open(form);
        EXPECT_EQ(text(form, "LabelPlnInfoPL3"), ": " + a3);
        QString offered;
        const DialogHand hand([&](QDialog& dialog) {
            auto* papers = Child<QComboBox>(dialog, "ComboBoxPaper");
            offered = papers->currentText();
            papers->setCurrentIndex(papers->findText(a4));
            dialog.accept();
        });
        Child<QPushButton>(form, "ButtonPlnSetPrinterPL")->click();
        EXPECT_EQ(offered, a3) << "the sheet's paper is found among the printer's";
        EXPECT_EQ(sheets(form).Paper(true).PaperName, a4);
        EXPECT_EQ(text(form, "LabelPlnInfoPL3"), ": " + a4);
        Child<QPushButton>(form, "ButtonOK")->click();
    }
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgPlnPL.PrnPaperPlansa.PaperName, a4);
    TFormCfgProf reopened;
    EXPECT_EQ(text(reopened, "LabelPlnInfoPL3"), ": " + a4);
}

TEST_F(FrmCfgProfSheetsTest, PageButtonTakesTheFrameMarginsOfTheDialog) {
    SetPrinterBackend(OfficePrinters());
    TFormCfgProf form;
    open(form);
    Child<QCheckBox>(form, "CheckBoxPlnZoomPagPT")->setChecked(true);
    const TPrnPaper before = sheets(form).Paper(false);
    const double left = before.MgChenStg;
    {
        PageDialogAnswer cancel(false);
        Child<QPushButton>(form, "ButtonPlnSetPagPT")->click();
    }
    EXPECT_TRUE(Child<QCheckBox>(form, "CheckBoxPlnZoomPagPT")->isChecked());
    {
        PageDialogAnswer ok(true);
        Child<QPushButton>(form, "ButtonPlnSetPagPT")->click();
    }
    EXPECT_FALSE(Child<QCheckBox>(form, "CheckBoxPlnZoomPagPT")->isChecked());
    EXPECT_NEAR(sheets(form).Paper(false).MgChenStg, left, 0.01);
    {
        const DialogHand hand([&](QDialog& dialog) {
            Child<QDoubleSpinBox>(dialog, "EditMarginLeft")->setValue(left + 7.25);
            Child<QPushButton>(dialog, "OK")->click();
        });
        Child<QPushButton>(form, "ButtonPlnSetPagPT")->click();
    }
    EXPECT_NEAR(sheets(form).Paper(false).MgChenStg, left + 7.25, 1e-9);
    // OK takes the margins only: the sheet keeps its printer ("None", though
    // a printer is installed), paper and orientation.
    EXPECT_EQ(sheets(form).Paper(false).PrinterName, before.PrinterName);
    EXPECT_EQ(sheets(form).Paper(false).PaperName, before.PaperName);
    EXPECT_EQ(sheets(form).Paper(false).Orientation, before.Orientation);
    EXPECT_EQ(sheets(form).Paper(false).WpagInch, before.WpagInch);
    EXPECT_EQ(text(form, "LabelPlnInfoPT1"), "None") << "no printer installed";
}

// What the page dialog showed of the page and its left margin.
struct PageShown {
    QString paper;
    QString orientation;
    QString size;
    double left = -1;
};

// A sheet's paper as the page dialog shows it, for each paper, each
// orientation and each printer: the current printer's (which lacks the larger
// papers), none, and one the machine lacks. The dialog asks nothing of the
// printing system, so its page is the sheet's whatever the printer offers.
TEST_F(FrmCfgProfSheetsTest, ThePageDialogShowsTheSheetsPaper) {
    SetPrinterBackend(SizeNamedPrinters());
    TFormCfgProf form;
    open(form);
    TProfCfgFile cfg;
    cfg.ReadCfgFromFile(ProgramRun().files.configFile, true);
    struct Paper {
        const char* name;
        double width; // mm, upright
        double height;
        const char* landscapeSize;
    };
    const Paper papers[] = {
        {"A0 841 x 1189 mm", 841, 1189, "1189 x 841 mm"},
        {"A1 594 x 841 mm", 594, 841, "841 x 594 mm"},
        {"A2 420 x 594 mm", 420, 594, "594 x 420 mm"},
        {"A3 297 x 420 mm", 297, 420, "420 x 297 mm"},
        {"A4 210 x 297 mm", 210, 297, "297 x 210 mm"},
        {"Label 100 x 150.5 mm", 100, 150.5, "150.5 x 100 mm"},
    };
    for (const char* printer : {"Office Laser", "None", "Printer Gone"}) {
        for (const Paper& paper : papers) {
            for (const bool landscape : {false, true}) {
                SCOPED_TRACE(std::string(printer) + ", " + paper.name +
                             (landscape ? ", landscape" : ", portrait"));
                TPrnPaper& sheet = cfg.CfgPlnPL.PrnPaperPlansa;
                sheet.PrinterName = QString::fromLatin1(printer);
                sheet.PaperName = QString::fromLatin1(paper.name);
                sheet.Orientation = landscape ? 1 : 0;
                sheet.WpagInch = (landscape ? paper.height : paper.width) / 25.4;
                sheet.HpagInch = (landscape ? paper.width : paper.height) / 25.4;
                sheet.MgPrinStgInch = sheet.MgPrinSusInch = 0.2;
                sheet.MgPrinDreInch = sheet.MgPrinJosInch = 0.2;
                sheet.MgChenStg = 22.5;
                sheets(form).Load(cfg);
                PageShown shown;
                const DialogHand hand([&](QDialog& dialog) {
                    shown = {Child<QLabel>(dialog, "LabelPaperName")->text(),
                             Child<QLabel>(dialog, "LabelOrientation")->text(),
                             Child<QLabel>(dialog, "LabelPageSize")->text(),
                             Child<QDoubleSpinBox>(dialog, "EditMarginLeft")->value()};
                    dialog.reject();
                });
                Child<QPushButton>(form, "ButtonPlnSetPagPL")->click();
                EXPECT_EQ(shown.paper, paper.name);
                EXPECT_EQ(shown.orientation, landscape ? "Landscape" : "Portrait");
                const QString upright = FloatToTextNoDotZero(paper.width, 0, 2) +
                                        QStringLiteral(" x ") +
                                        FloatToTextNoDotZero(paper.height, 0, 2) + " mm";
                EXPECT_EQ(shown.size,
                          landscape ? QString::fromLatin1(paper.landscapeSize) : upright);
                EXPECT_EQ(shown.left, 22.5);
                EXPECT_EQ(sheets(form).Paper(true).PaperName, paper.name);
            }
        }
    }
}

// A print server that lists its printers and then stops answering: the
// page and printer buttons end within the bound and say why; the printer
// button changes nothing and opens no dialog, the page button opens the page
// dialog on the sheet's own page.
TEST_F(FrmCfgProfSheetsTest, APrintServerThatStopsAnsweringIsToldOfByTheButtons) {
    SilentPrintServer server(3); // the list, the default printer and its paper
    const auto letGo = qScopeGuard([&] { server.LetGo(); });
    const auto bound = std::chrono::milliseconds(300);
    SetPrintSystemAnswerBound(bound);
    SetPrinterBackendMaker(server.Maker());
    const auto english = useEnglishMessages();
    TFormCfgProf form;
    AcceptingAnswers ok;
    open(form);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ok.shown.empty()) << "the printers were listed";
    EXPECT_EQ(server.Asked(), 3);
    const TPrnPaper before = sheets(form).Paper(true);
    const struct {
        const char* button;
        const char* said;
    } clicks[] = {{"ButtonPlnSetPagPL", "No printer can be applied"},
                  {"ButtonPlnSetPrinterPL", "The print server did not answer"}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.button);
        const std::size_t shownBefore = ok.shown.size();
        QElapsedTimer clock;
        clock.start();
        Child<QPushButton>(form, click.button)->click();
        EXPECT_LT(clock.elapsed(), (bound + std::chrono::seconds(2)).count());
        ASSERT_GT(ok.shown.size(), shownBefore);
        const QString said = ok.shown[shownBefore].labels.join(u' ');
        EXPECT_TRUE(said.contains(QString::fromLatin1(click.said))) << said.toStdString();
    }
    ASSERT_EQ(ok.shown.size(), 3u) << "a message each, and the page dialog";
    EXPECT_EQ(ok.shown[1].title, PageSetupTexts().title);
    EXPECT_EQ(server.Asked(), 4) << "one question went unanswered; none after it";
    EXPECT_TRUE(sheets(form).Paper(true).IsEqualWith(before));
}

TEST_F(FrmCfgProfSheetsTest, ModelsSaveAskLoadMissingAndDefaultValuesKeepPrinters) {
    SetPrinterBackend(OfficePrinters());
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlnPL.PrnPaperPlansa.PrinterName = QStringLiteral("Office Laser");
        cfg.CfgPlnPT.PrnPaperPlansa.PrinterName = QStringLiteral("Office Laser");
        cfg.CfgPlnPT.PrnPaperPlansa.PaperName = QStringLiteral("A3");
    });
    const auto english = useEnglishMessages();
    TFormCfgProf form;
    form.show();
    EXPECT_TRUE(Child<QPushButton>(form, "ButtonSaveModel")->isEnabled());

    // Saving to "Model Drumuri" asks nothing while there is no such model,
    // then 508 with the model's name; No writes nothing.
    const QString roads = folder.filePath(QStringLiteral("ModelRoads.cfg"));
    pickModel(form, "ButtonSaveModel", "MN_Model1");
    EXPECT_TRUE(user.shown().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(roads));
    ASSERT_TRUE(QFile::resize(roads, 0));
    user.reply(QStringLiteral("No"));
    pickModel(form, "ButtonSaveModel", "MN_Model1");
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains(QStringLiteral("ModelRoads.cfg")));
    EXPECT_EQ(QFileInfo(roads).size(), 0) << "No writes nothing";
    auto* menu = Child<TCfgModelMenu>(form, QStringLiteral("ModelMenu"));
    EXPECT_FALSE(menu->Items().at(6)->isVisible()) << "no default values for saving";

    // Loading a missing model: error 100 with its name.
    pickModel(form, "ButtonLoadModel", "MN_Model3");
    ASSERT_EQ(user.shown().size(), 2);
    EXPECT_TRUE(user.shown()[1].labels.join(u' ').contains(QStringLiteral("ModelWaters.cfg")))
        << user.shown()[1].labels.join(u' ').toStdString();
    EXPECT_TRUE(menu->Items().at(6)->isVisible());

    // "Valori implicite": 510 Yes, 511 No, 512 No.
    for (const char* answer : {"Yes", "No", "No"})
        user.reply(QString::fromLatin1(answer));
    pickModel(form, "ButtonLoadModel", "MN_Default7");
    EXPECT_EQ(user.shown().size(), 5);
    EXPECT_EQ(sheets(form).Paper(true).PrinterName, "Office Laser");
    EXPECT_EQ(sheets(form).Paper(false).PrinterName, "Office Laser");
    EXPECT_EQ(sheets(form).Paper(false).PaperName, "A3");
    EXPECT_EQ(text(form, "LabelPlnInfoPT1"), "Office Laser");
}

// The legends stand beside the previews with their texts, folded until
// clicked, and fold again when the page is left.
TEST_F(FrmCfgProfSheetsTest, LegendsBesideThePreviewsFoldWhenThePageIsLeft) {
    TFormCfgProf form;
    activate(form);
    form.SelectPage(3);
    QCoreApplication::processEvents();
    for (const bool isPL : {true, false}) {
        TFrameLegenda* legend = sheets(form).Legend(isPL);
        const QString side = isPL ? QStringLiteral("PL") : QStringLiteral("PT");
        SCOPED_TRACE(side.toStdString());
        ASSERT_EQ(legend, Child<TFrameLegenda>(form, QStringLiteral("FrameLeg") + side));
        EXPECT_TRUE(legend->isVisible());
        EXPECT_FALSE(legend->IsExpanded());
        EXPECT_TRUE(legend->VisibleInfo5());
        EXPECT_EQ(Child<QLabel>(*legend, "LabelLegTextAnt")->text(), QStringLiteral("Legenda"));
        EXPECT_EQ(Child<QLabel>(*legend, "LabelLegTextInfo1")->text(),
                  QStringLiteral("Limita spatiului de printare"));
        EXPECT_EQ(Child<QLabel>(*legend, "LabelLegTextInfo5")->text(),
                  QStringLiteral("Spatiu utilizat pentru cartus"));
        // Beside its preview, in the room the preview leaves.
        const QWidget* preview = Child<QWidget>(form, QStringLiteral("PanelPlnViewPag") + side);
        EXPECT_EQ(legend->parentWidget(), preview->parentWidget());
        EXPECT_GT(legend->x(), preview->geometry().right());
        QTest::mouseClick(Child<QLabel>(*legend, "LabelLegTextAnt"), Qt::LeftButton);
        EXPECT_TRUE(legend->IsExpanded());
        EXPECT_EQ(legend->height(), LegendExpandedHeight(form.pixelsPerInch(), true));
    }
    // Both fold when the page is left.
    form.SelectPage(0);
    for (const bool isPL : {true, false}) {
        EXPECT_FALSE(sheets(form).Legend(isPL)->IsExpanded());
        EXPECT_EQ(sheets(form).Legend(isPL)->height(), LegendCollapsedHeight(form.pixelsPerInch()));
    }
}

// A change of unit system converts the sheets' working copies once: the
// frame margins into inch and back, the frame width and the print-area
// correction with their edits; the information and previews follow the new
// unit, and OK stores what the page holds.
TEST_F(FrmCfgProfSheetsTest, UnitSystemChangeConvertsTheWorkingCopiesOnce) {
    SetPrinterBackend(OfficePrinters());
    writeConfiguration([](TProfCfgFile& cfg) {
        TPrnPaper& pl = cfg.CfgPlnPL.PrnPaperPlansa;
        pl.PrinterName = QStringLiteral("Office Laser");
        pl.MgPrinStgInch = pl.MgPrinDreInch = pl.MgPrinSusInch = pl.MgPrinJosInch = 0.1667;
        pl.MgChenStg = 20;
        pl.MgChenDre = 10.5;
        pl.MgChenSus = 15;
        pl.MgChenJos = 12.25;
        pl.DrawChen = true;
        pl.GrChen = 0.7;
        pl.CorAreaInch = 0.05;
        TPrnPaper& pt = cfg.CfgPlnPT.PrnPaperPlansa;
        pt.MgChenStg = 25;
        pt.DrawChen = true;
        pt.GrChen = 0.35;
    });
    TFormCfgProf form;
    open(form);
    const TPrnPaper start[2] = {sheets(form).Paper(true), sheets(form).Paper(false)};
    Child<QCheckBox>(form, "CheckBoxPlnZoomPagPL")->setChecked(true);

    chooseUnitSystem(form, 1);
    for (const bool isPL : {true, false}) {
        const TPrnPaper& paper = sheets(form).Paper(isPL);
        const TPrnPaper& before = start[isPL ? 0 : 1];
        SCOPED_TRACE(isPL ? "PL" : "PT");
        EXPECT_EQ(paper.PageUM(), puInch);
        EXPECT_NEAR(paper.MgChenStg, before.MgChenStg / 25.4, 1e-9);
        EXPECT_NEAR(paper.MgChenJos, before.MgChenJos / 25.4, 1e-9);
        EXPECT_NEAR(paper.GrChen, before.GrChen / 25.4, 0.00005);
        EXPECT_NEAR(paper.CorAreaInch, before.CorAreaInch, 0.00005);
    }
    EXPECT_TRUE(text(form, "LabelPlnInfoPL4").endsWith(QStringLiteral(" inch")));
    EXPECT_FALSE(Child<QCheckBox>(form, "CheckBoxPlnZoomPagPL")->isChecked());
    EXPECT_EQ(sheets(form).PageZoom(true), 1);
    EXPECT_TRUE(Child<QFrame>(form, "ShapePlnChenPL")->isVisible());

    chooseUnitSystem(form, 0);
    for (const bool isPL : {true, false}) {
        const TPrnPaper& paper = sheets(form).Paper(isPL);
        const TPrnPaper& before = start[isPL ? 0 : 1];
        SCOPED_TRACE(isPL ? "PL" : "PT");
        EXPECT_EQ(paper.PageUM(), puMM);
        for (auto margin : {&TPrnPaper::MgChenStg, &TPrnPaper::MgChenDre, &TPrnPaper::MgChenSus,
                            &TPrnPaper::MgChenJos})
            EXPECT_NEAR(paper.*margin, before.*margin, 0.005);
        EXPECT_NEAR(paper.GrChen, before.GrChen, 0.005);
        EXPECT_NEAR(paper.CorAreaInch, before.CorAreaInch, 0.00005);
    }
    EXPECT_TRUE(text(form, "LabelPlnInfoPL4").endsWith(QStringLiteral(" mm")));

    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(ProgramRun().replyText, QStringLiteral("(SetProfCfg)"));
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    const TPrnPaper& stored = written.CfgPlnPL.PrnPaperPlansa;
    EXPECT_EQ(stored.PageUM(), puMM);
    EXPECT_NEAR(stored.MgChenStg, 20, 0.005);
    EXPECT_NEAR(stored.MgChenJos, 12.25, 0.005);
    EXPECT_NEAR(stored.GrChen, 0.7, 0.005);
    EXPECT_NEAR(written.CfgPlnPT.PrnPaperPlansa.MgChenStg, 25, 0.005);
}

// The print-area correction shows in the set-up's page unit; left as shown,
// OK keeps its stored value exactly.
TEST_F(FrmCfgProfSheetsTest, PrintAreaCorrectionShowsInTheUnitOfTheSetUp) {
    for (const int system : {UnitSystemMetric, UnitSystemImperial}) {
        SCOPED_TRACE(system);
        writeConfiguration([system](TProfCfgFile& cfg) {
            cfg.CfgUnits.TipSysUnits = system;
            cfg.CfgPlnPL.PrnPaperPlansa.CorAreaInch = 0.01965;
        });
        TFormCfgProf form;
        open(form);
        const auto* edit = Child<TEditReal>(form, "EditRealPlnCorPrinAreaPL");
        const bool metric = system == UnitSystemMetric;
        EXPECT_EQ(edit->UMtext(), metric ? QStringLiteral("mm") : QStringLiteral("inch"));
        EXPECT_NEAR(edit->ValueReal(), metric ? 0.5 : 0.0197, metric ? 0.005 : 0.00005);
        Child<QPushButton>(form, "ButtonOK")->click();
        ASSERT_EQ(ProgramRun().replyText, QStringLiteral("(SetProfCfg)"));
        TProfCfgFile written;
        written.ReadCfgFromFile(ProgramRun().files.configFile, true);
        EXPECT_DOUBLE_EQ(written.CfgPlnPL.PrnPaperPlansa.CorAreaInch, 0.01965);
    }
}

// The sheets page as the user sees it, with a printer and a title block.
TEST_F(FrmCfgProfSheetsTest, SheetsPageScreenshot) {
    SetPrinterBackend(OfficePrinters());
    writeConfiguration([](TProfCfgFile& cfg) {
        TPrnPaper& paper = cfg.CfgPlnPL.PrnPaperPlansa;
        paper.PrinterName = QStringLiteral("Office Laser");
        paper.PaperName = QStringLiteral("A3");
        paper.Orientation = 1;
        paper.WpagInch = 420 / 25.4;
        paper.HpagInch = 297 / 25.4;
        paper.MgPrinStgInch = paper.MgPrinDreInch = paper.MgPrinSusInch = paper.MgPrinJosInch =
            0.1667;
        paper.PrintArea = QStringLiteral("410.53 x 287.53 mm");
        paper.DrawChen = true;
        paper.GrChen = 0.7;
        cfg.CfgPlnPL.BlocCartus = QStringLiteral("CartExLong.dwg");
        cfg.CfgPlnPL.PozInsCartus = 4;
        cfg.CfgPlnPL.DimXcart = -180;
        cfg.CfgPlnPL.DimYcart = 55;
    });
    TFormCfgProf form;
    open(form);
    form.CurrentScrollBox()->ensureWidgetVisible(Child<QWidget>(form, "PanelPlnViewPagPL"));
    // The legend unfolded beside the preview it explains.
    sheets(form).Legend(true)->SetExpanded(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child<QFrame>(form, "ShapePlnCartPL")->isVisible());
    EXPECT_TRUE(Child<QFrame>(form, "ShapePlnChenPL")->isVisible());
    EXPECT_FALSE(Child<QLabel>(form, "ImagePlnPozCartusPL")->pixmap().isNull());
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("options-sheets-page.png")));
}

} // namespace

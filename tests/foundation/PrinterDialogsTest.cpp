#include "DialogAnswers.h"
#include "DialogHand.h"
#include "FakePrinters.h"
#include "FormChild.h"
#include "MediaPapers.h"
#include "PageSetupDialog.h"
#include "PrintServerListener.h"
#include "PrinterSetupDialog.h"
#include "PrinterSetupLabels.h"
#include "SystemPrinters.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using PrinterDialogs = PrinterFixture;

TEST_F(PrinterDialogs, LabelsShowTheCurrentPrinterSetup) {
    QLabel printer, orientation, paper, area;
    TPrnPaper setup;
    ReadPrinterSetup(puMM, 0.01965, &printer, &orientation, &paper, &area, setup);
    EXPECT_EQ(printer.text(), "None") << "the name alone";
    EXPECT_EQ(orientation.text(), ": Portrait");
    EXPECT_EQ(paper.text(), ": ");
    EXPECT_EQ(area.text(), ": 209.5 x 296.5 mm");

    SetPrinterBackend(OfficePrinters());
    ApplyPrinterSetup("Office Laser", "Letter 8.5\"x11\"", 0, true);
    ReadPrinterSetup(puInch, 0, &printer, nullptr, &paper, &area, setup);
    EXPECT_EQ(printer.text(), "Office Laser");
    EXPECT_EQ(orientation.text(), ": Portrait") << "a null label is left out";
    EXPECT_EQ(paper.text(), ": Letter 8.5\"x11\"");
    EXPECT_EQ(area.text(), ": 10.5 x 8.0 inch");
    EXPECT_EQ(setup.Orientation, 1);
    EXPECT_EQ(setup.WpagInch, 11);
    EXPECT_EQ(setup.HpagInch, 8.5);
    EXPECT_EQ(setup.PrintArea, "10.5 x 8.0 inch");
    ShowPrinterSetupLabels("P", true, "A3", "1 x 2 mm", nullptr, &orientation, nullptr, nullptr);
    EXPECT_EQ(orientation.text(), ": Landscape");
}

TEST(PageSetupDialog, ValuesInDialogUnitsWithMinimumMargins) {
    TPageSetupDialog dialog;
    // A4 with printer margins of 0.25 inch (6.35 mm) and a correction of
    // 0.02 inch: each minimum is 6.35 + 0.254 + half the 0.3 mm line.
    SetPageSetupDialogValues(dialog, puMM, 0.02, 8.2677, 11.6929, 0.25, 0.25, 0.25, 0.5, 0.3, 25, 5,
                             10, 15);
    EXPECT_TRUE(dialog.EnforceMinMargins);
    EXPECT_EQ(dialog.Units, TPageSetupDialog::TMeasureUnit::Millimetres);
    EXPECT_EQ(dialog.PaperSize, QSize(21000, 29700));
    EXPECT_EQ(dialog.MinMargins, QMargins(675, 675, 675, 1310)); // 6.754 and 13.104 mm
    EXPECT_EQ(dialog.Margins, QMargins(2500, 675, 1000, 1500));
    double left, top, right, bottom;
    GetPageSetupDialogMargins(dialog, puMM, left, top, right, bottom);
    EXPECT_EQ(std::vector<double>({left, top, right, bottom}),
              std::vector<double>({25, 6.75, 10, 15}));

    SetPageSetupDialogValues(dialog, puInch, 0, 8.5, 11, 0.1, 0.1, 0.1, 0.1, 0, 1.0005, 0.0015, 0.4,
                             0.6);
    EXPECT_EQ(dialog.Units, TPageSetupDialog::TMeasureUnit::Inches);
    EXPECT_EQ(dialog.PaperSize, QSize(8500, 11000));
    // Halves go to the even neighbour.
    EXPECT_EQ(dialog.Margins, QMargins(1000, 100, 400, 600));
    GetPageSetupDialogMargins(dialog, puInch, left, top, right, bottom);
    EXPECT_EQ(std::vector<double>({left, top, right, bottom}),
              std::vector<double>({1, 0.1, 0.4, 0.6}));
}

// Presses OK or Cancel on every dialog.
class ClosingDialogs final : public DialogAnswerSource {
public:
    explicit ClosingDialogs(bool accept) : accept_(accept) { SetDialogAnswerSource(this); }
    ~ClosingDialogs() override { SetDialogAnswerSource(nullptr); }
    void answer(QDialog& dialog) override { accept_ ? dialog.accept() : dialog.reject(); }

private:
    bool accept_;
};

TEST(PageSetupDialog, OkReturnsThePageAndItsMargins) {
    TPageSetupDialog dialog;
    SetPageSetupDialogValues(dialog, puMM, 0, 8.2677, 11.6929, 0.2, 0.2, 0.2, 0.2, 0, 25, 15, 10,
                             15);
    const TPageSetupDialog before = dialog;
    {
        ClosingDialogs cancel(false);
        EXPECT_FALSE(dialog.Execute(nullptr));
    }
    ClosingDialogs ok(true);
    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.Margins, before.Margins);
    EXPECT_EQ(dialog.PaperSize, before.PaperSize);
}

// A landscape A3 sheet shows as the A3 paper on its side, with the margins
// given and their least values; typed margins come back, raised to their
// minimum, and the page as it went.
TEST(PageSetupDialog, ShowsThePageAndTakesTheTypedMargins) {
    TPageSetupDialog dialog;
    SetPageSetupDialogValues(dialog, puMM, 0, 16.5354, 11.6929, 0.2, 0.2, 0.2, 0.2, 0, 20, 5, 5, 5);
    dialog.PaperName = QStringLiteral("A3 297 x 420 mm");
    const TPageSetupDialog before = dialog;
    QStringList shown;
    double leastLeft = -1;
    const DialogHand hand([&](QDialog& dialog) {
        for (const char* label : {"LabelPaperName", "LabelOrientation", "LabelPageSize"})
            shown << Child<QLabel>(dialog, label)->text();
        auto* left = Child<QDoubleSpinBox>(dialog, "EditMarginLeft");
        leastLeft = left->minimum();
        left->setValue(31.25);
        Child<QDoubleSpinBox>(dialog, "EditMarginTop")->setValue(0);
        Child<QPushButton>(dialog, "OK")->click();
    });
    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(shown, QStringList({"A3 297 x 420 mm", "Landscape", "420 x 297 mm"}));
    EXPECT_EQ(leastLeft, 5.08) << "the printer margin";
    EXPECT_EQ(dialog.PaperSize, before.PaperSize);
    EXPECT_EQ(dialog.Margins, QMargins(3125, 508, 508, 508));
}

// Names the print server on a port of 127.0.0.1 for the machine's printing
// system, as long as it lives.
class PrintServerOnPort {
public:
    explicit PrintServerOnPort(std::uint16_t port) : before_(qgetenv("CUPS_SERVER")) {
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(port));
    }
    ~PrintServerOnPort() {
        if (before_.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", before_);
    }
    PrintServerOnPort(const PrintServerOnPort&) = delete;
    PrintServerOnPort& operator=(const PrintServerOnPort&) = delete;

private:
    QByteArray before_;
};

// A print server that cannot be reached, nothing listening on its port: the
// machine's printing system lists no printers and says why in its own words,
// and the program's printer object passes the reason on.
TEST_F(PrinterDialogs, AnUnreachablePrintServerIsListedWithItsCause) {
    std::uint16_t port = 0;
    {
        const PrintServerListener closed;
        port = closed.port();
    }
    ASSERT_NE(port, 0) << "no port for the print server";
    const PrintServerOnPort variable(port);
    SetPrinterBackendMaker(MakeSystemPrinters);
    EXPECT_TRUE(PrinterNames().isEmpty());
    EXPECT_FALSE(PrintSystemSilent());
    EXPECT_FALSE(PrinterListCause().isEmpty());
}

// The machine's printing system asked through a print server that takes the
// connection and never answers: the question gives up on its own a few
// seconds on and tells nothing; the questions after it answer nothing at once
// and never connect.
TEST_F(PrinterDialogs, SystemPrintersGiveUpOnAServerThatDoesNotAnswer) {
    PrintServerListener server;
    ASSERT_NE(server.port(), 0) << "no port for the print server";
    const PrintServerOnPort variable(server.port());
    const std::unique_ptr<TPrinterBackend> system = MakeSystemPrinters();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(system->PrinterNames().Names.empty());
    EXPECT_LT(clock.elapsed(), 20000) << "the question gave up";
    const int connections = server.Connections();
    EXPECT_GE(connections, 1);
    EXPECT_LE(connections, 3);
    QThread::msleep(500);
    EXPECT_EQ(server.Connections(), 0) << "nothing asked once the question gave up";
    clock.restart();
    EXPECT_EQ(system->DefaultPrinterName(), "");
    EXPECT_FALSE(system->Papers("Office").Papers);
    EXPECT_EQ(system->DefaultPaperNumber("Office"), 0);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(server.Connections(), 0);
}

// Makes a run of this program the process of
// AProgramEndsAtOnceWithAQuestionOutstanding.
constexpr char questionAtExitVariable[] = "SORVAN_PRINT_QUESTION_AT_EXIT";

// A program that ends while its question to the print server is still
// outstanding ends at once and cleanly: the question's thread runs nothing
// that the end of the program takes down.
TEST_F(PrinterDialogs, AProgramEndsAtOnceWithAQuestionOutstanding) {
    PrintServerListener server;
    ASSERT_NE(server.port(), 0) << "no port for the print server";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"),
                       QStringLiteral("127.0.0.1:%1").arg(server.port()));
    environment.insert(QLatin1String(questionAtExitVariable), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    // Not the current folder, which a test before may have left removed.
    program.setWorkingDirectory(QCoreApplication::applicationDirPath());
    QElapsedTimer clock;
    clock.start();
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=PrinterDialogsAtExit.AsksAndEnds")});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QByteArray errors = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
    EXPECT_FALSE(errors.contains("QPrinter")) << errors.toStdString();
    EXPECT_LT(clock.elapsed(), 7000) << "the end waited for the question, which gives up at 8 s";
    EXPECT_GE(server.Connections(), 1) << "the question was asked";
}

// The process above: asks the system printers, lets the question go
// unanswered and ends.
TEST(PrinterDialogsAtExit, AsksAndEnds) {
    if (qEnvironmentVariableIsEmpty(questionAtExitVariable))
        GTEST_SKIP() << "a process of AProgramEndsAtOnceWithAQuestionOutstanding";
    SetPrintSystemAnswerBound(std::chrono::milliseconds(100));
    SetPrinterBackendMaker(MakeSystemPrinters);
    EXPECT_TRUE(PrinterNames().isEmpty());
    EXPECT_TRUE(PrintSystemSilent());
}

// The printer dialog over printers whose papers are told in part, not at
// all, or refused: the note says which, in sentences, and the dialog grows to
// show it with every box at its size, whatever the size of the text.
TEST_F(PrinterDialogs, TheNoteSaysWhyAndTheDialogGrowsToIt) {
    const std::vector<TPrinterPaper> papers = {
        {1, "A4 210 x 297 mm", 210 / 25.4, 297 / 25.4, 0.1667, 0.1667, 0.1667, 0.1667}};
    SetPrinterBackend(std::make_unique<FakePrinters>(
        std::vector<FakePrinters::Printer>{
            {"Office Laser with a rather long name", papers, 1, "", false, 2},
            {"Raw queue", std::nullopt, 0, "", true},
            {"Forbidden queue", std::nullopt, 0, "Forbidden"}},
        "Office Laser with a rather long name"));
    const QFont font = QApplication::font();
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(font); });
    struct Shown {
        QString printer;
        QString note;
    };
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        QFont scaled = font;
        scaled.setPointSizeF(font.pointSizeF() * scale);
        QApplication::setFont(scaled);
        std::vector<Shown> shown;
        const DialogHand hand([&](QDialog& dialog) {
            dialog.show();
            auto* printers = Child<QComboBox>(dialog, "ComboBoxPrinter");
            for (int i = 0; i < printers->count(); ++i) {
                printers->setCurrentIndex(i);
                QCoreApplication::processEvents();
                const auto* note = Child<QLabel>(dialog, "LabelPapersUnknown");
                shown.push_back({printers->currentText(), note->isVisible() ? note->text() : ""});
                for (const QWidget* box : std::array<const QWidget*, 4>{
                         printers, Child<QComboBox>(dialog, "ComboBoxPaper"),
                         Child<QRadioButton>(dialog, "RadioButtonPortrait"),
                         Child<QRadioButton>(dialog, "RadioButtonLandscape")}) {
                    EXPECT_GE(box->width(), box->sizeHint().width())
                        << box->objectName().toStdString();
                    EXPECT_GE(box->height(), box->sizeHint().height())
                        << box->objectName().toStdString();
                }
                EXPECT_GE(note->height(), note->heightForWidth(note->width()));
            }
            dialog.reject();
        });
        EXPECT_FALSE(ExecutePrinterSetupDialog(nullptr, QString()));
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].note, PrinterSetupTexts().papersLeftOut) << "the papers that can be";
        EXPECT_EQ(shown[1].note, PrinterSetupTexts().tellsNoPapers) << "a queue without a driver";
        EXPECT_EQ(shown[2].note,
                  PrinterSetupTexts().papersUnknown + QStringLiteral("\nThe print server gave "
                                                                     "the reason „Forbidden”."));
    }
}

// The printer dialog opened on the PDF printer for a sheet of A2: each
// printer chosen shows the sheet's paper, else its default, a paper picked by
// keys is kept across the printers after it, and OK gives the printer and the
// paper shown.
TEST_F(PrinterDialogs, ChoosingAnotherPrinterKeepsTheSheetsPaper) {
    SetPrinterBackend(QueuePrinters());
    QStringList shown;
    const DialogHand hand([&](QDialog& dialog) {
        dialog.show();
        auto* printers = Child<QComboBox>(dialog, "ComboBoxPrinter");
        auto* papers = Child<QComboBox>(dialog, "ComboBoxPaper");
        shown << printers->currentText() + ": " + papers->currentText();
        const auto choose = [&](const char* printer) {
            printers->setCurrentIndex(printers->findText(QString::fromLatin1(printer)));
            shown << printers->currentText() + ": " + papers->currentText();
        };
        for (const char* printer : {"Office", "Raw queue", "Forbidden queue", "Twin PDF"})
            choose(printer);
        papers->setFocus();
        QTest::keyClick(papers, Qt::Key_Up);
        choose("Office");
        Child<QPushButton>(dialog, "OK")->click();
    });
    const std::optional<TPrinterChoice> choice =
        ExecutePrinterSetupDialog(nullptr, QStringLiteral("A2 420 x 594 mm"));
    EXPECT_EQ(shown, QStringList({"PDF: A2 420 x 594 mm", "Office: A4 210 x 297 mm",
                                  "Raw queue: ", "Forbidden queue: ", "Twin PDF: A2 420 x 594 mm",
                                  "Office: A3 297 x 420 mm"}));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Printer, "Office");
    EXPECT_EQ(choice->Paper, "A3 297 x 420 mm");
}

// How often LateReadingPrinters read their answer.
std::atomic<int> lateReads{0};

// A stand-in printing system whose paper question reads the print server's
// media, as the machine's printers read them, over and over until the
// program has ended: its answer is always late, and always being read while
// the program ends.
class LateReadingPrinters final : public TPrinterBackend {
public:
    TPrinterList PrinterNames() const override { return {{"Office"}, {}}; }
    std::string DefaultPrinterName() const override { return "Office"; }
    [[noreturn]] TPrinterPapers Papers(const std::string&) const override {
        const std::vector<TServerMedia> media = {
            {"iso_a4_210x297mm", 21000, 29700, 423, 423, 423, 423},
            {"iso_a4_210x297mm_borderless", 21000, 29700, 0, 0, 0, 0},
            {"na_index-4x6_4x6in", 10160, 15240, 0, 0, 0, 0},
            {"roll_max_36x1200in", 91440, 3048000, 0, 0, 0, 0}};
        for (;;) {
            ReadServerPapers(media);
            ++lateReads;
        }
    }
    int DefaultPaperNumber(const std::string&) const override { return 0; }
};

// Makes a run of this program the process of
// AProgramEndsCleanlyWhileALateAnswerIsRead.
constexpr char lateAnswerVariable[] = "SORVAN_LATE_PRINT_ANSWER_AT_EXIT";

// Programs that end while their question's late answer is being read end
// cleanly, each of them: the reading touches nothing the end takes down.
TEST_F(PrinterDialogs, AProgramEndsCleanlyWhileALateAnswerIsRead) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(lateAnswerVariable), QStringLiteral("1"));
    environment.remove(QStringLiteral("GTEST_OUTPUT"));
    constexpr int runs = 12;
    std::array<QProcess, runs> programs;
    QElapsedTimer clock;
    clock.start();
    for (QProcess& program : programs) {
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QCoreApplication::applicationDirPath());
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=PrinterDialogsAtExit.EndsWhileReading")});
    }
    for (QProcess& program : programs) {
        ASSERT_TRUE(program.waitForFinished(60000));
        const QByteArray errors = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
    }
    EXPECT_LT(clock.elapsed(), 30000);
}

// The process above: its question's answer comes after the bound; it ends
// while the answer is read. Its end, once it has destroyed what was made
// after the question was asked, waits (at most 5 s) until the answer has been
// read twice more.
TEST(PrinterDialogsAtExit, EndsWhileReading) {
    if (qEnvironmentVariableIsEmpty(lateAnswerVariable))
        GTEST_SKIP() << "a process of AProgramEndsCleanlyWhileALateAnswerIsRead";
    std::atexit([] {
        const int seen = lateReads;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (lateReads < seen + 2 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    });
    // Long enough for the list's answers while a dozen such processes start
    // at once; the papers' answer never comes.
    SetPrintSystemAnswerBound(std::chrono::milliseconds(1000));
    SetPrinterBackend(std::make_unique<LateReadingPrinters>());
    EXPECT_EQ(PrinterNames(), QStringList({"Office"}));
    EXPECT_FALSE(PrinterPaperNames("Office"));
    EXPECT_TRUE(PrintSystemSilent());
}

} // namespace

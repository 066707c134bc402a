#include "Printers.h"
#include "FakePrinters.h"

#include <QElapsedTimer>
#include <QMessageLogContext>
#include <QScopeGuard>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Printers = PrinterFixture;

void expectNoPrinter() {
    EXPECT_EQ(GetCurrentPrinterName(), "None");
    QString paper = "x";
    int source = 5;
    GetCurrentPaper(paper, source);
    EXPECT_EQ(paper, "");
    EXPECT_EQ(source, 0);
    EXPECT_FALSE(SelectPrinterByName("Office Laser"));
    EXPECT_FALSE(SelectPrinterPaper("A4", 2));
    SetPrinterLandscape(true);
    EXPECT_FALSE(IsPrinterLandscape());
    ApplyPrinterSetup("None", "A4", 1, true);
    EXPECT_EQ(GetCurrentPrinterName(), "None");
    double w, h, l, t, r, b;
    GetPrinterPageMetrics(w, h, l, t, r, b);
    EXPECT_EQ(std::vector<double>({w, h, l, t, r, b}),
              std::vector<double>({8.2677, 11.6929, 0, 0, 0, 0}));
}

// The printer object is built by the first question that needs the
// printers, never before, and once.
TEST_F(Printers, TheBackendIsMadeAndAskedOnFirstUseOnly) {
    const auto queries = std::make_shared<PrinterQueries>();
    SetPrinterBackendMaker(RecordingOfficePrinters(queries));
    EXPECT_EQ(queries->made, 0);
    EXPECT_EQ(queries->asked, 0);
    EXPECT_EQ(GetCurrentPrinterName(), "Office Laser");
    EXPECT_EQ(queries->made, 1);
    const int asked = queries->asked;
    EXPECT_GT(asked, 0);
    EXPECT_EQ(PrinterNames(), QStringList({"Office Laser", "Plotter"}));
    EXPECT_EQ(queries->asked, asked) << "the list is kept for the run";
    EXPECT_EQ(queries->made, 1);
    EXPECT_FALSE(PrintSystemSilent());
}

// A print server that takes the questions and never answers: the first
// question ends at the bound, the list is empty for the rest of the run and
// nothing is asked again; every function gives its neutral result.
TEST_F(Printers, ASilentPrintServerLeavesNoPrintersAndIsAskedOnce) {
    SilentPrintServer server;
    const auto letGo = qScopeGuard([&] { server.LetGo(); });
    SetPrintSystemAnswerBound(std::chrono::milliseconds(50));
    SetPrinterBackendMaker(server.Maker());
    EXPECT_FALSE(PrintSystemSilent());
    EXPECT_TRUE(PrinterNames().isEmpty());
    EXPECT_TRUE(PrintSystemSilent());
    EXPECT_EQ(server.Asked(), 1);
    expectNoPrinter();
    EXPECT_FALSE(PrinterPaperNames("Office Laser"));
    EXPECT_EQ(server.Asked(), 1) << "a silent server is not asked again";

    // A new backend starts without the silence of the last.
    SetPrinterBackend(OfficePrinters());
    EXPECT_EQ(PrinterNames().size(), 2);
    EXPECT_FALSE(PrintSystemSilent());
}

// A printer whose driver does not tell its papers has none to list, and
// why not where the printing system told it.
TEST_F(Printers, PaperNamesOfAPrinterAreNothingWhenItsDriverDoesNotAnswer) {
    SetPrinterBackend(OfficePrinters());
    EXPECT_EQ(PrinterPaperNames("Office Laser"), QStringList({"A4", "A3", "Letter 8.5\"x11\""}));
    TPaperNotes notes{QStringLiteral("stale"), true, 1};
    EXPECT_FALSE(PrinterPaperNames("Plotter", &notes));
    EXPECT_EQ(notes.Cause, "Permission denied") << "the printing system's own words";
    EXPECT_FALSE(notes.NoPapers);
    EXPECT_FALSE(PrinterPaperNames("Not installed", &notes));
    EXPECT_EQ(notes.Cause, "");
}

// The printing system's log lines while a test records them.
QStringList* printerLogLines = nullptr;

void recordPrinterLogLine(QtMsgType, const QMessageLogContext& context, const QString& line) {
    if (printerLogLines && QLatin1String(context.category) == QLatin1String("sorvan.printers"))
        printerLogLines->append(line);
}

// Records the printing system's log lines for its lifetime.
class PrinterLog {
public:
    PrinterLog() : previous_(qInstallMessageHandler(recordPrinterLogLine)) {
        printerLogLines = &lines;
    }
    ~PrinterLog() {
        printerLogLines = nullptr;
        qInstallMessageHandler(previous_);
    }
    PrinterLog(const PrinterLog&) = delete;
    PrinterLog& operator=(const PrinterLog&) = delete;
    QStringList lines;

private:
    QtMessageHandler previous_;
};

// The questions of one user action share one bound: a print server that
// answers each in 0.6 s answers the first two questions of an action bound to
// 1 s and not the third, which goes unanswered within the 0.4 s left; having
// answered within the action, it is asked again at the next. Outside an
// action each question has the whole bound.
TEST_F(Printers, TheQuestionsOfOneActionShareTheBound) {
    const auto delay = std::make_shared<std::atomic<int>>(0);
    SetPrinterBackendMaker(SlowOfficePrinters(delay));
    SetPrintSystemAnswerBound(std::chrono::milliseconds(1000));
    EXPECT_EQ(PrinterNames().size(), 2) << "listed at once";
    delay->store(600);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(PrinterPaperNames("Office Laser")) << "each question within its bound";
    QElapsedTimer clock;
    clock.start();
    {
        const TPrintSystemAction action;
        EXPECT_TRUE(PrinterPaperNames("Office Laser"));
        const TPrintSystemAction nested;
        EXPECT_FALSE(PrinterPaperNames("Office Laser"));
    }
    EXPECT_LT(clock.elapsed(), 1500) << "the action waited once";
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_FALSE(PrintSystemSilent()) << "it answered within the action";
    {
        const TPrintSystemAction next;
        EXPECT_TRUE(PrinterPaperNames("Office Laser")) << "asked again at the next action";
    }
}

// A print server that answered within a user action but not its last
// question, or whose action's time ran out before a question was asked, is
// asked again at the next action, and the log says which happened.
TEST_F(Printers, AServerThatAnsweredWithinTheActionIsAskedAgainAtTheNext) {
    SilentPrintServer server(3); // the list, the default printer and its paper
    const auto letGo = qScopeGuard([&] { server.LetGo(); });
    const auto bound = std::chrono::milliseconds(200);
    SetPrintSystemAnswerBound(bound);
    SetPrinterBackendMaker(server.Maker());
    PrinterLog log;
    {
        const TPrintSystemAction action;
        EXPECT_EQ(PrinterNames().size(), 2);
        EXPECT_FALSE(PrinterPaperNames("Office Laser")) << "its last question unanswered";
    }
    EXPECT_FALSE(PrintSystemSilent());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains("answered within the user action's 200 ms, but not the "
                                      "question asked with"))
        << log.lines[0].toStdString();
    server.LetGo();
    {
        const TPrintSystemAction spent;
        std::this_thread::sleep_for(bound + std::chrono::milliseconds(50));
        EXPECT_FALSE(PrinterPaperNames("Office Laser"));
    }
    EXPECT_FALSE(PrintSystemSilent()) << "never asked";
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[1], "the user action's 200 ms ran out before the printing system was "
                            "asked: it is asked again at the next action");
    {
        const TPrintSystemAction next;
        EXPECT_EQ(PrinterPaperNames("Office Laser"),
                  QStringList({"A4", "A3", "Letter 8.5\"x11\""}));
    }
    EXPECT_EQ(log.lines.size(), 2);
}

TEST_F(Printers, WithoutPrintersEverythingIsNeutral) {
    expectNoPrinter();
    SetPrinterBackend(std::make_unique<FakePrinters>(std::vector<FakePrinters::Printer>{}, "Gone"));
    EXPECT_TRUE(PrinterNames().isEmpty());
    expectNoPrinter();
}

TEST_F(Printers, SelectsPrintersAndPapersByExactName) {
    SetPrinterBackend(OfficePrinters());
    EXPECT_EQ(GetCurrentPrinterName(), "Office Laser");
    QString paper;
    int source = -1;
    GetCurrentPaper(paper, source);
    EXPECT_EQ(paper, "A4");
    EXPECT_EQ(source, 0);
    EXPECT_FALSE(CurrentPrinterSettings().PaperNumberSet);

    EXPECT_FALSE(SelectPrinterPaper("a3", 0));
    EXPECT_FALSE(SelectPrinterPaper("", 2));
    EXPECT_TRUE(SelectPrinterPaper("A3", 3));
    EXPECT_EQ(CurrentPrinterSettings().PaperNumber, 8);
    EXPECT_TRUE(CurrentPrinterSettings().PaperNumberSet);
    EXPECT_FALSE(SelectPrinterPaper("Tabloid", 0)) << "an unknown paper keeps the A3";
    GetCurrentPaper(paper, source);
    EXPECT_EQ(paper, "A3");
    EXPECT_EQ(source, 3);

    EXPECT_FALSE(SelectPrinterByName("office laser"));
    EXPECT_FALSE(SelectPrinterByName(""));
    EXPECT_TRUE(SelectPrinterByName("Office Laser"));
    EXPECT_EQ(CurrentPrinterSettings().PaperNumber, 9) << "a selected printer starts afresh";
}

TEST_F(Printers, PageMetricsFollowPaperAndOrientation) {
    SetPrinterBackend(OfficePrinters());
    ApplyPrinterSetup("Office Laser", "A3", 0, false);
    double w, h, l, t, r, b;
    GetPrinterPageMetrics(w, h, l, t, r, b);
    // 297 × 420 mm cut (not rounded) to 4 decimals: 11.69291… and 16.53543…
    EXPECT_EQ(std::vector<double>({w, h, l, t, r, b}),
              std::vector<double>({11.6929, 16.5354, 0.2, 0.25, 0.3, 0.35}));
    SetPrinterLandscape(true);
    EXPECT_TRUE(IsPrinterLandscape());
    GetPrinterPageMetrics(w, h, l, t, r, b);
    EXPECT_EQ(std::vector<double>({w, h, l, t, r, b}),
              std::vector<double>({16.5354, 11.6929, 0.35, 0.2, 0.25, 0.3}));
}

TEST_F(Printers, SilentDriverLeavesThePaperAlone) {
    SetPrinterBackend(OfficePrinters());
    ApplyPrinterSetup("Plotter", "A1", 4, true);
    EXPECT_EQ(GetCurrentPrinterName(), "Plotter");
    EXPECT_FALSE(SelectPrinterPaper("A1", 0));
    EXPECT_TRUE(IsPrinterLandscape());
    QString paper = "x";
    int source = 0;
    GetCurrentPaper(paper, source);
    EXPECT_EQ(paper, "");
    EXPECT_EQ(source, 4) << "the bin is set before the paper is looked up";
    double w, h, l, t, r, b;
    GetPrinterPageMetrics(w, h, l, t, r, b);
    EXPECT_EQ(w, 8.2677);
    EXPECT_EQ(h, 11.6929);
    // "None" keeps the current printer.
    ApplyPrinterSetup("None", "A4", 0, false);
    EXPECT_EQ(GetCurrentPrinterName(), "Plotter");
}

TEST_F(Printers, UnknownPaperNumberBecomesTheFirstPaper) {
    const QString longName(70, u'L');
    SetPrinterBackend(std::make_unique<FakePrinters>(
        std::vector<FakePrinters::Printer>{
            {"Label",
             std::vector<TPrinterPaper>{{300, longName.toStdString(), 4, 6}, {301, "Card", 3, 5}},
             42, ""}},
        "Label"));
    QString paper;
    int source = 0;
    GetCurrentPaper(paper, source);
    EXPECT_EQ(paper, longName.left(64));
    EXPECT_EQ(CurrentPrinterSettings().PaperNumber, 300);
    EXPECT_TRUE(CurrentPrinterSettings().PaperNumberSet);
    EXPECT_TRUE(SelectPrinterPaper(longName.left(64), 0));
    EXPECT_FALSE(SelectPrinterPaper(longName, 0));
}

TEST(PrintersPrintAreaText, PageLessMarginsAndCorrection) {
    struct Case {
        TPageUM unit;
        double cor, w, h, l, t, r, b;
        const char* text;
    };
    const Case cases[] = {
        {puMM, 0.01965, 8.2677, 11.6929, 0, 0, 0, 0, "209.5 x 296.5 mm"},
        {puMM, 0, 8.2677, 11.6929, 0.1667, 0.1667, 0.1667, 0.1667, "201.53 x 288.53 mm"},
        {puInch, 0.02, 8.5, 11, 0.25, 0.5, 0.25, 0.5, "7.98 x 9.98 inch"},
        {puInch, 0, 8.5, 11, 0.1234, 0, 0.1, 0, "8.2766 x 11.0 inch"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrintAreaText(c.unit, c.cor, c.w, c.h, c.l, c.t, c.r, c.b), c.text) << c.text;
}

} // namespace

#include "PrinterPaperChoice.h"
#include "FakePrinters.h"

#include <QScopeGuard>
#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

namespace {

using PrinterPaperChoice = PrinterFixture;

// The paper shown for a printer, "" for none.
QString shownPaper(const TPrinterPapersShown& shown) {
    return shown.Papers && shown.Current >= 0 ? shown.Papers->value(shown.Current) : QString();
}

// Printers chosen one after the other from a sheet of A2: each shows the
// sheet's paper where it has it, else its own default, the first of its list
// only when it tells no default, and none where its papers are unknown; a
// paper the user picked takes the sheet's paper's place.
TEST_F(PrinterPaperChoice, EachPrinterShowsTheSheetsPaperElseItsDefault) {
    SetPrinterBackend(QueuePrinters());
    struct Step {
        const char* printer;
        const char* shows;
    };
    struct Case {
        const char* what;
        const char* picked; // the user's pick before the steps; null for none
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the same papers", nullptr, {{"PDF", "A2 420 x 594 mm"}, {"Twin PDF", "A2 420 x 594 mm"}}},
        {"without the sheet's paper", nullptr, {{"Office", "A4 210 x 297 mm"}}},
        {"after a raw queue", nullptr, {{"Raw queue", ""}, {"Twin PDF", "A2 420 x 594 mm"}}},
        {"after a forbidden queue", nullptr, {{"Forbidden queue", ""}, {"PDF", "A2 420 x 594 mm"}}},
        {"after another's default",
         nullptr,
         {{"Office", "A4 210 x 297 mm"}, {"PDF", "A2 420 x 594 mm"}}},
        {"no default told", nullptr, {{"Label", "Card"}}},
        {"the user's pick",
         "A3 297 x 420 mm",
         {{"Office", "A3 297 x 420 mm"}, {"Label", "Card"}, {"PDF", "A3 297 x 420 mm"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPrinterPaperChoice choice(QStringLiteral("A2 420 x 594 mm"));
        if (c.picked)
            choice.PickPaper(QString::fromUtf8(c.picked));
        for (const Step& step : c.steps)
            EXPECT_EQ(shownPaper(choice.ChoosePrinter(QString::fromUtf8(step.printer))),
                      QString::fromUtf8(step.shows))
                << step.printer;
    }
}

// A print server that tells a printer's papers but not, within the action's
// time, the one it starts with: the dialog shows no paper rather than the
// first of the list.
TEST_F(PrinterPaperChoice, ADefaultNotToldInTimeShowsNoPaper) {
    SilentPrintServer server(4); // the list, the default printer, its paper, its papers
    const auto letGo = qScopeGuard([&] { server.LetGo(); });
    SetPrintSystemAnswerBound(std::chrono::milliseconds(200));
    SetPrinterBackendMaker(server.Maker());
    PrinterNames();
    const TPrinterPapersShown shown =
        TPrinterPaperChoice(QStringLiteral("A2 420 x 594 mm")).ChoosePrinter("Office Laser");
    EXPECT_EQ(shown.Papers, QStringList({"A4", "A3", "Letter 8.5\"x11\""}));
    EXPECT_EQ(shown.Current, -1);
    EXPECT_FALSE(PrintSystemSilent());
}

} // namespace

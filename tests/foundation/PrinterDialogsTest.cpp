#include "DialogAnswers.h"
#include "FakePrinters.h"
#include "PageSetupDialog.h"
#include "PrinterSetupLabels.h"
#include "SystemPrinters.h"

#include <QDialog>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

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

// The page and orientation the dialog showed; OK.
class PageShown final : public DialogAnswerSource {
public:
    PageShown() { SetDialogAnswerSource(this); }
    ~PageShown() override { SetDialogAnswerSource(nullptr); }
    void answer(QDialog& dialog) override {
        if (auto* page = qobject_cast<QPageSetupDialog*>(&dialog))
            layout = page->printer()->pageLayout();
        dialog.accept();
    }
    QPageLayout layout;
};

// A landscape A3 sheet shows as the A3 paper turned, and comes back as it went.
TEST(PageSetupDialog, ALandscapeSheetShowsItsPaperOnItsSide) {
    TPageSetupDialog dialog;
    SetPageSetupDialogValues(dialog, puMM, 0, 16.5354, 11.6929, 0.2, 0.2, 0.2, 0.2, 0, 20, 5, 5, 5);
    const TPageSetupDialog before = dialog;
    PageShown shown;
    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(shown.layout.pageSize().id(), QPageSize::A3);
    EXPECT_EQ(shown.layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(dialog.PaperSize, before.PaperSize);
    EXPECT_EQ(dialog.Margins, before.Margins);
}

TEST_F(PrinterDialogs, SystemPrintersMayBeNone) {
    SetPrinterBackendMaker(MakeSystemPrinters);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    EXPECT_EQ(PrinterNames(), names);
    const QString current = GetCurrentPrinterName();
    EXPECT_TRUE(current == "None" || names.contains(current)) << current.toStdString();
    if (current == "None") {
        double w, h, l, t, r, b;
        GetPrinterPageMetrics(w, h, l, t, r, b);
        EXPECT_EQ(w, 8.2677);
    }
}

} // namespace

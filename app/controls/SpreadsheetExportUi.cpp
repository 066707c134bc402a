/*
 * Runs the spreadsheet exports for the user interface. Each entry point passes its data, the
 * shared office settings and a set of ports to the export library, then turns the returned status
 * into a message box. Grid exports also carry a feedback object that drives the cursor and the
 * progress bar, while the table export passes none.
 */
#include "SpreadsheetExportUi.h"

#include "ControlPorts.h"
#include "ProgrBarProc.h"
#include "XStringGrid.h"

#include <MsgDlg.h>
#include <SpreadsheetExport.h>

#include <QApplication>

namespace {

// The hourglass and the progress bar of a grid export.
class TProgressBarFeedback final : public WorkProgress {
public:
    explicit TProgressBarFeedback(TProgressBarProc* Bar) : FBar(Bar) {}

    void setBusy(bool Busy) override {
        ScreenCursor().SetScreenCursor(Busy ? TScreenCursor::crHourGlass
                                            : TScreenCursor::crDefault);
    }
    void start(qint64 Steps) override {
        if (!FBar)
            return;
        // Step counts are clamped to the bar's unsigned 32-bit range: -5 becomes 0 and
        // 5,000,000,000 becomes 4,294,967,295. The repaint draws the window at once, without
        // waiting for the event loop.
        FBar->show();
        FBar->InitProces(static_cast<std::uint32_t>(std::clamp<qint64>(Steps, 0, UINT32_MAX)), 0,
                         true);
        if (QWidget* form = QApplication::activeWindow())
            form->repaint();
    }
    void step() override {
        if (FBar)
            FBar->CresteProces();
    }
    void finish() override {
        if (!FBar)
            return;
        FBar->GoToFinalProces();
        FBar->hide();
    }

private:
    TProgressBarProc* FBar;
};

TSpreadsheetExportPorts desktopPorts(WorkProgress* Progress) {
    TSpreadsheetExportPorts ports;
    ports.OpenDocument = [](const QString& FileName) {
        return DocumentOpener().OpenDocument(FileName);
    };
    // Only the pointer is kept, so the feedback object must outlive the export call.
    ports.Progress = Progress;
    return ports;
}

// A status without a case here shows nothing. The flag affects the row limit message alone; a
// failure passes true in that place whatever the caller chose.
void showResult(const TSpreadsheetExportResult& Result, bool TooManyRowsTopMost) {
    switch (Result.Status) {
    case TSpreadsheetExportStatus::TooManyRows:
        ShowMsgError(Result.Message, true, TooManyRowsTopMost, true);
        break;
    case TSpreadsheetExportStatus::Failed:
        ShowMsgError(Result.Message, true, true, true);
        break;
    case TSpreadsheetExportStatus::NotOpened:
        ShowMsgInfo(Result.Message, true, false, true);
        break;
    default:
        break;
    }
}

} // namespace

void CheckExcelInstalled() {
    // Kept in the shared settings that both kinds of export pass on, so a later export sees the
    // result of the last check.
    OfficeExportSettings().ExcelInstalled =
        DocumentOpener().IsProgramRegistered(QString::fromLatin1(XlsxMediaType));
}

void ExportGridToExcel(const TXStringGridCore* Grid, TProgressBarProc* ProgressBar,
                       const QList<int>& ColumnsZec) {
    if (!Grid)
        return;
    TProgressBarFeedback feedback(ProgressBar);
    showResult(
        ::ExportGridToExcel(*Grid, ColumnsZec, OfficeExportSettings(), desktopPorts(&feedback)),
        true);
}

void ExportGridToExcel(TXStringGrid* Grid, TProgressBarProc* ProgressBar,
                       const QList<int>& ColumnsZec) {
    if (!Grid)
        return;
    // Must come before the core is read, or the text still in the cell editor would be missing
    // from the export.
    Grid->ForceToStopCellEditing();
    ExportGridToExcel(&Grid->Core(), ProgressBar, ColumnsZec);
}

void ExportStringsGridToExcel(const TStringsGrid& Table, bool CenterHeader,
                              bool DoubleLinesAroundMerged, const TAlignments& Aligns,
                              const TColXlWidths& ColWidths, const TValueTypes& ValueTypes,
                              const TNumericDecimals& Decimals, const QStringList& DateFormats,
                              const TMergedFromRow& MergedFromRow, const TMergedRows& MergedRows,
                              int MergedCol) {
    const TStringsGridExport table{
        Table,    CenterHeader, DoubleLinesAroundMerged, Aligns,     ColWidths, ValueTypes,
        Decimals, DateFormats,  MergedFromRow,           MergedRows, MergedCol};
    showResult(::ExportStringsGridToExcel(table, OfficeExportSettings(), desktopPorts(nullptr)),
               false);
}

#include "SpreadsheetExportUi.h"

#include "ControlPorts.h"
#include "ProgressBarFeedback.h"
#include "XStringGrid.h"

#include <MsgDlg.h>
#include <SpreadsheetExport.h>

namespace {

TSpreadsheetExportPorts desktopPorts(WorkProgress* Progress) {
    TSpreadsheetExportPorts ports;
    ports.OpenDocument = [](const QString& FileName) {
        return DocumentOpener().OpenDocument(FileName);
    };
    ports.Progress = Progress;
    return ports;
}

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
    Grid->ForceToStopCellEditing();
    ExportGridToExcel(&Grid->Core(), ProgressBar, ColumnsZec);
}

TSpreadsheetExportResult
ExportStringsGridToExcel(const TStringsGrid& Table, bool CenterHeader, bool DoubleLinesAroundMerged,
                         const TAlignments& Aligns, const TColXlWidths& ColWidths,
                         const TValueTypes& ValueTypes, const TNumericDecimals& Decimals,
                         const QStringList& DateFormats, const TMergedFromRow& MergedFromRow,
                         const TMergedRows& MergedRows, int MergedCol) {
    const TStringsGridExport table{
        Table,    CenterHeader, DoubleLinesAroundMerged, Aligns,     ColWidths, ValueTypes,
        Decimals, DateFormats,  MergedFromRow,           MergedRows, MergedCol};
    TSpreadsheetExportResult result =
        ::ExportStringsGridToExcel(table, OfficeExportSettings(), desktopPorts(nullptr));
    showResult(result, false);
    return result;
}

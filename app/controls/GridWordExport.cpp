#include "GridWordExport.h"

#include "ControlPorts.h"
#include "ProgressBarFeedback.h"
#include "XStringGrid.h"

#include <FctStrMessages.h>
#include <MsgDlg.h>
#include <OfficeExportSettings.h>
#include <reports/GridRtfTable.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString ExportFolder() {
    if (!WordExportFolder().isEmpty())
        return WordExportFolder();
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !Documents.isEmpty() && QDir(Documents).exists() ? Documents : QDir::homePath();
}

void ShowWordError(const QString& Cause) {
    ShowMsgError(QStringLiteral("Word processor: ") + Cause, true, true, true);
}

} // namespace

QString& WordExportFolder() {
    static QString Folder;
    return Folder;
}

void CheckWordInstalled() {
    OfficeExportSettings().WordInstalled =
        DocumentOpener().IsProgramRegistered(QString::fromLatin1(RtfMediaType)) ||
        !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
        !QStandardPaths::findExecutable(QStringLiteral("abiword")).isEmpty();
}

QString WordRowLimitMessage(const TXStringGridCore& Grid, const TOfficeExportSettings& Settings) {
    const int Rows = Grid.RowCount() - (Settings.OfficeHeaderRow ? 0 : Grid.FixedRows());
    if (Rows <= OfficeMaxWordRows)
        return QString();
    const QString Name = QStringLiteral("Word");
    return FillPlaceholders(
        Settings.OfficeTooManyRowsMsg,
        {Name, Name, QString::number(OfficeMaxWordRows),
         QString::number(OfficeMaxWordRows - (Settings.OfficeHeaderRow ? 1 : 0))},
        true);
}

void ExportGridToWord(TXStringGrid* Grid, TProgressBarProc* ProgressBar,
                      const QList<int>& ColumnsZec) {
    if (!Grid)
        return;
    Grid->ForceToStopCellEditing();
    const TOfficeExportSettings& Settings = OfficeExportSettings();
    const QString TooMany = WordRowLimitMessage(Grid->Core(), Settings);
    if (!TooMany.isEmpty()) {
        ShowMsgError(TooMany, true, true, true);
        return;
    }
    TProgressBarFeedback Progress(ProgressBar, ProgressShownAboveRows);
    Progress.setBusy(true);
    const QByteArray Document =
        GridRtfDocument(Grid->Core(), &Progress, ColumnsZec, true, Settings);
    // A file of the user's own, made under a name no other file has.
    QTemporaryFile File(QDir(ExportFolder()).filePath(QStringLiteral("Table-XXXXXX.rtf")));
    File.setAutoRemove(false);
    const bool Written = File.open() && File.write(Document) == Document.size() && File.flush();
    const QString Error = File.errorString();
    File.close();
    Progress.setBusy(false);
    if (!Written) {
        File.remove();
        ShowWordError(QStringLiteral("the document could not be written in \u201E%1\u201D: %2")
                          .arg(QDir::toNativeSeparators(ExportFolder()), Error));
        return;
    }
    if (!DocumentOpener().OpenDocument(File.fileName()))
        ShowWordError(QStringLiteral("no program opened the document \u201E%1\u201D.")
                          .arg(QDir::toNativeSeparators(File.fileName())));
}

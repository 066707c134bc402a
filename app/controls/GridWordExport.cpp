/*
 * Turns a grid into an RTF document, saves it under a fresh name and hands it to the desktop. An
 * export ends any cell edit, checks the row limit, builds the document in memory, clears old
 * documents from the folder, writes the new one and opens it. The folder and the office settings
 * are shared state, read anew at each export. Failures are reported to the user by message, not to
 * the caller.
 */
#include "GridWordExport.h"

#include "ControlPorts.h"
#include "DesktopOpen.h"
#include "ProgressBarFeedback.h"
#include "XStringGrid.h"

#include <ExcelSession.h>
#include <FctStrMessages.h>
#include <MsgDlg.h>
#include <OfficeExportSettings.h>
#include <reports/GridRtfTable.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The documents' names: "Table-" and six random characters, ".rtf".
const QString TableNamePattern = QStringLiteral("Table-XXXXXX.rtf");
// Must match the names made from TableNamePattern, with one question mark for each X; otherwise
// old documents would no longer be found and would pile up.
const QStringList OldTableNames{QStringLiteral("Table-??????.rtf")};
// A document is kept this long for the word processor that opened it.
constexpr qint64 TableKeptSeconds = 24 * 60 * 60;

QString ExportFolder() {
    return WordExportFolder().isEmpty() ? PrivateTablesFolder() : WordExportFolder();
}

} // namespace

void RemoveOldWordTables(const QString& Folder, const QDateTime& Now) {
    if (Folder.isEmpty())
        return;
    const QDateTime Oldest = Now.addSecs(-TableKeptSeconds);
    // Symbolic links are left out, and the name filter keeps other files in a folder chosen by the
    // user from being removed.
    const QFileInfoList Tables =
        QDir(Folder).entryInfoList(OldTableNames, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& Table : Tables)
        if (Table.lastModified() < Oldest)
            QFile::remove(Table.filePath());
}

// Returned by reference, so that assigning to the result sets the folder for later exports.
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
    // Fixed rows count only when the header is exported. A grid of 32768 rows with one fixed row
    // passes without the header (32767) and is refused with it.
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
    // Done before the grid is read, so that no cell is still being edited while its contents are
    // exported.
    Grid->ForceToStopCellEditing();
    TOfficeExportSettings& Settings = OfficeExportSettings();
    const QString TooMany = WordRowLimitMessage(Grid->Core(), Settings);
    if (!TooMany.isEmpty()) {
        ShowMsgError(TooMany, true, true, true);
        return;
    }
    TProgressBarFeedback Progress(ProgressBar, ProgressShownAboveRows);
    // Once the rows are done the bar shows its marquee while the document is
    // written and handed to the word processor.
    Progress.KeepMarqueeAfterSteps();
    Progress.setBusy(true);
    const QByteArray Document =
        GridRtfDocument(Grid->Core(), &Progress, ColumnsZec, true, Settings);
    const QString Folder = ExportFolder();
    RemoveOldWordTables(Folder, QDateTime::currentDateTime());
    // A file of the user's own, made under a name no other file has.
    QTemporaryFile File(QDir(Folder).filePath(TableNamePattern));
    // Without this the file would be deleted when File goes out of scope, possibly before the word
    // processor has read it.
    File.setAutoRemove(false);
    // A short write counts as a failure, and the flush brings out errors that buffering would
    // otherwise hide until the file is closed.
    const bool Written = File.open() && File.write(Document) == Document.size() && File.flush();
    File.close();
    if (!Written) {
        Progress.EndMarquee();
        Progress.setBusy(false);
        // Automatic removal is off, so a half-written document has to be removed here.
        File.remove();
        // Before its name is made the file is named by its pattern.
        ShowMsgCannotSave(File.fileName().isEmpty() ? QDir(Folder).filePath(TableNamePattern)
                                                    : File.fileName());
        return;
    }
    // On failure the document stays in the folder, so the user can still open it by the name in
    // the message.
    const bool Opened = DocumentOpener().OpenDocument(File.fileName());
    Progress.EndMarquee();
    Progress.setBusy(false);
    if (!Opened)
        ShowMsgError(NotOpenedText(File.fileName()), true, true, true);
}

/*
 * Moves points between a grid and files on disk, with the dialogs and failure messages around both
 * directions. Loading reads the whole file into bytes, hands them to the grid's core and then
 * places the focus; saving builds the bytes in memory first and writes them last, or exports a
 * table instead. Both end cell editing before they work on the data and share one state with the
 * last folder and the filters. The core's AllocFileName ties them together: a loaded or saved name
 * is the one the next save dialog starts with.
 */
#include "PointsGridFileDialogs.h"

#include "ControlPorts.h"
#include "PointsGridFiles.h"
#include "PointsGridServices.h"
#include "ProgressBarFeedback.h"
#include "XStringGrid.h"

#include <FctStrMessages.h>
#include <FileDialogs.h>
#include <FisCoo.h>
#include <FisUtil.h>
#include <FrmMsgCont.h>
#include <LangSharedTexts.h>
#include <MsgDlg.h>
#include <NumberFormat.h>
#include <OfficeExportSettings.h>
#include <PointFileBytes.h>
#include <ProjectFileRead.h>
#include <SafeSaveFile.h>
#include <reports/GridRtfTable.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <exception>

namespace {

const QString CommonPointsFilter = QStringLiteral("(*.rtf)|*.rtf|(*.pdf)|*.pdf");

// "description|pattern|description|pattern" as the dialogs' pairs.
TStringsArray FilterPairs(const QString& Filter) {
    // CommonPointsFilter, for example, splits into four parts and gives the two entries
    // "(*.rtf)|*.rtf|" and "(*.pdf)|*.pdf|". A part left without a partner, such as the empty one
    // after a trailing bar, is skipped by the i + 1 test.
    const QStringList Parts = Filter.split(u'|');
    TStringsArray Pairs;
    for (int i = 0; i + 1 < Parts.size(); i += 2)
        Pairs << Parts[i] + u'|' + Parts[i + 1] + u'|';
    return Pairs;
}

// The user sees Message only; the file name and Cause go to the log.
void ShowFailure(const QString& Message, const QString& FileName, const QString& Cause) {
    qCWarning(lcPointsGrid, "%s: %s", qUtf8Printable(FileName), qUtf8Printable(Cause));
    ShowMsgError(Message, true, true, true);
}

// The duplicate question over the grid, the earlier point selected.
TDuplicatePointAsk AskDuplicateOn(TXStringGrid* Grid) {
    // The returned function keeps the bare Grid pointer, so it may be called only while the grid
    // lives.
    return [Grid](const QString& Name, int Row) {
        Grid->SelectRow(Row, false);
        Grid->MakeCellVisible(1, Row);
        // Lets the selection and scrolling be painted before the modal question opens.
        QCoreApplication::processEvents();
        bool DoNotShowAgain = false;
        const int Answer = ShowMsgContDlg(
            nullptr, false, true, FillPlaceholder(PointGridTexts().duplicatePoint, Name),
            QCoreApplication::applicationName(), TDlgImageType::itWarning, DoNotShowAgain, false);
        // True needs both Yes and the ticked box; Yes alone gives false, as any other answer does.
        return Answer == mrYes && DoNotShowAgain;
    };
}

TPointsGridOptions OptionsOf(TCoordType CoordType, TPlainUnits PlainUnits, bool UseAngInDec,
                             bool UseInvertPL, bool UseInvertNE) {
    TPointsGridOptions Options;
    Options.CoordType = CoordType;
    Options.PlainUnits = PlainUnits;
    Options.UseAngInDec = UseAngInDec;
    Options.UseInvertPL = UseInvertPL;
    Options.UseInvertNE = UseInvertNE;
    return Options;
}

} // namespace

// Made on the first call and kept until the program ends; callers get the same object by
// reference, so a change made by a load is seen by the next save.
TPointsGridFileState& PointsGridFileState() {
    static TPointsGridFileState State;
    return State;
}

namespace {

void ShowTooLarge(const QString& FileName) {
    // The shift by 20 turns bytes into whole MiB, rounding down: 1048576 gives 1.
    ShowFailure(FillPlaceholder(PointGridTexts().tooLarge, FileName), FileName,
                QStringLiteral("larger than %1 MiB").arg(MaxPointFileBytes >> 20));
}

} // namespace

bool PointFileSizeAccepted(const QString& FileName) {
    // A file of exactly the limit passes. QFileInfo reports size 0 for a missing file, so that
    // passes too and has to be caught by the reading.
    if (QFileInfo(FileName).size() <= MaxPointFileBytes)
        return true;
    ShowTooLarge(FileName);
    return false;
}

bool LoadPointsFileToGrid(const QString& FileName, const QString& StrCoordType, bool ClearFirst,
                          TXStringGrid* Grid, TProgressBarProc* ProgressBar, TCoordType CoordType,
                          TPlainUnits PlainUnits, bool UseAngInDec, bool UseInvertPL,
                          bool UseInvertNE, bool UseWriteH, bool UseWriteCod, bool GoToLastRow,
                          bool RememberFolder, bool TestDblPts, QString& LoadedFileName) {
    if (!Grid)
        return false;
    Grid->ForceToStopCellEditing();
    NumberFormat::setSeparators(u'.', QChar());
    TPointsGridFileState& State = PointsGridFileState();
    const TPointGridTexts& Texts = PointGridTexts();
    QString Name = FileName;
    // A name that exists skips the dialog; otherwise the dialog starts from the given name, and
    // cancelling it ends the load with the grid's points untouched.
    if (Name.isEmpty() || !QFileInfo::exists(Name)) {
        if (!RunFileDialog(nullptr, Name, State.LoadFilterIndex, FilterPairs(Texts.loadFilter),
                           FillPlaceholder(Texts.loadTitle, StrCoordType), State.LastFolder, false,
                           false))
            return false;
    }
    const QFileInfo Info(Name);
    // Only the part after the last dot counts, in upper case: "points.csv" gives ".CSV", and a
    // name without a suffix gives a lone ".".
    const QString Extension = QLatin1Char('.') + Info.suffix().toUpper();
    // Runs before the reading, so the folder is remembered even when the load then fails.
    if (RememberFolder)
        State.LastFolder = Info.absolutePath();
    // The size that counts is the one read, never the one the name shows.
    const TPointFileBytes Read = ReadPointFileBytes(Name);
    if (Read.Result == TPointFileRead::TooLarge) {
        ShowTooLarge(Name);
        return false;
    }
    // A file that could not be read is named with the cause, not taken for
    // a want of memory.
    if (Read.Result != TPointFileRead::Read) {
        const QString Cause = FileReadCause(Read.Error);
        ShowFailure(UnreadFileKeptMessage(Name, Cause), Name, Cause);
        return false;
    }
    TPointsGridOptions Options =
        OptionsOf(CoordType, PlainUnits, UseAngInDec, UseInvertPL, UseInvertNE);
    Options.UseWriteH = UseWriteH;
    Options.UseWriteCod = UseWriteCod;
    Options.TestDblPts = TestDblPts;
    TPointsGridLoadResult Result;
    {
        // The block ends the busy cursor and the progress display before any failure message below
        // is shown.
        THourGlassCursor Busy;
        TProgressBarFeedback Progress(ProgressBar, ProgressShownAboveRows);
        try {
            Result = LoadPointsBytesToGrid(Read.Bytes(), Extension, ClearFirst, Grid->Core(),
                                           Options, &Progress, AskDuplicateOn(Grid));
        } catch (const std::exception& Error) {
            // An exception skips the assignment to Result, so the test below relies on Points
            // starting at 0 to treat this as a failure.
            Progress.finish();
            Result.Message = Texts.loadFailure;
            Result.Cause = QString::fromLocal8Bit(Error.what());
        }
    }
    Grid->viewport()->update();
    // Without points there are three outcomes, all false: a Message is shown and logged with its
    // cause, a Cause alone is only logged as information, and neither leaves the load silent.
    if (Result.Points == 0) {
        if (!Result.Message.isEmpty())
            ShowFailure(Result.Message, Name, Result.Cause);
        else if (!Result.Cause.isEmpty())
            qCInfo(lcPointsGrid, "%s: %s", qUtf8Printable(Name), qUtf8Printable(Result.Cause));
        return false;
    }
    LoadedFileName = Name;
    TXStringGridCore& Core = Grid->Core();
    Core.AllocFileName = Name;
    // With 1 fixed row and 11 rows in total this picks row 10 for the last point or row 1 for the
    // first.
    const int Row = GoToLastRow ? Core.RowCount() - 1 : Core.FixedRows();
    Core.FocusCell(1, Row);
    Grid->MakeCellVisible(1, Row);
    if (Grid->isVisible() && Grid->focusPolicy() != Qt::NoFocus)
        Grid->setFocus();
    return true;
}

bool SaveGridToFile(const QString& StrCoordSysName, const QString& StrCoordType, TXStringGrid* Grid,
                    TProgressBarProc* ProgressBar, TCoordType CoordType, TCoordDim,
                    const QList<int>& ColumnsZec, TPlainUnits PlainUnits, bool UseAngInDec,
                    bool UseInvertPL, bool UseInvertNE, bool IsCommonPts) {
    if (!Grid || Grid->Core().IsEmpty())
        return false;
    Grid->ForceToStopCellEditing();
    NumberFormat::setSeparators(u'.', QChar());
    TPointsGridFileState& State = PointsGridFileState();
    const TPointGridTexts& Texts = PointGridTexts();
    TXStringGridCore& Core = Grid->Core();
    QString Name = Core.AllocFileName;
    int CommonFilterIndex = 1;
    // A common-point list has its own filter list, so its choice goes to a local index and the
    // remembered one for points files stays valid.
    int& FilterIndex = IsCommonPts ? CommonFilterIndex : State.SaveFilterIndex;
    if (!RunFileDialog(nullptr, Name, FilterIndex,
                       FilterPairs(IsCommonPts ? CommonPointsFilter : Texts.saveFilter),
                       FillPlaceholder(Texts.saveTitle, StrCoordType), State.LastFolder, true,
                       false))
        return false;
    const QFileInfo Info(Name);
    const QString Extension = QLatin1Char('.') + Info.suffix().toUpper();
    const bool Table = Extension == QLatin1String(".RTF") || Extension == QLatin1String(".PDF");
    // The user can type another suffix than the filter offers; a common-point list named ".CSV"
    // ends here without a message.
    if (IsCommonPts && !Table)
        return false;
    if (!CheckFileAccessRetry(Name, foSave, true))
        return false;
    State.LastFolder = Info.absolutePath();
    const TPointsGridOptions Options =
        OptionsOf(CoordType, PlainUnits, UseAngInDec, UseInvertPL, UseInvertNE);
    THourGlassCursor Busy;
    TProgressBarFeedback Progress(ProgressBar, ProgressShownAboveRows);
    if (Table) {
        // A table for reading and printing, not a points file.
        const TPdfOutcome Outcome =
            ExportGridToRtf(Name, Core, &Progress, ColumnsZec, true, OfficeExportSettings());
        if (!Outcome.Ok && !Outcome.Unsaved && Extension == QLatin1String(".PDF"))
            ShowFailure(Outcome.Error, Name, Outcome.Error);
        // Returning before AllocFileName is set keeps the earlier points file as the name the next
        // save suggests.
        return false;
    }
    QByteArray Bytes;
    QString Cause;
    bool Saved = false;
    try {
        // If this throws, Saved stays false, so an exception and a plain refusal end in the same
        // failure branch, before SaveFileContent is reached.
        Saved =
            PointsGridFileBytes(Core, Extension, StrCoordSysName, Options, &Progress, Bytes, Cause);
    } catch (const std::exception& Error) {
        Progress.finish();
        Cause = QString::fromLocal8Bit(Error.what());
    }
    if (!Saved) {
        ShowFailure(Texts.saveFailure, Name, Cause);
        return false;
    }
    // The length is passed along, so zero bytes in the content do not cut it short; the view
    // borrows Bytes, which must live through the call.
    if (!SaveFileContent(Name, std::string_view(Bytes.constData(), Bytes.size()))) {
        ShowFailure(Texts.saveFailure, Name, QStringLiteral("the file could not be put in place"));
        return false;
    }
    Core.AllocFileName = Name;
    return true;
}

// The batch jobs of the profile engine.

#include "DrawProfJobs.h"

#include "DrawAllProf.h"
#include "EngineMessages.h"
#include "FileReadError.h"
#include "MessageSink.h"
#include "OfficeExportSettings.h"
#include "ProfCfgFile.h"
#include "SafeSaveFile.h"
#include "SpreadsheetExport.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// The job of the configuration, sorted when Sort is set.
std::unique_ptr<TDrawAllProf> MakeJob(const TProfCfgFile& Cfg) {
    // Only the configuration goes in here; no file is touched until ReadExchangeFile runs on the
    // job. The three data files of the configuration are given at construction, the units, records
    // and fonts afterwards.
    auto job =
        std::make_unique<TDrawAllProf>(Cfg.CfgFile.DFrtb, Cfg.CfgFile.DFcod, Cfg.CfgFile.DFlay);
    // The flag is stored inverted: IsExplProf set means no anonymous blocks.
    job->AllIsDrawBlkAnon = !Cfg.CfgPlan.IsExplProf;
    job->SetAllFontAndFileDefUni(Cfg.CfgPlan.FontDefUni);
    job->AllCfgUnits = Cfg.CfgUnits;
    job->SetAllCfgPL(Cfg.CfgPL);
    job->SetAllCfgPT(Cfg.CfgPT);
    job->SetAllCfgRub(Cfg.CfgRub);
    job->AllCfgPlnPL = Cfg.CfgPlnPL;
    job->AllCfgPlnPT = Cfg.CfgPlnPT;
    return job;
}

// Why the job has no exchange file to work on after reading AFileName; empty
// when the file was read.
QString ExchangeFileFailure(const TDrawAllProf& Job, const QString& AFileName) {
    // An empty text stands for success here and in ReadExchangeFile, so every failing case must
    // return some words.
    switch (Job.LastReadResult()) {
    case ProfileDataResult::Read:
        return QString();
    case ProfileDataResult::Missing:
        return QStringLiteral("the exchange file %1 does not exist").arg(AFileName);
    case ProfileDataResult::Empty:
        return QStringLiteral("the exchange file %1 is empty").arg(AFileName);
    case ProfileDataResult::WrongHeader:
        return QStringLiteral("%1 is not an exchange file: its first line is not %2")
            .arg(AFileName, QString::fromUtf16(ProfileDataHeader));
    case ProfileDataResult::TooLarge:
        // Shifting right by 20 turns bytes into whole MiB; a limit of 3145728 bytes would be shown
        // as 3.
        return QStringLiteral("the exchange file %1 is larger than %2 MiB")
            .arg(AFileName)
            .arg(MaxProfileDataBytes >> 20);
    }
    // Reached for a result that no case above names, so that it still counts as a failure.
    return QStringLiteral("the exchange file %1 could not be read").arg(AFileName);
}

// Reads the exchange file into the job; why there is nothing to work on, empty
// when the file was read. A file that cannot be read (no permission, a folder
// in its place, a read error) fails the job as a bad one does.
QString ReadExchangeFile(TDrawAllProf& Job, const QString& AFileName, const TProfCfgFile& Cfg) {
    // Failures come in two ways: a FileReadError thrown while reading, turned into text here, and
    // a result the job remembers, which ExchangeFileFailure words afterwards. An exception of
    // another type passes on to the caller.
    try {
        Job.ReadAllProfFromFile(AFileName, true, false, Cfg.CfgPlan.Dmin);
    } catch (const FileReadError&) {
        return QStringLiteral("the exchange file %1 could not be read").arg(AFileName);
    }
    return ExchangeFileFailure(Job, AFileName);
}

// The job of the configuration with the exchange file read (not deleted yet),
// sorted when Sort is set; Error says why there is nothing to work on.
std::unique_ptr<TDrawAllProf> PrepareJob(const QString& AFileName, const TProfCfgFile& Cfg,
                                         bool Sort, QString& Error) {
    // The job is returned even when the reading failed, so a caller must look at Error before
    // using it.
    auto job = MakeJob(Cfg);
    Error = ReadExchangeFile(*job, AFileName, Cfg);
    // Sorting comes after the reading, which fills the list, and before the caller builds its
    // table, whose rows are made from the job.
    if (Sort)
        job->AllDrawProf().SortProfs();
    return job;
}

// Error must not be empty: TBatchJobResult::Failed tests nothing else, so an empty text would
// report success.
TBatchJobResult Failure(const QString& Error) {
    return {QString(), Error};
}

// A cell as one field of a separated line: between double quotes, inner
// quotes doubled, when it holds the separator, a quote or a line break.
QString SeparatedField(const QString& Cell, QChar Separator) {
    // With the separator ; the cell a;"b" becomes "a;""b""", while a plain cell such as 12.50 is
    // returned unchanged.
    if (!Cell.contains(Separator) && !Cell.contains(u'"') && !Cell.contains(u'\r') &&
        !Cell.contains(u'\n'))
        return Cell;
    // Inner quotes are doubled before the outer pair is added; the other order would double the
    // outer pair too.
    QString quoted = Cell;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The grid (rows of cells) as column-major columns.
TStringsGrid ColumnsOf(const TStringsGrid& Rows) {
    // The first row sets the number of columns. A shorter row gives empty cells, so that the
    // columns stay equally long: the rows (a, b) and (c) become the columns (a, c) and (b, empty).
    // Cells beyond the width of the first row are dropped.
    TStringsGrid columns(Rows.isEmpty() ? 0 : Rows[0].size());
    for (qsizetype c = 0; c < columns.size(); ++c) {
        columns[c].reserve(Rows.size());
        for (const TStringsArray& row : Rows)
            columns[c].append(row.value(c));
    }
    return columns;
}

} // namespace

// The sum is done in 64 bits, and a negative size counts as 0. An exchange file of 1 MiB allows
// 67108864 + 104857600 = 171966464 bytes.
qint64 MaxLspProgramBytes(qint64 ExchangeFileBytes) {
    return (qint64(64) << 20) + 100 * std::max<qint64>(ExchangeFileBytes, 0);
}

TBatchJobResult DrawAllProfToLsp(const QString& AFileName, TProfCfgFile& Cfg) {
    // The size is taken first because the exchange file is deleted below and the program is then
    // written under the same name.
    const qint64 exchangeBytes = QFileInfo(AFileName).size();
    const std::unique_ptr<TDrawAllProf> job = MakeJob(Cfg);
    if (const QString error = ReadExchangeFile(*job, AFileName, Cfg); !error.isEmpty())
        return Failure(error);
    // The name must be free before the program is saved under it. The profiles are in memory by
    // now, so sorting and drawing no longer need the file.
    if (!job->DeleteReadExchangeFile())
        return Failure(QStringLiteral("another exchange file was put in the place of %1 while it "
                                      "was read; it is left in place")
                           .arg(AFileName));
    if (Cfg.CfgPlan.IsOrdQDraw)
        job->AllDrawProf().SortProfs();
    // The limit has to be set before the save, which is what fills the program.
    job->AllLspContainer().SetMaxProgramBytes(MaxLspProgramBytes(exchangeBytes));
    if (!job->SaveAllProfToLspFile(AFileName, true, false, true))
        return Failure(
            QStringLiteral("the drawing program %1 could not be written").arg(AFileName));
    return {QStringLiteral("(InsProfile)"), QString()};
}

TBatchJobResult ExportAllProfToText(const QString& AFileName, const QString& OutFile,
                                    const QString& DenColNrProf, const QString& DenColCodPct,
                                    TProfCfgFile& Cfg) {
    const TCfgExpDateRec& exp = Cfg.CfgExpDate;
    TStringsGrid grid;
    QString error;
    // Error is checked before the grid is built, so a failed reading writes no table and leaves an
    // existing OutFile as it was.
    const std::unique_ptr<TDrawAllProf> job = PrepareJob(AFileName, Cfg, exp.SortSelProf, error);
    if (!error.isEmpty())
        return Failure(error);
    job->SaveAllProfToDataGrid(exp.AddCapTab, exp.AddColCode, exp.AddKmToNr, exp.AddEmptyRow,
                               DenColNrProf, DenColCodPct, grid);
    const QChar separator(Cfg.CfgPlan.BChCsv);
    QString text;
    // An empty grid skips the loop but not the save: OutFile then holds just the byte-order mark.
    if (!grid.isEmpty() && !grid[0].isEmpty()) {
        for (const TStringsArray& row : grid) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                // The separator goes before each cell but the first, so a line does not end with
                // one.
                if (c > 0)
                    text += separator;
                text += SeparatedField(row[c], separator);
            }
            text += QStringLiteral("\r\n");
        }
    }
    const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    // On failure the return comes before the deletion below, which keeps the exchange file for
    // another try.
    if (!SaveFileContent(OutFile, std::string_view(bytes.constData(), size_t(bytes.size())))) {
        CurrentMessageSink().showCannotSave(OutFile);
        return Failure(QStringLiteral("the table %1 could not be written").arg(OutFile));
    }
    job->DeleteReadExchangeFile();
    return {};
}

TBatchJobResult ExportAllProfToExcel(const QString& AFileName, const QString& DenColNrProf,
                                     const QString& DenColCodPct, const QString& SheetName,
                                     TProfCfgFile& Cfg, const TProfSpreadsheetPorts& Ports) {
    // A port that was not set counts as no program installed. Testing this before PrepareJob is
    // what keeps the exchange file untouched.
    if (!Ports.IsSpreadsheetInstalled || !Ports.IsSpreadsheetInstalled()) {
        ShowEngineErrNr(MsgNrNoSpreadsheet, QString());
        return Failure(QStringLiteral("no spreadsheet program is installed (message %1)")
                           .arg(MsgNrNoSpreadsheet));
    }
    const TCfgExpDateRec& exp = Cfg.CfgExpDate;
    TStringsGridExport table;
    TStringsGrid grid;
    QString error;
    const std::unique_ptr<TDrawAllProf> job = PrepareJob(AFileName, Cfg, exp.SortSelProf, error);
    if (!error.isEmpty())
        return Failure(error);
    job->SaveAllProfToDataGrid(exp.AddCapTab, exp.AddColCode, exp.AddKmToNr, exp.AddEmptyRow,
                               DenColNrProf, DenColCodPct, table.Aligns, table.ColWidths,
                               table.ValueTypes, table.Decimals, table.MergedFromRow,
                               table.MergedRows, grid);
    // A grid without cells leaves nothing to export and counts as work done: no error, and the
    // exchange file is deleted.
    if (grid.isEmpty() || grid[0].isEmpty() || !Ports.ExportStringsGrid) {
        job->DeleteReadExchangeFile();
        return {};
    }
    // The settings are reached by reference and must be filled before the export is called.
    TOfficeExportSettings& settings = OfficeExportSettings();
    settings.OfficeSheetName = SheetName;
    settings.OfficeHeaderRow = exp.AddCapTab;
    // The grid comes as rows while the port takes columns, hence the turn.
    table.Table = ColumnsOf(grid);
    table.CenterHeader = exp.AddCapTab;
    table.DoubleLinesAroundMerged = true;
    // Column 0 holds the profile numbers to merge; -1 stands for no merged column.
    table.MergedCol = exp.MergeColNr ? 0 : -1;
    const TSpreadsheetExportResult exported = Ports.ExportStringsGrid(table);
    // Written and Opened are the two outcomes that delete the exchange file; with any other it
    // stays in place.
    switch (exported.Status) {
    case TSpreadsheetExportStatus::Written:
    case TSpreadsheetExportStatus::Opened:
        job->DeleteReadExchangeFile();
        return {};
    default:
        // The fallback text keeps Error from being empty, which would read as success.
        return Failure(exported.Message.isEmpty() ? QStringLiteral("the table was not exported")
                                                  : exported.Message);
    }
}

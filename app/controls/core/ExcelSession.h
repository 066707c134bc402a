#pragma once

#include "WorkbookWriter.h"

#include <QString>

#include <functional>
#include <memory>

// The workbook of one export: written under a temporary name in its folder
// and renamed to a name of its own when finished.
struct TExcelApp {
    std::unique_ptr<TWorkbookWriter> Writer;
    QString TempFileName;
    QString Folder;
    QString BaseName;
    // The finished file, once FinishExcel has named it.
    QString FileName;
    // Why FinishExcel failed.
    QString ErrorText;
};

// A new workbook under a temporary name in Folder, to become "BaseName.xlsx"
// (or "BaseName (2).xlsx" and so on, whichever is free). False, with no
// writer, when no temporary file can be made there.
bool StartExcel(TExcelApp& App, const QString& Folder, const QString& BaseName,
                const TWorkbookWriterFactory& CreateWriter);

enum class TFinishExcel { Failed, Written, Opened, NotOpened };
// Closes the workbook. With Quit (the export failed) or when the workbook
// cannot be written or named, no file stays: Failed. Otherwise the file has
// its name; with Show and an opener it is opened (Opened or NotOpened), else
// Written. The writer is released in every case.
TFinishExcel FinishExcel(TExcelApp& App, bool Show, bool Quit,
                         const std::function<bool(const QString& FileName)>& OpenDocument);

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

// The folder of the exported workbooks: a folder of the user's own in the
// temporary folder that no one else may write (made with mode 0700, its owner
// and mode checked). While something else holds the usual name, a folder of a
// fresh random name (mkdtemp), the same for the rest of the run and removed
// at its end when no workbook is left in it. Empty when none can be made.
QString PrivateTablesFolder();

// A new workbook under a temporary name in Folder, to become "BaseName.xlsx"
// (or "BaseName (2).xlsx" and so on, whichever is free: the name is taken
// only when nothing stands there, a link neither followed nor replaced).
// False, with no writer, when no temporary file can be made there.
bool StartExcel(TExcelApp& App, const QString& Folder, const QString& BaseName,
                const TWorkbookWriterFactory& CreateWriter);

enum class TFinishExcel { Failed, Written, Opened, NotOpened };
// Closes the workbook. With Quit (the export failed) or when the workbook
// cannot be written or named, no file stays: Failed. Otherwise the file has
// its name; with Show and an opener it is opened (Opened or NotOpened), else
// Written. The writer is released in every case.
TFinishExcel FinishExcel(TExcelApp& App, bool Show, bool Quit,
                         const std::function<bool(const QString& FileName)>& OpenDocument);

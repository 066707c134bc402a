#pragma once

#include "FctStrTypes.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

// The program's open and save dialogs. Filters are written the program's way,
// "description|pattern;pattern|description|pattern" (FisUtil.h), and pairs
// are counted from 1.

// The dialog's name filters for such a filter, one per pair.
QStringList FilterToNameFilters(const QString& filter);

// Sets the dialog up: a save dialog asks before overwriting and makes the
// name a valid file name; an open dialog wants existing files, several with
// multiSelect. An empty filter shows every file. A file name in initialDir
// is reduced to its name part. Nothing for no dialog.
void SetupFileDialog(QFileDialog* dialog, bool isSave, bool multiSelect, const QString& title,
                     const QString& fileName, const QString& initialDir, const QString& filter,
                     int filterIndex);
// Runs an open or save dialog over the active window, the filter pair chosen
// by the extension of fileName (FindFilterIndex). True when the user
// confirmed: fileName and filterIndex take the dialog's, and with multiSelect
// files receives every chosen file.
bool RunFileDialog(QStringList* files, QString& fileName, int& filterIndex,
                   const TStringsArray& filterParts, const QString& title,
                   const QString& initialDir, bool isSave, bool multiSelect);
// RunFileDialog; the encoding index is not used.
bool RunFileDialogEx(QStringList* files, QString& fileName, int& filterIndex,
                     const TStringsArray& filterParts, const QString& title,
                     const QString& initialDir, bool isSave, bool multiSelect, int& encodingIndex);

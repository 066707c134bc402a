#pragma once

#include <QString>

#include <optional>

class QWidget;

// What the user chose in the printer set-up dialog.
struct TPrinterChoice {
    QString Printer;
    QString Paper; // empty when the printer's papers are unknown
    bool Landscape = false;
};

// The printer set-up dialog: the printer, its paper and the orientation,
// starting from the current printer and the sheet's paper; each printer
// chosen shows the paper TPrinterPaperChoice says. OK gives them, for the caller to make
// them the current printer's settings (ApplyPrinterSetup), so that one bound
// holds for every question after OK. Without printers it offers "None" and
// gives nothing. A printer whose driver does not tell its papers is offered
// with an empty, disabled paper list and the orientation it started with, and
// a note says why; OK chooses it all the same. A printer told papers that
// cannot be has them left out, and the note says so. The dialog grows to its
// contents as the note comes and goes. Nothing when the user cancelled or
// nothing could be chosen. Its questions before it shows, and those of each
// printer the user picks, are bounded as user actions of their own.
std::optional<TPrinterChoice> ExecutePrinterSetupDialog(QWidget* parent, const QString& sheetPaper);

#pragma once

#include "Printers.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The papers the printer dialog shows for the printer chosen in it, and the
// one among them it shows as chosen.
struct TPrinterPapersShown {
    // Nothing when the printer's papers are unknown; Notes say why.
    std::optional<QStringList> Papers;
    // The place of the paper shown in Papers; -1 for none.
    int Current = -1;
    TPaperNotes Notes;
};

// Which paper the printer dialog shows as each printer is chosen in it: the
// sheet's paper where that printer has it, else the paper the printer starts
// with (its driver's default), the first of its list only for a printer that
// tells no default, and none when the default is not told in time. A paper the user picks in the
// dialog takes the sheet's paper's place, and the printers chosen after it show that one where they
// have it. A printer that tells no papers, or another's default shown meanwhile, changes nothing of
// the paper wanted.
class TPrinterPaperChoice {
public:
    explicit TPrinterPaperChoice(QString sheetPaper) : wanted_(std::move(sheetPaper)) {}

    // The printer's papers and the one to show; its questions are bounded as
    // a user action of their own.
    TPrinterPapersShown ChoosePrinter(const QString& printer) const;
    // The user picked this paper.
    void PickPaper(const QString& paper) { wanted_ = paper; }

private:
    QString wanted_;
};

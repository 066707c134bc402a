/*
 * Finds a printer's papers and the one to show as chosen, with both questions under one action so
 * that they share one answer bound.
 */
#include "PrinterPaperChoice.h"

#include <algorithm>
#include <optional>

TPrinterPapersShown TPrinterPaperChoice::ChoosePrinter(const QString& printer) const {
    const TPrintSystemAction action;
    TPrinterPapersShown shown;
    shown.Papers = PrinterPaperNames(printer, &shown.Notes);
    if (!shown.Papers || shown.Papers->isEmpty())
        return shown;
    shown.Current = shown.Papers->indexOf(wanted_);
    if (shown.Current >= 0)
        return shown;
    // A default not told in time shows no paper rather than another.
    const std::optional<QString> defaultPaper = PrinterDefaultPaperName(printer);
    // A default name missing from the list gives -1, which max lifts to 0, the first paper.
    if (defaultPaper)
        shown.Current = std::max(shown.Papers->indexOf(*defaultPaper), qsizetype(0));
    return shown;
}

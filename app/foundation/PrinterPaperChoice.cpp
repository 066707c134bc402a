#include "PrinterPaperChoice.h"

TPrinterPapersShown TPrinterPaperChoice::ChoosePrinter(const QString& printer) const {
    const TPrintSystemAction action;
    TPrinterPapersShown shown;
    shown.Papers = PrinterPaperNames(printer, &shown.Notes);
    if (!shown.Papers || shown.Papers->isEmpty())
        return shown;
    shown.Current = shown.Papers->indexOf(wanted_);
    if (shown.Current < 0)
        shown.Current = shown.Papers->indexOf(PrinterDefaultPaperName(printer));
    if (shown.Current < 0)
        shown.Current = 0;
    return shown;
}

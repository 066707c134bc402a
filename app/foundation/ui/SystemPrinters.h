#pragma once

#include "PrinterBackend.h"

#include <memory>

// The machine's printers as its printing system (CUPS) lists them. A paper's
// number is its Windows paper number where it has one, else 256 plus its place
// in the printer's list of papers; its name tells its size (SizedPaperName).
class TSystemPrinters final : public TPrinterBackend {
public:
    QStringList PrinterNames() const override;
    QString DefaultPrinterName() const override;
    std::optional<QList<TPrinterPaper>> Papers(const QString& printer) const override;
    int DefaultPaperNumber(const QString& printer) const override;
};

// The machine's printers, made for the program's printer object when a form
// first needs them (SetPrinterBackendMaker); making them asks nothing.
std::unique_ptr<TPrinterBackend> MakeSystemPrinters();

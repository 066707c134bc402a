#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A paper that a printer's driver offers, with the unprintable margins of the
// printer on it. Sizes and margins are in inch with the paper upright.
struct TPrinterPaper {
    int Number = 0; // the driver's number of the paper
    QString Name;   // the driver's name of the paper
    double WidthInch = 0;
    double HeightInch = 0;
    double LeftInch = 0;
    double TopInch = 0;
    double RightInch = 0;
    double BottomInch = 0;
};

// Where the program's printer object learns which printers there are and what
// their drivers offer: the printing system of the machine, or a stand-in.
class TPrinterBackend {
public:
    virtual ~TPrinterBackend() = default;

    virtual QStringList PrinterNames() const = 0;
    // The printer that is current when the program starts; empty for none.
    virtual QString DefaultPrinterName() const = 0;
    // The papers of a printer; nothing when its driver does not answer.
    virtual std::optional<QList<TPrinterPaper>> Papers(const QString& printer) const = 0;
    // The number of the paper that the printer starts with.
    virtual int DefaultPaperNumber(const QString& printer) const = 0;
};

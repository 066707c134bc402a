#pragma once

#include <optional>
#include <string>
#include <vector>

// What a printing system answers, in plain data: its questions may be left
// to run on a thread that outlives the program (CallWithinBound), so a
// backend touches nothing of Qt. Texts are UTF-8.

// A paper that a printer's driver offers, with the unprintable margins of the
// printer on it. Sizes and margins are in inch with the paper upright.
struct TPrinterPaper {
    int Number = 0;   // the driver's number of the paper
    std::string Name; // the driver's name of the paper
    double WidthInch = 0;
    double HeightInch = 0;
    double LeftInch = 0;
    double TopInch = 0;
    double RightInch = 0;
    double BottomInch = 0;
};

// A printer's papers; nothing when its driver does not tell them, and then
// why not where that is known (the printing system's own words), or that the
// printer tells none (a queue without a driver). Papers told that cannot be
// are left out and counted.
struct TPrinterPapers {
    std::optional<std::vector<TPrinterPaper>> Papers;
    std::string Cause;
    bool NoPapers = false;
    int LeftOut = 0;
};

// The printers a printing system lists; none, and then why where the printing
// system said (its own words), when it could not list them (a print server
// that cannot be reached).
struct TPrinterList {
    std::vector<std::string> Names;
    std::string Cause;
};

// Where the program's printer object learns which printers there are and what
// their drivers offer: the printing system of the machine, or a stand-in.
class TPrinterBackend {
public:
    virtual ~TPrinterBackend() = default;

    virtual TPrinterList PrinterNames() const = 0;
    // The printer that is current when the program starts; empty for none.
    virtual std::string DefaultPrinterName() const = 0;
    // The papers of a printer.
    virtual TPrinterPapers Papers(const std::string& printer) const = 0;
    // The number of the paper that the printer starts with.
    virtual int DefaultPaperNumber(const std::string& printer) const = 0;
};

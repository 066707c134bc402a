#pragma once

#include "PrinterBackend.h"

#include <atomic>
#include <memory>

// The machine's printers as its printing system (CUPS) lists them, asked
// through its client library in plain data: each question makes its own
// connection to the print server the user's settings name and gives up on a
// server that does not connect or stops answering within a few seconds; the
// questions after it then answer nothing at once, without connecting, so that
// a question left unanswered ends on its own and none follows it. A printer
// with instances is named "printer/instance". A server that cannot be reached
// or refuses the list tells why, in the client library's words; one that has
// no printer tells nothing more. A printer's papers are read from its media
// sizes (ReadServerPapers): ranges and papers that cannot be
// are left out, a paper's number is its place among the papers, counted from
// 1, its name tells its size (MediaPaper), and of papers of one name
// (borderless or not) the one with the widest margins is kept. A printer
// that tells no media (a queue without a driver) tells no papers.
class TSystemPrinters final : public TPrinterBackend {
public:
    TPrinterList PrinterNames() const override;
    std::string DefaultPrinterName() const override;
    TPrinterPapers Papers(const std::string& printer) const override;
    int DefaultPaperNumber(const std::string& printer) const override;

private:
    // Set, from any thread, once the print server did not connect or answer.
    mutable std::atomic<bool> silent_{false};
};

// The machine's printers, made for the program's printer object when a form
// first needs them (SetPrinterBackendMaker); making them asks nothing.
std::unique_ptr<TPrinterBackend> MakeSystemPrinters();

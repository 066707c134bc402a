#pragma once

#include "Printers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Printers without a printing system: names, papers with sizes and margins, a
// default printer; a printer without papers has a driver that does not answer,
// for the cause given.
class FakePrinters final : public TPrinterBackend {
public:
    struct Printer {
        std::string name;
        std::optional<std::vector<TPrinterPaper>> papers;
        int defaultPaper = 0;
        std::string cause;
        bool noPapers = false; // a queue without a driver
        int leftOut = 0;       // papers told that cannot be
    };

    // A listCause is the printing system's reason for listing no printers.
    FakePrinters(std::vector<Printer> printers, std::string defaultPrinter,
                 std::string listCause = {})
        : printers_(std::move(printers)), default_(std::move(defaultPrinter)),
          listCause_(std::move(listCause)) {}

    TPrinterList PrinterNames() const override {
        TPrinterList list{{}, listCause_};
        for (const Printer& printer : printers_)
            list.Names.push_back(printer.name);
        return list;
    }
    std::string DefaultPrinterName() const override { return default_; }
    TPrinterPapers Papers(const std::string& name) const override {
        const Printer& printer = find(name);
        return {printer.papers, printer.cause, printer.noPapers, printer.leftOut};
    }
    int DefaultPaperNumber(const std::string& name) const override {
        return find(name).defaultPaper;
    }

private:
    const Printer& find(const std::string& name) const {
        for (const Printer& printer : printers_)
            if (printer.name == name)
                return printer;
        ADD_FAILURE() << "no printer " << name;
        return printers_.front();
    }

    std::vector<Printer> printers_;
    std::string default_;
    std::string listCause_;
};

// An office laser (the default printer: A4, A3 and Letter, with uneven
// margins on A3) and a plotter whose driver does not answer paper queries
// (the printing system could not write its temporary folder).
inline std::unique_ptr<TPrinterBackend> OfficePrinters() {
    const std::vector<TPrinterPaper> laserPapers = {
        {9, "A4", 210 / 25.4, 297 / 25.4, 0.1667, 0.1667, 0.1667, 0.1667},
        {8, "A3", 297 / 25.4, 420 / 25.4, 0.2, 0.25, 0.3, 0.35},
        {1, "Letter 8.5\"x11\"", 8.5, 11, 0.25, 0.25, 0.25, 0.25},
    };
    return std::make_unique<FakePrinters>(
        std::vector<FakePrinters::Printer>{{"Office Laser", laserPapers, 9, ""},
                                           {"Plotter", std::nullopt, 0, "Permission denied"}},
        "Office Laser");
}

// An office laser with A4 (its default) and A3, the papers named as the
// machine's printing system names them: with their sizes.
inline std::unique_ptr<TPrinterBackend> SizeNamedPrinters() {
    const std::vector<TPrinterPaper> papers = {
        {9, "A4 210 x 297 mm", 210 / 25.4, 297 / 25.4, 0.1667, 0.1667, 0.1667, 0.1667},
        {8, "A3 297 x 420 mm", 297 / 25.4, 420 / 25.4, 0.2, 0.25, 0.3, 0.35},
    };
    return std::make_unique<FakePrinters>(
        std::vector<FakePrinters::Printer>{{"Office Laser", papers, 9, ""}}, "Office Laser");
}

// A print queue as a user's: a PDF printer (the default) and its twin with
// the same papers, the envelope first and A4 their default; an office printer
// without A2, A4 its default; a label printer that tells no default; a raw
// queue that tells no papers; and a queue that forbids asking its papers.
inline std::unique_ptr<TPrinterBackend> QueuePrinters() {
    const TPrinterPaper monarch{37, "Monarch 3.875\"x7.5\"", 3.875, 7.5};
    const TPrinterPaper a4{9, "A4 210 x 297 mm", 210 / 25.4, 297 / 25.4};
    const TPrinterPaper a3{8, "A3 297 x 420 mm", 297 / 25.4, 420 / 25.4};
    const TPrinterPaper a2{66, "A2 420 x 594 mm", 420 / 25.4, 594 / 25.4};
    const std::vector<TPrinterPaper> pdfPapers = {monarch, a4, a3, a2};
    return std::make_unique<FakePrinters>(
        std::vector<FakePrinters::Printer>{
            {"PDF", pdfPapers, 9, ""},
            {"Twin PDF", pdfPapers, 9, ""},
            {"Office", std::vector<TPrinterPaper>{monarch, a3, a4}, 9, ""},
            {"Label", std::vector<TPrinterPaper>{{301, "Card", 3, 5}, {302, "Tag", 2, 4}}, 0, ""},
            {"Raw queue", std::nullopt, 0, "", true},
            {"Forbidden queue", std::nullopt, 0, "Forbidden"}},
        "PDF");
}

// How often the backends a test made were made and asked, whatever thread
// asked them.
struct PrinterQueries {
    std::atomic<int> made{0};
    std::atomic<int> asked{0};
};

// A backend that counts what it is asked and answers as another would.
class RecordingPrinters final : public TPrinterBackend {
public:
    RecordingPrinters(std::unique_ptr<TPrinterBackend> answers,
                      std::shared_ptr<PrinterQueries> queries)
        : answers_(std::move(answers)), queries_(std::move(queries)) {
        ++queries_->made;
    }
    TPrinterList PrinterNames() const override {
        ++queries_->asked;
        return answers_->PrinterNames();
    }
    std::string DefaultPrinterName() const override {
        ++queries_->asked;
        return answers_->DefaultPrinterName();
    }
    TPrinterPapers Papers(const std::string& printer) const override {
        ++queries_->asked;
        return answers_->Papers(printer);
    }
    int DefaultPaperNumber(const std::string& printer) const override {
        ++queries_->asked;
        return answers_->DefaultPaperNumber(printer);
    }

private:
    std::unique_ptr<TPrinterBackend> answers_;
    std::shared_ptr<PrinterQueries> queries_;
};

// Makes the office printers of OfficePrinters, recording into queries.
inline TPrinterBackendMaker RecordingOfficePrinters(std::shared_ptr<PrinterQueries> queries) {
    return [queries] { return std::make_unique<RecordingPrinters>(OfficePrinters(), queries); };
}

// The office printers of a print server that answers each question after the
// delay in milliseconds, which the test may change at any time.
class SlowPrinters final : public TPrinterBackend {
public:
    explicit SlowPrinters(std::shared_ptr<std::atomic<int>> delay)
        : delay_(std::move(delay)), answers_(OfficePrinters()) {}
    TPrinterList PrinterNames() const override {
        wait();
        return answers_->PrinterNames();
    }
    std::string DefaultPrinterName() const override { return answers_->DefaultPrinterName(); }
    TPrinterPapers Papers(const std::string& printer) const override {
        wait();
        return answers_->Papers(printer);
    }
    int DefaultPaperNumber(const std::string& printer) const override {
        wait();
        return answers_->DefaultPaperNumber(printer);
    }

private:
    void wait() const { std::this_thread::sleep_for(std::chrono::milliseconds(delay_->load())); }
    std::shared_ptr<std::atomic<int>> delay_;
    std::unique_ptr<TPrinterBackend> answers_;
};

inline TPrinterBackendMaker SlowOfficePrinters(std::shared_ptr<std::atomic<int>> delay) {
    return [delay] { return std::make_unique<SlowPrinters>(delay); };
}

// A printing system that takes every question and answers none until the test
// lets it go (a print server that accepts and never replies), after answering
// the first `answered` questions (a print server lost after it listed its
// printers). Answering, it lists the office printers.
class SilentPrintServer {
public:
    explicit SilentPrintServer(int answered = 0) { gate_->answered = answered; }
    // A backend whose questions wait for this server.
    TPrinterBackendMaker Maker() const {
        return [gate = gate_] { return std::make_unique<Backend>(gate); };
    }
    // Answers every question waiting and to come.
    void LetGo() const {
        const std::lock_guard lock(gate_->mutex);
        gate_->open = true;
        gate_->opened.notify_all();
    }
    int Asked() const { return gate_->asked; }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<int> asked{0};
        int answered = 0;
        void wait() {
            if (asked++ < answered)
                return;
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return open; });
        }
    };
    class Backend final : public TPrinterBackend {
    public:
        explicit Backend(std::shared_ptr<Gate> gate)
            : gate_(std::move(gate)), answers_(OfficePrinters()) {}
        TPrinterList PrinterNames() const override {
            gate_->wait();
            return answers_->PrinterNames();
        }
        std::string DefaultPrinterName() const override {
            gate_->wait();
            return answers_->DefaultPrinterName();
        }
        TPrinterPapers Papers(const std::string& printer) const override {
            gate_->wait();
            return answers_->Papers(printer);
        }
        int DefaultPaperNumber(const std::string& printer) const override {
            gate_->wait();
            return answers_->DefaultPaperNumber(printer);
        }

    private:
        std::shared_ptr<Gate> gate_;
        std::unique_ptr<TPrinterBackend> answers_;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Installs a backend for one test and removes every printer afterwards, with
// the answer bound back at its default.
class PrinterFixture : public ::testing::Test {
protected:
    void TearDown() override {
        SetPrinterBackend(nullptr);
        SetPrintSystemAnswerBound(std::chrono::seconds(3));
    }
};

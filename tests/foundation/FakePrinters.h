#pragma once

#include "PaperNames.h"
#include "Printers.h"

#include <QPageSize>

#include <gtest/gtest.h>

#include <map>

// Printers without a printing system: names, papers with sizes and margins, a
// default printer; a printer without papers has a driver that does not answer.
class FakePrinters final : public TPrinterBackend {
public:
    struct Printer {
        QString name;
        std::optional<QList<TPrinterPaper>> papers;
        int defaultPaper = 0;
    };

    FakePrinters(QList<Printer> printers, QString defaultPrinter)
        : printers_(std::move(printers)), default_(std::move(defaultPrinter)) {}

    QStringList PrinterNames() const override {
        QStringList names;
        for (const Printer& printer : printers_)
            names.append(printer.name);
        return names;
    }
    QString DefaultPrinterName() const override { return default_; }
    std::optional<QList<TPrinterPaper>> Papers(const QString& name) const override {
        return find(name).papers;
    }
    int DefaultPaperNumber(const QString& name) const override { return find(name).defaultPaper; }

private:
    const Printer& find(const QString& name) const {
        for (const Printer& printer : printers_)
            if (printer.name == name)
                return printer;
        ADD_FAILURE() << "no printer " << name.toStdString();
        return printers_.front();
    }

    QList<Printer> printers_;
    QString default_;
};

// An office laser (the default printer: A4, A3 and Letter, with uneven
// margins on A3) and a plotter whose driver does not answer paper queries.
inline std::unique_ptr<TPrinterBackend> OfficePrinters() {
    const QList<TPrinterPaper> laserPapers = {
        {9, "A4", 210 / 25.4, 297 / 25.4, 0.1667, 0.1667, 0.1667, 0.1667},
        {8, "A3", 297 / 25.4, 420 / 25.4, 0.2, 0.25, 0.3, 0.35},
        {1, "Letter 8.5\"x11\"", 8.5, 11, 0.25, 0.25, 0.25, 0.25},
    };
    return std::make_unique<FakePrinters>(
        QList<FakePrinters::Printer>{{"Office Laser", laserPapers, 9},
                                     {"Plotter", std::nullopt, 0}},
        "Office Laser");
}

// An office laser with A4 (its default) and A3, the papers named as the
// machine's printing system names them: with their sizes.
inline std::unique_ptr<TPrinterBackend> SizeNamedPrinters() {
    const QPageSize a4(QPageSize::A4);
    const QPageSize a3(QPageSize::A3);
    const QList<TPrinterPaper> papers = {
        {9, SizedPaperName(a4), 210 / 25.4, 297 / 25.4, 0.1667, 0.1667, 0.1667, 0.1667},
        {8, SizedPaperName(a3), 297 / 25.4, 420 / 25.4, 0.2, 0.25, 0.3, 0.35},
    };
    return std::make_unique<FakePrinters>(QList<FakePrinters::Printer>{{"Office Laser", papers, 9}},
                                          "Office Laser");
}

// Installs a backend for one test and removes every printer afterwards.
class PrinterFixture : public ::testing::Test {
protected:
    void TearDown() override { SetPrinterBackend(nullptr); }
};

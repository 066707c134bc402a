#pragma once

#include "PageUM.h"
#include "PrinterBackend.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The program's printer object: the printers of a backend, the current
// printer, and the settings of the current printer that the next print job
// uses (paper, paper bin, orientation). Selecting a printer starts from its
// driver's defaults. Without a backend, or with one that lists no printers,
// there is no current printer: the functions below then give their neutral
// results and change nothing.
//
// The object is built on first use: the backend is made, and asked for its
// printers and its default printer, by the first function below that needs
// them, never before. Every question to the backend waits for its answer at
// most the answer bound; a backend that lets one go unanswered is silent for
// the rest of the run: the printer list is then empty and nothing is asked
// again (PrintSystemSilent). A backend that answered an earlier question of
// the same user action (TPrintSystemAction) is not: the action's time ran
// out, and the next action asks again.

// The current printer's settings for the next print job.
struct TPrinterSettings {
    int PaperNumber = 0;         // the driver's number of the paper
    bool PaperNumberSet = false; // the paper was chosen, not the driver's default
    int PaperSource = 0;         // the paper bin; 0 the driver's default
    bool Landscape = false;
};

using TPrinterBackendMaker = std::function<std::unique_ptr<TPrinterBackend>()>;

// Installs how the backend is made (empty for no printers); it is made on
// first use. Any printer object built before is let go.
void SetPrinterBackendMaker(TPrinterBackendMaker make);
// Installs a backend that exists already (nullptr for none); its default
// printer becomes the current one on first use.
void SetPrinterBackend(std::unique_ptr<TPrinterBackend> backend);
// True once a question to the backend went unanswered within the bound, and
// not for the action's time running out after it answered; the printer list
// is empty from then on.
bool PrintSystemSilent();
// How long a question to the backend may take: 3 s unless set.
void SetPrintSystemAnswerBound(std::chrono::milliseconds bound);

// One user action's questions to the backend share one answer bound: while
// an action lasts, each question waits at most until the bound has passed
// since the action began, and a question that would be asked after that is
// not asked and answers nothing. Actions nest; the outermost one counts. An action
// holds no wait for the user: a dialog's questions before it shows, and those
// after each choice of the user, are actions of their own.
class TPrintSystemAction {
public:
    TPrintSystemAction();
    ~TPrintSystemAction();
    TPrintSystemAction(const TPrintSystemAction&) = delete;
    TPrintSystemAction& operator=(const TPrintSystemAction&) = delete;
};

QStringList PrinterNames();
// Why the printing system listed no printers, in its own words (a print
// server that cannot be reached); empty when it listed some, did not say, or
// did not answer (PrintSystemSilent).
QString PrinterListCause();
// What a printer told of its papers besides their names: why it told none,
// where the printing system said (empty when it did not, and when it did not
// answer at all: PrintSystemSilent); that it tells none (a queue without a
// driver); and how many papers it told that cannot be and were left out.
struct TPaperNotes {
    QString Cause;
    bool NoPapers = false;
    int LeftOut = 0;
};
// The paper names a printer's driver offers (cut to 64 characters); nothing
// for an unknown printer and a driver that does not answer or tells none.
// Notes, when given, say why and what was left out.
std::optional<QStringList> PrinterPaperNames(const QString& printerName,
                                             TPaperNotes* notes = nullptr);
// The name of the paper a printer starts with (its driver's default), cut as
// PrinterPaperNames cuts it; empty for a driver that does not tell it, and
// nothing for an unknown printer and a backend that does not answer.
std::optional<QString> PrinterDefaultPaperName(const QString& printerName);
TPrinterSettings CurrentPrinterSettings();

// Makes the first printer of exactly that name current; false for an empty
// name or list and for an unknown name.
bool SelectPrinterByName(const QString& name);
// Chooses the paper bin (when paperSource > 0) and the paper of exactly that
// name (compared with driver names cut to 64 characters) for the current
// printer. True when the paper was found; false without a current printer, for
// an empty name, and when the driver does not answer.
bool SelectPrinterPaper(const QString& paperName, int paperSource);
void SetPrinterLandscape(bool landscape);
// SelectPrinterByName (unless the name is "None"), SelectPrinterPaper and
// SetPrinterLandscape.
void ApplyPrinterSetup(const QString& printerName, const QString& paperName, int paperSource,
                       bool landscape);
// "None" when there is no current printer.
QString GetCurrentPrinterName();
// The current printer's paper name and bin. A paper number the driver does not
// know is replaced by the driver's first paper. Empty and 0 without a printer.
void GetCurrentPaper(QString& paperName, int& paperSource);
bool IsPrinterLandscape();
// Size of the current paper as it is oriented and the printer's unprintable
// margins on it, in inch cut to 4 decimals. Without a printer or paper: A4
// (8.2677 × 11.6929) and zero margins.
void GetPrinterPageMetrics(double& width, double& height, double& left, double& top, double& right,
                           double& bottom);
// The printable area as the user sees it, e.g. "209.5 x 296.5 mm": the page
// less the margins, each margin widened by half the correction; 2 decimals in
// millimetres, 4 in inches, trailing zeros removed; values are given in inch.
QString GetPrintAreaText(TPageUM pageUM, double corAreaInch, double width, double height,
                         double left, double top, double right, double bottom);

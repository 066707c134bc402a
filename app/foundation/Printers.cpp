/*
 * Keeps one process-wide printer state and answers questions about printers, papers, margins and
 * orientation from it. Functions that need the printers go through built(), which makes the
 * backend and lists its printers once. Calls on the backend's methods pass through ask(), which
 * limits the wait and remembers a backend that stays silent. Papers are not cached: the state
 * holds the current printer's paper number, and the size, margins and name are looked up by that
 * number in a fresh answer. Selecting a printer resets its settings, so paper, bin and orientation
 * have to be set after it.
 */
#include "Printers.h"

#include "CallWithinBound.h"
#include "FctStrNumbers.h"
#include "UnitSystems.h"

#include <QLoggingCategory>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcPrinters, "sorvan.printers")

namespace {

// Driver paper names are at most 64 characters long.
constexpr int paperNameLength = 64;

// A4, the size reported when no printer tells its own.
constexpr double defaultWidthInch = 8.2677;
constexpr double defaultHeightInch = 11.6929;

// The current name is either empty or one taken from names, and settings belong to that printer:
// makeCurrent replaces the two together.
struct PrinterState {
    TPrinterBackendMaker make; // empty: no printers
    bool built = false;
    // Shared with the threads that ask it, which may outlive the object.
    std::shared_ptr<const TPrinterBackend> backend;
    // Set by ask() and cleared when a new backend maker is installed, not by a later action.
    bool silent = false;
    std::chrono::milliseconds bound{3000};
    // The user actions under way (TPrintSystemAction), when the outermost
    // one's bound ends, and whether the backend answered a question of it.
    int actions = 0;
    std::chrono::steady_clock::time_point deadline;
    bool answeredInAction = false;
    QStringList names;
    QString listCause; // why the backend listed no printers, where it said
    QString current;   // empty: no current printer
    TPrinterSettings settings;
};

PrinterState& state() {
    static PrinterState printers;
    return printers;
}

// The backend's answer to a question, within the bound; nothing without a
// backend and from a silent one. A question the backend leaves unanswered
// makes it silent, unless it answered an earlier question of the same user
// action: then the action's time ran out, not the backend, and the next
// action asks again. So does a question the action's time ran out before.
template <typename T> std::optional<T> ask(std::function<T(const TPrinterBackend&)> question) {
    PrinterState& printers = state();
    if (!printers.backend || printers.silent)
        return std::nullopt;
    const bool inAction = printers.actions > 0;
    // Rounded up so that a remaining fraction still counts as time: with 0.4 ms left the wait is 1
    // ms and the question is asked, while 0 or less means that the deadline has passed.
    const std::chrono::milliseconds wait =
        inAction ? std::chrono::ceil<std::chrono::milliseconds>(printers.deadline -
                                                                std::chrono::steady_clock::now())
                 : printers.bound;
    if (wait.count() <= 0) {
        qCWarning(lcPrinters,
                  "the user action's %lld ms ran out before the printing system was asked: it is "
                  "asked again at the next action",
                  static_cast<long long>(printers.bound.count()));
        return std::nullopt;
    }
    // The call gets its own share of the backend and owns the question, whose callers capture
    // their strings by value. A call still running after the wait has ended therefore refers to
    // nothing on this stack, and the backend lives until that call lets go of it.
    std::optional<T> answer = CallWithinBound<T>(
        [backend = printers.backend, question = std::move(question)] { return question(*backend); },
        wait);
    if (answer) {
        // An answer outside an action stores false here, so it gives no credit to an action that
        // begins later.
        printers.answeredInAction = inAction;
    } else if (inAction && printers.answeredInAction) {
        qCWarning(lcPrinters,
                  "the printing system answered within the user action's %lld ms, but not the "
                  "question asked with %lld ms left: it is asked again at the next action",
                  static_cast<long long>(printers.bound.count()),
                  static_cast<long long>(wait.count()));
    } else {
        // Reached outside an action, or when an action has had no answer so far. With a bound of
        // 3000 ms, a first question that gets nothing silences the backend; one that fails after
        // an earlier answer in the same action does not.
        printers.silent = true;
        qCWarning(lcPrinters,
                  "the printing system did not answer within %lld ms: no printers in this run",
                  static_cast<long long>(wait.count()));
    }
    return answer;
}

// Settings are cleared before the question, so bin, orientation and paper of the previous printer
// do not carry over, even when the driver gives no answer. The paper number is then 0, still
// marked as not chosen.
void makeCurrent(const QString& name) {
    PrinterState& printers = state();
    printers.current = name;
    printers.settings = TPrinterSettings();
    if (!name.isEmpty())
        printers.settings.PaperNumber =
            ask<int>([printer = name.toStdString()](const TPrinterBackend& backend) {
                return backend.DefaultPaperNumber(printer);
            }).value_or(0);
}

// Builds the printer object on first use: makes the backend and asks it for
// its printers and its default printer.
PrinterState& built() {
    PrinterState& printers = state();
    if (printers.built)
        return printers;
    // Set before the maker and the listing run, so both happen once for each installed maker,
    // whatever the outcome.
    printers.built = true;
    if (printers.make)
        printers.backend = printers.make();
    // Names and default printer travel in one answer, so they cost one wait and are either both
    // known or both missing.
    struct Listing {
        TPrinterList list;
        std::string defaultName;
    };
    const std::optional<Listing> listing = ask<Listing>([](const TPrinterBackend& backend) {
        return Listing{backend.PrinterNames(), backend.DefaultPrinterName()};
    });
    QString defaultName;
    if (listing) {
        for (const std::string& name : listing->list.Names)
            printers.names.append(QString::fromStdString(name));
        printers.listCause = QString::fromStdString(listing->list.Cause);
        defaultName = QString::fromStdString(listing->defaultName);
    }
    // A default printer that is not among the listed names leaves no current printer. The same
    // holds when the listing went unanswered, as names is then empty.
    makeCurrent(printers.names.contains(defaultName) ? defaultName : QString());
    return printers;
}

// Turns a missing answer into a default-made one, for callers that need not tell the two apart.
// PrinterDefaultPaperName does need to, and so asks for itself.
TPrinterPapers papersOf(const QString& printer) {
    return ask<TPrinterPapers>([printer = printer.toStdString()](const TPrinterBackend& backend) {
               return backend.Papers(printer);
           })
        .value_or(TPrinterPapers());
}

// Asks the backend again at each call, so a function that uses this may wait up to the bound and
// may find no papers although an earlier call did.
std::optional<std::vector<TPrinterPaper>> currentPapers() {
    const PrinterState& printers = built();
    if (printers.current.isEmpty())
        return std::nullopt;
    return papersOf(printers.current).Papers;
}

// A paper's name as the page set-ups know it.
QString nameOf(const TPrinterPaper& paper) {
    return QString::fromStdString(paper.Name).left(paperNameLength);
}

// Device sizes are reported cut, not rounded, to 4 decimals. The small
// addition keeps values such as 0.29, stored as 0.28999…, at their decimals.
double cutTo4Decimals(double value) {
    return std::trunc(value * 10000 + 1e-6) / 10000;
}

} // namespace

// Forgets what came from the former backend but keeps the answer bound and the actions under way.
// Resetting the pointer drops this share only: a call still running keeps the old backend alive
// through its own.
void SetPrinterBackendMaker(TPrinterBackendMaker make) {
    PrinterState& printers = state();
    printers.make = std::move(make);
    printers.built = false;
    printers.backend.reset();
    printers.silent = false;
    printers.names.clear();
    printers.listCause.clear();
    printers.current.clear();
    printers.settings = TPrinterSettings();
}

void SetPrinterBackend(std::unique_ptr<TPrinterBackend> backend) {
    if (!backend) {
        SetPrinterBackendMaker(nullptr);
        return;
    }
    // std::function needs a callable that can be copied, which a captured unique_ptr is not, hence
    // the shared holder around it. The maker can hand the backend over once; that is enough
    // because built() calls it once.
    SetPrinterBackendMaker([held = std::make_shared<std::unique_ptr<TPrinterBackend>>(
                                std::move(backend))] { return std::move(*held); });
}

bool PrintSystemSilent() {
    return state().silent;
}

// An action already under way keeps the deadline it began with; the new bound counts from the next
// outermost action, or the next question outside one.
void SetPrintSystemAnswerBound(std::chrono::milliseconds bound) {
    state().bound = bound;
}

TPrintSystemAction::TPrintSystemAction() {
    PrinterState& printers = state();
    // An inner action does not restart the clock. With a bound of 3000 ms, an inner action begun
    // 2500 ms after the outer one has 500 ms left for its questions.
    if (printers.actions++ == 0) {
        printers.deadline = std::chrono::steady_clock::now() + printers.bound;
        printers.answeredInAction = false;
    }
}

TPrintSystemAction::~TPrintSystemAction() {
    --state().actions;
}

// The names stay in the state when the backend falls silent, but are hidden here. Functions that
// look a printer up through this list then treat it as unknown.
QStringList PrinterNames() {
    const PrinterState& printers = built();
    return printers.silent ? QStringList() : printers.names;
}

QString PrinterListCause() {
    const PrinterState& printers = built();
    return printers.names.isEmpty() && !printers.silent ? printers.listCause : QString();
}

std::optional<QStringList> PrinterPaperNames(const QString& printerName, TPaperNotes* notes) {
    // Cleared before the early return, so an unknown printer does not leave the caller with
    // another printer's notes.
    if (notes)
        *notes = TPaperNotes();
    if (!PrinterNames().contains(printerName))
        return std::nullopt;
    const TPrinterPapers papers = papersOf(printerName);
    if (notes)
        *notes = {QString::fromStdString(papers.Cause), papers.NoPapers, papers.LeftOut};
    if (!papers.Papers)
        return std::nullopt;
    QStringList names;
    for (const TPrinterPaper& paper : *papers.Papers)
        names << nameOf(paper);
    return names;
}

std::optional<QString> PrinterDefaultPaperName(const QString& printerName) {
    if (!PrinterNames().contains(printerName))
        return std::nullopt;
    // Number and papers are asked together because the number has a meaning only within that
    // printer's list, and a single wait covers both.
    struct Defaults {
        TPrinterPapers papers;
        int number = 0;
    };
    const std::optional<Defaults> defaults =
        ask<Defaults>([printer = printerName.toStdString()](const TPrinterBackend& backend) {
            return Defaults{backend.Papers(printer), backend.DefaultPaperNumber(printer)};
        });
    // Nothing here means that no answer came; the empty name at the end means that the driver
    // answered but no listed paper has its default number. ChoosePrinter shows no paper for the
    // first and the first paper for the second.
    if (!defaults)
        return std::nullopt;
    if (defaults->papers.Papers)
        for (const TPrinterPaper& paper : *defaults->papers.Papers)
            if (paper.Number == defaults->number)
                return nameOf(paper);
    return QString();
}

TPrinterSettings CurrentPrinterSettings() {
    return built().settings;
}

// Selecting the printer that is already current also resets its settings to the driver's defaults.
bool SelectPrinterByName(const QString& name) {
    const QStringList names = PrinterNames();
    if (names.isEmpty() || name.isEmpty() || !names.contains(name))
        return false;
    makeCurrent(name);
    return true;
}

bool SelectPrinterPaper(const QString& paperName, int paperSource) {
    if (built().current.isEmpty() || paperName.isEmpty())
        return false;
    TPrinterSettings& settings = state().settings;
    // The bin is stored before the paper is looked up, so it stays changed even when the paper is
    // not found and the result is false. An empty paper name returns earlier and leaves the bin
    // alone.
    if (paperSource > 0)
        settings.PaperSource = paperSource;
    const std::optional<std::vector<TPrinterPaper>> papers = currentPapers();
    if (!papers)
        return false;
    for (const TPrinterPaper& paper : *papers) {
        if (nameOf(paper) == paperName) {
            settings.PaperNumber = paper.Number;
            settings.PaperNumberSet = true;
            return true;
        }
    }
    return false;
}

void SetPrinterLandscape(bool landscape) {
    if (!built().current.isEmpty())
        state().settings.Landscape = landscape;
}

void ApplyPrinterSetup(const QString& printerName, const QString& paperName, int paperSource,
                       bool landscape) {
    // The printer comes first because selecting it resets the settings; done last, it would wipe
    // the paper, bin and orientation just set. With an unknown name the former printer stays
    // current and receives them.
    if (printerName != u"None")
        SelectPrinterByName(printerName);
    SelectPrinterPaper(paperName, paperSource);
    SetPrinterLandscape(landscape);
}

QString GetCurrentPrinterName() {
    const QString& current = built().current;
    return current.isEmpty() ? QStringLiteral("None") : current;
}

// Reading can change the state: when the stored number matches no paper, the first paper's number
// is stored as chosen. If the state holds 0 and the driver lists 9 and 11, 9 is stored. Called
// before GetPrinterPageMetrics, this makes the size measured there belong to the paper named here.
void GetCurrentPaper(QString& paperName, int& paperSource) {
    paperName.clear();
    paperSource = 0;
    if (built().current.isEmpty())
        return;
    TPrinterSettings& settings = state().settings;
    paperSource = settings.PaperSource;
    const std::optional<std::vector<TPrinterPaper>> papers = currentPapers();
    if (!papers || papers->empty())
        return;
    for (const TPrinterPaper& paper : *papers) {
        if (paper.Number == settings.PaperNumber) {
            paperName = nameOf(paper);
            return;
        }
    }
    paperName = nameOf(papers->front());
    settings.PaperNumber = papers->front().Number;
    settings.PaperNumberSet = true;
}

bool IsPrinterLandscape() {
    return !built().current.isEmpty() && state().settings.Landscape;
}

void GetPrinterPageMetrics(double& width, double& height, double& left, double& top, double& right,
                           double& bottom) {
    // Written first, so the defaults stand when there is no printer, no answer or no paper with
    // the current number. They are upright A4 whatever the orientation setting.
    width = defaultWidthInch;
    height = defaultHeightInch;
    left = top = right = bottom = 0;
    const std::optional<std::vector<TPrinterPaper>> papers = currentPapers();
    if (!papers)
        return;
    const TPrinterSettings& settings = state().settings;
    for (const TPrinterPaper& paper : *papers) {
        if (paper.Number != settings.PaperNumber)
            continue;
        // An upright paper of 8.5 by 11 with left margin 0.25 and bottom margin 0.5 is reported as
        // 11 by 8.5, with left 0.5 and top 0.25.
        if (settings.Landscape) {
            // The upright paper turned a quarter clockwise: its bottom edge
            // becomes the left one.
            width = paper.HeightInch;
            height = paper.WidthInch;
            left = paper.BottomInch;
            top = paper.LeftInch;
            right = paper.TopInch;
            bottom = paper.RightInch;
        } else {
            width = paper.WidthInch;
            height = paper.HeightInch;
            left = paper.LeftInch;
            top = paper.TopInch;
            right = paper.RightInch;
            bottom = paper.BottomInch;
        }
        for (double* value : {&width, &height, &left, &top, &right, &bottom})
            *value = cutTo4Decimals(*value);
        return;
    }
}

QString GetPrintAreaText(TPageUM pageUM, double corAreaInch, double width, double height,
                         double left, double top, double right, double bottom) {
    const auto inUnit = [pageUM](double inch) {
        return ConvertMmInch(UnitSystemImperial, pageUM, inch);
    };
    // Half the correction on each side takes one whole correction off each dimension. A4 without
    // margins and a correction of 0.01965 inch is about 210 - 0.5 by 297 - 0.5, shown as "209.5 x
    // 296.5 mm".
    const double halfCor = inUnit(corAreaInch) / 2;
    const double areaWidth = inUnit(width) - (inUnit(left) + halfCor) - (inUnit(right) + halfCor);
    const double areaHeight = inUnit(height) - (inUnit(top) + halfCor) - (inUnit(bottom) + halfCor);
    const int decimals = pageUM == puInch ? 4 : 2;
    return FloatToTextFixed(areaWidth, 0, decimals) + QStringLiteral(" x ") +
           FloatToTextFixed(areaHeight, 0, decimals) + u' ' + UMSmallNames[pageUM];
}

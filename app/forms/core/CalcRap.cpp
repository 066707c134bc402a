/*
 * Turns a list of survey points into the processed-points file, and loads point files into a
 * points grid. A run of ExecCalcRap fills a TCoo list from a grid snapshot or a file, then
 * optionally removes common points, orders the list and checks names, before it places the texts
 * and saves. Each phase works on what the one before left in the list, so their order matters. One
 * stop function is shared by the phases and, through TRunProgress, by the list's own loops.
 * TCalculSeparat puts such a run on its own thread, while AddCooFileToGrid works on the caller's
 * thread and writes to the grid directly.
 */
#include "CalcRap.h"

#include <FctConv.h>
#include <FctStrEdit.h>
#include <FctStrNumbers.h>
#include <WorkProgress.h>
#include <XStringGridCore.h>

#include <QFile>
#include <QHash>

#include <algorithm>
#include <limits>

// Many neighbouring parameters share a type, so two swapped arguments compile without a warning;
// keep calls in exactly this order. No value is checked here.
CfgRapRec MakeCfgRap(int tipnez, int tipplan, int TipFont, int tiptab, int nrlinant, int nrlinpag,
                     int nrzeccoo, int nrzeccota, double scpl, double Htxt, double Wtxt,
                     double Utxt, double Dpct, double Dmin, double FactRedLaScPl, bool codElimPcte,
                     bool codOrdPcte, bool codVerDen, bool codOptPcte, bool codPagTab,
                     bool codTabSep, bool codDrawSymb, const QString& DenAxaN,
                     const QString& DenAxaE, const QString& DenAxaZ, const QString& CodST,
                     const QString& UMcoo) {
    CfgRapRec r;
    r.tipnez = tipnez;
    r.tipplan = tipplan;
    r.TipFont = TipFont;
    r.tiptab = tiptab;
    r.nrlinant = nrlinant;
    r.nrlinpag = nrlinpag;
    r.nrzeccoo = nrzeccoo;
    r.nrzeccota = nrzeccota;
    // The only derived field: 3 coordinate and 2 height decimals give 3, while 2 and 4 give 4.
    // Heights written to the grid use it, so they never show fewer decimals than N and E.
    r.nrzeccoo_cota = std::max(nrzeccoo, nrzeccota);
    r.scpl = scpl;
    r.Htxt = Htxt;
    r.Wtxt = Wtxt;
    r.Utxt = Utxt;
    r.Dpct = Dpct;
    r.Dmin = Dmin;
    r.FactRedLaScPl = FactRedLaScPl;
    r.codElimPcte = codElimPcte;
    r.codOrdPcte = codOrdPcte;
    r.codVerDen = codVerDen;
    r.codOptPcte = codOptPcte;
    r.codPagTab = codPagTab;
    r.codTabSep = codTabSep;
    r.codDrawSymb = codDrawSymb;
    r.DenAxaN = DenAxaN;
    r.DenAxaE = DenAxaE;
    r.DenAxaZ = DenAxaZ;
    r.CodST = CodST;
    r.UMcoo = UMcoo;
    return r;
}

namespace {

// Column 0, the row number, is left out: the code here neither reads nor writes it.
constexpr int GridColName = 1;
constexpr int GridColN = 2;
constexpr int GridColE = 3;
constexpr int GridColZ = 4;
constexpr int GridColCode = 5;

// Progress may be null throughout; these three wrappers keep that test out of the loops.
void StartStage(WorkProgress* Progress, qint64 Steps) {
    if (Progress)
        Progress->start(Steps);
}
void Step(WorkProgress* Progress) {
    if (Progress)
        Progress->step();
}
void EndStage(WorkProgress* Progress) {
    if (Progress)
        Progress->finish();
}

// The point list of a run: the list's own long operations stop on the run's
// stop and report to the run's progress.
class TRunProgress final : public WorkProgress {
public:
    // Stop is kept by reference, so the function object passed in must outlive this one. A lambda
    // passed directly would become a temporary std::function and leave FStop dangling.
    TRunProgress(WorkProgress* Outer, const std::function<bool()>& Stop)
        : FOuter(Outer), FStop(Stop) {}
    void start(qint64 steps) override { StartStage(FOuter, steps); }
    void step() override { Step(FOuter); }
    void finish() override { EndStage(FOuter); }
    bool cancelled() const override { return FStop() || (FOuter && FOuter->cancelled()); }

private:
    WorkProgress* FOuter;
    const std::function<bool()>& FStop;
};

std::unique_ptr<TCoo> MakeCoo(const QString& FileName, QChar ChCsv, int TipFile,
                              TPlainUnits PlainUnits, const CfgRapRec& CfgRap) {
    return std::make_unique<TCoo>(FileName, ChCsv, TipFile, CfgRap.tipnez, CfgRap.nrzeccoo,
                                  CfgRap.nrzeccoo, CfgRap.nrzeccoo_cota, CfgRap.nrzeccoo_cota,
                                  PlainUnits, false, false);
}

// Returns 0 for a name that is no usable number. That is harmless to the numbering, which starts
// at 0 and only takes larger values.
int NumericPointName(const QString& Name) {
    bool ok = false;
    // Parsed as 64 bits so that 2147483648 is read correctly and then refused by the range test.
    const qlonglong value = Name.toLongLong(&ok);
    if (!ok || value < 0 || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

// Blanks count as empty, and column 0 is not looked at, so a row holding just its number counts as
// free.
bool RowHoldsData(const TXStringGridCore& Grid, int Row) {
    for (int col = GridColName; col <= GridColCode && col < Grid.ColCount(); ++col)
        if (!Grid.Cells(col, Row).trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

TGridPointSnapshot SnapshotPointsGrid(const TXStringGridCore& Grid) {
    TGridPointSnapshot rows;
    // Row 0 is the header. Without this exit a grid of no rows would turn -1 into a huge unsigned
    // size in reserve.
    if (Grid.RowCount() <= 1)
        return rows;
    rows.reserve(std::size_t(Grid.RowCount() - 1));
    // A grid with fewer columns gives empty texts for the missing ones instead of being read out
    // of range.
    const auto cell = [&](int col, int row) {
        return col < Grid.ColCount() ? Grid.Cells(col, row) : QString();
    };
    for (int row = 1; row < Grid.RowCount(); ++row)
        rows.push_back({cell(GridColName, row), cell(GridColN, row), cell(GridColE, row),
                        cell(GridColZ, row), cell(GridColCode, row)});
    return rows;
}

bool GridToCoo(const TGridPointSnapshot& Rows, const TCodTable& Codes, bool WithSymbols, TCoo& Coo,
               WorkProgress* Progress, const std::function<bool()>& Stop) {
    if (Rows.empty())
        return false;
    // Sized for the case that every row is valid, then cut to the number taken after the loop.
    Coo.SetSize(int(Rows.size()));
    StartStage(Progress, qint64(Rows.size()));
    int taken = 0;
    for (const TGridPointRow& row : Rows) {
        if (Stop())
            break;
        // Counted before parsing, so that skipped rows also move the progress on.
        Step(Progress);
        TRecCoo rec;
        QString code;
        if (!ParseCooFields(row.Name, row.N, row.E, row.Z, row.Code, rec.dp, rec.x, rec.y, rec.z,
                            code, false, false))
            continue;
        rec.cod1 = code;
        int degree = 0;
        Codes.TradCod(code, rec.cod2, degree);
        rec.cod2 = rec.cod2.trimmed();
        // gcod has 8 bits: a degree of 300 is stored as 255, where a plain cast would wrap it to
        // 44.
        rec.gcod = std::uint8_t(std::clamp(degree, 0, 255));
        rec.codOn = true;
        // The scale that stands when no symbols are asked for.
        rec.SymbScale = 1.0;
        if (WithSymbols)
            Codes.GetCodSymbol(code, rec.NmBlk, rec.NmShp, rec.ValAttr, rec.SymbScale);
        // Only accepted rows advance the index, so no gaps arise: with rows 1 and 3 valid and row
        // 2 not, they land at 0 and 1 and the list ends with size 2.
        Coo.SetE(taken++, rec);
    }
    Coo.SetSize(taken);
    EndStage(Progress);
    // A stop gives false even when points were taken, so the caller has to ask for the stop itself
    // to tell it from an empty grid.
    return taken > 0 && !Stop();
}

TDuplicatePair CheckDuplicateNames(const TCoo& Coo, WorkProgress* Progress,
                                   const std::function<bool()>& Stop) {
    const int n = Coo.Size();
    TDuplicatePair pair;
    if (n < 2)
        return pair;
    StartStage(Progress, 2 * qint64(n) - 1);
    // The names by their first on-point, to find the first pair in the order
    // of the nested comparison without comparing every pair.
    QHash<QString, int> firstOn;
    // For each point, the index of the nearest later point of the same name, or -1.
    std::vector<int> laterEqual(std::size_t(n), -1);
    // Walking backwards leaves the nearest later index in the hash. For names A, B, A, A, all on,
    // index 2 gets 3 and index 0 gets 2, so the pair reported is rows 1 and 3.
    for (int j = n - 1; j >= 0; --j) {
        const TRecCoo rec = Coo.GetE(j);
        auto it = firstOn.find(rec.dp);
        if (it != firstOn.end())
            laterEqual[std::size_t(j)] = it.value();
        firstOn.insert(rec.dp, j);
    }
    for (int i = 0; i + 1 < n; ++i) {
        if (Stop())
            break;
        Step(Progress);
        if (Coo.GetE(i).codOn && laterEqual[std::size_t(i)] >= 0) {
            pair.DupRow1 = i + 1;
            pair.DupRow2 = laterEqual[std::size_t(i)] + 1;
            break;
        }
    }
    EndStage(Progress);
    // A stop discards even a pair already found.
    if (Stop())
        return {};
    return pair;
}

void SetGridRowFromCoo(TXStringGridCore& Grid, const CfgRapRec& CfgRap, const TRecCoo& Point,
                       int Row, TPointNumbering& Numbering) {
    Grid.SetCells(GridColName, Row, Point.dp);
    // x goes to the N column and y to the E column.
    Grid.SetCells(GridColN, Row, FloatToTextDec(Point.x, CfgRap.nrzeccoo));
    Grid.SetCells(GridColE, Row, FloatToTextDec(Point.y, CfgRap.nrzeccoo));
    Grid.SetCells(GridColZ, Row, FloatToTextDec(Point.z, CfgRap.nrzeccoo_cota));
    Grid.SetCells(GridColCode, Row, MakeSafeName(Point.cod1));
    Numbering.UpdateMaxPointNumber(NumericPointName(Point.dp));
}

TCalcRapResult ExecCalcRap(const TCalcRapJob& Job, const TCalcRapEvents& Events,
                           WorkProgress* Progress, const std::function<bool()>& Stop) {
    TCalcRapResult result;
    const auto action = [&](int index) {
        if (Events.ActionChanged)
            Events.ActionChanged(index);
    };
    // Every call rewrites result.Stopped, so asking for the stop also records it in the result
    // that is returned.
    const auto stopped = [&] {
        result.Stopped = Stop() || (Progress && Progress->cancelled());
        return result.Stopped;
    };
    // A named std::function, because listProgress keeps a reference to it for the whole run.
    const std::function<bool()> stop = stopped;
    const CfgRapRec& cfg = Job.CfgRap;
    // Declared before the list, which holds a pointer to it; locals are destroyed in reverse
    // order, so the list goes first.
    TRunProgress listProgress(Progress, stop);
    std::unique_ptr<TCoo> coo = MakeCoo(Job.DFout, Job.ChCsv, Job.TipFis, Job.PlainUnits, cfg);
    coo->setProgress(&listProgress);
    // Common exit of every path: the caption is hidden and the result is returned as filled so
    // far.
    const auto end = [&] {
        action(caNone);
        return result;
    };

    if (Job.codRapFile) {
        action(caReadFile);
        // The list was made with the output name; it takes the input name just for reading and
        // gets the output name back before anything can be saved.
        coo->setFileName(Job.DFin);
        if (!coo->ReadFile().ok() || coo->Size() == 0 || stopped())
            return end();
        coo->setFileName(Job.DFout);
    } else {
        action(caReadGrid);
        if (!GridToCoo(Job.Grid, Job.Codes, cfg.codDrawSymb, *coo, Progress, stop)) {
            // No point: the processed-points file is written empty; a stop
            // writes nothing.
            if (!stopped())
                coo->SaveToPozProcFile();
            return end();
        }
    }
    if (stopped())
        return end();
    // Done before ordering and the name check, so that eliminated points can no longer count as
    // duplicates.
    if (cfg.codElimPcte) {
        action(caElimCommon);
        const TChangeLabelEvent info = [&](const void*, const QString& caption) {
            if (Events.InfoChanged)
                Events.InfoChanged(caption);
        };
        coo->ElimPcteComune(cfg.Dmin, false, Job.StrInfo, info);
        if (stopped())
            return end();
    }
    if (cfg.codOrdPcte) {
        action(caOrder);
        coo->ReordoneazaPcte();
        if (stopped())
            return end();
    }
    if (cfg.codVerDen) {
        action(caCheckNames);
        result.Duplicates = CheckDuplicateNames(*coo, Progress, stop);
        if (stopped())
            return end();
        if (result.Duplicates.Found()) {
            // The points are copied because the list ends with this function. Nothing is saved on
            // this path and PointCount stays 0.
            result.CheckedPoints.reserve(std::size_t(coo->Size()));
            for (int i = 0; i < coo->Size(); ++i)
                result.CheckedPoints.push_back(coo->GetE(i));
            return end();
        }
    }
    // Done for both sources, since points read from a file have not passed through GridToCoo and
    // its code translation.
    coo->TradCodAndSetMinMaxChar(Job.Codes);
    action(cfg.codOptPcte ? caPlaceOptimised : caPlaceSimple);
    coo->RaportarePuncte(cfg.codOptPcte, cfg.TipFont, cfg.tipplan, cfg.nrzeccota, cfg.scpl,
                         cfg.Htxt, cfg.Wtxt, cfg.Utxt, cfg.Dpct, cfg.FactRedLaScPl,
                         Job.Codes.CodGradMax());
    if (stopped())
        return end();
    action(caWriteFile);
    // Last chance to stop before the output file is touched.
    if (stopped())
        return end();
    const bool written = coo->SaveToPozProcFile();
    if (stopped()) {
        // A stopped run leaves no file that could pass for its result.
        QFile::remove(Job.DFout);
        return end();
    }
    if (!written) {
        result.UnsavedFile = Job.DFout;
        return end();
    }
    // Set only after a successful write, so a count above 0 means the file was saved.
    result.PointCount = coo->Size();
    return end();
}

// Members are initialised in their order of declaration, and FThread is declared last. Execute may
// start before the constructor returns, so a member declared after FThread could be used before it
// is built. Progress is not owned and must outlive the thread.
TCalculSeparat::TCalculSeparat(TCalcRapJob Job, TCalcRapEvents Events, WorkProgress* Progress,
                               std::function<void()> OnTerminate)
    : FJob(std::move(Job)), FEvents(std::move(Events)), FProgress(Progress),
      FOnTerminate(std::move(OnTerminate)), FThread([this] { Execute(); }) {}

// The stop is requested first, so the wait lasts only until the run next checks it. Destroy the
// object from another thread than the worker, as a std::thread that is still joinable at
// destruction ends the program.
TCalculSeparat::~TCalculSeparat() {
    TerminaThread();
    WaitFor();
}

void TCalculSeparat::WaitFor() {
    // A second call finds the thread already joined and returns. A call from the worker itself
    // returns at once too, since a thread cannot join itself.
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        FThread.join();
}

void TCalculSeparat::Execute() {
    // Stored before FOnTerminate is called, so the callback can already read Result. The callback
    // also follows a stopped run.
    FResult = ExecCalcRap(FJob, FEvents, FProgress, [this] { return Terminated(); });
    if (FOnTerminate)
        FOnTerminate();
}

int AddCooFileToGrid(TXStringGridCore& Grid, WorkProgress* Progress,
                     const std::function<void(int Action)>& Label, const QString& FileName,
                     int TipFile, QChar ChCsv, TPlainUnits PlainUnits, const CfgRapRec& CfgRap,
                     TPointNumbering& Numbering, FileReadResult* Read) {
    // Reset even if the reading then fails; rows already in the grid are not counted.
    Numbering.MaxNrPct = 0;
    const auto label = [&](int index) {
        if (Label)
            Label(index);
    };
    std::unique_ptr<TCoo> coo = MakeCoo(FileName, ChCsv, TipFile, PlainUnits, CfgRap);
    label(caReadFile);
    int added = 0;
    const FileReadResult read = coo->ReadFile();
    if (Read)
        *Read = read;
    if (read.ok() && coo->Size() > 0) {
        const int n = coo->Size();
        label(caFileToGrid);
        StartStage(Progress, n);
        // Empty rows at the end are reused. With 11 rows, data down to row 4 and 3 new points, the
        // grid is set to 8 rows and the points go into rows 5 to 7. Row 0 is never taken, so an
        // empty grid starts at row 1.
        int last = Grid.RowCount() - 1;
        while (last > 0 && !RowHoldsData(Grid, last))
            --last;
        // When the grid refuses the new size, no row is written and 0 is returned.
        if (Grid.SetRowCount(last + n + 1)) {
            for (int i = 0; i < n; ++i) {
                Step(Progress);
                SetGridRowFromCoo(Grid, CfgRap, coo->GetE(i), last + 1 + i, Numbering);
            }
            added = n;
        }
        EndStage(Progress);
    }
    label(caNone);
    return added;
}

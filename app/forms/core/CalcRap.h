#pragma once

#include <FileReadResult.h>
#include <FisCod.h>
#include <FisCoo.h>
#include <UMconst.h>

#include <QChar>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class TXStringGridCore;
class WorkProgress;

// The point drawing's background work without widgets: the options of a run,
// the worker that processes the points of the points grid (or of a file) into
// the processed-points file, and the routines that put a point file's points
// into a points grid (columns: number, name, N, E, height, code).

struct CfgRapRec {
    int tipnez = 0;  // 1: point files hold the first two coordinates swapped
    int tipplan = 0; // the point text: 0 name, 1 height, 2 name and height, 3 name and
                     // code, 4 height and code
    int TipFont = 0;
    int tiptab = 0;
    int nrlinant = 0;
    int nrlinpag = 0;
    int nrzeccoo = 3;
    int nrzeccota = 3;
    int nrzeccoo_cota = 3; // the larger of nrzeccoo and nrzeccota
    double scpl = 1000;
    double Htxt = 2;
    double Wtxt = 1;
    double Utxt = 100; // grads; 100 is unrotated
    double Dpct = 1;
    double Dmin = 0.001;
    double FactRedLaScPl = 1000;
    bool codElimPcte = false;
    bool codOrdPcte = false;
    bool codVerDen = false;
    bool codOptPcte = false;
    bool codPagTab = false;
    bool codTabSep = false;
    bool codDrawSymb = false;
    QString DenAxaN;
    QString DenAxaE;
    QString DenAxaZ;
    QString CodST;
    QString UMcoo;
};

CfgRapRec MakeCfgRap(int tipnez, int tipplan, int TipFont, int tiptab, int nrlinant, int nrlinpag,
                     int nrzeccoo, int nrzeccota, double scpl, double Htxt, double Wtxt,
                     double Utxt, double Dpct, double Dmin, double FactRedLaScPl, bool codElimPcte,
                     bool codOrdPcte, bool codVerDen, bool codOptPcte, bool codPagTab,
                     bool codTabSep, bool codDrawSymb, const QString& DenAxaN,
                     const QString& DenAxaE, const QString& DenAxaZ, const QString& CodST,
                     const QString& UMcoo);

// The action captions' indexes (SetActionLabel); 0 hides the label.
enum TCalcRapAction : int {
    caNone = 0,
    caReadFile = 1,
    caFileToGrid = 2,
    caReadGrid = 3,
    caElimCommon = 4,
    caOrder = 5,
    caCheckNames = 6,
    caPlaceOptimised = 7,
    caPlaceSimple = 8,
    caWriteFile = 9,
    caWriteTables = 10,
};

// One data row of the points grid as the GUI thread copied it.
struct TGridPointRow {
    QString Name, N, E, Z, Code;
};
using TGridPointSnapshot = std::vector<TGridPointRow>;
// The data rows (from row 1) of the grid's columns 1..5.
TGridPointSnapshot SnapshotPointsGrid(const TXStringGridCore& Grid);

// The points of the snapshot's rows that hold a name and valid N and E (the
// height may be empty), codes translated, symbols from the code table with
// WithSymbols; stops (false) when Stop turns true. False when no point was
// taken.
bool GridToCoo(const TGridPointSnapshot& Rows, const TCodTable& Codes, bool WithSymbols, TCoo& Coo,
               WorkProgress* Progress, const std::function<bool()>& Stop);

// The first pair of points on (codOn) with exactly equal names, as 1-based
// rows of the list; both 0 when there is none (or on a stop).
struct TDuplicatePair {
    int DupRow1 = 0;
    int DupRow2 = 0;
    bool Found() const { return DupRow1 > 0; }
};
TDuplicatePair CheckDuplicateNames(const TCoo& Coo, WorkProgress* Progress,
                                   const std::function<bool()>& Stop);

// The highest numeric point name written into a grid since the last file
// load.
struct TPointNumbering {
    int MaxNrPct = 0;
    void UpdateMaxPointNumber(int Value) {
        if (Value > MaxNrPct)
            MaxNrPct = Value;
    }
};

// Writes the point into the grid's row: name, N and E with nrzeccoo
// decimals, height with nrzeccoo_cota, the code made safe; a name that is a
// number from 0 to 2147483647 raises MaxNrPct.
void SetGridRowFromCoo(TXStringGridCore& Grid, const CfgRapRec& CfgRap, const TRecCoo& Point,
                       int Row, TPointNumbering& Numbering);

// What a run of the worker gave. PointCount is 0 after any failure or stop.
struct TCalcRapResult {
    int PointCount = 0;
    TDuplicatePair Duplicates;
    // With Duplicates found: the checked list, which the grid shows instead.
    std::vector<TRecCoo> CheckedPoints;
    // The processed-points file when its points could not be written to it
    // (its folder or the file not writable, the disk full); empty otherwise.
    QString UnsavedFile;
    bool Stopped = false;
};

// What the worker shows while it runs: called on the worker's thread; the
// form passes them to the GUI thread.
struct TCalcRapEvents {
    std::function<void(int Action)> ActionChanged;
    std::function<void(const QString& Caption)> InfoChanged;
};

// One run of the processing: the points of the grid's snapshot (or of the
// file DFin when codRapFile) processed into the processed-points file DFout.
struct TCalcRapJob {
    TGridPointSnapshot Grid;
    QString DFin;
    QString DFout;
    int TipFis = CooTipBlank;
    QChar ChCsv;
    bool codRapFile = false;
    TPlainUnits PlainUnits = puMeter;
    CfgRapRec CfgRap;
    QString StrInfo; // the info text, "..." standing for the eliminated count
    TCodTable Codes;
};

// The processing run itself, on the calling thread; Stop is checked between
// its phases and in every step.
TCalcRapResult ExecCalcRap(const TCalcRapJob& Job, const TCalcRapEvents& Events,
                           WorkProgress* Progress, const std::function<bool()>& Stop);

// The worker thread of one run: starts at once, owns its job, its point list
// and its result. TerminaThread asks it to stop (from any thread); the
// destructor waits for its end. OnTerminate is called on the worker's thread
// as its last act.
class TCalculSeparat {
public:
    TCalculSeparat(TCalcRapJob Job, TCalcRapEvents Events, WorkProgress* Progress,
                   std::function<void()> OnTerminate);
    ~TCalculSeparat();
    TCalculSeparat(const TCalculSeparat&) = delete;
    TCalculSeparat& operator=(const TCalculSeparat&) = delete;

    void TerminaThread() { FTerminated.store(true); }
    bool Terminated() const { return FTerminated.load(); }
    void WaitFor();
    // Read after OnTerminate was called or WaitFor returned.
    const TCalcRapResult& Result() const { return FResult; }

private:
    void Execute();

    TCalcRapJob FJob;
    TCalcRapEvents FEvents;
    WorkProgress* FProgress;
    std::function<void()> FOnTerminate;
    TCalcRapResult FResult;
    std::atomic<bool> FTerminated{false};
    std::thread FThread;
};

// Puts the points of a point file into the grid after its last row holding
// any data (the rows below are rewritten); MaxNrPct is counted anew. Label
// shows the actions (caNone at the end). Returns the points added; Read,
// when given, takes how the file's reading ended.
int AddCooFileToGrid(TXStringGridCore& Grid, WorkProgress* Progress,
                     const std::function<void(int Action)>& Label, const QString& FileName,
                     int TipFile, QChar ChCsv, TPlainUnits PlainUnits, const CfgRapRec& CfgRap,
                     TPointNumbering& Numbering, FileReadResult* Read = nullptr);

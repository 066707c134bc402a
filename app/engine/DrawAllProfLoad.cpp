// The profile job reads the exchange file: one profile per block, rows that
// stand on one point merged, long longitudinal profiles split.

#include "DrawAllProf.h"

#include "DrawProfModule.h"
#include "ProfileDataFile.h"
#include "StationCodes.h"

#include <QDebug>
#include <QFile>

#include <cmath>
#include <stdexcept>

namespace {

constexpr double SmallestMergeDistance = 1e-8;

// What the merge remembers of the row before.
struct PreviousRow {
    double Z = 0;
    double Dnext = 0;
    bool HasName = false;
    bool HasSect = false;
    bool IsObj = false;
    bool IsPntCnx = false;
};

// True when the current row (IsObj: whether it keeps an object) survives the
// merge with the row before.
bool CurrentRowSurvives(bool IsProfLong, const PreviousRow& Prev, const ProfileDataRow& Row,
                        bool IsObj) {
    const bool hasName = !Row.PtName.isEmpty();
    if (IsProfLong) {
        if (Prev.IsObj)
            return false;
        if (IsObj)
            return true;
        if (Prev.HasSect)
            return false;
        if (!Row.NrSect.isEmpty())
            return true;
    } else {
        if (Prev.IsPntCnx)
            return false;
        if (Row.IsPntCnx)
            return true;
    }
    return !Prev.HasName && hasName;
}

// The stations of one block, near-duplicate rows merged; their codes shared
// through Codes. The rows are read in place: a longitudinal profile that
// draws no objects takes none of its rows' objects.
void LoadStations(TDrawProf& Prof, const ProfileDataBlock& Block, double PctDmin,
                  TStationCodes& Codes) {
    static const QString noObject;
    TLstDateProf& stations = Prof.LstDateProf();
    const bool isLong = Block.IsProfLong;
    const bool keepsObjects = !isLong || Block.IsDrawObj;
    PreviousRow prev;
    stations.Reserve(int(Block.Rows.size()));
    stations.SetStationCodes(&Codes);
    for (const ProfileDataRow& row : Block.Rows) {
        const bool isObj = keepsObjects && row.IsObj;
        const QString& nrObj = keepsObjects ? row.NrObj : noObject;
        const double objLevel = keepsObjects ? row.ObjLevel : 0;
        double dnext = row.Dnext;
        const int count = stations.Count();
        const bool merge = count > 0 && PctDmin > prev.Dnext && PctDmin > std::abs(row.Z - prev.Z);
        if (!merge) {
            if (isLong)
                stations.AddDateProfLong(row.Z, dnext, row.PtName, row.PtCod, row.NrSect, isObj,
                                         nrObj, objLevel - row.Z);
            else
                stations.AddDateProfTran(row.Z, dnext, row.PtName, row.PtCod, row.IsPntCnx);
        } else if (CurrentRowSurvives(isLong, prev, row, isObj)) {
            if (count >= 2)
                stations.SetDnext(count - 2, stations.GetItemDate(count - 2).Dnext + prev.Dnext);
            else
                dnext += prev.Dnext;
            if (isLong)
                stations.SetDateProfLong(count - 1, row.Z, dnext, row.PtName, row.PtCod, row.NrSect,
                                         isObj, nrObj, objLevel - row.Z);
            else
                stations.SetDateProfTran(count - 1, row.Z, dnext, row.PtName, row.PtCod,
                                         row.IsPntCnx);
        } else {
            dnext += prev.Dnext;
            stations.SetDnext(count - 1, dnext);
        }
        prev = {row.Z, dnext, !row.PtName.isEmpty(), !row.NrSect.isEmpty(), isObj, row.IsPntCnx};
    }
    stations.SetStationCodes(nullptr);
}

bool KindAdmitted(int TipSelProf, bool IsProfLong) {
    if (TipSelProf == 0)
        return IsProfLong;
    if (TipSelProf == 1)
        return !IsProfLong;
    return true;
}

void DeleteExchangeFile(const QString& FileName) {
    QFile file(FileName);
    if (!file.remove())
        throw std::runtime_error("Cannot delete file " + FileName.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace

class TDrawAllProf::TLoader final : public TProfileDataReceiver {
public:
    TLoader(TDrawAllProf& Job, bool SplitPL, bool DrawCotari, double PctDmin)
        : FJob(Job), FSplitPL(SplitPL), FDrawCotari(DrawCotari), FPctDmin(PctDmin),
          FCodes(&Job.FCodTable) {}

    void JobValues(const ProfileDataJobValues& V) override {
        FJob.IsDrawPages = V.IsDrawPages;
        FJob.TipSelProf = V.TipSelProf;
        FJob.PinsX = V.PinsX;
        FJob.PinsY = V.PinsY;
        FJob.AllValidBlkDecliv = V.AllValidBlkDecliv;
        FJob.AllValidBlkCartPL = V.AllValidBlkCartPL;
        FJob.AllValidBlkCartPT = V.AllValidBlkCartPT;
        TCfgPLRec pl = FJob.FAllCfgPL;
        TCfgPTRec pt = FJob.FAllCfgPT;
        pl.FontCapTab = V.FontCapTabPL;
        pl.FontDateTab = V.FontDateTabPL;
        pl.FontMark = V.FontMarkPL;
        pt.FontCapTab = V.FontCapTabPT;
        pt.FontDateTab = V.FontDateTabPT;
        pl.TipLinSectProf = V.TipLinSectProfPL;
        pt.TipLinSectProf = V.TipLinSectProfPT;
        pt.TipLinCnxProf = V.TipLinCnxProfPT;
        FJob.AllGenLTscale = V.AllGenLTscale;
        FJob.SetAllCfgPL(pl);
        FJob.SetAllCfgPT(pt);
    }

    void Block(const ProfileDataBlock& Block) override {
        if (!Block.EndReached || !KindAdmitted(FJob.TipSelProf, Block.IsProfLong))
            return;
        auto prof = std::make_unique<TDrawProf>();
        TDrawProf& p = *prof;
        p.Hnd = Block.Hnd;
        FJob.LoadCfgToProf(p, Block.IsProfLong, FDrawCotari);
        p.NrProfil = Block.NrProfil;
        p.KMM = Block.KMM;
        if (Block.IsProfLong) {
            p.IsDrawObj = Block.IsDrawObj;
        } else {
            p.HndPL1 = Block.HndPL1;
            p.HndPL2 = Block.HndPL2;
            p.IsConectedPT = Block.IsConectedPT;
        }
        TLstDateProf& stations = p.LstDateProf();
        stations.SetCodTable(&FJob.FCodTable);
        stations.SetIsDistSectObj(p.IsDistSectObj);
        LoadStations(p, Block, FPctDmin, FCodes);
        if (stations.Count() < 2)
            return;
        if (Block.HasZref && !(stations.GetZmin() < Block.Zref)) {
            stations.SetAllZref(Block.Zref);
            stations.SetHasZref(true);
            stations.SetStrZref(Block.StrZref);
        }
        p.PinsX = FJob.PinsX;
        p.PinsY = 0;
        FJob.AddLoadedProf(std::move(prof), FSplitPL);
    }

private:
    TDrawAllProf& FJob;
    bool FSplitPL;
    bool FDrawCotari;
    double FPctDmin;
    TStationCodes FCodes;
};

void TDrawAllProf::AddLoadedProf(std::unique_ptr<TDrawProf> Prof, bool SplitPL) {
    TLstDrawProf* pieces = LstDrawProfSplit();
    if (!SplitPL || !Prof->IsProfLong || !pieces) {
        FAllDrawProf.AddItemProf(std::move(Prof));
        return;
    }
    pieces->Clear();
    if (!Prof->SplitToLng()) {
        pieces->Clear();
        FAllDrawProf.AddItemProf(std::move(Prof));
        return;
    }
    // The pieces are handed over whole (a copy would hold the same values
    // and stations) and bound to the job.
    for (std::unique_ptr<TDrawProf>& piece : pieces->TakeAllItems()) {
        piece->LstDateProf().SetCodTable(&FCodTable);
        piece->IsDrawDimBanda = false;
        piece->IsDrawSplitLng = false;
        piece->IsDrawBandaSus = false;
        FAllDrawProf.AddItemProf(std::move(piece));
    }
}

void TDrawAllProf::LoadAllProfFromFile(const QString& AFileName, bool SplitPL, bool DrawCotari,
                                       double PctDmin) {
    FAllDrawProf.Clear();
    if (!QFile::exists(AFileName))
        return;
    if (!(PctDmin >= SmallestMergeDistance))
        PctDmin = SmallestMergeDistance;
    TLoader loader(*this, SplitPL, DrawCotari, PctDmin);
    const ProfileDataResult result = ReadProfileDataFile(AFileName, loader);
    if (result == ProfileDataResult::WrongHeader)
        qInfo().noquote() << "Exchange file" << AFileName << "rejected: its first line is not"
                          << QString::fromUtf16(ProfileDataHeader);
    if (result == ProfileDataResult::Empty || result == ProfileDataResult::Read)
        DeleteExchangeFile(AFileName);
}

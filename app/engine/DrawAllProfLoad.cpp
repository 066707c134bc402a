// The profile job reads the exchange file: one profile per block, rows that
// stand on one point merged, long longitudinal profiles split.

#include "DrawAllProf.h"

#include "DrawProfModule.h"
#include "ExchangeFileNotDeleted.h"
#include "FctStrMessages.h"
#include "MessageSink.h"
#include "ProfileDataFile.h"
#include "StationCodes.h"

#include <QDebug>
#include <QFile>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <sys/stat.h>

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

// The largest distance from its origin at which the drawing holds a value
// (drawing units): far beyond any survey, and small enough that sums and
// scaled values stay exact to the decimals written.
constexpr double MaxDrawingValue = 1e8;

bool WithinDrawing(double Value) {
    return std::abs(Value) <= MaxDrawingValue; // false for NaN too
}

// Whether the block's values can be drawn: the insertion point, the
// chainage, the length along the stations and every level (objects' too)
// against the reference level, scaled as the profile draws them, within
// MaxDrawingValue.
bool FitsTheDrawing(const TDrawProf& Prof, const ProfileDataBlock& Block, double Zref,
                    double PinsY) {
    if (!WithinDrawing(Block.KMM) || !WithinDrawing(Prof.PinsX) || !WithinDrawing(PinsY))
        return false;
    const double levelScale = Prof.ScLung / Prof.ScCote;
    if (!std::isfinite(levelScale))
        return false;
    double length = 0;
    for (const ProfileDataRow& row : Block.Rows) {
        length += std::abs(row.Dnext);
        if (!WithinDrawing(length) || !WithinDrawing((row.Z - Zref) * levelScale) ||
            (row.IsObj && !WithinDrawing((row.ObjLevel - Zref) * levelScale)))
            return false;
    }
    return true;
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
        throw ExchangeFileNotDeleted(FileName, file.errorString());
}

enum class FileAtName { Gone, TheFileRead, Another };

FileAtName WhatStandsAt(const QString& FileName, const ProfileDataFileId& Id) {
    struct stat now {};
    if (::lstat(QFile::encodeName(FileName).constData(), &now) != 0)
        return FileAtName::Gone;
    return ProfileDataFileId{std::uint64_t(now.st_dev), std::uint64_t(now.st_ino)} == Id
               ? FileAtName::TheFileRead
               : FileAtName::Another;
}

} // namespace

QString& ProfileBeyondDrawingMsg() {
    static QString text = QStringLiteral(
        "The profile \u201E...\u201D is left out: its values cannot be drawn (they are not "
        "numbers or lie more than 100,000,000 drawing units from its origin).");
    return text;
}

namespace {

// What one block of the exchange file makes: the profiles it adds (the
// pieces of a split one), or the number of a profile left out because its
// values cannot be drawn.
struct TLoadedBlock {
    std::vector<std::unique_ptr<TDrawProf>> Profiles;
    bool BeyondDrawing = false;
    QString NrProfil;
};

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

    void BadBlock(int Line) override {
        qWarning().noquote() << "Exchange file: the profile block of line" << Line
                             << "ends inside a row and its rest, up to its own END, does not "
                                "parse; the rest is passed over";
    }

    void Block(const ProfileDataBlock& Block) override { Take(Load(Block, FCodes)); }

    class TStretch;
    std::unique_ptr<TProfileDataStretch> NewStretch() override;

    // What the block makes, its codes shared through Codes. It reads the job
    // only, so that blocks load on several threads at once; a longitudinal
    // profile splits into the calling thread's split list.
    TLoadedBlock Load(const ProfileDataBlock& Block, TStationCodes& Codes) const {
        TLoadedBlock loaded;
        if (!Block.EndReached || !KindAdmitted(FJob.TipSelProf, Block.IsProfLong))
            return loaded;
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
        LoadStations(p, Block, FPctDmin, Codes);
        if (stations.Count() < 2)
            return loaded;
        const bool givenZref = Block.HasZref && !(stations.GetZmin() < Block.Zref);
        if (givenZref) {
            stations.SetAllZref(Block.Zref);
            stations.SetHasZref(true);
            stations.SetStrZref(Block.StrZref);
        }
        p.PinsX = FJob.PinsX;
        p.PinsY = 0;
        if (!FitsTheDrawing(p, Block, givenZref ? Block.Zref : stations.GetZmin(), FJob.PinsY)) {
            loaded.BeyondDrawing = true;
            loaded.NrProfil = Block.NrProfil;
            return loaded;
        }
        loaded.Profiles = FJob.SplitLoadedProf(std::move(prof), FSplitPL);
        return loaded;
    }

    // What a block made, into the job, in file order.
    void Take(TLoadedBlock&& Loaded) {
        if (Loaded.BeyondDrawing)
            CurrentMessageSink().showError(
                FillPlaceholder(ProfileBeyondDrawingMsg(), Loaded.NrProfil), false, false);
        for (std::unique_ptr<TDrawProf>& prof : Loaded.Profiles)
            FJob.FAllDrawProf.AddItemProf(std::move(prof));
    }

private:
    TDrawAllProf& FJob;
    bool FSplitPL;
    bool FDrawCotari;
    double FPctDmin;
    TStationCodes FCodes;
};

// The blocks of one stretch of the file, loaded on the stretch's thread with
// codes of their own, the profiles split into a split list of that thread
// when the reading thread has one.
class TDrawAllProf::TLoader::TStretch final : public TProfileDataStretch {
public:
    explicit TStretch(TLoader& Loader)
        : FLoader(Loader), FCodes(&Loader.FJob.FCodTable),
          FSplitList(LstDrawProfSplit() != nullptr) {}

    void Block(const ProfileDataBlock& Block) override {
        if (FSplitList && !FOwnsSplitList)
            FOwnsSplitList = AcquireLstDrawProfSplit();
        FLoaded.push_back(std::as_const(FLoader).Load(Block, FCodes));
    }

    void Finish() override {
        if (FOwnsSplitList)
            ReleaseLstDrawProfSplit();
        FOwnsSplitList = false;
    }

    void TakeNext() override { FLoader.Take(std::move(FLoaded[FTaken++])); }

private:
    TLoader& FLoader;
    TStationCodes FCodes;
    bool FSplitList;
    bool FOwnsSplitList = false;
    std::vector<TLoadedBlock> FLoaded;
    std::size_t FTaken = 0;
};

std::unique_ptr<TProfileDataStretch> TDrawAllProf::TLoader::NewStretch() {
    return std::make_unique<TStretch>(*this);
}

std::vector<std::unique_ptr<TDrawProf>>
TDrawAllProf::SplitLoadedProf(std::unique_ptr<TDrawProf> Prof, bool SplitPL) const {
    std::vector<std::unique_ptr<TDrawProf>> profiles;
    TLstDrawProf* pieces = LstDrawProfSplit();
    if (!SplitPL || !Prof->IsProfLong || !pieces) {
        profiles.push_back(std::move(Prof));
        return profiles;
    }
    pieces->Clear();
    if (!Prof->SplitToLng()) {
        pieces->Clear();
        profiles.push_back(std::move(Prof));
        return profiles;
    }
    // The pieces are handed over whole (a copy would hold the same values
    // and stations) and bound to the job.
    profiles = pieces->TakeAllItems();
    for (std::unique_ptr<TDrawProf>& piece : profiles) {
        piece->LstDateProf().SetCodTable(&FCodTable);
        piece->IsDrawDimBanda = false;
        piece->IsDrawSplitLng = false;
        piece->IsDrawBandaSus = false;
    }
    return profiles;
}

bool TDrawAllProf::LoadAllProfFromFile(const QString& AFileName, bool SplitPL, bool DrawCotari,
                                       double PctDmin) {
    return !ReadAllProfFromFile(AFileName, SplitPL, DrawCotari, PctDmin) ||
           DeleteReadExchangeFile();
}

bool TDrawAllProf::ReadAllProfFromFile(const QString& AFileName, bool SplitPL, bool DrawCotari,
                                       double PctDmin) {
    FAllDrawProf.Clear();
    FReadExchangeFile.clear();
    FLastReadResult = ProfileDataResult::Missing;
    if (!QFile::exists(AFileName))
        return false;
    if (!(PctDmin >= SmallestMergeDistance))
        PctDmin = SmallestMergeDistance;
    TLoader loader(*this, SplitPL, DrawCotari, PctDmin);
    ProfileDataFileId id;
    const ProfileDataResult result = ReadProfileDataFile(AFileName, loader, &id);
    FLastReadResult = result;
    if (result == ProfileDataResult::WrongHeader)
        qInfo().noquote() << "Exchange file" << AFileName << "rejected: its first line is not"
                          << QString::fromUtf16(ProfileDataHeader);
    if (result == ProfileDataResult::TooLarge)
        qWarning().noquote() << "Exchange file" << AFileName << "rejected: larger than"
                             << (MaxProfileDataBytes >> 20) << "MiB";
    if (result != ProfileDataResult::Empty && result != ProfileDataResult::Read)
        return false;
    FReadExchangeFile = AFileName;
    FReadExchangeId = id;
    return true;
}

bool TDrawAllProf::DeleteReadExchangeFile() {
    const QString fileName = std::exchange(FReadExchangeFile, QString());
    if (fileName.isEmpty())
        return true;
    switch (WhatStandsAt(fileName, FReadExchangeId)) {
    case FileAtName::Gone:
        return true;
    case FileAtName::Another:
        qWarning().noquote() << "Exchange file" << fileName
                             << "was replaced while it was read; the new file is left in place";
        return false;
    case FileAtName::TheFileRead:
        break;
    }
    DeleteExchangeFile(fileName);
    return true;
}

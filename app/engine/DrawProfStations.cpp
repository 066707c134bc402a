/*
 * Holds the stations of a profile and decides which of them draw their vertical line. Each station
 * carries the distance to the next, so positions are found by adding up Dnext along the list. The
 * usual course is to add the stations, settle the ends with VerFinalLst or VerIsDistSectObj, and
 * then thin the lines with RemoveLinesAndTexts. Thinning only ever clears DrawLin, so a second run
 * with a smaller distance brings no line back.
 */
#include "DrawProfStations.h"

#include "FisCod.h"
#include "StationCodes.h"
#include "UnitSystems.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

void TLstDateProf::Clear() {
    FIsMultipleZref = false;
    FFirstPntIsCut = false;
    FLastPntIsCut = false;
    FIsDistSectObj = false;
    FHasZref = false;
    FItems.clear();
}

void TLstDateProf::LoadFromLstDate(const TLstDateProf& ALstDateProf) {
    // Without this test Clear would empty the source before it is copied.
    if (&ALstDateProf == this)
        return;
    Clear();
    FIsMultipleZref = ALstDateProf.FIsMultipleZref;
    FFirstPntIsCut = ALstDateProf.FFirstPntIsCut;
    FLastPntIsCut = ALstDateProf.FLastPntIsCut;
    FIsDistSectObj = ALstDateProf.FIsDistSectObj;
    FHasZref = ALstDateProf.FHasZref;
    FZrefIsNew = ALstDateProf.FZrefIsNew;
    FStrZref = ALstDateProf.FStrZref;
    FItems = ALstDateProf.FItems;
}

DateProfRec& TLstDateProf::SetPoint(int Idx, double AZ, double ADnext, const TStationName& APtName,
                                    const QString& APtCod) {
    // The index is not checked here; callers must pass one that exists.
    DateProfRec& date = FItems[std::size_t(Idx)];
    date.Z = AZ;
    date.Dnext = ADnext;
    date.PtName = APtName;
    date.PtCode = FStationCodes ? FStationCodes->Of(APtCod)
                                : TStationCode(APtCod, TranslateStationCode(FCodTable, APtCod));
    return date;
}

void TLstDateProf::TranslateCodes(TStationCodes& Codes) {
    for (DateProfRec& date : FItems)
        date.PtCode = Codes.Of(QString(date.PtCod()));
}

void TLstDateProf::ThrowStationIndex() {
    throw std::out_of_range("station index outside the profile");
}

void TLstDateProf::SetItemDate(int Index, const DateProfRec& Value) {
    if (ValidIndex(Index))
        FItems[std::size_t(Index)] = Value;
}

void TLstDateProf::AddDate(DateProfRec Value) {
    FItems.push_back(std::move(Value));
}

void TLstDateProf::AddDateProfLong(double AZ, double ADnext, const TStationName& APtName,
                                   const QString& APtCod, const QString& ANrSect, bool AIsObj,
                                   const QString& ANrObj, double AdHobj) {
    FItems.emplace_back();
    SetDateProfLong(Count() - 1, AZ, ADnext, APtName, APtCod, ANrSect, AIsObj, ANrObj, AdHobj);
}

void TLstDateProf::SetDateProfLong(int Idx, double AZ, double ADnext, const TStationName& APtName,
                                   const QString& APtCod, const QString& ANrSect, bool AIsObj,
                                   const QString& ANrObj, double AdHobj) {
    if (!ValidIndex(Idx))
        return;
    DateProfRec& date = SetPoint(Idx, AZ, ADnext, APtName, APtCod);
    date.Numbers = TStationNumbers(ANrSect, ANrObj);
    date.IsObj = AIsObj;
    date.dHobj = AdHobj;
    // This uses IsDistSectObj as it is now. When the flag changes later, VerIsDistSectObj has to
    // work out the lines again.
    date.DrawLin = LineKeptByDistSectObj(AIsObj, ANrSect);
}

void TLstDateProf::AddDateProfTran(double AZ, double ADnext, const TStationName& APtName,
                                   const QString& APtCod, bool AIsCnxPt) {
    FItems.emplace_back();
    // A new record starts with its line off and SetDateProfTran leaves DrawLin alone, so it is
    // switched on here.
    FItems.back().DrawLin = true;
    SetDateProfTran(Count() - 1, AZ, ADnext, APtName, APtCod, AIsCnxPt);
}

void TLstDateProf::SetDateProfTran(int Idx, double AZ, double ADnext, const TStationName& APtName,
                                   const QString& APtCod, bool AIsCnxPt) {
    if (!ValidIndex(Idx))
        return;
    SetPoint(Idx, AZ, ADnext, APtName, APtCod).IsPntCnx = AIsCnxPt;
}

void TLstDateProf::DeleteItem(int Index) {
    if (ValidIndex(Index))
        FItems.erase(FItems.begin() + Index);
}

void TLstDateProf::SetZref(int Idx, double Value) {
    if (ValidIndex(Idx))
        FItems[std::size_t(Idx)].Zref = Value;
}

void TLstDateProf::SetDnext(int Idx, double ADnext) {
    if (ValidIndex(Idx))
        FItems[std::size_t(Idx)].Dnext = ADnext;
}

void TLstDateProf::SetNrObjForPreview(const QString& CodId) {
    int number = 0;
    for (DateProfRec& date : FItems) {
        if (date.IsObj)
            date.Numbers.SetNrObj(CodId + QString::number(++number));
    }
}

// Converts in place and keeps no mark of it, so a second call would convert the values again.
void TLstDateProf::TransMtoFeetForPreview() {
    for (DateProfRec& date : FItems) {
        date.Z = MeterToFeet(date.Z);
        date.Zref = MeterToFeet(date.Zref);
        date.Dnext = MeterToFeet(date.Dnext);
        date.dHobj = MeterToFeet(date.dHobj);
    }
}

void TLstDateProf::VerFinalLst() {
    if (Count() <= 1) {
        // A single station spans no distance. Clear also resets the flags, IsDistSectObj among
        // them.
        Clear();
        return;
    }
    FItems.front().DrawLin = true;
    DateProfRec& last = FItems.back();
    // Zref applies from a station to the next and the last has none, so it takes its neighbour's;
    // SetIsMultipleZref then sees no change of level at the end.
    last.Zref = FItems[FItems.size() - 2].Zref;
    last.Dnext = 0;
    last.DrawLin = true;
}

void TLstDateProf::VerIsDistSectObj() {
    // Overwrites every DrawLin, including what thinning cleared, so this has to run before
    // RemoveLinesAndTexts. VerFinalLst follows because it switches the two end lines back on.
    for (DateProfRec& date : FItems)
        date.DrawLin = LineKeptByDistSectObj(date.IsObj, date.NrSect());
    VerFinalLst();
}

void TLstDateProf::GetPntCnx(int& Index, double& Xcalc) const {
    for (int i = 0; i < Count(); ++i) {
        if (FItems[std::size_t(i)].IsPntCnx) {
            Index = i;
            return;
        }
        // Adds to the caller's value, which therefore needs a starting value. With distances 10
        // and 15 before the connection station, Xcalc grows by 25.
        Xcalc += FItems[std::size_t(i)].Dnext;
    }
}

double TLstDateProf::GetZmin() const {
    if (FItems.empty())
        return 0;
    double zmin = FItems.front().Z;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const DateProfRec& date = FItems[i];
        zmin = std::min(zmin, date.Z);
        // A negative dHobj puts the object below the station: Z 100 with dHobj -3 lowers the
        // minimum to 97.
        if (i > 0 && date.IsObj)
            zmin = std::min(zmin, date.Z + date.dHobj);
    }
    return zmin;
}

double TLstDateProf::GetFirstZref() const {
    return FItems.empty() ? 0 : FItems.front().Zref;
}

void TLstDateProf::SetIsMultipleZref() {
    FIsMultipleZref = false;
    for (std::size_t i = 1; i < FItems.size(); ++i) {
        // Only neighbours are compared, so a change spread over many steps below 1e-8 does not
        // count.
        if (std::abs(FItems[i].Zref - FItems[i - 1].Zref) >= 1e-8) {
            FIsMultipleZref = true;
            return;
        }
    }
}

void TLstDateProf::SetAllZref(double Value) {
    if (FItems.empty() || FHasZref)
        return;
    for (DateProfRec& date : FItems)
        date.Zref = Value;
    FIsMultipleZref = false;
}

// Stations stop + 1 ... last in order; each drawn one whose distance back to
// the nearest drawn station (stop at most) is DistMinLin or less loses its
// line. The distance since the last drawn station is carried along, so the
// walk stays linear however many lines go.
void TLstDateProf::ThinForward(int stop, int last, double DistMinLin) {
    double back = 0;
    for (int i = stop + 1; i <= last; ++i) {
        back += FItems[std::size_t(i - 1)].Dnext;
        DateProfRec& date = FItems[std::size_t(i)];
        // A station without a line does not reset the distance, which runs on to the next drawn
        // one. With a spacing of 4 and DistMinLin 5, the first station (4) loses its line, the
        // second (8) keeps it and resets the sum, and the third (4) loses it.
        if (!date.DrawLin)
            continue;
        if (back <= DistMinLin)
            date.DrawLin = false;
        else
            back = 0;
    }
}

// Stations stop - 1 down to last; each drawn one whose distance forward to
// the nearest drawn station (stop at most) is DistMinLin or less loses its
// line.
void TLstDateProf::ThinBackward(int stop, int last, double DistMinLin) {
    double ahead = 0;
    for (int i = stop - 1; i >= last; --i) {
        // Dnext points forward, so the step from i to i + 1 is stored on station i itself;
        // ThinForward reads it from i - 1.
        ahead += FItems[std::size_t(i)].Dnext;
        DateProfRec& date = FItems[std::size_t(i)];
        if (!date.DrawLin)
            continue;
        if (ahead <= DistMinLin)
            date.DrawLin = false;
        else
            ahead = 0;
    }
}

// A longitudinal profile's stations with a cross section or an object (its
// marks) keep their lines, whatever their distances: the level of a numbered
// section is never left out. The stations between two marks (or a mark and an
// end) are thinned forward as usual, and those up to DistMinLin before a mark
// lose their lines, so that no line stands that close to a mark's.
void TLstDateProf::ThinBetweenMarks(double DistMinLin) {
    const int last = Count() - 1;
    int start = 0;
    for (int mark = 1; mark < last; ++mark) {
        const DateProfRec& date = FItems[std::size_t(mark)];
        if (!date.IsObj && date.NrSect().isEmpty())
            continue;
        // The forward pass measures from the previous mark, then the loop below clears the lines
        // too close before this one. With marks at 0 and 20, stations at 6, 12 and 18 and
        // DistMinLin 5, the forward pass keeps all three; the loop then drops 18, which is 2 away,
        // and stops at 12, which is 8 away.
        ThinForward(start, mark - 1, DistMinLin);
        double ahead = 0;
        for (int i = mark - 1; i > start; --i) {
            ahead += FItems[std::size_t(i)].Dnext;
            if (ahead > DistMinLin)
                break;
            FItems[std::size_t(i)].DrawLin = false;
        }
        start = mark;
    }
    // The stretch after the last mark, or the whole profile when it has none.
    ThinForward(start, last - 1, DistMinLin);
}

void TLstDateProf::RemoveLinesAndTexts(bool IsPL, bool IsConectedPT, bool UseDistMinLin,
                                       bool OrgAxDistMinLin, double DistMinLin) {
    const int count = Count();
    if (!UseDistMinLin || count <= 2)
        return;
    // Stays -1 unless a connected cross section has a connection station.
    int axis = -1;
    if (!IsPL && IsConectedPT) {
        double ignored = 0;
        GetPntCnx(axis, ignored);
    }
    if (IsPL) {
        ThinBetweenMarks(DistMinLin);
        return;
    }
    // An axis at the first station also comes here, since measuring outward from it is the plain
    // forward walk.
    if (!OrgAxDistMinLin || axis <= 0) {
        ThinForward(0, count - 2, DistMinLin);
        return;
    }
    // Both walks start at the axis, which keeps its line. The limits count - 2 and 1 leave out the
    // last and the first station.
    ThinForward(axis, count - 2, DistMinLin);
    ThinBackward(axis, 1, DistMinLin);
}

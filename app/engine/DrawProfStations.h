#pragma once

#include "StationCodes.h"
#include "StationName.h"
#include "StationNumbers.h"

#include <QString>

#include <algorithm>
#include <vector>

class TCodTable;

// One station of a profile.
// The flags stand together at the end, where they take the least padding.
struct DateProfRec {
    double Z = 0;            // level
    double Zref = 0;         // reference level from this station to the next
    double Dnext = 0;        // horizontal distance to the next station; 0 on the last
    double dHobj = 0;        // height of the object's top above Z
    TStationName PtName;     // point name
    TStationCode PtCode;     // point code as given and translated, shared
    TStationNumbers Numbers; // cross-section and object numbers
    bool IsPntCnx = false;   // the connection point of a cross section (the axis)
    bool IsObj = false;      // the station carries an object
    bool DrawLin = false;    // the station's vertical line and texts are drawn

    // The point code as given, and translated through the code table.
    const QString& PtCod() const { return PtCode.Cod(); }
    const QString& PtCodTrad() const { return PtCode.Trad(); }
    // The number of the cross section here; empty when none.
    const QString& NrSect() const { return Numbers.NrSect(); }
    // The object's number.
    const QString& NrObj() const { return Numbers.NrObj(); }

    bool operator==(const DateProfRec&) const = default;
};

// The stations of one profile in order along it. Codes are translated through
// the code table the owner hands the list; without one a code stays as given.
class TLstDateProf {
public:
    int Count() const { return int(FItems.size()); }
    // Clears the five flags (ZrefIsNew stays) and removes every station;
    // StrZref stays.
    void Clear();
    // Clear, then the six flags, StrZref and every station of the other list.
    void LoadFromLstDate(const TLstDateProf& ALstDateProf);

    // The table that translates codes; it must outlive its use here.
    void SetCodTable(const TCodTable* ACodTable) { FCodTable = ACodTable; }
    // While set (not none), codes are taken from Codes instead of being
    // translated through the table.
    void SetStationCodes(TStationCodes* Codes) { FStationCodes = Codes; }
    // Every station's code translated again through Codes.
    void TranslateCodes(TStationCodes& Codes);

    // Throws std::out_of_range for an index outside the list. The station
    // stays valid until the list changes its stations.
    const DateProfRec& GetItemDate(int Index) const {
        if (!ValidIndex(Index))
            ThrowStationIndex();
        return FItems[std::size_t(Index)];
    }
    // Setters ignore an index outside the list.
    void SetItemDate(int Index, const DateProfRec& Value);
    void AddDate(DateProfRec Value);
    // Room for Count stations without moving them again.
    void Reserve(int Count) { FItems.reserve(std::size_t(std::max(Count, 0))); }
    // A longitudinal station: Zref 0, not a connection point; its line is
    // drawn unless IsDistSectObj keeps lines for objects and sections only.
    void AddDateProfLong(double AZ, double ADnext, const TStationName& APtName,
                         const QString& APtCod, const QString& ANrSect, bool AIsObj,
                         const QString& ANrObj, double AdHobj);
    // The same fields of an existing station, its line too; Zref and IsPntCnx
    // stay.
    void SetDateProfLong(int Idx, double AZ, double ADnext, const TStationName& APtName,
                         const QString& APtCod, const QString& ANrSect, bool AIsObj,
                         const QString& ANrObj, double AdHobj);
    // A cross-section station: no section, object or Zref; its line drawn.
    void AddDateProfTran(double AZ, double ADnext, const TStationName& APtName,
                         const QString& APtCod, bool AIsCnxPt);
    // The same fields of an existing station; DrawLin stays.
    void SetDateProfTran(int Idx, double AZ, double ADnext, const TStationName& APtName,
                         const QString& APtCod, bool AIsCnxPt);
    void DeleteItem(int Index);
    void SetZref(int Idx, double Value);
    void SetDnext(int Idx, double ADnext);

    // Object stations in order get NrObj CodId + "1", CodId + "2", ...
    void SetNrObjForPreview(const QString& CodId);
    // Z, Zref, Dnext and dHobj of every station from metres to feet.
    void TransMtoFeetForPreview();
    // One station or none: the list is cleared. Otherwise the first and the
    // last station are drawn, and the last takes the Zref of the one before
    // it and Dnext 0.
    void VerFinalLst();
    // DrawLin of every station from IsDistSectObj, then VerFinalLst.
    void VerIsDistSectObj();

    // Index becomes the position of the first connection station and Xcalc
    // grows by the distances before it; without one Index stays and Xcalc
    // grows by the whole length.
    void GetPntCnx(int& Index, double& Xcalc) const;
    // The lowest level: Z of every station and the object tops from the
    // second station on; 0 for an empty list.
    double GetZmin() const;
    double GetFirstZref() const;
    // True when neighbouring reference levels differ by 1e-8 or more.
    void SetIsMultipleZref();
    // Every Zref to Value unless the list is empty or HasZref is set.
    void SetAllZref(double Value);

    // Thinning of station lines closer than DistMinLin to the nearest drawn
    // line (the first and last station keep theirs); runs only with
    // UseDistMinLin and more than two stations. A connected cross section
    // with OrgAxDistMinLin measures outward from its axis station. In a
    // longitudinal profile a station with a cross section or an object keeps
    // its line too.
    void RemoveLinesAndTexts(bool IsPL, bool IsConectedPT, bool UseDistMinLin, bool OrgAxDistMinLin,
                             double DistMinLin);

    bool IsMultipleZref() const { return FIsMultipleZref; }
    bool FirstPntIsCut() const { return FFirstPntIsCut; }
    void SetFirstPntIsCut(bool Value) { FFirstPntIsCut = Value; }
    bool LastPntIsCut() const { return FLastPntIsCut; }
    void SetLastPntIsCut(bool Value) { FLastPntIsCut = Value; }
    bool IsDistSectObj() const { return FIsDistSectObj; }
    void SetIsDistSectObj(bool Value) { FIsDistSectObj = Value; }
    bool HasZref() const { return FHasZref; }
    void SetHasZref(bool Value) { FHasZref = Value; }
    bool ZrefIsNew() const { return FZrefIsNew; }
    void SetZrefIsNew(bool Value) { FZrefIsNew = Value; }
    const QString& StrZref() const { return FStrZref; }
    void SetStrZref(const QString& Value) { FStrZref = Value; }

private:
    bool ValidIndex(int Index) const { return Index >= 0 && Index < Count(); }
    [[noreturn]] static void ThrowStationIndex();
    // Level, distance, name and code (translated) of an existing station.
    DateProfRec& SetPoint(int Idx, double AZ, double ADnext, const TStationName& APtName,
                          const QString& APtCod);
    bool LineKeptByDistSectObj(bool isObj, const QString& nrSect) const {
        return !FIsDistSectObj || isObj || !nrSect.isEmpty();
    }
    void ThinForward(int stop, int last, double DistMinLin);
    void ThinBackward(int stop, int last, double DistMinLin);
    void ThinBetweenMarks(double DistMinLin);

    std::vector<DateProfRec> FItems;
    const TCodTable* FCodTable = nullptr;
    TStationCodes* FStationCodes = nullptr;
    bool FIsMultipleZref = false;
    bool FFirstPntIsCut = false;
    bool FLastPntIsCut = false;
    bool FIsDistSectObj = false;
    bool FHasZref = false;
    bool FZrefIsNew = false;
    QString FStrZref;
};

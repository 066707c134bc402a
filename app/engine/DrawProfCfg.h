#pragma once

#include "DrawProfModel.h"
#include "ProfCfgRecords.h"

// The settings a profile takes from the configuration records, shared by the
// profile job and the sample profiles of the options.

// The fields both kinds of profile take alike from their record
// (TCfgPLRec or TCfgPTRec).
template <class Cfg> void LoadProfCommonCfg(TDrawProf& p, const Cfg& c) {
    p.NumeProf = c.NumeProf;
    p.LmbCapTab = c.LmbCapTab;
    p.NrZecCote = c.NrZecCote;
    p.NrZecDist = c.NrZecDist;
    p.ScLung = c.ScLung;
    p.ScCote = c.ScCote;
    p.DimCapTab = c.DimCapTab;
    p.CulDenNr = c.CulDenNr;
    p.IsOptVertTxt = c.IsOptVertTxt;
    p.IsForceW = c.IsForceW;
    p.UseDistMinLin = c.UseDistMinLin;
    p.DistMinLin = c.DistMinLin;
    p.IsDrawCodes = c.IsDrawCodes;
    p.TipAlign = c.TipAlign;
    p.TipLinSectProf = c.TipLinSectProf;
    p.CulLinSectProf = c.CulLinSectProf;
    p.DistProfV = c.DistProfV;
    p.DistProfO = c.DistProfO;
}

// Units, decimals and the slope kind.
inline void LoadProfUnits(TDrawProf& p, const TCfgUnitsRec& u) {
    p.NrZecCotaRef = u.NrZecCotaPart;
    p.DenM = u.DenM;
    p.NrZecM = u.NrZecM;
    p.NrCharM = u.NrCharM;
    p.DenKm = u.DenKm;
    p.FactKMtoM = u.FactKmToM;
    p.IsUseHm = u.IsUseHm;
    p.DenHm = u.DenHm;
    p.FactHMtoM = u.FactHmToM;
    p.TipDecliv = u.TipDecliv;
    p.NrZecDecliv = u.NrZecDecliv;
    p.SysUnits = u.TipSysUnits;
}

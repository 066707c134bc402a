// The sample profiles of the profile options.

#include "DrawPrevProf.h"

#include "DrawProfCfg.h"
#include "DrawProfList.h"
#include "DrawProfModule.h"
#include "DrawProfRoutines.h"

#include <array>

namespace {

// One station of the longitudinal sample. Dnext is the distance to the following station, so the
// last entry has 0. An empty NrSect marks a station without a cross-section number.
struct LongSample {
    const char* Name;
    double Z;
    double Dnext;
    const char* NrSect;
    double ObjectHeight; // 0: no object
};

// Every second station, from the first to the last, carries a section number (1 to 11), and every
// fourth from the first has an object. The array size is fixed at 21: an extra entry does not
// compile, while a missing one leaves a zeroed entry with a null Name at the end.
constexpr std::array<LongSample, 21> LongStations{{
    {"1101", 153.65, 24.528, "1", 6.324}, {"1102", 154.361, 25.091, "", 0},
    {"1103", 155.088, 24.679, "2", 0},    {"1104", 155.804, 24.723, "", 0},
    {"1105", 156.495, 22.39, "3", 6.879}, {"1106", 156.954, 27.164, "", 0},
    {"1107", 157.273, 24.885, "4", 0},    {"1108", 157.343, 24.477, "", 0},
    {"1109", 157.206, 22.508, "5", 6.59}, {"1110", 156.897, 27.374, "", 0},
    {"1111", 156.277, 25.22, "6", 0},     {"1112", 155.455, 25.268, "", 0},
    {"1113", 154.378, 25.88, "7", 6.089}, {"1114", 153.328, 22.958, "", 0},
    {"1115", 152.553, 22.703, "8", 0},    {"1116", 151.922, 21.679, "", 0},
    {"1117", 151.44, 24.366, "9", 5.995}, {"1118", 151.033, 30.056, "", 0},
    {"1119", 150.723, 26.953, "10", 0},   {"1120", 150.622, 24.894, "", 0},
    {"1121", 150.622, 0, "11", 6.23},
}};

// One station of the cross section, listed from one end to the other; Dnext again leads to the
// next entry and is 0 at the last.
struct CrossSample {
    const char* Name;
    const char* Code;
    double Z;
    double Dnext;
};

// The entry named by CrossAxisName has the same Z as station 1101 of the longitudinal sample,
// 153.65.
constexpr std::array<CrossSample, 15> CrossStations{{
    {"1001", "C", 152.65, 8.76},
    {"1002", "RS", 153.088, 1.312},
    {"1003", "RJ", 152.352, 1.081},
    {"1004", "RJ", 152.384, 1.513},
    {"1005", "RJ", 153.266, 0.23},
    {"1006", "AC", 153.313, 1.749},
    {"1007", "MD", 153.534, 3.475},
    {"1008", "AX", 153.65, 3.43},
    {"1009", "MD", 153.562, 1.584},
    {"1010", "AC", 153.432, 0.328},
    {"1011", "RS", 153.336, 1.347},
    {"1012", "RJ", 152.381, 1.147},
    {"1013", "RJ", 152.373, 1.449},
    {"1014", "RS", 153.034, 6.273},
    {"1015", "C", 152.901, 0},
}};
// Must equal exactly one Name in CrossStations, since the loading loop finds the axis by that
// text. With 1008, the distances before the axis add up to 18.12 and those after it to 15.558,
// before scaling.
constexpr const char* CrossAxisName = "1008";

constexpr double SampleKMM = 7954.321;
// Takes the place of SampleKMM when SysUnits is 1. It is not computed from SampleKMM, so a change
// to one does not carry over to the other.
constexpr double SampleKMMFeet = 41944.32;

// The settings both samples take alike from their records.
template <class Cfg> void SetCommonSettings(TDrawProf& p, const Cfg& c) {
    // The preview and the CAD side get the same catalogue font. The SHX test below reads the
    // unconverted text of the record, not the catalogue result.
    p.FontsProf.FontCapTabToWin = p.FontsProf.FontCapTabToCad = CatalogueDrawFont(c.FontCapTab);
    p.FontsProf.FontDateTabToWin = p.FontsProf.FontDateTabToCad = CatalogueDrawFont(c.FontDateTab);
    p.FontsProf.IsShxFontCapTab = IsShxFontSpec(c.FontCapTab);
    p.FontsProf.IsShxFontDateTab = IsShxFontSpec(c.FontDateTab);
    // Any setting that differs between the two kinds of profile is left to the caller, which runs
    // after this and so has the last word.
    LoadProfCommonCfg(p, c);
}

} // namespace

TDrawPrevProf::TDrawPrevProf()
    : FLstTabRubPL(std::make_unique<TLstTabRub>()), FLstTabRubPT(std::make_unique<TLstTabRub>()),
      FDrawProfPL(std::make_unique<TDrawProf>()), FDrawProfPT(std::make_unique<TDrawProf>()) {
    AcquireLstDrawProfSplit();
    // The profiles hold plain pointers to the band tables and do not own them. The tables are
    // declared before the profiles in the class, so they are destroyed after them; keep that
    // order.
    FDrawProfPL->LstTabRub = FLstTabRubPL.get();
    FDrawProfPT->LstTabRub = FLstTabRubPT.get();
}

TDrawPrevProf::~TDrawPrevProf() {
    // Runs before any member is destroyed, so both profiles and their tables still exist while the
    // list is released.
    ReleaseLstDrawProfSplit();
}

void TDrawPrevProf::SetDraw2D_PL(TPreviewView* ADraw2D) {
    FDraw2D_PL = ADraw2D;
    // A null view is only recorded: the profile and its pieces keep the view they already have.
    if (!ADraw2D)
        return;
    FDrawProfPL->SetDraw2D(ADraw2D);
    // The pieces live in a module-wide list that can be absent, hence the test for null.
    if (TLstDrawProf* pieces = LstDrawProfSplit())
        pieces->SetDraw2D(ADraw2D);
}

// Works like SetDraw2D_PL, but without pieces, because the cross section is loaded with splitting
// off.
void TDrawPrevProf::SetDraw2D_PT(TPreviewView* ADraw2D) {
    FDraw2D_PT = ADraw2D;
    if (ADraw2D)
        FDrawProfPT->SetDraw2D(ADraw2D);
}

// Stores the settings and draws nothing; they show after the next LoadDataToDrawPL. Long runs of
// neighbouring parameters share a type, so two swapped arguments still compile: check the order at
// each call.
void TDrawPrevProf::SetCfgValPL(
    double AScLung, double AScCote, const QString& AFontCapTab, int ALmbCapTab,
    const QString& ANumeProf, double ADimCapTab, int ACulDenNr, const QString& AFontDateTab,
    int ANrZecCote, int ANrZecDist, bool AIsOptVertTxt, bool AIsForceW, bool AUseDistMinLin,
    double ADistMinLin, int ATipAlign, bool AIsDistSectObj, bool AIsKmCalc3D, bool AIsOrgDstCumIKm,
    bool AIsOrgDstCumOKm, double ADifMinDecliv, const QString& ABlocDecliv, bool AIsDrawCodes,
    int ACulObj, const QString& ADenObjLmb1, const QString& ADenObjLmb2, const QString& ACodIdObj,
    bool AIsDrawObjUp, bool AIsDrawObjDown, double ADistProfO, bool AIsIncadrBanda,
    double ADimBanda, bool AIsSplitLng, double ADimSplitLng, const QString& ATipLinSectProf,
    int ACulLinSectProf, bool AIsDrawMark, int ACulMark, const QString& AFontMark, double AHtxtMark,
    double AWtxtMark, const QString& ATxtStartMark, const QString& ATxtEndMark,
    bool AChgFontStartMark, bool AChgFontEndMark) {
    TCfgPLRec& c = FPrevCfgPL;
    c.ScLung = AScLung;
    c.ScCote = AScCote;
    c.FontCapTab = AFontCapTab;
    c.LmbCapTab = ALmbCapTab;
    c.NumeProf = ANumeProf;
    c.DimCapTab = ADimCapTab;
    c.CulDenNr = ACulDenNr;
    c.FontDateTab = AFontDateTab;
    c.NrZecCote = ANrZecCote;
    c.NrZecDist = ANrZecDist;
    c.IsOptVertTxt = AIsOptVertTxt;
    c.IsForceW = AIsForceW;
    c.UseDistMinLin = AUseDistMinLin;
    c.DistMinLin = ADistMinLin;
    c.TipAlign = ATipAlign;
    c.IsDistSectObj = AIsDistSectObj;
    c.IsKmCalc3D = AIsKmCalc3D;
    c.IsOrgDstCumIKm = AIsOrgDstCumIKm;
    c.IsOrgDstCumOKm = AIsOrgDstCumOKm;
    c.DifMinDecliv = ADifMinDecliv;
    c.BlocDecliv = ABlocDecliv;
    c.IsDrawCodes = AIsDrawCodes;
    c.CulObj = ACulObj;
    c.DenObjLmb1 = ADenObjLmb1;
    c.DenObjLmb2 = ADenObjLmb2;
    c.CodIdObj = ACodIdObj;
    c.IsDrawObjUp = AIsDrawObjUp;
    c.IsDrawObjDown = AIsDrawObjDown;
    c.DistProfO = ADistProfO;
    c.IsIncadrBanda = AIsIncadrBanda;
    c.DimBanda = ADimBanda;
    c.IsSplitLng = AIsSplitLng;
    c.DimSplitLng = ADimSplitLng;
    c.TipLinSectProf = ATipLinSectProf;
    c.CulLinSectProf = ACulLinSectProf;
    c.IsDrawMark = AIsDrawMark;
    c.CulMark = ACulMark;
    c.FontMark = AFontMark;
    c.HtxtMark = AHtxtMark;
    c.WtxtMark = AWtxtMark;
    c.TxtStartMark = ATxtStartMark;
    c.TxtEndMark = ATxtEndMark;
    c.ChgFontStartMark = AChgFontStartMark;
    c.ChgFontEndMark = AChgFontEndMark;
    // The one setting passed on at once, so the station list agrees with the record even before
    // the sample is loaded again.
    FDrawProfPL->LstDateProf().SetIsDistSectObj(AIsDistSectObj);
}

// The counterpart of SetCfgValPL for the cross section, with a different parameter order:
// ACulDenNr comes near the end here, not right after ADimCapTab.
void TDrawPrevProf::SetCfgValPT(double AScLung, double AScCote, const QString& AFontCapTab,
                                int ALmbCapTab, const QString& ANumeProf, double ADimCapTab,
                                bool AIsDrawKmCapTab, const QString& AFontDateTab, int ANrZecCote,
                                int ANrZecDist, bool AIsOptVertTxt, bool AIsForceW,
                                bool AUseDistMinLin, double ADistMinLin, bool AOrgAxDistMinLin,
                                int ATipAlign, bool AIsDstPrtStNeg, bool AIsOrgDstCumAx,
                                bool AIsDstCumStNeg, bool AIsDrawCodes, bool AIsLngFix,
                                double ADimLngFix, bool AIsCutLng, double ADimCutLng,
                                const QString& ATipLinSectProf, const QString& ATipLinCnxProf,
                                int ACulDenNr, int ACulLinSectProf, int ACulLinCnxProf) {
    TCfgPTRec& c = FPrevCfgPT;
    c.ScLung = AScLung;
    c.ScCote = AScCote;
    c.FontCapTab = AFontCapTab;
    c.LmbCapTab = ALmbCapTab;
    c.NumeProf = ANumeProf;
    c.DimCapTab = ADimCapTab;
    c.IsDrawKmCapTab = AIsDrawKmCapTab;
    c.FontDateTab = AFontDateTab;
    c.NrZecCote = ANrZecCote;
    c.NrZecDist = ANrZecDist;
    c.IsOptVertTxt = AIsOptVertTxt;
    c.IsForceW = AIsForceW;
    c.UseDistMinLin = AUseDistMinLin;
    c.DistMinLin = ADistMinLin;
    c.OrgAxDistMinLin = AOrgAxDistMinLin;
    c.TipAlign = ATipAlign;
    c.IsDstPrtStNeg = AIsDstPrtStNeg;
    c.IsOrgDstCumAx = AIsOrgDstCumAx;
    c.IsDstCumStNeg = AIsDstCumStNeg;
    c.IsDrawCodes = AIsDrawCodes;
    c.IsLngFix = AIsLngFix;
    c.DimLngFix = ADimLngFix;
    c.IsCutLng = AIsCutLng;
    c.DimCutLng = ADimCutLng;
    c.TipLinSectProf = ATipLinSectProf;
    c.TipLinCnxProf = ATipLinCnxProf;
    c.CulDenNr = ACulDenNr;
    c.CulLinSectProf = ACulLinSectProf;
    c.CulLinCnxProf = ACulLinCnxProf;
    // The cross section has no such option, so its list is held at false here and again on
    // loading.
    FDrawProfPT->LstDateProf().SetIsDistSectObj(false);
}

// Both samples read this one record, each at its own next load. After a change of units, both must
// be loaded again to match.
void TDrawPrevProf::SetCfgValUM(int ANrZecCotaPart, const QString& ADenM, int ANrZecM, int ANrCharM,
                                const QString& ADenKm, double AFactKmToM, bool AIsUseHm,
                                const QString& ADenHm, double AFactHmToM, int ATipDecliv,
                                int ANrZecDecliv, int ATipSysUnits) {
    TCfgUnitsRec& u = FPrevCfgUnits;
    u.NrZecCotaPart = ANrZecCotaPart;
    u.DenM = ADenM;
    u.NrZecM = ANrZecM;
    u.NrCharM = ANrCharM;
    u.DenKm = ADenKm;
    u.FactKmToM = AFactKmToM;
    u.IsUseHm = AIsUseHm;
    u.DenHm = ADenHm;
    u.FactHmToM = AFactHmToM;
    u.TipDecliv = ATipDecliv;
    u.NrZecDecliv = ANrZecDecliv;
    u.TipSysUnits = ATipSysUnits;
}

void TDrawPrevProf::SetUnits(TDrawProf& Prof, const QString& AFontDefUni) const {
    // Detaches the profile from any LISP output, so that the sample is drawn into its preview
    // view.
    Prof.LspContainer = nullptr;
    Prof.IsLspContainer = false;
    LoadProfUnits(Prof, FPrevCfgUnits);
    Prof.FontsProf.FontDefUni = CatalogueDrawFont(AFontDefUni);
}

void TDrawPrevProf::FinishAndDraw(TDrawProf& Prof, const QString& ALayFile) {
    // The sample stations are metric and are converted inside the list itself. This is right only
    // because both callers clear and refill the list first; drawing twice from one filling would
    // convert it twice.
    if (Prof.SysUnits == 1) {
        Prof.LstDateProf().TransMtoFeetForPreview();
        // Overrides the metric value that the caller has just set, so this must stay after the
        // caller's assignments.
        Prof.KMM = SampleKMMFeet;
    }
    LoadProfLayers(ALayFile);
    Prof.IsLspContainer = false;
    Prof.ViewMode = vmFull;
    Prof.ChangeUM = true;
    // The table outlives a load, and its heights are converted only once per flag. Without this
    // reset, a second load with another scale or unit would keep the old drawing-unit heights.
    if (Prof.LstTabRub)
        Prof.LstTabRub->SetIsChangedToUM(false);
    // Comes last, as it works from the stations, settings, layers and flags prepared above.
    Prof.LoadObjToContainer(true);
}

void TDrawPrevProf::LoadDataToDrawPL(double AFactScaleDist, const QString& ALayFile,
                                     const QString& AFontDefUni) {
    // Removes the pieces of an earlier load, which would otherwise remain beside the new sample.
    if (TLstDrawProf* pieces = LstDrawProfSplit())
        pieces->Clear();
    TDrawProf& p = *FDrawProfPL;
    const TCfgPLRec& c = FPrevCfgPL;
    TLstDateProf& stations = p.LstDateProf();
    stations.Clear();
    // Set again from the record, because SetPrevCfgPL replaces the record without telling the
    // station list.
    stations.SetIsDistSectObj(c.IsDistSectObj);
    // Only the distances are scaled: with a factor of 2, station 1101 gets 49.056 instead of
    // 24.528, while its Z and object height stay as listed. A height above 0 is what marks a
    // station as having an object.
    for (const LongSample& st : LongStations)
        stations.AddDateProfLong(st.Z, st.Dnext * AFactScaleDist, QString::fromLatin1(st.Name),
                                 QStringLiteral("AX"), QString::fromLatin1(st.NrSect),
                                 st.ObjectHeight > 0, QString(), st.ObjectHeight);
    // Needs the complete list, so it follows the loop.
    stations.SetNrObjForPreview(c.CodIdObj);

    SetUnits(p, AFontDefUni);
    SetCommonSettings(p, c);
    p.IsProfLong = true;
    p.FontsProf.FontMarkToWin = p.FontsProf.FontMarkToCad = CatalogueDrawFont(c.FontMark);
    p.FontsProf.IsShxFontMark = IsShxFontSpec(c.FontMark);

    // Copies the options that belong to the longitudinal profile; the shared ones were set by
    // SetCommonSettings.
    p.CulObj = c.CulObj;
    p.CulMark = c.CulMark;
    p.TxtStartMark = c.TxtStartMark;
    p.TxtEndMark = c.TxtEndMark;
    p.ChgFontStartMark = c.ChgFontStartMark;
    p.ChgFontEndMark = c.ChgFontEndMark;
    p.DenObjLmb1 = c.DenObjLmb1;
    p.DenObjLmb2 = c.DenObjLmb2;
    p.CodIdObj = c.CodIdObj;
    p.IsDrawObjUp = c.IsDrawObjUp;
    p.IsDrawObjDown = c.IsDrawObjDown;
    p.DifMinDecliv = c.DifMinDecliv;
    p.HtxtMark = c.HtxtMark;
    p.WtxtMark = c.WtxtMark;
    p.IsDistSectObj = c.IsDistSectObj;
    p.IsKmCalc3D = c.IsKmCalc3D;
    p.IsOrgDstCumIKm = c.IsOrgDstCumIKm;
    p.IsOrgDstCumOKm = c.IsOrgDstCumOKm;
    p.IsDrawMark = c.IsDrawMark;
    p.IsIncadrBanda = c.IsIncadrBanda;
    p.DimBanda = c.DimBanda;
    p.IsSplitLng = c.IsSplitLng;
    p.DimSplitLng = c.DimSplitLng;

    // From here on come fixed sample values and the options that only a cross section has,
    // switched off explicitly so that the result depends on nothing left in the profile.
    p.NrProfil = QStringLiteral("PL1");
    p.TipLinCnxProf.clear();
    p.CulLinCnxProf = 0;
    p.PinsX = 0;
    p.PinsY = 0;
    p.IsDrawKmCapTab = p.IsDstPrtStNeg = p.IsOrgDstCumAx = p.IsDstCumStNeg = false;
    p.IsConectedPT = p.IsLngFix = p.IsCutLng = p.IsDrawLngFix = p.IsDrawCutLng = false;
    p.DimLngFix = 0;
    p.DimCutLng = 0;
    // Looks for a row with Ridx 10 or 11, so the band table must be filled before this method is
    // called.
    p.IsDrawObj = FLstTabRubPL->TabHasRubObj();
    // The slope block is drawn only when a block name is set; an empty name switches it off.
    p.IsDrawBlkDclv = !c.BlocDecliv.isEmpty();
    // The band's dimension and its upper part have no settings of their own and follow
    // IsIncadrBanda.
    p.IsDrawDimBanda = p.IsDrawBandaSus = c.IsIncadrBanda;
    p.IsDrawSplitLng = c.IsSplitLng;
    p.KMM = SampleKMM;
    FinishAndDraw(p, ALayFile);
}

// Follows the same order as LoadDataToDrawPL: stations, units, common settings, own settings,
// fixed values, drawing. It does not touch the list of split pieces.
void TDrawPrevProf::LoadDataToDrawPT(double AFactScaleDist, const QString& ALayFile,
                                     const QString& AFontDefUni) {
    TDrawProf& p = *FDrawProfPT;
    const TCfgPTRec& c = FPrevCfgPT;
    TLstDateProf& stations = p.LstDateProf();
    stations.Clear();
    stations.SetIsDistSectObj(false);
    // The axis is recognised by comparing the text of the names, so only station 1008 gets true.
    // Distances are scaled as in the longitudinal sample.
    for (const CrossSample& st : CrossStations)
        stations.AddDateProfTran(st.Z, st.Dnext * AFactScaleDist, QString::fromLatin1(st.Name),
                                 QString::fromLatin1(st.Code),
                                 qstrcmp(st.Name, CrossAxisName) == 0);

    SetUnits(p, AFontDefUni);
    SetCommonSettings(p, c);
    p.IsProfLong = false;
    // This sample has no marks, so their fonts are emptied instead of being taken from a record.
    p.FontsProf.FontMarkToWin.clear();
    p.FontsProf.FontMarkToCad.clear();
    p.FontsProf.IsShxFontMark = false;

    p.TipLinCnxProf = c.TipLinCnxProf;
    p.CulLinCnxProf = c.CulLinCnxProf;
    p.IsDrawKmCapTab = c.IsDrawKmCapTab;
    p.OrgAxDistMinLin = c.OrgAxDistMinLin;
    p.IsDstPrtStNeg = c.IsDstPrtStNeg;
    p.IsOrgDstCumAx = c.IsOrgDstCumAx;
    p.IsDstCumStNeg = c.IsDstCumStNeg;
    p.DimLngFix = c.DimLngFix;
    p.DimCutLng = c.DimCutLng;
    p.IsLngFix = c.IsLngFix;
    p.IsCutLng = c.IsCutLng;

    // The rest gives every longitudinal-only option a neutral value. When a field is added to one
    // loading method, set it in the other as well.
    p.NrProfil = QStringLiteral("1");
    p.TxtStartMark.clear();
    p.TxtEndMark.clear();
    p.ChgFontStartMark = p.ChgFontEndMark = false;
    p.CulObj = 0;
    p.CulMark = 7;
    p.DenObjLmb1.clear();
    p.DenObjLmb2.clear();
    p.CodIdObj.clear();
    p.IsDrawObjUp = p.IsDrawObjDown = false;
    p.PinsX = 0;
    p.PinsY = 0;
    p.DifMinDecliv = 0;
    p.HtxtMark = 0;
    p.WtxtMark = 0;
    p.IsDistSectObj = p.IsKmCalc3D = p.IsOrgDstCumIKm = p.IsOrgDstCumOKm = false;
    p.IsDrawMark = p.IsIncadrBanda = p.IsSplitLng = p.IsDrawObj = p.IsDrawBlkDclv = false;
    p.IsDrawDimBanda = p.IsDrawSplitLng = p.IsDrawBandaSus = false;
    p.DimBanda = 0;
    p.DimSplitLng = 0;
    p.IsConectedPT = true;
    // The length dimensions are shown exactly when the matching fixed or cut length is in force.
    p.IsDrawLngFix = c.IsLngFix;
    p.IsDrawCutLng = c.IsCutLng;
    p.KMM = SampleKMM;
    FinishAndDraw(p, ALayFile);
}

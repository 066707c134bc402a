// The profile job: creation, the settings it derives and hands to its
// profiles, and the band lists of the configuration text.

#include "DrawAllProf.h"

#include "DrawProfCfg.h"
#include "DrawProfModule.h"
#include "DrawProfRoutines.h"
#include "FctStrNumbers.h"
#include "FisRtb.h"
#include "PreviewView.h"
#include "RealLimits.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Five sizes and the band table index; any fields after the sixth are ignored.
constexpr int RubFieldCount = 6;
constexpr double RubBadNumber = 1.0;

// The ToWin and ToCad fonts and the SHX flag of one "name;file".
void DeriveFont(const QString& NameAndFile, QString& ToWin, QString& ToCad, bool& IsShx) {
    // The CAD name is the part before the first ";", so "ARIAL;ARIAL.TTF" gives "ARIAL". The
    // catalogue lookup and the SHX test take the whole text.
    ToCad = NameAndFile.section(u';', 0, 0).trimmed();
    ToWin = CatalogueDrawFont(NameAndFile);
    IsShx = IsShxFontSpec(NameAndFile);
}

} // namespace

// The list is emptied first, so a text without a full row leaves it empty. A closing ";" or a CR
// LF pair yields empty rows; each splits into a single field and is dropped by the field count.
void BuildRubList(const QString& Text, TLstTabRub& List) {
    List.Clear();
    static const QRegularExpression rowEnds(QStringLiteral("[;\r\n]"));
    for (const QString& row : Text.split(rowEnds)) {
        const QStringList fields = row.split(u',');
        if (fields.size() < RubFieldCount)
            continue;
        double sizes[5];
        for (int i = 0; i < 5; ++i)
            sizes[i] = TextToRealRange(fields[i].trimmed(), RealMinVal, RealMaxVal, RubBadNumber);
        const int ridx =
            TextToIntRange(fields[5].trimmed(), 0, std::numeric_limits<int>::max(), -1);
        // A row whose index was unreadable is still added, with -1 as its index, so later bands
        // keep their order.
        List.AddLstRub(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], ridx,
                       GetRubCaptionByIndex(ridx, 0), GetRubCaptionByIndex(ridx, 1),
                       TLinMode(GetRubLineKind(ridx)));
    }
}

TDrawAllProf::TDrawAllProf(const QString& RtbFile, const QString& CodFile, const QString& LayFile) {
    FOwnsSplitList = AcquireLstDrawProfSplit();
    // The profile list points at a member of this job, which is one reason the job cannot be
    // copied.
    FAllDrawProf.LspContainer = &FAllLspContainer;
    FAllDrawProf.IsLspContainer = true;
    FAllFontsProfPL.Init();
    FAllFontsProfPT.Init();
    LoadRubFile(RtbFile);
    FCodTable.LoadCodFile(CodFile);
    LoadProfLayers(LayFile);
}

TDrawAllProf::~TDrawAllProf() {
    // The profiles go first, while the band lists and the code table they point to still exist.
    // Those members are declared after the profile list and would otherwise be destroyed before
    // it.
    FAllDrawProf.Clear();
    // A split list that existed before this job belongs to someone else and stays.
    if (FOwnsSplitList)
        ReleaseLstDrawProfSplit();
}

void TDrawAllProf::SetDraw2D(TPreviewView* ADraw2D) {
    FAllDraw2D = ADraw2D;
    // Without a view only the job's pointer changes. LoadCfgToProf hands it to profiles loaded
    // later, while those already loaded keep their binding.
    if (!ADraw2D)
        return;
    if (TLstDrawProf* pieces = LstDrawProfSplit())
        pieces->SetDraw2D(ADraw2D);
    FAllDrawProf.SetDraw2D(ADraw2D);
}

void TDrawAllProf::ReloadCodFile(const QString& CodFile) {
    static_cast<void>(FCodTable.Read(CodFile));
    // Created after the read, so that it works on the new table, and shared by the stations of all
    // profiles.
    TStationCodes codes(&FCodTable);
    for (int i = 0; i < FAllDrawProf.Count(); ++i)
        if (TDrawProf* prof = FAllDrawProf.GetItem(i))
            prof->LstDateProf().TranslateCodes(codes);
}

void TDrawAllProf::SetAllCfgRub(const TCfgRubRec& Value) {
    FAllCfgRub = Value;
    // The two parts are joined with nothing between them, so a row may run across the seam:
    // "5,1,5" and ",1,1,3" make one row of six fields. Profiles hold a pointer to the list and see
    // its new rows without being configured again.
    BuildRubList(Value.LstRubPL1 + Value.LstRubPL2, FAllLstTabRubPL);
    BuildRubList(Value.LstRubPT, FAllLstTabRubPT);
}

// The loader changes the fonts in a copy of the record and passes it back through here, which
// keeps the derived fonts in step with the record.
void TDrawAllProf::SetAllCfgPL(const TCfgPLRec& Value) {
    FAllCfgPL = Value;
    SetFontsProfPL(Value);
}

void TDrawAllProf::SetAllCfgPT(const TCfgPTRec& Value) {
    FAllCfgPT = Value;
    SetFontsProfPT(Value);
}

void TDrawAllProf::SetAllFontAndFileDefUni(const QString& Value) {
    // Setting the current value again, the initial one included, skips the lookup and leaves
    // FontDefUni as it is.
    if (Value == FAllFontAndFileDefUni)
        return;
    FAllFontAndFileDefUni = Value;
    const QString font = CatalogueDrawFont(Value);
    FAllFontsProfPL.FontDefUni = font;
    FAllFontsProfPT.FontDefUni = font;
}

void TDrawAllProf::SetFontsProfPL(const TCfgPLRec& Cfg) {
    TFontsProf& f = FAllFontsProfPL;
    DeriveFont(Cfg.FontCapTab, f.FontCapTabToWin, f.FontCapTabToCad, f.IsShxFontCapTab);
    DeriveFont(Cfg.FontDateTab, f.FontDateTabToWin, f.FontDateTabToCad, f.IsShxFontDateTab);
    DeriveFont(Cfg.FontMark, f.FontMarkToWin, f.FontMarkToCad, f.IsShxFontMark);
}

void TDrawAllProf::SetFontsProfPT(const TCfgPTRec& Cfg) {
    TFontsProf& f = FAllFontsProfPT;
    DeriveFont(Cfg.FontCapTab, f.FontCapTabToWin, f.FontCapTabToCad, f.IsShxFontCapTab);
    DeriveFont(Cfg.FontDateTab, f.FontDateTabToWin, f.FontDateTabToCad, f.IsShxFontDateTab);
    // Cross sections draw no marks (LoadCrossCfg turns IsDrawMark off), so their mark fonts are
    // empty.
    f.FontMarkToWin.clear();
    f.FontMarkToCad.clear();
    f.IsShxFontMark = false;
}

namespace {

// Settings that belong to cross sections are reset here instead of being left as they were.
// IsDrawObj is not set: the loader takes it from the file's block after this call.
void LoadLongCfg(TDrawProf& p, const TCfgPLRec& c, bool HasBlkDecliv) {
    p.DenObjLmb1 = c.DenObjLmb1;
    p.DenObjLmb2 = c.DenObjLmb2;
    p.CodIdObj = c.CodIdObj;
    p.IsDrawObjUp = c.IsDrawObjUp;
    p.IsDrawObjDown = c.IsDrawObjDown;
    p.ChgFontStartMark = c.ChgFontStartMark;
    p.ChgFontEndMark = c.ChgFontEndMark;
    p.TxtStartMark = c.TxtStartMark;
    p.TxtEndMark = c.TxtEndMark;
    p.CulObj = c.CulObj;
    p.CulMark = c.CulMark;
    p.TipLinCnxProf.clear();
    p.CulLinCnxProf = 0;
    p.DifMinDecliv = c.DifMinDecliv;
    p.HtxtMark = c.HtxtMark;
    p.WtxtMark = c.WtxtMark;
    p.IsDrawKmCapTab = false;
    p.IsDistSectObj = c.IsDistSectObj;
    // The station list keeps its own copy of this flag, and the two have to agree.
    p.LstDateProf().SetIsDistSectObj(c.IsDistSectObj);
    p.IsKmCalc3D = c.IsKmCalc3D;
    p.IsOrgDstCumIKm = c.IsOrgDstCumIKm;
    p.IsOrgDstCumOKm = c.IsOrgDstCumOKm;
    p.IsDstPrtStNeg = p.IsOrgDstCumAx = p.IsDstCumStNeg = false;
    p.IsDrawMark = c.IsDrawMark;
    p.IsIncadrBanda = c.IsIncadrBanda;
    p.IsSplitLng = c.IsSplitLng;
    p.DimBanda = c.DimBanda;
    p.DimSplitLng = c.DimSplitLng;
    p.IsLngFix = p.IsCutLng = false;
    p.DimLngFix = p.DimCutLng = 0;
    p.IsDrawBlkDclv = HasBlkDecliv;
    p.IsConectedPT = false;
}

// The counterpart of LoadLongCfg: longitudinal settings are reset. IsConectedPT is left alone,
// because the loader sets it from the block.
void LoadCrossCfg(TDrawProf& p, const TCfgPTRec& c) {
    p.DenObjLmb1.clear();
    p.DenObjLmb2.clear();
    p.CodIdObj.clear();
    p.IsDrawObjUp = p.IsDrawObjDown = p.ChgFontStartMark = p.ChgFontEndMark = false;
    p.TxtStartMark.clear();
    p.TxtEndMark.clear();
    p.CulObj = 0;
    p.CulMark = 7;
    p.TipLinCnxProf = c.TipLinCnxProf;
    p.CulLinCnxProf = c.CulLinCnxProf;
    p.DifMinDecliv = p.HtxtMark = p.WtxtMark = 0;
    p.IsDrawKmCapTab = c.IsDrawKmCapTab;
    p.OrgAxDistMinLin = c.OrgAxDistMinLin;
    // Only the profile's flag is set here; the loader passes it on to the station list.
    p.IsDistSectObj = false;
    p.IsKmCalc3D = p.IsOrgDstCumIKm = p.IsOrgDstCumOKm = false;
    p.IsDstPrtStNeg = c.IsDstPrtStNeg;
    p.IsOrgDstCumAx = c.IsOrgDstCumAx;
    p.IsDstCumStNeg = c.IsDstCumStNeg;
    p.IsDrawMark = p.IsIncadrBanda = p.IsSplitLng = false;
    p.DimBanda = p.DimSplitLng = 0;
    p.IsLngFix = c.IsLngFix;
    p.IsCutLng = c.IsCutLng;
    p.DimLngFix = c.DimLngFix;
    p.DimCutLng = c.DimCutLng;
    p.IsDrawBlkDclv = false;
    p.IsDrawObj = false;
}

} // namespace

// The profile receives pointers to the job's LISP container and band list, so it must not outlive
// the job. The loader calls this from several threads at once for different profiles, so it may
// read the job's members but must not write them. Values from a block have to be assigned after
// this call, or the settings would overwrite them.
void TDrawAllProf::LoadCfgToProf(TDrawProf& ADrawProf, bool AIsPL, bool ADrawDim) {
    TDrawProf& p = ADrawProf;
    p.LspContainer = &FAllLspContainer;
    p.SetDraw2D(FAllDraw2D);
    LoadProfUnits(p, AllCfgUnits);
    p.IsProfLong = AIsPL;
    p.GenLTscale = AllGenLTscale;
    p.ValidBlkDecliv = AllValidBlkDecliv;
    p.IsDrawBlkAnon = AllIsDrawBlkAnon;
    p.IsDrawInPage = IsDrawPages;
    if (AIsPL) {
        p.LstTabRub = &FAllLstTabRubPL;
        LoadProfCommonCfg(p, FAllCfgPL);
        p.FontsProf = FAllFontsProfPL;
        // Slope blocks are drawn only when the job names at least one valid block.
        LoadLongCfg(p, FAllCfgPL, !AllValidBlkDecliv.isEmpty());
    } else {
        p.LstTabRub = &FAllLstTabRubPT;
        LoadProfCommonCfg(p, FAllCfgPT);
        p.FontsProf = FAllFontsProfPT;
        LoadCrossCfg(p, FAllCfgPT);
    }
    // All six flags start off, and only a longitudinal profile with ADrawDim can get two of them
    // back. A cross section keeps all six off even with ADrawDim set.
    p.IsDrawDimProf = p.IsDrawDimBanda = p.IsDrawSplitLng = false;
    p.IsDrawBandaSus = p.IsDrawLngFix = p.IsDrawCutLng = false;
    if (ADrawDim && AIsPL) {
        p.IsDrawDimBanda = FAllCfgPL.IsIncadrBanda;
        p.IsDrawSplitLng = FAllCfgPL.IsSplitLng;
    }
}

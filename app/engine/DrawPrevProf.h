#pragma once

#include "DrawProfModel.h"
#include "ProfCfgRecords.h"
#include "ProfCfgSectionRecords.h"

#include <QString>

#include <memory>

class TPreviewView;

// The two sample profiles of the profile options: a longitudinal profile of
// 21 stations and a cross section of 15, built from the settings handed over
// and drawn into their preview views with the profile engine.
class TDrawPrevProf {
public:
    // Creates the module's list of split pieces when there is none.
    TDrawPrevProf();
    // Frees the list of split pieces too.
    ~TDrawPrevProf();
    TDrawPrevProf(const TDrawPrevProf&) = delete;
    TDrawPrevProf& operator=(const TDrawPrevProf&) = delete;

    TDrawProf& DrawProfPL() { return *FDrawProfPL; }
    TDrawProf& DrawProfPT() { return *FDrawProfPT; }
    TLstTabRub& LstTabRubPL() { return *FLstTabRubPL; }
    TLstTabRub& LstTabRubPT() { return *FLstTabRubPT; }
    const TCfgPLRec& PrevCfgPL() const { return FPrevCfgPL; }
    void SetPrevCfgPL(const TCfgPLRec& Value) { FPrevCfgPL = Value; }
    const TCfgPTRec& PrevCfgPT() const { return FPrevCfgPT; }
    void SetPrevCfgPT(const TCfgPTRec& Value) { FPrevCfgPT = Value; }
    const TCfgUnitsRec& PrevCfgUnits() const { return FPrevCfgUnits; }
    void SetPrevCfgUnits(const TCfgUnitsRec& Value) { FPrevCfgUnits = Value; }

    // The view of the longitudinal sample, which its split pieces share.
    void SetDraw2D_PL(TPreviewView* ADraw2D);
    void SetDraw2D_PT(TPreviewView* ADraw2D);

    void SetCfgValPL(double AScLung, double AScCote, const QString& AFontCapTab, int ALmbCapTab,
                     const QString& ANumeProf, double ADimCapTab, int ACulDenNr,
                     const QString& AFontDateTab, int ANrZecCote, int ANrZecDist,
                     bool AIsOptVertTxt, bool AIsForceW, bool AUseDistMinLin, double ADistMinLin,
                     int ATipAlign, bool AIsDistSectObj, bool AIsKmCalc3D, bool AIsOrgDstCumIKm,
                     bool AIsOrgDstCumOKm, double ADifMinDecliv, const QString& ABlocDecliv,
                     bool AIsDrawCodes, int ACulObj, const QString& ADenObjLmb1,
                     const QString& ADenObjLmb2, const QString& ACodIdObj, bool AIsDrawObjUp,
                     bool AIsDrawObjDown, double ADistProfO, bool AIsIncadrBanda, double ADimBanda,
                     bool AIsSplitLng, double ADimSplitLng, const QString& ATipLinSectProf,
                     int ACulLinSectProf, bool AIsDrawMark, int ACulMark, const QString& AFontMark,
                     double AHtxtMark, double AWtxtMark, const QString& ATxtStartMark,
                     const QString& ATxtEndMark, bool AChgFontStartMark, bool AChgFontEndMark);
    void SetCfgValPT(double AScLung, double AScCote, const QString& AFontCapTab, int ALmbCapTab,
                     const QString& ANumeProf, double ADimCapTab, bool AIsDrawKmCapTab,
                     const QString& AFontDateTab, int ANrZecCote, int ANrZecDist,
                     bool AIsOptVertTxt, bool AIsForceW, bool AUseDistMinLin, double ADistMinLin,
                     bool AOrgAxDistMinLin, int ATipAlign, bool AIsDstPrtStNeg, bool AIsOrgDstCumAx,
                     bool AIsDstCumStNeg, bool AIsDrawCodes, bool AIsLngFix, double ADimLngFix,
                     bool AIsCutLng, double ADimCutLng, const QString& ATipLinSectProf,
                     const QString& ATipLinCnxProf, int ACulDenNr, int ACulLinSectProf,
                     int ACulLinCnxProf);
    void SetCfgValUM(int ANrZecCotaPart, const QString& ADenM, int ANrZecM, int ANrCharM,
                     const QString& ADenKm, double AFactKmToM, bool AIsUseHm, const QString& ADenHm,
                     double AFactHmToM, int ATipDecliv, int ANrZecDecliv, int ATipSysUnits);

    // Builds a sample anew (distances times AFactScaleDist) and draws it into
    // its view; AFontDefUni is "name;file", ALayFile the layer file.
    void LoadDataToDrawPL(double AFactScaleDist, const QString& ALayFile,
                          const QString& AFontDefUni);
    void LoadDataToDrawPT(double AFactScaleDist, const QString& ALayFile,
                          const QString& AFontDefUni);
    void ZoomAllPL() { FDrawProfPL->ZoomAll(); }
    void ZoomAllPT() { FDrawProfPT->ZoomAll(); }

private:
    // Units and the default font of either sample.
    void SetUnits(TDrawProf& Prof, const QString& AFontDefUni) const;
    // Feet in the imperial system, the layers, then the drawing.
    void FinishAndDraw(TDrawProf& Prof, const QString& ALayFile);

    TPreviewView* FDraw2D_PL = nullptr;
    TPreviewView* FDraw2D_PT = nullptr;
    std::unique_ptr<TLstTabRub> FLstTabRubPL;
    std::unique_ptr<TLstTabRub> FLstTabRubPT;
    std::unique_ptr<TDrawProf> FDrawProfPL;
    std::unique_ptr<TDrawProf> FDrawProfPT;
    TCfgPLRec FPrevCfgPL;
    TCfgPTRec FPrevCfgPT;
    TCfgUnitsRec FPrevCfgUnits;
};

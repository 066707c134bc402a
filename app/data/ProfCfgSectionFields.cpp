/*
 * Lays down the field order, limits and fallbacks of the lines for longitudinal profiles and cross
 * sections. Reading and writing both walk these functions, so a call moved or inserted in the
 * middle shifts the later fields of files already saved, while one added at the end takes its
 * fallback there. The Size values are fetched during the walk, so the unit system must be set
 * before a line is read.
 */
#include "ProfCfgFields.h"

#include "LangSharedTexts.h"
#include "RealLimits.h"
#include "UnitSizes.h"

namespace {

// The caption language of both tables falls back to the language file's
// default, whatever its value.
int captionLanguageFallback() {
    // Looked up on every walk, also when writing, where the writer ignores the fallback.
    return CfgDefaultTexts().captionLanguage;
}

} // namespace

void VisitCfgPLFields(TCfgFieldVisitor& v, TCfgPLRec& rec) {
    // The second argument is the number of decimals and matters to the writer only. A scale below
    // RealTol reads back as 1000, not as the nearest limit.
    v.Real(rec.ScLung, 12, RealTol, RealMaxVal, 1000);
    v.Real(rec.ScCote, 12, RealTol, RealMaxVal, 100);
    v.Text(rec.FontCapTab);
    v.Int(rec.LmbCapTab, 0, 2, captionLanguageFallback());
    v.Text(rec.NumeProf);
    v.Real(rec.DimCapTab, 15, 0, Size1000mm, Size50mm);
    v.Int(rec.CulDenNr, 0, 255, 1);
    v.Text(rec.FontDateTab);
    v.Int(rec.NrZecCote, 0, 8, 2);
    v.Int(rec.NrZecDist, 0, 8, 2);
    v.Bool(rec.IsForceW, true);
    v.Bool(rec.IsDistSectObj, false);
    v.Bool(rec.IsKmCalc3D, false);
    v.Bool(rec.IsOrgDstCumIKm, false);
    v.Bool(rec.IsOrgDstCumOKm, false);
    v.Real(rec.DifMinDecliv, 15, 0, 100, 0.5);
    // Texts carry no fallback: if the line ends before this field, the block name becomes empty
    // and the initial "Decliv.dwg" is lost.
    v.Text(rec.BlocDecliv);
    v.Bool(rec.IsDrawCodes, true);
    v.Int(rec.CulObj, 0, 255, 34);
    v.Text(rec.DenObjLmb1);
    v.Text(rec.DenObjLmb2);
    v.Text(rec.CodIdObj);
    // At least one column is required, while 0 is a valid number of rows.
    v.Int(rec.NrColPln, 1, 8, 1);
    v.Int(rec.NrRowPln, 0, 50, 0);
    v.Real(rec.DistProfV, 15, 0, Size1000mm, Size30mm);
    v.Real(rec.DistProfO, 15, 0, Size1000mm, Size30mm);
    v.Int(rec.TipAlign, 0, 2, 0);
    v.Bool(rec.IsIncadrBanda, false);
    // Band height and piece length are limited by RealMaxVal only, whereas the distances between
    // profiles stop at Size1000mm.
    v.Real(rec.DimBanda, 15, 0, RealMaxVal, Size220mm);
    v.Bool(rec.IsSplitLng, false);
    v.Real(rec.DimSplitLng, 15, 0, RealMaxVal, Size380mm);
    v.Text(rec.TipLinPlan);
    v.Text(rec.TipLinSectProf);
    v.Int(rec.CulLinSectProf, 0, 255, 5);
    v.Bool(rec.IsDrawMark, true);
    v.Int(rec.CulMark, 0, 255, 7);
    v.Text(rec.FontMark);
    v.Real(rec.HtxtMark, 15, Size0_5mm, Size50mm, Size2_5mm);
    // A factor outside 0.5 ... 1.5 is replaced, not clamped: 2 gives 0.85 and not 1.5.
    v.Real(rec.WtxtMark, 15, 0.5, 1.5, 0.85);
    v.Text(rec.TxtStartMark);
    v.Text(rec.TxtEndMark);
    // A ground length, so its fallback is 20 m and not a drawing size.
    v.Real(rec.DstMarkTxt, 15, RealTol, RealMaxVal, Size20m);
    // Read back as 2.5 mm, although a new configuration starts with 2 mm.
    v.Real(rec.HtxtCalc, 15, Size0_5mm, Size50mm, Size2_5mm);
    v.Real(rec.WtxtCalc, 15, 0.5, 1.5, 0.85);
    v.Bool(rec.IsOptVertTxt, true);
    v.Bool(rec.IsDrawObjUp, true);
    v.Bool(rec.IsDrawObjDown, true);
    // A line that ends here reads the remaining switches as false and the smallest distance as
    // Size2mm.
    v.Bool(rec.ChgFontStartMark, false);
    v.Bool(rec.ChgFontEndMark, false);
    v.Bool(rec.UseDistMinLin, false);
    v.Real(rec.DistMinLin, 15, RealTol, Size1000mm, Size2mm);
}

void VisitCfgPTFields(TCfgFieldVisitor& v, TCfgPTRec& rec) {
    // Falls back to 100, where a longitudinal profile takes 1000.
    v.Real(rec.ScLung, 12, RealTol, RealMaxVal, 100);
    v.Real(rec.ScCote, 12, RealTol, RealMaxVal, 100);
    v.Text(rec.FontCapTab);
    v.Int(rec.LmbCapTab, 0, 2, captionLanguageFallback());
    v.Text(rec.NumeProf);
    v.Real(rec.DimCapTab, 15, 0, Size1000mm, Size30mm);
    v.Int(rec.CulDenNr, 0, 255, 1);
    // Eighth field here, where the longitudinal line has FontDateTab; from this point on the two
    // lines no longer match by position.
    v.Bool(rec.IsDrawKmCapTab, true);
    v.Text(rec.FontDateTab);
    v.Int(rec.NrZecCote, 0, 8, 2);
    v.Int(rec.NrZecDist, 0, 8, 2);
    v.Bool(rec.IsForceW, true);
    v.Bool(rec.IsDstPrtStNeg, true);
    // These two read back as true, although a new configuration starts with
    // false.
    v.Bool(rec.IsOrgDstCumAx, true);
    v.Bool(rec.IsDstCumStNeg, true);
    v.Bool(rec.IsDrawCodes, true);
    v.Int(rec.NrColPln, 1, 8, 1);
    v.Int(rec.NrRowPln, 0, 50, 0);
    v.Real(rec.DistProfV, 15, 0, Size1000mm, Size30mm);
    v.Real(rec.DistProfO, 15, 0, Size1000mm, Size30mm);
    // Accepts 3, centred on the connection point; in the longitudinal line the same 3 is out of
    // range and gives 0.
    v.Int(rec.TipAlign, 0, 3, 0);
    v.Bool(rec.IsLngFix, false);
    // Read whatever the switch before it says, so a length stays stored while its option is off.
    v.Real(rec.DimLngFix, 15, 0, RealMaxVal, Size380mm);
    v.Bool(rec.IsCutLng, false);
    v.Real(rec.DimCutLng, 15, 0, RealMaxVal, Size380mm);
    v.Text(rec.TipLinPlan);
    v.Text(rec.TipLinSectProf);
    v.Int(rec.CulLinSectProf, 0, 255, 5);
    v.Text(rec.TipLinCnxProf);
    // Read back as 0 (the layer's colour), although a new configuration
    // starts with 1.
    v.Int(rec.CulLinCnxProf, 0, 255, 0);
    v.Text(rec.FontEti);
    v.Real(rec.HtxtEti, 15, Size0_5mm, Size50mm, Size1_8mm);
    v.Real(rec.WtxtEti, 15, 0.5, 1.5, 0.85);
    v.Bool(rec.IsDrawKmEti, true);
    // Read back as 2.5 mm, although a new configuration starts with 2 mm.
    v.Real(rec.HtxtCalc, 15, Size0_5mm, Size50mm, Size2_5mm);
    v.Real(rec.WtxtCalc, 15, 0.5, 1.5, 0.85);
    v.Bool(rec.IsOptVertTxt, true);
    v.Bool(rec.UseDistMinLin, false);
    v.Real(rec.DistMinLin, 15, RealTol, Size1000mm, Size2mm);
    v.Bool(rec.OrgAxDistMinLin, true);
}

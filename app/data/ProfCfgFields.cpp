/*
 * Walks the records of the configuration lines field by field and hands each field by reference to
 * a visitor, with its format, range and fallback. The order of the calls is the order of the
 * fields in the line, so moving or inserting a call shifts the fields after it for writer and
 * reader alike. The size limits are program-wide values of the current unit system, so that system
 * must be set before a walk that reads.
 */
#include "ProfCfgFields.h"

#include "RealLimits.h"
#include "UnitSizes.h"
#include "UnitSystems.h"

void VisitCfgPlanFields(TCfgFieldVisitor& v, TCfgPlanRec& rec) {
    v.Real(rec.Scpl, 12, RealTol, RealMaxVal, 1000);
    v.Bool(rec.IsPlan3D, false);
    v.Text(rec.DenBloc);
    v.Real(rec.Dmin, 15, RealTol, Size0_5m, Size0_03m);
    v.Text(rec.CodAx);
    v.Int(rec.tipnez, 0, 1, 0);
    v.Text(rec.LstCodOmis);
    v.Bool(rec.IsExplProf, false);
    v.Bool(rec.IsOrdQDraw, true);
    v.CsvSeparator(rec.BChCsv);
    v.Text(rec.FontDefUni);
}

void VisitCfgPuncteFields(TCfgFieldVisitor& v, TCfgPuncteRec& rec) {
    v.Int(rec.TipText, 0, 4, 1);
    v.Bool(rec.DrawText, true);
    v.Text(rec.Font);
    v.Real(rec.Htxt, 15, Size0_5mm, Size50mm, Size1_5mm);
    v.Real(rec.Wtxt, 15, 0.5, 1.5, 0.85);
    // Bounds are inclusive, so subtracting RealTol keeps 400 itself out of the range.
    v.Real(rec.Utxt, 4, 0, 400 - RealTol, 100);
    v.Real(rec.Dpct, 15, 0, Size10mm, Size0_5mm);
    v.Bool(rec.DrawLinMj, true);
    v.Bool(rec.codElimPcte, true);
    v.Bool(rec.codOrdPcte, true);
    v.Bool(rec.codVerDen, true);
    v.Bool(rec.codOptPcte, true);
}

// The fallbacks serve every sheet and differ from the initial values: an unreadable PozInsCartus
// becomes 4, though InitValCfg starts the longitudinal sheet with 2.
void VisitCfgPlanseFields(TCfgFieldVisitor& v, TCfgPlanseRec& rec) {
    TPrnPaper& paper = rec.PrnPaperPlansa;
    v.Text(paper.PrinterName);
    v.Int(paper.Orientation, 0, 1, 0);
    v.Text(paper.PaperName);
    v.Text(paper.PrintArea);
    // The paper falls back to 210 x 297 mm: 210 / 25.4 = 8.2677 and 297 / 25.4 = 11.6929.
    v.Real(paper.WpagInch, 4, RealTol, 200, 8.2677);
    v.Real(paper.HpagInch, 4, RealTol, 200, 11.6929);
    v.Real(paper.MgPrinStgInch, 4, 0, 3, 0);
    v.Real(paper.MgPrinDreInch, 4, 0, 3, 0);
    v.Real(paper.MgPrinSusInch, 4, 0, 3, 0);
    v.Real(paper.MgPrinJosInch, 4, 0, 3, 0);
    v.Real(paper.CorAreaInch, 15, -0.5, 0.5, 0.01965);
    v.Real(paper.MgChenStg, 15, 0, Size1000mm, Size20mm);
    v.Real(paper.MgChenDre, 15, 0, Size1000mm, Size5mm);
    v.Real(paper.MgChenSus, 15, 0, Size1000mm, Size5mm);
    v.Real(paper.MgChenJos, 15, 0, Size1000mm, Size5mm);
    v.Real(paper.GrChen, 15, 0, Size5mm, Size0_5mm);
    v.Text(rec.BlocCartus);
    v.Int(rec.PozInsCartus, 0, 7, 4);
    v.Text(rec.AtribNoPage);
    v.Real(rec.DimXcart, 15, -Size1000mm, Size1000mm, 0);
    v.Real(rec.DimYcart, 15, -Size1000mm, Size1000mm, 0);
    v.Text(rec.AtribScLung);
    v.Text(rec.AtribScCote);
    v.Int(paper.PaperSource, -2147483647, 2147483647, 0);
    v.PageUnit(paper);
    v.Bool(paper.DrawChen, true);
}

void VisitCfgExpDateFields(TCfgFieldVisitor& v, TCfgExpDateRec& rec) {
    v.Text(rec.CodAx);
    v.Text(rec.CodAxTrad);
    v.Text(rec.CodMgDrStg);
    v.Text(rec.CodMgDrStgTrad);
    v.Text(rec.CodMgDrDre);
    v.Text(rec.CodMgDrDreTrad);
    v.Bool(rec.AddCapTab, true);
    v.Bool(rec.AddColCode, true);
    v.Bool(rec.AddKmToNr, false);
    v.Bool(rec.AddEmptyRow, true);
    v.Bool(rec.MergeColNr, true);
    v.Bool(rec.SortSelProf, true);
}

void VisitCfgUnitsFields(TCfgFieldVisitor& v, TCfgUnitsRec& rec) {
    v.Int(rec.NrZecCoo, 0, 15, 3);
    v.Int(rec.NrZecCote, 0, 15, 3);
    v.Int(rec.NrZecCotaPart, 0, 8, 0);
    v.Text(rec.DenM);
    v.Int(rec.NrZecM, 0, 15, 3);
    // Each fallback and bound below is taken when its field comes, after the
    // fields before it have been read.
    v.Int(rec.NrCharM, 0, 10, rec.NrZecM + 2);
    v.Text(rec.DenKm);
    // Reads TipSysUnits before the walk reaches that field, so a reader must already have stored
    // it in the record; otherwise the fallbacks follow the system the record held before.
    const double longUnit = GetLongUnitLength(rec.TipSysUnits);
    v.Real(rec.FactKmToM, 15, 1 + RealTol, RealMaxVal, longUnit);
    v.Bool(rec.IsUseHm, true);
    v.Text(rec.DenHm);
    // The upper bound uses the FactKmToM just visited and must stay after it: with 1000 there,
    // this factor ends at 1000 - RealTol and so remains the smaller one.
    v.Real(rec.FactHmToM, 15, 1 + RealTol, rec.FactKmToM - RealTol, longUnit / 10);
    // Counting from 0 this is field 11, which CfgUnitsSystemPosition must match; a field added or
    // removed above changes both.
    v.Int(rec.TipSysUnits, UnitSystemMetric, UnitSystemImperial, UnitSystemMetric);
    v.Real(rec.FactScaleDist, 16, 0.9, 1.1, 1);
    v.Int(rec.ScaleTipUM, 0, 3, 0);
    v.Int(rec.TipDecliv, 0, 1, 0);
    v.Int(rec.NrZecDecliv, 0, 15, 2);
}

/*
 * Feeds the previews of the options form from the current control values, without storing anything
 * in the form's configuration. Each hand-over function copies the preview's own record into a
 * temporary configuration, lets CollectControls overwrite the listed fields through the field
 * table, and passes the record on as one long argument list. PreviewData gathers the scale factor,
 * layer file and font that are not part of those records. The remaining functions work out an
 * example text, the geometry of the label sample and the language lines of the preview buttons.
 */
#include "CfgPreviewValues.h"

#include "CfgProfRules.h"

#include <DrawPrevProf.h>
#include <FctStrEdit.h>
#include <MulDiv.h>
#include <ProfCfgFile.h>

#include <cmath>
#include <initializer_list>

namespace {

// The controls whose values a refresh hands over, each into the field its
// binding collects it to; texts trimmed.
void CollectControls(TProfCfgFile& cfg, const TCfgControlValues& values,
                     std::initializer_list<std::string_view> controls) {
    // The bindings are the ones FindCfgField returns, so a control's value is converted for the
    // preview by its own field's rule and no second conversion has to be kept in step.
    for (const std::string_view control : controls) {
        const CfgFieldBinding* field = FindCfgField(control);
        Q_ASSERT_X(field, "CollectControls", "a control outside the field table");
        // The assertion stops only debug builds; in a release build an unknown name is passed over
        // and its field keeps the preview's earlier value.
        if (!field)
            continue;
        QVariant value =
            values.value(QString::fromLatin1(control.data(), qsizetype(control.size())));
        // Only text controls are trimmed; turning the others into strings would change the type
        // their binding receives.
        if (field->kind == CfgControlKind::Text)
            value = TrimSpaces(value.toString());
        field->collect(cfg, value);
    }
}

// Each language line serves two buttons, one of the PL page and one of the PT page, so a new line
// needs an entry for both.
constexpr LangTextLine PreviewLines[] = {
    {641, "ToolButtonPL_ZoomAll", LangTextTarget::Hint},
    {641, "ToolButtonPT_ZoomAll", LangTextTarget::Hint},
    {642, "ToolButtonPL_ZoomIn", LangTextTarget::Hint},
    {642, "ToolButtonPT_ZoomIn", LangTextTarget::Hint},
    {643, "ToolButtonPL_ZoomOut", LangTextTarget::Hint},
    {643, "ToolButtonPT_ZoomOut", LangTextTarget::Hint},
    {644, "ToolButtonPL_ZoomWin", LangTextTarget::Hint},
    {644, "ToolButtonPT_ZoomWin", LangTextTarget::Hint},
    {645, "ToolButtonPL_Pan", LangTextTarget::Hint},
    {645, "ToolButtonPT_Pan", LangTextTarget::Hint},
};

int ScaledPixels(int value, int ppi) {
    // Sizes are given for 96 pixels per inch: 4 stays 4 there and becomes 6 at 144.
    return MulDiv(value, ppi, 96);
}

} // namespace

void HandPreviewValuesPL(TDrawPrevProf& prev, const TCfgControlValues& values,
                         bool chgFontStartMark, bool chgFontEndMark) {
    // The configuration is a scratch object, needed because the bindings write into a whole
    // TProfCfgFile. Starting from the preview's record keeps each field that no listed control
    // covers.
    TProfCfgFile cfg;
    cfg.CfgPL = prev.PrevCfgPL();
    // A control added to the preview needs its name here and its field in the call below; with
    // only one of the two, the preview goes on showing the old value.
    CollectControls(cfg, values,
                    {"EditRealPL_ScLng",
                     "EditRealPL_ScCote",
                     "ComboBoxPL_CapTabFont",
                     "ComboBoxPL_CapTabLimba",
                     "EditPL_CapTabNumeProf",
                     "EditRealPL_CapTabDim",
                     "ColorBoxPL_CapTabCulDN",
                     "ComboBoxPL_DateTabFont",
                     "SpinEditPL_DateTabNrZecCote",
                     "SpinEditPL_DateTabNrZecDist",
                     "CheckBoxPL_DateTabOptVertTxt",
                     "CheckBoxPL_DateTabForceW",
                     "CheckBoxPL_DateTabDistMinLin",
                     "EditRealPL_DateTabDistMinLin",
                     "RadioGroupPL_OptAranjAlign",
                     "CheckBoxPL_DateTabDstSectObj",
                     "CheckBoxPL_DateTabKm3D",
                     "CheckBoxPL_DateTabOrgDistCumIncl",
                     "CheckBoxPL_DateTabOrgDistCumOriz",
                     "EditRealPL_DateTabDifDecliv",
                     "EditPL_DateTabBlocDecliv",
                     "CheckBoxPL_DateTabDrawCod",
                     "ColorBoxPL_ObjCul",
                     "EditPL_ObjDenLmb1",
                     "EditPL_ObjDenLmb2",
                     "EditPL_ObjCodId",
                     "CheckBoxCheckBoxPL_DrawObjUp",
                     "CheckBoxCheckBoxPL_DrawObjDown",
                     "EditRealPL_OptAranjDistProfO",
                     "CheckBoxPL_OptAranjIsBanda",
                     "EditRealPL_OptAranjDimBanda",
                     "CheckBoxPL_OptAranjIsSplit",
                     "EditRealPL_OptAranjDimSplit",
                     "EditPL_TipLinSect",
                     "ColorBoxPL_CulLinSect",
                     "CheckBoxPL_DrawMark",
                     "ColorBoxPL_DrawMarkCul",
                     "ComboBoxPL_DrawMarkFont",
                     "EditRealPL_DrawMarkHtxt",
                     "EditRealPL_DrawMarkWtxt",
                     "EditPL_DrawMarkTxtStart",
                     "EditPL_DrawMarkTxtEnd"});
    const TCfgPLRec& c = cfg.CfgPL;
    // The arguments are matched by position alone. Two neighbouring flags or numbers in the wrong
    // order would still compile and show up only as a wrong picture. The two font-change flags
    // belong to no record and are handed through as they came.
    prev.SetCfgValPL(c.ScLung, c.ScCote, c.FontCapTab, c.LmbCapTab, c.NumeProf, c.DimCapTab,
                     c.CulDenNr, c.FontDateTab, c.NrZecCote, c.NrZecDist, c.IsOptVertTxt,
                     c.IsForceW, c.UseDistMinLin, c.DistMinLin, c.TipAlign, c.IsDistSectObj,
                     c.IsKmCalc3D, c.IsOrgDstCumIKm, c.IsOrgDstCumOKm, c.DifMinDecliv, c.BlocDecliv,
                     c.IsDrawCodes, c.CulObj, c.DenObjLmb1, c.DenObjLmb2, c.CodIdObj, c.IsDrawObjUp,
                     c.IsDrawObjDown, c.DistProfO, c.IsIncadrBanda, c.DimBanda, c.IsSplitLng,
                     c.DimSplitLng, c.TipLinSectProf, c.CulLinSectProf, c.IsDrawMark, c.CulMark,
                     c.FontMark, c.HtxtMark, c.WtxtMark, c.TxtStartMark, c.TxtEndMark,
                     chgFontStartMark, chgFontEndMark);
}

void HandPreviewValuesPT(TDrawPrevProf& prev, const TCfgControlValues& values) {
    TProfCfgFile cfg;
    // Only the PT record is taken over from the preview; the rest of the scratch configuration is
    // not read afterwards.
    cfg.CfgPT = prev.PrevCfgPT();
    CollectControls(cfg, values,
                    {"EditRealPT_ScLng",
                     "EditRealPT_ScCote",
                     "ComboBoxPT_CapTabFont",
                     "ComboBoxPT_CapTabLimba",
                     "EditPT_CapTabNumeProf",
                     "EditRealPT_CapTabDim",
                     "CheckBoxPT_CapTabDrawKm",
                     "ComboBoxPT_DateTabFont",
                     "SpinEditPT_DateTabNrZecCote",
                     "SpinEditPT_DateTabNrZecDist",
                     "CheckBoxPT_DateTabOptVertTxt",
                     "CheckBoxPT_DateTabForceW",
                     "CheckBoxPT_DateTabDistMinLin",
                     "EditRealPT_DateTabDistMinLin",
                     "CheckBoxPT_DateTabOrgAxDistMinLin",
                     "RadioGroupPT_OptAranjAlign",
                     "CheckBoxPT_DateTabDistPrtNeg",
                     "CheckBoxPT_DateTabOrgDistAx",
                     "CheckBoxPT_DateTabDistCumNeg",
                     "CheckBoxPT_DateTabDrawCod",
                     "CheckBoxPT_OptAranjLngFix",
                     "EditRealPT_OptAranjLngFix",
                     "CheckBoxPT_OptAranjTaieLng",
                     "EditRealPT_OptAranjTaieLng",
                     "EditPT_TipLinSectProf",
                     "EditPT_TipLinCnxProf",
                     "ColorBoxPT_CapTabCulDN",
                     "ColorBoxPT_CulLinSectProf",
                     "ColorBoxPT_CulLinCnxProf"});
    const TCfgPTRec& c = cfg.CfgPT;
    // The order differs from the PL call: the three colours stand together at the end here, so the
    // two lists cannot be copied from one another.
    prev.SetCfgValPT(c.ScLung, c.ScCote, c.FontCapTab, c.LmbCapTab, c.NumeProf, c.DimCapTab,
                     c.IsDrawKmCapTab, c.FontDateTab, c.NrZecCote, c.NrZecDist, c.IsOptVertTxt,
                     c.IsForceW, c.UseDistMinLin, c.DistMinLin, c.OrgAxDistMinLin, c.TipAlign,
                     c.IsDstPrtStNeg, c.IsOrgDstCumAx, c.IsDstCumStNeg, c.IsDrawCodes, c.IsLngFix,
                     c.DimLngFix, c.IsCutLng, c.DimCutLng, c.TipLinSectProf, c.TipLinCnxProf,
                     c.CulDenNr, c.CulLinSectProf, c.CulLinCnxProf);
}

void HandPreviewValuesUM(TDrawPrevProf& prev, const TCfgControlValues& values) {
    TProfCfgFile cfg;
    // The units follow the same path as the two profile records: preview record, listed controls,
    // argument list.
    cfg.CfgUnits = prev.PrevCfgUnits();
    CollectControls(cfg, values,
                    {"SpinEditUM_NrZecCotaRef", "EditUM_DenM", "SpinEditUM_NrZecM",
                     "SpinEditUM_NrCharM", "EditUM_DenKm", "EditRealUM_FactKmToM",
                     "CheckBoxUM_UseHm", "EditUM_DenHm", "ComboBoxUM_TipDecliv",
                     "SpinEditUM_NrZecDecliv", "RadioGroupUnitatiTip"});
    const TCfgUnitsRec& u = cfg.CfgUnits;
    // The subdivision's factor as its edit shows it, used or not.
    const double factHmToM = values.value(QStringLiteral("EditRealUM_FactHmToM")).toDouble();
    prev.SetCfgValUM(u.NrZecCotaPart, u.DenM, u.NrZecM, u.NrCharM, u.DenKm, u.FactKmToM, u.IsUseHm,
                     u.DenHm, factHmToM, u.TipDecliv, u.NrZecDecliv, u.TipSysUnits);
}

TCfgPreviewData PreviewData(const TCfgControlValues& values, const QString& programFolder) {
    TCfgPreviewData data;
    // The factor depends on two controls, the number shown and the unit chosen beside it, so a
    // change in either one calls for new preview data.
    data.FactScaleDist =
        ScaleFactorFromShown(values.value(QStringLiteral("EditRealUM_FactScaleDist")).toDouble(),
                             values.value(QStringLiteral("ComboBoxUM_ScaleTipUM")).toInt());
    // The name is trimmed before it is resolved, as a stray space would otherwise become part of
    // the path.
    data.LayFile = ResolveInProgramFolder(
        programFolder, TrimSpaces(values.value(QStringLiteral("EditFis_Lay")).toString()));
    data.FontDefUni = values.value(QStringLiteral("ComboBoxDefUniFont")).toString();
    return data;
}

QString ObjCodeExample(const QString& code, const QString& noCodeText, const QString& prefix) {
    if (code.isEmpty())
        return noCodeText;
    // With prefix "Ex:" and code "AB" the result is "Ex: AB123, AB-123, AB12a, AB_12a".
    return prefix + u' ' + code + QStringLiteral("123, ") + code + QStringLiteral("-123, ") + code +
           QStringLiteral("12a, ") + code + QStringLiteral("_12a");
}

bool IsDashedPlanLine(const QString& lineType) {
    // Every name other than CONTINUOUS, in whatever case, counts as dashed. The name is not
    // trimmed here, so a lone space would count as dashed too; the caller trims first.
    return !lineType.isEmpty() &&
           lineType.compare(QLatin1StringView("CONTINUOUS"), Qt::CaseInsensitive) != 0;
}

// Places the parts from left to right, with x as the running position: the optional chainage text,
// the number in its circle, then the line to the picture's edge. At 96 ppi with a chainage width
// of 50, factor 0.8 and a number 12 wide, the chainage starts at (4, 7) and takes 40, which moves
// x to 44.
TLabelSampleLayout LabelSampleLayout(const TLabelSampleInput& input) {
    const auto s = [&input](int pixels) { return ScaledPixels(pixels, input.ppi); };
    TLabelSampleLayout layout;
    int x = s(4);
    const int y = s(7);
    if (input.drawChainage) {
        layout.chainageAt = {x, y};
        layout.chainageWidth =
            int(std::lround(double(input.chainageTextWidth) * input.widthFactor));
        // Without the chainage x stays at the left margin, so the circle and the line move left
        // into the free space.
        x += layout.chainageWidth;
    }
    // The number's width plus padding sets the circle's size. The lower limit keeps the circle of
    // a narrow digit from shrinking: a number 6 wide counts as 9 and gives 19, while one 12 wide
    // gives 22.
    const int g = std::max(input.numberTextWidth, s(9)) + s(10);
    // Continuing the example, x becomes 44 + 4 + 11 = 59, where the number starts.
    x += s(4) + g / 2;
    layout.numberAt = {x, y};
    // The corners are (54, 6) and (77, 29) in the example, a square of 23, so the outline is
    // round. The number, from 59 to 71, has about the same space on both sides.
    layout.circleFrom = {x - s(5), y - s(1)};
    layout.circleTo = {x + g - s(4), y + g};
    // The line starts at the circle's right edge, x = 77, and about its middle height, y = 7 + 11
    // - 1 = 17. Changing the right corner above means changing this start as well, or a gap or
    // overlap appears.
    layout.lineFrom = {x + g - s(4), y + g / 2 - s(1)};
    layout.lineToX = input.pictureWidth - s(1);
    layout.dashed = IsDashedPlanLine(TrimSpaces(input.lineType));
    // A dash length of 0 goes with a solid line.
    layout.dash = layout.dashed ? s(4) : 0;
    return layout;
}

FormLangTable CfgPreviewLangTable() {
    return PreviewLines;
}

/*
 * Checks the values and calculations of a profile without drawing it: copying, level texts, table
 * size, conversion to plan units and zoom extents. Each test sets fields directly, adds stations
 * through LstDateProf() where it needs them, and then calls the calculation. ProbeProf opens the
 * working values that SetPlanScale fills, so they can be compared as numbers. The headless view
 * records the boxes it is asked to zoom to. The last test uses the module's shared list of split
 * pieces, which has to be acquired first and reset at the end.
 */
#include "DrawProfModel.h"
#include "DrawProfList.h"
#include "DrawProfModule.h"
#include "FisLsp.h"
#include "HeadlessPreviewView.h"

#include <gtest/gtest.h>

namespace {

// A profile whose working values the tests can see and set.
class ProbeProf : public TDrawProf {
public:
    using TDrawProfValues::F0_5mmUG;
    using TDrawProfValues::F1_0mmUG;
    using TDrawProfValues::F25_0mmUG;
    using TDrawProfValues::FDimLinSmall;
    using TDrawProfValues::FHtotrub;
    using TDrawProfValues::FHtxtNrProf;
    using TDrawProfValues::FLTscale;
    using TDrawProfValues::Fmmpl;

    // Every copied value different from its default.
    void SetEveryValue(TPreviewView* view, TLspContainer* lsp, TLstTabRub* bands) {
        SetDraw2D(view);
        LspContainer = lsp;
        LstTabRub = bands;
        ViewMode = vmToPrint;
        IsLspContainer = true;
        // Counting up gives every real its own value, 4.25, 5.25 and so on, so a copy that mixes
        // up two fields shows just like one that misses a field.
        double real = 3.25;
        for (double* value :
             {&PinsX,        &PinsY,        &Xmin,         &Ymin,         &Xmax,
              &Ymax,         &Dcum2D_Start, &Dcum3D_Start, &DstDateStart, &DstMgStart,
              &DstMgEnd,     &KMM,          &ScLung,       &ScCote,       &DimCapTab,
              &DifMinDecliv, &HtxtMark,     &WtxtMark,     &DimBanda,     &DimSplitLng,
              &DimLngFix,    &DimCutLng,    &DistProfV,    &DistProfO,    &DistMinLin,
              &FactKMtoM,    &FactHMtoM,    &GenLTscale,   &FDistToMove,  &FHtotrub,
              &FLngDate,     &FLng2D,       &FLng3D,       &FLmaxObj,     &FZmaxObj,
              &FHtxtNmProf,  &FHtxtNrProf,  &FHtxtZref,    &FHtxtCods,    &FHtxtCorpObj,
              &FDimLinSmall, &Fmmpl,        &FLTscale,     &F0_5mmUG,     &F0_75mmUG,
              &F1_0mmUG,     &F1_5mmUG,     &F1_8mmUG,     &F2_0mmUG,     &F2_5mmUG,
              &F3_0mmUG,     &F3_6mmUG,     &F5_0mmUG,     &F8_0mmUG,     &F10_0mmUG,
              &F15_0mmUG,    &F18_0mmUG,    &F20_0mmUG,    &F25_0mmUG})
            *value = (real += 1);
        int integer = 40;
        for (int* value : {&CulDenNr, &CulObj, &CulMark, &CulLinSectProf, &CulLinCnxProf,
                           &LmbCapTab, &NrZecCote, &NrZecDist, &TipAlign, &SysUnits, &TipDecliv,
                           &NrZecDecliv, &NrZecCotaRef, &NrZecM, &NrCharM})
            *value = ++integer;
        // A bool has only two values, so a missed copy shows only where the source differs from
        // the default. That is why the flags are split into a group set to true and a group set to
        // false.
        for (bool* value : {&IsProfLong,     &IsConectedPT,    &IsUsedPT,       &ChgFontStartMark,
                            &ChgFontEndMark, &IsDrawKmCapTab,  &IsOptVertTxt,   &IsForceW,
                            &UseDistMinLin,  &OrgAxDistMinLin, &IsDistSectObj,  &IsKmCalc3D,
                            &IsOrgDstCumIKm, &IsOrgDstCumOKm,  &IsIncadrBanda,  &IsSplitLng,
                            &IsLngFix,       &IsCutLng,        &IsDrawCodes,    &IsDstPrtStNeg,
                            &IsOrgDstCumAx,  &IsDstCumStNeg,   &IsDrawMark,     &IsSplited,
                            &IsDrawInPage,   &IsDrawObj,       &IsDrawBlkDclv,  &IsDrawDimProf,
                            &IsDrawDimBanda, &IsDrawBandaSus,  &IsDrawSplitLng, &IsDrawDistProf,
                            &IsDrawLngFix,   &IsDrawCutLng})
            *value = true;
        for (bool* value : {&IsDrawObjUp, &IsDrawObjDown, &IsUseHm, &IsDrawBlkAnon, &ChangeUM})
            *value = false;
        // The counter is raised before use, so the texts run from "text 1" to "text 23" and no two
        // fields are alike. A new text field in the profile belongs in this list, or its copy goes
        // untested.
        int text = 0;
        for (QString* value : {&NrProfil,
                               &Hnd,
                               &HndPL1,
                               &HndPL2,
                               &ValidBlkDecliv,
                               &NumeProf,
                               &DenObjLmb1,
                               &DenObjLmb2,
                               &CodIdObj,
                               &TxtStartMark,
                               &TxtEndMark,
                               &TipLinSectProf,
                               &TipLinCnxProf,
                               &DenKm,
                               &DenHm,
                               &DenM,
                               &FontsProf.FontDefUni,
                               &FontsProf.FontCapTabToWin,
                               &FontsProf.FontDateTabToWin,
                               &FontsProf.FontMarkToWin,
                               &FontsProf.FontCapTabToCad,
                               &FontsProf.FontDateTabToCad,
                               &FontsProf.FontMarkToCad})
            *value = QStringLiteral("text %1").arg(++text);
        FontsProf.IsShxFontCapTab = FontsProf.IsShxFontDateTab = FontsProf.IsShxFontMark = true;
    }
};

} // namespace

TEST(DrawProf, SetValueFromDrawProfCopiesValuesAndStationsOnly) {
    // These are declared before the profiles that point to them, so they are destroyed after them.
    THeadlessPreviewView view, otherView;
    TLspContainer lsp;
    TLstTabRub bands;
    ProbeProf source;
    source.SetEveryValue(&view, &lsp, &bands);
    source.LstDateProf().AddDateProfTran(10, 5, QStringLiteral("A"), {}, true);
    source.LstDateProf().AddDateProfTran(11, 0, QStringLiteral("B"), {}, false);
    source.LstDateProf().SetStrZref(QStringLiteral("9"));
    // Moves the source's zoom extents off their defaults; otherwise the check that they are not
    // copied could not fail.
    source.SetZoomMinMax();
    // If the source still equalled a default set of values, the comparison after the copy would
    // prove nothing. The casts choose the comparison of the base class, which leaves out stations
    // and zoom extents.
    ASSERT_FALSE(static_cast<const TDrawProfValues&>(source) == TDrawProfValues());

    TDrawProf target;
    target.SetDraw2D(&otherView);
    // The target starts with a station of its own, so the count of 2 below shows that the copy
    // replaces the stations; appending would give 3.
    target.LstDateProf().AddDateProfTran(1, 1, {}, {}, false);
    target.SetValueFromDrawProf(source);

    EXPECT_TRUE(static_cast<const TDrawProfValues&>(target) ==
                static_cast<const TDrawProfValues&>(source));
    EXPECT_EQ(target.Draw2D(), &view);
    // The container has to change together with the view, or the target would go on drawing into
    // the one it had before.
    EXPECT_EQ(target.Container2D, &view.Container2D());
    EXPECT_EQ(target.LstDateProf().Count(), 2);
    EXPECT_EQ(target.LstDateProf().GetItemDate(1), source.LstDateProf().GetItemDate(1));
    EXPECT_EQ(target.LstDateProf().StrZref(), QStringLiteral("9"));
    // The zoom extents are the target's own.
    EXPECT_EQ(target.XZoomMin(), 0);
    EXPECT_EQ(target.YZoomMax(), 1);
    EXPECT_NE(source.XZoomMin(), 0);
}

TEST(DrawProf, ReferenceLevelTextsAndCaptions) {
    TDrawProf prof;
    EXPECT_EQ(prof.GetStrZref(123.4), QStringLiteral("123.40"));
    prof.NrZecCotaRef = 2;
    // The setting is not the plain number of decimals: 2 gives three of them, and -1 further down
    // still gives two.
    EXPECT_EQ(prof.GetStrZref(123.4), QStringLiteral("123.400"));
    // 12034.5 is 12 whole kilometres and 34.5 metres; the metres are filled with zeros to three
    // digits before the point.
    EXPECT_EQ(prof.GetKmMFormatated(12034.5), QStringLiteral("[Km12+034.500m]"));

    prof.NrProfil = QStringLiteral("T4");
    prof.KMM = 120;
    // The trailing space belongs to the result. The kilometre position is left out until the cross
    // section is marked as connected, although KMM is already set.
    EXPECT_EQ(prof.GetStrItem(), QStringLiteral("T4 "));
    EXPECT_EQ(prof.GetStrItemWithZref(), QStringLiteral("T4 "));
    prof.IsConectedPT = true;
    EXPECT_EQ(prof.GetStrItem(), QStringLiteral("T4 [Km0+120.000m]"));

    TDrawProf pl;
    pl.IsProfLong = true;
    pl.NrProfil = QStringLiteral("PL1");
    pl.NrZecCotaRef = -1;
    pl.LstDateProf().AddDateProfLong(123.45, 10, {}, {}, {}, false, {}, 0);
    pl.LstDateProf().AddDateProfLong(131.2, 0, {}, {}, {}, false, {}, 0);
    // A longitudinal profile shows its position without being connected. The lowest station is
    // 123.45, and a setting of -1 rounds it down to tens, which gives 120.
    EXPECT_EQ(pl.GetStrItemWithZref(), QStringLiteral("PL1 [Km0+000.000m] Zref = 120.00"));
    // The level worked out for the text is kept: after the call the stations report that they have
    // one.
    EXPECT_TRUE(pl.LstDateProf().HasZref());

    // A level that came with the data stays, marked with "*".
    pl.LstDateProf().SetStrZref(QStringLiteral("122"));
    // The flag is lowered while the level is written and raised again afterwards, so 122 counts as
    // given. It is then kept, although rounding down the lowest station would give 120.
    pl.LstDateProf().SetHasZref(false);
    pl.LstDateProf().SetAllZref(122);
    pl.LstDateProf().SetHasZref(true);
    EXPECT_EQ(pl.GetStrItemWithZref(), QStringLiteral("PL1 [Km0+000.000m] Zref = 122.00*"));
}

TEST(DrawProf, HeightAndLengthOfTheTable) {
    ProbeProf prof;
    prof.FHtotrub = 40;
    prof.ScLung = 1000;
    prof.ScCote = 100;
    // Without stations only the bands count. One station changes nothing either, because the
    // profile's height is taken over pairs of neighbours.
    EXPECT_EQ(prof.GetUtilHeight(), 40);
    prof.LstDateProf().AddDateProfTran(105, 10, {}, {}, false);
    EXPECT_EQ(prof.GetUtilHeight(), 40);
    prof.LstDateProf().AddDateProfTran(103, 10, {}, {}, false);
    prof.LstDateProf().AddDateProfTran(107, 0, {}, {}, false);
    prof.LstDateProf().SetAllZref(100);
    prof.LstDateProf().SetZref(1, 104);
    // Pairs (105, 103) against 100 and (103, 107) against 104: 5 and 3 times 10.
    EXPECT_EQ(prof.GetUtilHeight(), 90);

    TDrawProf below;
    below.LstDateProf().AddDateProfTran(5, 10, {}, {}, false);
    below.LstDateProf().AddDateProfTran(6, 0, {}, {}, false);
    below.LstDateProf().SetAllZref(10);
    // Both stations lie under the reference level, and the height stops at 0 instead of turning
    // negative.
    EXPECT_EQ(below.GetUtilHeight(), 0);

    prof.DimCapTab = 20;
    // 20 for the caption and 10 + 10 between the stations make 40; the other 10 is not set in this
    // test.
    EXPECT_EQ(prof.GetLngTab(), 50);
}

TEST(DrawProf, SetPlanScaleConvertsTheSettingsOnce) {
    TLstTabRub bands;
    bands.AddLstRub(10, 2, 1, 1.8, 1, 3, {}, {}, lmNoLines);
    ProbeProf prof;
    prof.LstTabRub = &bands;
    prof.ScLung = 500;
    prof.GenLTscale = 0.5;
    prof.DimCapTab = 30;
    prof.DistMinLin = 4;
    prof.SetPlanScale();
    // The second call must change nothing: DimCapTab goes from 30 to 15 and would be 7.5 if it
    // were converted again.
    prof.SetPlanScale();

    // 500 / 1000 gives 0.5 drawing units per millimetre, and the sizes below are their millimetres
    // times that factor, such as 25 to 12.5 and the band of 10 to 5.
    EXPECT_DOUBLE_EQ(prof.Fmmpl, 0.5);
    EXPECT_DOUBLE_EQ(prof.F25_0mmUG, 12.5);
    // The factor 0.5 divided by the general line type scale 0.5.
    EXPECT_DOUBLE_EQ(prof.FLTscale, 1);
    EXPECT_DOUBLE_EQ(prof.DimCapTab, 15);
    EXPECT_DOUBLE_EQ(prof.DistMinLin, 2);
    EXPECT_DOUBLE_EQ(prof.DstMgStart, 7.5);
    EXPECT_DOUBLE_EQ(prof.FHtxtNrProf, 1.25);
    EXPECT_DOUBLE_EQ(bands.GetItemRubTab(0).HrubUG, 5);
    EXPECT_FALSE(prof.ChangeUM);

    // A new scale changes the paper sizes only.
    prof.ScLung = 1000;
    // Paper sizes are worked out anew from the scale, while settings already converted keep their
    // values, so DimCapTab stays 15 and does not return to 30.
    prof.SetPlanScale();
    EXPECT_DOUBLE_EQ(prof.F25_0mmUG, 25);
    EXPECT_DOUBLE_EQ(prof.DimCapTab, 15);
    EXPECT_DOUBLE_EQ(prof.FLTscale, 1);
}

TEST(DrawProf, SetPlanScaleImperialAndDamagedLineTypeScale) {
    ProbeProf prof;
    prof.SysUnits = 1;
    prof.ScLung = 600;
    prof.DimCapTab = 2;
    prof.GenLTscale = 2;
    prof.SetPlanScale();
    // 600 / 12 gives 50 units per inch. Settings are multiplied by it directly, so 2 becomes 100,
    // whereas sizes named in millimetres are divided by 25.4 first.
    EXPECT_DOUBLE_EQ(prof.Fmmpl, 50);
    EXPECT_DOUBLE_EQ(prof.F1_0mmUG, 50 / 25.4);
    EXPECT_DOUBLE_EQ(prof.FDimLinSmall, 0.5 * 50 / 25.4);
    EXPECT_DOUBLE_EQ(prof.DimCapTab, 100);
    EXPECT_DOUBLE_EQ(prof.FLTscale, 3);

    // The general scale is a divisor, so 0 or a negative value is passed over and the result is
    // 2000 / 1000 = 2.
    for (double bad : {0.0, -1.0}) {
        ProbeProf damaged;
        damaged.ScLung = 2000;
        damaged.GenLTscale = bad;
        damaged.SetPlanScale();
        EXPECT_DOUBLE_EQ(damaged.FLTscale, 2);
    }
}

TEST(DrawProf, ZoomExtentsWidenForDimensions) {
    THeadlessPreviewView view;
    ProbeProf prof;
    prof.Xmin = 0;
    prof.Ymin = 0;
    prof.Xmax = 100;
    prof.Ymax = 40;
    prof.DimBanda = 50;
    prof.IsDrawDimBanda = true;
    prof.IsDrawDimProf = true;
    // Without a view attached there is nothing to zoom, and the call must simply return.
    prof.ZoomAll();
    EXPECT_TRUE(view.ZoomBoxes.empty());

    prof.SetDraw2D(&view);
    prof.ZoomAll();
    ASSERT_EQ(view.ZoomBoxes.size(), 1u);
    // The box is xmin, ymin, xmax, ymax. The two dimension switches widen 0, 0, 100, 40 to the
    // left, downwards and upwards, but not to the right.
    EXPECT_EQ(view.ZoomBoxes[0], (THeadlessPreviewView::ZoomBox{-52, -26, 100, 50}));

    // The schematic view keeps the plain extents although both switches are still on.
    prof.ViewMode = vmSchematic;
    prof.SetZoomMinMax();
    EXPECT_EQ(prof.XZoomMin(), 0);
    EXPECT_EQ(prof.YZoomMax(), 40);

    prof.SetDraw2D(nullptr);
    EXPECT_EQ(prof.Draw2D(), nullptr);
    EXPECT_EQ(prof.Container2D, nullptr);
}

TEST(DrawProf, ZoomAllOfASplitProfileShowsItsPieces) {
    THeadlessPreviewView view;
    ASSERT_TRUE(AcquireLstDrawProfSplit());
    // The list is shared by the module, so a second request fails while the first one holds it.
    EXPECT_FALSE(AcquireLstDrawProfSplit());
    TLstDrawProf& pieces = *LstDrawProfSplit();
    pieces.SetDraw2D(&view);
    pieces.AddItemProf();
    pieces.XZoomMin = -5;
    pieces.YZoomMin = -6;
    pieces.XZoomMax = 700;
    pieces.YZoomMax = 80;

    TDrawProf prof;
    prof.SetDraw2D(&view);
    prof.IsSplitLng = true;
    prof.ZoomAll();
    ASSERT_EQ(view.ZoomBoxes.size(), 1u);
    EXPECT_EQ(view.ZoomBoxes[0], (THeadlessPreviewView::ZoomBox{-5, -6, 700, 80}));
    // The profile takes over the extents of its pieces, so they can be read from it afterwards.
    EXPECT_EQ(prof.XZoomMax(), 700);

    prof.IsSplitLng = false;
    prof.ZoomAll();
    // With splitting off the pieces are ignored, even though they still exist, and the box is the
    // profile's own default.
    EXPECT_EQ(view.ZoomBoxes.back(), (THeadlessPreviewView::ZoomBox{0, 0, 1, 1}));
    ResetDrawProfModuleValues();
    EXPECT_EQ(LstDrawProfSplit(), nullptr);
}

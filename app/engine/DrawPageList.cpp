/*
 * Keeps a column of equal sheets: SetScara turns the paper settings into drawing units,
 * AddItemPage copies that geometry into a new sheet, draws it and moves the next position down by
 * one page. The setters change the geometry for later sheets only, while SetScara also empties the
 * list. CfgPln and SysUnits therefore have to be set before SetScara, and the sheets added after
 * it. SaveToLspFile writes the sheet once as a block and inserts it for each sheet.
 */
#include "DrawPage.h"

#include "Container2D.h"
#include "EngineMessages.h"
#include "FisLsp.h"
#include "PreviewView.h"

#include <FctStrEdit.h>
#include <FctStrNumbers.h>
#include <FisLay.h>
#include <UnitSystems.h>

#include <algorithm>
#include <cmath>

namespace {

// The display list ran out of memory.
constexpr int MsgOutOfMemory = 114;
// A metric page size this close to a whole number of millimetres is taken as
// that number (the paper sizes are stored in inches).
constexpr double MetricPageRounding = 0.27;
constexpr int ScaleDecimals = 12;

// Letter paper of 215.9 by 279.4 mm shows both outcomes: the width is 0.1 from 216 and becomes
// 216, the height is 0.4 from 279 and stays.
void RoundToWholeMm(double& size) {
    const double whole = std::round(size);
    if (std::fabs(size - whole) < MetricPageRounding)
        size = whole;
}

QString ScaleText(double scale) {
    return QStringLiteral("1:") + FloatToTextNoDotZero(scale, 0, ScaleDecimals);
}

} // namespace

TLstDrawPage::TLstDrawPage(const QString& LayFile, TLayTable& Layers)
    : FLspContainer(std::make_unique<TLspContainer>()) {
    Clear();
    LoadPageLayers(LayFile, Layers);
}

// Defined here because the header only declares TLspContainer, and the unique_ptr needs the
// complete type to delete it.
TLstDrawPage::~TLstDrawPage() = default;

// The results go into globals, so the latest load counts for the sheets of every list. A failed
// load clears them all, and nothing from an earlier layer file remains.
void TLstDrawPage::LoadPageLayers(const QString& LayFile, TLayTable& Layers) {
    if (Layers.LoadLayFile(LayFile)) {
        PageFrameColor = Layers.GetLayCategoryColor(QStringLiteral("PRF_PAGE"));
        PageFrameLayer = Layers.GetLayCategoryName(QStringLiteral("PRF_PAGE"));
        PageMarkColor = Layers.GetLayCategoryColor(QStringLiteral("PAGE"));
        PageMarkLayer = Layers.GetLayCategoryName(QStringLiteral("PAGE"));
        return;
    }
    PageFrameColor = 0;
    PageMarkColor = 0;
    PageFrameLayer.clear();
    PageMarkLayer.clear();
}

// Also collapses the extents to the insertion point, so they grow again from the first new sheet.
void TLstDrawPage::Clear() {
    FItems.clear();
    FXmin = FXmax = FPinsXnext = FPinsX;
    FYmin = FYmax = FPinsYnext = FPinsY;
}

TDrawPage* TLstDrawPage::GetItemPage(int Index) const {
    return Index >= 0 && Index < Count() ? FItems[std::size_t(Index)].get() : nullptr;
}

QString TLstDrawPage::GetNrPage(int Index) const {
    const TDrawPage* page = GetItemPage(Index);
    return page ? page->NrPage : QString();
}

void TLstDrawPage::SetDraw2D(TPreviewView* Value) {
    FDraw2D = Value;
    for (const auto& page : FItems)
        page->SetDraw2D(Value);
}

// Sheets already in the list keep their numbers.
void TLstDrawPage::SetNrPageStart(const QString& Value) {
    FNrPageNext = FNrPageStart = Value;
}

// Only the geometry for coming sheets is changed; sheets already added keep the name copied into
// them, which SaveToLspFile allows for.
void TLstDrawPage::SetValidBlkCartus(const QString& Value) {
    FValidBlkCartus = FParamPage.ValidBlkCartus = Value;
}

void TLstDrawPage::SetAtInsBlkUseZ(bool Value) {
    FAtInsBlkUseZ = FParamPage.AtInsBlkUseZ = Value;
}

// The paper and the title block's extents are only stored here; they reach the sheet geometry at
// the next SetScara.
void TLstDrawPage::SetCfgPln(const TCfgPlanseRec& Value) {
    FCfgPln = Value;
    FParamPage.AtribNoPage = Value.AtribNoPage;
    FParamPage.AtribScLung = Value.AtribScLung;
    FParamPage.AtribScCote = Value.AtribScCote;
    FParamPage.PozInsCartus = Value.PozInsCartus;
}

// Works in two steps: first all sizes in paper units (millimetres or inches), then multiplied by
// mmpl into drawing units.
void TLstDrawPage::SetScara(double Value) {
    FScara = Value;
    ParamPageRec& P = FParamPage;
    const TPrnPaper& paper = FCfgPln.PrnPaperPlansa;
    double a = 1; // paper units per inch
    if (SysUnits == 1) {
        // Feet per inch of paper: at 1:120 one inch is 10 feet. The 3 and 10 mm lengths are
        // converted to inches on the way.
        P.mmpl = Value / 12;
        P.D3_0mmUG = 3 * MmToInch(P.mmpl);
        P.D10_0mmUG = 10 * MmToInch(P.mmpl);
    } else {
        // Metres per millimetre of paper: at 1:500 this is 0.5, so a page 210 mm wide becomes 105
        // m and the 10 mm length 5 m.
        P.mmpl = Value / 1000;
        P.D3_0mmUG = 3 * P.mmpl;
        P.D10_0mmUG = 10 * P.mmpl;
        a = InchToMm(1);
    }
    P.Wpag = paper.WpagInch * a;
    P.Hpag = paper.HpagInch * a;
    // Half the correction is added to each of the four margins, so the printable width and height
    // each shrink by the whole of it.
    const double correction = paper.CorAreaInch * a / 2;
    P.MgPrinStg = paper.MgPrinStgInch * a + correction;
    P.MgPrinSus = paper.MgPrinSusInch * a + correction;
    P.Wprn = P.Wpag - P.MgPrinStg - (paper.MgPrinDreInch * a + correction);
    P.Hprn = P.Hpag - (paper.MgPrinJosInch * a + correction) - P.MgPrinSus;
    // Rounded after the printable area and before the frame: the first is derived from the exact
    // page size, the second from the rounded one.
    if (SysUnits == 0) {
        RoundToWholeMm(P.Wpag);
        RoundToWholeMm(P.Hpag);
    }
    // The frame margins are already in paper units and take no factor `a`, unlike the fields
    // stored in inches.
    P.Wchen = P.Wpag - paper.MgChenStg - paper.MgChenDre;
    P.Hchen = P.Hpag - paper.MgChenJos - paper.MgChenSus;

    // Each size must be scaled exactly once. The frame margins are missing here because they are
    // scaled from the paper record just below.
    for (double* size :
         {&P.Wpag, &P.Hpag, &P.Wprn, &P.Hprn, &P.Wchen, &P.Hchen, &P.MgPrinStg, &P.MgPrinSus})
        *size *= P.mmpl;
    P.MgChenStg = paper.MgChenStg * P.mmpl;
    P.MgChenSus = paper.MgChenSus * P.mmpl;
    P.GrChen = paper.GrChen * P.mmpl;
    P.CorAreaInch = paper.CorAreaInch;
    P.DimXcart = FCfgPln.DimXcart * P.mmpl;
    P.DimYcart = FCfgPln.DimYcart * P.mmpl;
    // Sheets drawn with the former geometry must not remain, since SaveToLspFile writes a single
    // block for all of them.
    Clear();
}

void TLstDrawPage::SetProfScale(double ScLung, double ScCote) {
    FParamPage.ValScLung = ScaleText(ScLung);
    FParamPage.ValScCote = ScaleText(ScCote);
}

// Moves the start for coming sheets; those already in the list stay where they are.
void TLstDrawPage::SetPinsX(double Value) {
    FXmin = FPinsXnext = FPinsX = Value;
}

void TLstDrawPage::SetPinsY(double Value) {
    FYmax = FPinsYnext = FPinsY = Value;
}

void TLstDrawPage::AddItemPage() {
    if (!FDraw2D && !IsLspContainer)
        return;
    // Checked whenever a preview is bound, even if the sheet itself would go into the LISP
    // program.
    if (FDraw2D && FDraw2D->Container2D().OutOfMemory()) {
        ShowEngineErrNr(MsgOutOfMemory, {});
        return;
    }
    auto page = std::make_unique<TDrawPage>();
    page->SetDraw2D(FDraw2D);
    page->LspContainer = FLspContainer.get();
    page->IsLspContainer = IsLspContainer;
    page->NrPage = FNrPageNext;
    page->PinsX = FPinsXnext;
    page->PinsY = FPinsYnext;
    // A copy, so later changes to the list's settings do not reach this sheet.
    page->ParamPage = FParamPage;
    page->SetMinMax();

    FNrPageNext = IncTextNumber(FNrPageNext, 1);
    // Sheets adjoin without a gap: with pages 148.5 high and a start at y = 0 the corners lie at
    // 0, -148.5 and -297. The lower extent is the next sheet's top.
    FPinsYnext -= FParamPage.Hpag;
    FXmax = FXmin + FParamPage.Wpag;
    FYmin = FPinsYnext;
    page->DrawPage();
    FItems.push_back(std::move(page));
}

void TLstDrawPage::ZoomAll() {
    if (FDraw2D)
        FDraw2D->DoZoomAll(FXmin, FYmin, FXmax, FYmax);
}

bool TLstDrawPage::SaveToLspFile(const QString& ALspFile, bool UseAppend) {
    // Without sheets no file is opened or created, and this counts as success.
    if (FItems.empty())
        return true;
    TLspContainer& lsp = *FLspContainer;
    lsp.OpenLspFile(ALspFile, UseAppend);
    // A sheet added while a title block was named calls the title-block
    // function even when the name was cleared since.
    const bool callsTitleBlock =
        !FValidBlkCartus.isEmpty() || std::any_of(FItems.begin(), FItems.end(), [](const auto& p) {
            return !p->ParamPage.ValidBlkCartus.isEmpty();
        });
    // Written ahead of the inserts that call it; the 3 stands for the sheet number and the two
    // scales.
    if (callsTitleBlock)
        lsp.AddFunctionInsertBlkWithAtrib(3);
    // A temporary sheet with its corner at (0, 0) defines the block once. This works because all
    // sheets in the list share the page geometry.
    TDrawPage sheetBlock;
    sheetBlock.LspContainer = &lsp;
    sheetBlock.IsLspContainer = true;
    sheetBlock.ParamPage = FParamPage;
    sheetBlock.DrawPage();
    // The inserts come after the block is defined, each at its own sheet's corner and with its own
    // number.
    for (const auto& page : FItems)
        page->InsertBlkPageToLspFile();
    return lsp.CloseLspFile();
}

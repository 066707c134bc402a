#pragma once

#include "Draw2DTypes.h"

#include <FisLay.h>
#include <ProfCfgRecords.h>

#include <QString>

#include <memory>
#include <vector>

class TLspContainer;
class TPreviewView;

// Drawing sheets: printable pages drawn into the CAD drawing at the scale of
// the profiles, one below the other, with corner marks at the page corners,
// marks at the corners of the printer's printable area, a frame inside the
// page and a title block inserted at a point of the frame. Lengths are in
// drawing units (metres, or feet in the imperial system); "n mm" below means
// n millimetres of paper (inches in the imperial system) in drawing units.

// The geometry of a sheet in drawing units, with the title block's settings.
struct ParamPageRec {
    double Wpag = 0, Hpag = 0;           // the page
    double Wprn = 0, Hprn = 0;           // the printable area
    double Wchen = 0, Hchen = 0;         // the frame
    double MgPrinStg = 0, MgPrinSus = 0; // printable area from the left and top page edges
    double MgChenStg = 0, MgChenSus = 0; // frame from the left and top page edges
    double GrChen = 0;                   // frame line width
    double CorAreaInch = 0.01965;        // printable-area correction, inch
    // Extent of the title block from its insertion point; negative values
    // extend left or down.
    double DimXcart = 0, DimYcart = 0;
    double mmpl = 1.0;       // drawing units per paper unit
    double D3_0mmUG = 3.0;   // 3 mm
    double D10_0mmUG = 10.0; // 10 mm
    int PozInsCartus = 0;    // title block on the frame: 0 ... 7 (GetPosCartus)
    QString ValidBlkCartus;  // title block's name; empty for none
    // Attribute tags receiving the sheet number and the two scales.
    QString AtribNoPage, AtribScLung, AtribScCote;
    QString ValScLung, ValScCote; // "1:" and the scale
    // The host's insert command asks for a Z scale, which the title-block
    // insert answers.
    bool AtInsBlkUseZ = false;
};

// Every field back to its default.
void InitParamPage(ParamPageRec& P);

// Layer and preview colour of the layer category "PRF_PAGE" (frame, sheet
// inserts, title block) and of "PAGE" (corner marks), set when a sheet list
// is created (TLstDrawPage::LoadPageLayers).
extern QString PageFrameLayer;
extern TColor PageFrameColor;
extern QString PageMarkLayer;
extern TColor PageMarkColor;

// One sheet, drawn into a preview's display list or into a LISP program.
class TDrawPage {
public:
    TDrawPage() = default;
    TDrawPage(const TDrawPage&) = delete;
    TDrawPage& operator=(const TDrawPage&) = delete;

    TPreviewView* Draw2D() const { return FDraw2D; }
    void SetDraw2D(TPreviewView* Value) { FDraw2D = Value; }

    TLspContainer* LspContainer = nullptr; // borrowed
    bool IsLspContainer = false;           // draw into the LISP program, else the preview
    QString NrPage;                        // the sheet's number text
    double PinsX = 0, PinsY = 0;           // top-left corner of the page
    ParamPageRec ParamPage;

    double Xmin() const { return FXmin; }
    double Ymin() const { return FYmin; }
    double Xmax() const { return FXmax; }
    double Ymax() const { return FYmax; }

    // The extents from the top-left corner and the page size.
    void SetMinMax();
    // Shows the sheet in the preview; nothing without one.
    void ZoomPage();
    // Draws the sheet with its top-left corner at (PinsX, PinsY): in LISP as
    // an anonymous block based there. Nothing without an output, nor for a
    // page whose width or height is not a positive finite size.
    void DrawPage();
    // The insert of the sheet block held in the LISP variable BlkName at the
    // sheet's corner and, when there is a title block, its insert with the
    // sheet number and the scales. Nothing without a LISP program, nor for a
    // page that DrawPage does not draw.
    void InsertBlkPageToLspFile();
    // The title block's insertion point on the frame of the sheet whose
    // top-left corner is (x, y), by PozInsCartus: 0 top left, 1 top middle,
    // 2 top right, 3 right middle, 4 bottom right, 5 bottom middle, 6 bottom
    // left, 7 left middle, any other value bottom left.
    void GetPosCartus(double x, double y, double& Xcart, double& Ycart) const;

private:
    bool DrawsLisp() const { return IsLspContainer && LspContainer; }
    // The text into the preview, while its display list has memory.
    void AddPageText(double x, double y, double Htxt, double Ltxt, double Descent,
                     const QString& Txt, TColor Cul);
    // A rectangle from (x1, y1) to (x2, y2): in LISP on the layer by layer
    // colour, in the preview with the given pens.
    void AddPageRect(double x1, double y1, double x2, double y2, double Wlin, const QString& Layer,
                     TBrushStyle BStyle, TColor CulLin, TColor CulHas, TPenStyle LStyle);
    void AddPagePoly(const TPoint2DArray& Points, bool Closed, int CadCul, TColor Cul,
                     const QString& Layer);
    // The corner marks of a rectangle (top-left corner, size), legs Leg long.
    void DrawPageMarks(double x, double y, double w, double h, double Leg, bool Closed, int CadCul,
                       TColor Cul);

    TPreviewView* FDraw2D = nullptr;
    double FXmin = 0, FYmin = 0, FXmax = 0, FYmax = 0;
};

// The sheets of one arrangement, numbered and placed one below the other
// from the insertion point, shown in a preview and written into a LISP
// program ahead of the profiles.
class TLstDrawPage {
public:
    // Loads the page layers from the layer file into Layers (LoadPageLayers).
    explicit TLstDrawPage(const QString& LayFile, TLayTable& Layers = LayTable);
    ~TLstDrawPage();
    TLstDrawPage(const TLstDrawPage&) = delete;
    TLstDrawPage& operator=(const TLstDrawPage&) = delete;

    // The layer file (loaded once into Layers, the program's table unless
    // given): PageFrame* from the category "PRF_PAGE" and PageMark* from
    // "PAGE"; without a layer table colours 0 and no names.
    static void LoadPageLayers(const QString& LayFile, TLayTable& Layers = LayTable);

    int Count() const { return int(FItems.size()); }
    // Frees every sheet; the next one goes to the insertion point again. The
    // next number stays.
    void Clear();
    // None, or an empty text, for an index outside the list.
    TDrawPage* GetItemPage(int Index) const;
    QString GetNrPage(int Index) const;

    // The LISP program, owned by the list; the profile lists of the
    // arrangement write into it too.
    TLspContainer& LspContainer() const { return *FLspContainer; }
    TPreviewView* Draw2D() const { return FDraw2D; }
    // Binds the list and every sheet to the preview (none: no preview).
    void SetDraw2D(TPreviewView* Value);
    // Sheets added from now on are drawn into the LISP program instead of the
    // preview.
    bool IsLspContainer = false;
    int SysUnits = 0; // 0 metric, 1 imperial

    const QString& NrPageStart() const { return FNrPageStart; }
    // The number the next sheet will take.
    const QString& NrPageNext() const { return FNrPageNext; }
    // The first number and the next one.
    void SetNrPageStart(const QString& Value);
    const QString& ValidBlkCartus() const { return FValidBlkCartus; }
    void SetValidBlkCartus(const QString& Value);
    bool AtInsBlkUseZ() const { return FAtInsBlkUseZ; }
    void SetAtInsBlkUseZ(bool Value);
    const TCfgPlanseRec& CfgPln() const { return FCfgPln; }
    // Takes the attribute tags and the title block's position; the title
    // block's name comes from SetValidBlkCartus.
    void SetCfgPln(const TCfgPlanseRec& Value);
    double Scara() const { return FScara; }
    // The sheet geometry at 1:Value from the paper of CfgPln and SysUnits;
    // clears the list.
    void SetScara(double Value);
    // The attribute values "1:" and each scale.
    void SetProfScale(double ScLung, double ScCote);
    double PinsX() const { return FPinsX; }
    double PinsY() const { return FPinsY; }
    void SetPinsX(double Value);
    void SetPinsY(double Value);

    double Xmin() const { return FXmin; }
    double Ymin() const { return FYmin; }
    double Xmax() const { return FXmax; }
    double Ymax() const { return FYmax; }
    const ParamPageRec& ParamPage() const { return FParamPage; }

    // Appends and draws the next sheet below the last. Nothing without an
    // output; message 114 and no sheet when the preview's display list is
    // out of memory.
    void AddItemPage();
    // Shows every sheet in the preview; nothing without one.
    void ZoomAll();
    // Writes the sheets into the LISP file (appended to its lines with
    // UseAppend): the title-block function, one sheet block and its inserts.
    // Nothing for no sheets. False when the file could not be created (the
    // message was shown).
    [[nodiscard]] bool SaveToLspFile(const QString& ALspFile, bool UseAppend);

private:
    std::vector<std::unique_ptr<TDrawPage>> FItems;
    std::unique_ptr<TLspContainer> FLspContainer;
    TPreviewView* FDraw2D = nullptr;
    QString FNrPageNext = QStringLiteral("1");
    QString FNrPageStart = QStringLiteral("1");
    double FXmin = 0, FYmin = 0, FXmax = 0, FYmax = 0;
    double FPinsX = 0, FPinsY = 0;
    double FPinsXnext = 0, FPinsYnext = 0;
    TCfgPlanseRec FCfgPln;
    double FScara = 1.0;
    QString FValidBlkCartus;
    bool FAtInsBlkUseZ = false;
    ParamPageRec FParamPage;
};

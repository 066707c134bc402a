#pragma once

#include "Draw2DTypes.h"
#include "DrawProfBands.h"
#include "DrawProfStations.h"
#include "EntMakePoints.h"
#include "FctStrTypes.h"
#include "FixedNotation.h"

#include <geometry/FctRect.h>

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TContainer2D;
class TLspContainer;
class TLstTxtRub;
class TPreviewView;

// How a profile is shown: everything (the drawing, the LISP output and the
// preview); the data only (point names and codes at the profile, no bands);
// or for arranging on sheets (titles, table frame, profile line, objects and
// the extents frame).
enum TProfViewMode : int { vmFull, vmSchematic, vmToPrint };

// Every value of a profile that TDrawProf::SetValueFromDrawProf copies: all
// but the station list, the band-text placer and the zoom extents.
//
// Positions and lengths are drawing units (metres in the metric system, feet
// in the imperial one). Sizes set for the plotted sheet are paper millimetres
// (inches in the imperial system) until SetPlanScale turns them into drawing
// units. Colours are CAD colour indices (256 by layer, below 1 the table
// layer's colour). The public members are the profile's properties; the
// protected ones are its working values.
class TDrawProfValues {
public:
    // Output companions, borrowed
    TLspContainer* LspContainer = nullptr; // the LISP program drawn into (Lsp: LISP)
    TContainer2D* Container2D = nullptr;   // the display list of the preview view
    TLstTabRub* LstTabRub = nullptr;       // the bands of the table (Rub: band); owned by
                                           // the job or the preview
    TProfViewMode ViewMode = vmFull;
    bool IsLspContainer = false; // draw into the LISP program, else the preview

    // Position and extents
    double PinsX = 0; // insertion point of the table (Pins: point of insertion)
    double PinsY = 0; // the bottom of the table
    double Xmin = 0;  // extents of the drawn profile
    double Ymin = 0;
    double Xmax = 1;
    double Ymax = 1;
    double Dcum2D_Start = 0; // cumulative horizontal distance at the first station of a piece
    double Dcum3D_Start = 0; // and cumulative inclined distance (Dcum: cumulative distance)

    // Margins (Dst: distance, Mg: margin)
    double DstDateStart = 0; // start of the data area to the first station (Date: data)
    double DstMgStart = 15;  // empty table before the first station
    double DstMgEnd = 15;    // and after the last

    // Identity and kind
    bool IsProfLong = false;       // a longitudinal profile, else a cross section
    bool IsConectedPT = false;     // a cross section connected to an axis (PT: cross section)
    bool IsUsedPT = false;         // the cross section is already listed under its longitudinal
                                   // profile in the preview tree
    QString NrProfil;              // the profile's number (Nr: number)
    QString Hnd;                   // handle of the profile's entity in the drawing
    QString HndPL1;                // handles of the longitudinal profiles (PL) a cross
    QString HndPL2;                // section belongs to; empty for none
    QString ValidBlkDecliv;        // block drawn at grade breaks; empty for none (Decliv: slope)
    double KMM = 0;                // chainage of the first station (Km: chainage)
    QString NumeProf;              // title of the table (Nume: name)
    TFontsProf FontsProf;          // the fonts of the caption and the data
    QString DenObjLmb1;            // name of objects in language 1 (Den: name, Lmb: language)
    QString DenObjLmb2;            // and in language 2
    QString CodIdObj;              // code of the points that identify objects
    QString TxtStartMark;          // text marking the project's start
    QString TxtEndMark;            // and its end
    bool ChgFontStartMark = false; // the start text is written in the replacement font
    bool ChgFontEndMark = false;   // the end text too
    QString TipLinSectProf;        // line type of the profile line (Tip: kind, Lin: line)
    QString TipLinCnxProf;         // line type of a cross section's axis line (Cnx: connection)
    int CulDenNr = 1;              // colour of the profile's name and number (Cul: colour)
    int CulObj = 34;               // colour of objects
    int CulMark = 7;               // colour of the start and end marks
    int CulLinSectProf = 5;        // colour of the profile line
    int CulLinCnxProf = 0;         // colour of a cross section's axis line
    int LmbCapTab = 0; // caption language: 0 first, 1 second, 2 both (CapTab: table caption)
    int NrZecCote = 2; // decimals of levels (NrZec: number of decimals, Cote: levels)
    int NrZecDist = 2; // decimals of distances
    int TipAlign = 0;  // 0 table start, 1 table end, 2 data middle, 3 axis station

    // Scales and sizes
    double ScLung = 1;       // horizontal scale denominator (Sc: scale, Lung: length)
    double ScCote = 1;       // vertical scale denominator
    double DimCapTab = 0;    // width of the caption column (Dim: size)
    double DifMinDecliv = 0; // smallest slope difference that makes a grade break
    double HtxtMark = 1.5;   // text height of the marks (Htxt: text height)
    double WtxtMark = 1.0;   // and their width factor (Wtxt: width factor)
    double DimBanda = 0;     // height of the band a longitudinal profile is fitted into
    double DimSplitLng = 0;  // length of the pieces of a split profile
    double DimLngFix = 0;    // the fixed table length of a cross section
    double DimCutLng = 0;    // the length a cross section is cut to
    double DistProfV = 0;    // vertical distance between profiles
    double DistProfO = 0;    // horizontal distance between profiles (O: horizontal)

    // Options
    bool IsDrawKmCapTab = false;  // the chainage beside a cross section's number
    bool IsOptVertTxt = false;    // vertical band texts spread apart where they overlap
    bool IsForceW = false;        // band texts forced into the width of their column
    bool UseDistMinLin = false;   // stations closer than DistMinLin lose their lines and texts
    double DistMinLin = 0;        // that smallest distance
    bool OrgAxDistMinLin = false; // that rule starts at the axis station (Org: origin, Ax: axis)
    bool IsDistSectObj = false;   // lines and distances only at section points and objects
    bool IsKmCalc3D = false;      // chainages computed on inclined distances
    bool IsOrgDstCumIKm = false;  // cumulative inclined distance starts at the chainage
                                  // (Org: origin, Cum: cumulative, I: inclined)
    bool IsOrgDstCumOKm = false;  // cumulative horizontal distance starts at the chainage
                                  // (O: horizontal)
    bool IsIncadrBanda = false;   // a longitudinal profile fitted into a band of DimBanda height
                                  // (Incadr: fit into, Banda: band)
    bool IsSplitLng = false;      // a longitudinal profile split into pieces of DimSplitLng
    bool IsLngFix = false;        // a cross section drawn to the fixed length DimLngFix
    bool IsCutLng = false;        // a cross section cut to DimCutLng around its axis
    bool IsDrawCodes = false;     // point codes above the reference line
    bool IsDstPrtStNeg = false;   // partial distances left of the axis are negative
                                  // (Prt: partial, St: left, Neg: negative)
    bool IsOrgDstCumAx = false;   // cumulative distances start at the axis station
    bool IsDstCumStNeg = false;   // cumulative distances left of the axis are negative
    bool IsDrawMark = false;      // the project's start and end marked
    bool IsSplited = false;       // a piece of a split profile
    bool IsDrawObjUp = true;      // an object's level and height written at its top
    bool IsDrawObjDown = true;    // an object's level written at its base

    // Units and decimals
    int SysUnits = 0;     // 0 metric, 1 imperial
    int TipDecliv = 0;    // slopes in percent (0) or per mille (1)
    int NrZecDecliv = 2;  // decimals of slopes
    int NrZecCotaRef = 0; // reference levels rounded down to these decimals (Cota: level)
    int NrZecM = 3;       // decimals of the distance part of a chainage
    int NrCharM = 7;      // characters of the distance part of a chainage
    QString DenKm = QStringLiteral("Km"); // name of the chainage unit
    QString DenHm = QStringLiteral("hm"); // of its subdivision
    QString DenM = QStringLiteral("m");   // and of the distance unit
    double FactKMtoM = 1000;              // distance units per chainage unit (Fact: factor)
    double FactHMtoM = 100;               // distance units per subdivision
    bool IsUseHm = true;                  // chainages use the subdivision

    // Drawing switches
    bool IsDrawInPage = false;  // drawn on sheets (arrangement), not side by side
    bool IsDrawBlkAnon = true;  // the profile drawn as one anonymous block (Blk: block)
    bool IsDrawObj = false;     // objects drawn (the table has an objects band)
    bool IsDrawBlkDclv = false; // grade-break blocks drawn (Dclv: slope)
    // Dimensions and guides of the options preview: the profile's size, the
    // band's height, the line of the band above, the split length, the
    // distance between pieces, the fixed and the cut length.
    bool IsDrawDimProf = false;
    bool IsDrawDimBanda = false;
    bool IsDrawBandaSus = false; // the band's top line (Sus: top)
    bool IsDrawSplitLng = false;
    bool IsDrawDistProf = false;
    bool IsDrawLngFix = false;
    bool IsDrawCutLng = false;
    bool ChangeUM = true; // the paper sizes above are still to be converted (UM: unit)

    double GenLTscale = 1; // general line-type scale of the job

    bool operator==(const TDrawProfValues&) const = default;

protected:
    TPreviewView* FDraw2D = nullptr;
    double FDistToMove = 0; // shift left of PinsX that realises TipAlign

    double FHtotrub = 0;
    double FLngDate = 0;
    double FLng2D = 0;
    double FLng3D = 0;
    double FLmaxObj = 0;
    double FZmaxObj = 0;

    // Text heights and small sizes
    double FHtxtNmProf = 2;
    double FHtxtNrProf = 2.5;
    double FHtxtZref = 2;
    double FHtxtCods = 1.5;
    double FHtxtCorpObj = 1.8;
    double FDimLinSmall = 0.5;

    // Paper sizes in drawing units
    double Fmmpl = 1; // drawing units per paper millimetre (metric) or inch
    double FLTscale = 1;
    double F0_5mmUG = 0.5;
    double F0_75mmUG = 0.75;
    double F1_0mmUG = 1;
    double F1_5mmUG = 1.5;
    double F1_8mmUG = 1.8;
    double F2_0mmUG = 2;
    double F2_5mmUG = 2.5;
    double F3_0mmUG = 3;
    double F3_6mmUG = 3.6;
    double F5_0mmUG = 5;
    double F8_0mmUG = 8;
    double F10_0mmUG = 10;
    double F15_0mmUG = 15;
    double F18_0mmUG = 18;
    double F20_0mmUG = 20;
    double F25_0mmUG = 25;
};

// One profile of a job: a longitudinal profile or a cross section, with its
// stations, a borrowed band list and every setting that shapes its drawing.
// It draws either into the display list of a preview view or into a LISP
// program.
class TDrawProf : public TDrawProfValues {
public:
    TDrawProf();
    ~TDrawProf();
    TDrawProf(const TDrawProf&) = delete;
    TDrawProf& operator=(const TDrawProf&) = delete;

    TLstDateProf& LstDateProf() { return *FLstDateProf; }
    const TLstDateProf& LstDateProf() const { return *FLstDateProf; }

    TPreviewView* Draw2D() const { return FDraw2D; }
    // Binds the profile to the view and its display list (none: neither).
    void SetDraw2D(TPreviewView* Value);

    double DistToMove() const { return FDistToMove; }
    double XZoomMin() const { return FXZoomMin; }
    double YZoomMin() const { return FYZoomMin; }
    double XZoomMax() const { return FXZoomMax; }
    double YZoomMax() const { return FYZoomMax; }

    // Every value and station of the other profile; the own band-text placer
    // and zoom extents stay.
    void SetValueFromDrawProf(const TDrawProf& ADrawProf);

    // The chainage text of a distance in the profile's chainage format.
    QString GetKmMFormatated(double Dist) const;
    // A reference level with max(NrZecCotaRef + 1, NrZecCote) decimals.
    QString GetStrZref(double Zref) const;
    // NrProfil, a blank and, for a longitudinal profile or a connected cross
    // section, the chainage.
    QString GetStrItem() const;
    // As GetStrItem with a blank after the chainage and, when there are
    // stations, "Zref = " and the first reference level ("*" after it when
    // the level came with the data). A profile without a reference level
    // first takes the rounded lowest level.
    QString GetStrItemWithZref();
    // Caption column, margins and data: the length of the table.
    double GetLngTab() const;
    // The bands and the highest station above its reference level.
    double GetUtilHeight() const;
    // Every reference level to the lowest level rounded down to NrZecCotaRef
    // decimals, unless the stations already have one.
    void SetAllZrefToZrefmin();

    // Paper sizes into drawing units. The sizes of the settings are converted
    // once (ChangeUM); the sixteen paper sizes and the band list every time.
    void SetPlanScale();
    // The zoom extents: the extents, widened in the full view for the
    // dimensions shown in the options preview.
    void SetZoomMinMax();
    // Shows the profile in its view (all pieces of a profile split to a
    // length); nothing without a view.
    void ZoomAll();

    // The whole computation before a drawing: reference levels, paper sizes,
    // extents and, outside the schematic view, fitting into the band and
    // splitting (longitudinal) or fixed length and cutting (cross section).
    // Nothing for fewer than two stations.
    void MakeAllOperation();
    // Extents, lengths, total band height and the shift of the alignment.
    void SetMinMax();
    // New reference levels where a longitudinal profile rises out of its band.
    void IncBanda();
    // Splits a long longitudinal profile into the pieces of LstDrawProfSplit;
    // true when more than one piece was made. A piece never ends at its own
    // first station, so the pieces are at most the stations; a profile that
    // gives one piece leaves LstDrawProfSplit empty and is drawn whole.
    bool DoSplitLng();
    // The preparation and splitting of a job or a sheet arrangement.
    bool SplitToLng();
    // A cross section drawn to the fixed table length LngFixUG.
    void MakeLngFixProfTrans(bool IsAccepted, double LngFixUG);
    // A cross section cut to the table length LngCutUG around its axis.
    void MakeCutLngProfTrans(bool IsAccepted, double LngCutUG);

    double Htotrub() const { return FHtotrub; }
    double LngDate() const { return FLngDate; }
    double Lng2D() const { return FLng2D; }
    double Lng3D() const { return FLng3D; }
    double LmaxObj() const { return FLmaxObj; }
    double ZmaxObj() const { return FZmaxObj; }

    // Draws the profile into the display list of its view or into its LISP
    // program (as one anonymous block with IsDrawBlkAnon): computed first, a
    // profile split to a length through its pieces. Nothing for fewer than
    // two stations. A full display list is emptied after message 113.
    void LoadObjToContainer(bool ClearContainer);
    // For a profile that LoadObjToContainer draws as one anonymous block
    // (IsDrawBlkAnon into a LISP program): LoadObjToContainer without the
    // block's insert; true when it drew the block, whose insert
    // AddLspBlockInsert adds then.
    bool LoadLspBlockToContainer();
    void AddLspBlockInsert();
    // The four layers of the drawing: title, frame and band captions; the
    // profile line with its station lines; the station lines in the bands;
    // the band contents, codes, objects, marks and the extents frame.
    void DrawTable();
    void DrawLinesProf();
    void DrawSmallLines();
    void DrawAllRub();
    // Dimensions of the sizes set, for the options preview.
    void DrawDimOriz(double Xins, double Xdim, double Offs);
    void DrawDimVert(double Yins, double Ydim, double Offs);
    void DrawDimBanda(bool IsFirst);
    void DrawDimProf();
    // 20 plotted millimetres: how far a dimension line stands off the table.
    double DimLineOffset() const { return F20_0mmUG; }

    // The bands' contents as texts: one column, one row per station from ARow
    // on. Cells outside the grid are left alone.
    void GridSetValue(int ACol, int ARow, TStringsGrid& StringsGrid, const QString& Value) const;
    void GridSetRubPcte(int ACol, int ARow, TStringsGrid& StringsGrid) const;
    void GridSetRubCods(int ACol, int ARow, TStringsGrid& StringsGrid) const;
    void GridSetRubDclv(int ACol, int ARow, TStringsGrid& StringsGrid) const;
    void GridSetRubCote(int ACol, int ARow, TStringsGrid& StringsGrid) const;
    void GridSetRubDstP(int ACol, int ARow, TStringsGrid& StringsGrid, bool UseDist3D) const;
    void GridSetRubDcum(int ACol, int ARow, TStringsGrid& StringsGrid, bool UseDist3D) const;
    // A slope with NrZecDecliv decimals and "%", or "\u2030" for per mille.
    QString FormatDclv(double Slope) const;

    // A chainage band stops after this many marks (a warning is logged).
    static constexpr int MaxBandMarks = 10000;

protected:
    // The emitters: each entity goes into the LISP program with
    // IsLspContainer, else into the display list (not once it ran out of
    // memory). Cul is the preview's colour, CadCul the CAD colour (256 by
    // layer); lines, circles and polylines take FLTscale in the LISP form.
    void AddObjLine(double x1, double y1, double x2, double y2, double Wlin, TColor Cul,
                    TPenStyle LStyle, const QString& LayName, const QString& LinType, int CadCul);
    void AddObjCircle(double x, double y, double Rz, TColor Cul, TPenStyle LStyle,
                      const QString& LayName, const QString& LinType, int CadCul);
    // Preview only.
    void AddObjArc(double x, double y, double Rz, double Ustart, double Uend, TColor Cul,
                   TPenStyle LStyle, bool Full);
    // LISP only: an insert of a block of the drawing, rotation 0.
    void AddObjInsert(double x, double y, double Sc, const QString& LayName,
                      const QString& BlkName);
    // A closed frame; by layer in the LISP form.
    void AddObjChen(const TRectReal& Rect, TColor Cul, TPenStyle LStyle, const QString& LayName,
                    const QString& LinType);
    // Nothing below two points.
    void AddObjPoly(const TPoint2DArray& Points, bool Closed, TColor Cul, TPenStyle LStyle,
                    const QString& LayName, const QString& LinType, bool LTgen, int CadCul);
    // Align 0 ... 8; with Replace the characters FontWin lacks are replaced
    // first. Measured in FontWin (a LISP text centred horizontally and not on
    // its base line needs no metrics).
    void AddObjText(double x, double y, double Htxt, double Wtxt, double Utxt, int Align,
                    const QString& FontWin, const QString& FontCad, const QString& Txt,
                    TColor TxtColor, const QString& LayName, int CadCul, bool Replace, bool IsShx);
    // The width factor that fits the text into MaxW, from W down to 0.5.
    static double GetWtxtFit(const QString& Txt, double Htxt, double W, const QString& Font,
                             double MaxW);

private:
    // The table layer, "0" inside the anonymous block.
    const QString& TabLayer() const;
    double TableLeft() const { return PinsX - FDistToMove; }
    double TableTop() const { return PinsY + FHtotrub; }
    double FirstStationX() const { return TableLeft() + DimCapTab + DstMgStart + DstDateStart; }
    // The reference-level marker: a triangle on the level line and the level.
    void DrawZref(double Zref, double x, double y);
    void DrawBandCaptions(double yT);
    // The caption fonts, or FontDefUni when the caption font lacks glyphs.
    void SetFontCapTab(const QString& Caption, QString& FontWin, QString& FontCad,
                       bool& IsShx) const;
    void DrawCaption(const QString& Caption, double y, const TabRubRec& Rub);
    void DrawLimits();

    // Annotations and band contents.
    void DrawCods(double xS, double yT);
    void DrawSchemaTxt(double xS, double yT);
    void DrawMarks(double xS, double yT);
    void DrawObjects(double xS, double yT);
    void DrawRubContent(const TabRubRec& Rub, double xS, double yT, double yM);

    // LoadObjToContainer up to the block's end; true when it drew the
    // profile as one anonymous block, which then wants its insert.
    bool DrawToContainer(bool ClearContainer);
    // The band writers and their helpers.
    void DrawRubPcte(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM);
    void DrawRubCods(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM);
    void DrawRubDclv(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yT, double yM);
    void DrawRubCote(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM);
    void DrawRubDstP(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM, bool Along);
    void DrawRubDcum(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM, bool Along);
    void DrawRubSect(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM);
    void DrawRubKm(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM);
    void DrawRubDstObj(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM);
    void DrawRubDcumObj(double HDtxtUG, double WDtxt, double HrubUG, double xS, double yM);
    // A station's text, which may be a number made in the scratch given.
    using StationTextOf =
        std::function<QStringView(const DateProfRec&, std::optional<FixedText>& Scratch)>;
    // A placer text per station with a station line and a text.
    void DrawStationTexts(const StationTextOf& TextOf, double HDtxtUG, double WDtxt, double HrubUG,
                          double xS);
    // The placer's texts, spread apart with IsOptVertTxt, upright across the
    // band; the placer is emptied.
    void DrawTxtRub();
    // A placer text with the width factor that fits it across the band.
    void AddRubTxt(QStringView Txt, double x, double HDtxtUG, double WDtxt, double HrubUG);
    // The text height of a horizontal band text; 0 or less: no room.
    double HorizontalTextHeight(double HDtxtUG, double HrubUG) const;
    // A band text in the data fonts on the table layer.
    void AddDataText(double x, double y, double Htxt, double Wtxt, double Utxt, int Align,
                     const QString& Txt, bool Replace);
    void AddBandLine(double x1, double y1, double x2, double y2);
    void DrawBlkDclv(double x, double y);
    // One slope cell of the horizontal length L ending at xEnd; yBlk is the
    // grade-break symbol's foot.
    void DrawDclvCell(double xEnd, double L, double Slope, double yBlk, double HDtxtUG,
                      double WDtxt, double HrubUG, double yM);
    void DrawKmPost(double x, double Km, double Htxt, double WDtxt, double HrubUG, double yM);
    void DrawHmMark(double x, double Km, double Htxt, double WDtxt, double yM);

    // The stations that end a run of the grade-break rule, in order; the
    // last station always ends one.
    std::vector<int> GradeBreakEnds() const;
    // The runs between grade breaks: first and end station, horizontal
    // length and the slope between the two end levels.
    struct SlopeRun {
        int First = 0;
        int End = 0;
        double L = 0;
        double Slope = 0;
    };
    std::vector<SlopeRun> SlopeRuns() const;
    // Joined segments between stations with station lines: end station,
    // first station, horizontal length and value (signed, along the slope
    // with Along).
    struct PartialDistance {
        int First = 0;
        int End = 0;
        double Horizontal = 0;
        double Value = 0;
    };
    std::vector<PartialDistance> PartialDistances(bool Along) const;
    // The cumulative distance written at each station, none where nothing is
    // written; EveryStation for the export (no station-line or zero-length
    // test).
    std::vector<std::optional<double>> CumulativeDistances(bool Along, bool EveryStation) const;
    // The x of every station.
    std::vector<double> StationXs(double xS) const;

    // Room above the table for the title texts, the start and end marks, the
    // grade-break symbols and the object labels.
    double GetHtxtNume() const;
    double GetHtxtMarks() const;
    double GetHtBlkDclv() const;
    void GetObjMaxLZ();
    // Drawn height of a level against a reference level.
    double DrawnHeight(double Z, double Zref) const { return (Z - Zref) * ScLung / ScCote; }
    // The settings and stations I0 ... I1 of this profile into a piece.
    void MakePieceProf(TDrawProf& Piece, int I0, int I1) const;

    std::unique_ptr<TLstDateProf> FLstDateProf;
    std::unique_ptr<TLstTxtRub> FLstTxtRub;
    double FXZoomMin = 0;
    double FYZoomMin = 0;
    double FXZoomMax = 1;
    double FYZoomMax = 1;
    bool FDrawInBlock = false; // drawing the anonymous block's entities
};

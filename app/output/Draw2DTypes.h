#pragma once

#include "EntMakePoints.h"

#include <QString>

#include <cstdint>

// The records of the preview display list: what a preview shows, in world
// coordinates of the drawing (drawing units, y pointing up, angles in radians).

// A colour: 0x00BBGGRR, or 0xFF0000nn for system colour nn (the same values
// as the on-screen colours).
using TColor = std::uint32_t;

// Line styles of the canvas pen.
enum TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};

// Fill styles of the canvas brush (the hatches are drawn in the brush colour
// on a transparent background).
enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// The kind of a displayed object.
enum TObjType : std::uint8_t { otPoint, otLine, otPoly, otChenRect, otCircle, otArc, otText };

// Which point of a text's box the insertion point is.
enum TTextAlign : std::uint8_t {
    txLeft,
    txCenter,
    txRight,
    txMidLeft,
    txMidCenter,
    txMidRight,
    txTopLeft,
    txTopCenter,
    txTopRight
};

// One entry of the draw order: the kind and the position in the list of that kind.
struct ObjOrderRec {
    TObjType ObjType = otPoint;
    std::int32_t ObjIdx = 0;
};

// A point marker: filled when IsDrawFull, outlined otherwise.
struct PointRec {
    double x = 0;
    double y = 0;
    TColor Cul = 0;
    bool IsDrawFull = false;
};

// Wlin is the line width in world units, 0 for the thinnest line.
struct LineRec {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double Wlin = 0;
    TColor Cul = 0;
    TPenStyle LStyle = psSolid;
};

// A frame rectangle between two opposite corners, outlined in CulLin and
// filled or hatched in CulHas.
struct ChenRectRec {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double Wlin = 0;
    TColor CulLin = 0;
    TColor CulHas = 0;
    TBrushStyle BStyle = bsSolid;
    TPenStyle LStyle = psSolid;
};

struct CircleRec {
    double x = 0;
    double y = 0;
    double Rz = 0;
    TColor Cul = 0;
    TPenStyle LStyle = psSolid;
};

// An arc from Ustart to Uend counter-clockwise; with Full the segment between
// the arc and its chord is filled.
struct ArcRec {
    double x = 0;
    double y = 0;
    double Rz = 0;
    double Ustart = 0;
    double Uend = 0;
    TColor Cul = 0;
    TPenStyle LStyle = psSolid;
    bool Full = false;
};

// A text as the CAD host draws it: Htxt high, filling the length Ltxt, turned
// by UtxtX; otmDescent is the font's depth below the base line in world units.
struct TextRec {
    double x = 0;
    double y = 0;
    double Htxt = 0;
    double Ltxt = 0;
    double UtxtX = 0;
    double otmDescent = 0;
    TTextAlign Align = txLeft;
    QString FontName;
    QString Txt;
    TColor TxtColor = 0;
    bool Italic = false;
};

// Entities made in the open drawing from complete group lists, one at a
// time. No builder reports its own result: a refusal sets BuildError, and
// while it is set every builder but BeginAnonymousBlock, BeginPolyline and
// the LWPOLYLINE ones does nothing. Each LISP call starts with it cleared.
//
// Colours: 0 to 256 as given, -1 the current colour (see ResolveColour).
// An empty layer is the current one (CLAYER); angles are radians.
#pragma once

#include "AcDbPolyline.h"

#include <memory>
#include <string>

namespace sorvan::plugin {

// A colour from 0 to 256 (compared unsigned) as it is; else 256 with a layer;
// else CECOLOR: 256 for "BYLAYER" and "BYBLOCK", otherwise its leading number.
int ResolveColour(int colour, std::u16string_view layer);
// 1 when name is not empty and the LTYPE table has it.
int LinetypeExists(std::u16string_view name);

void MakeLine(double x1, double y1, double z1, double x2, double y2, double z2, int colour,
              std::u16string_view layer, std::u16string_view linetype);
// Nothing when radius <= 0.
void MakeCircle(double x, double y, double z, double radius, int colour, std::u16string_view layer,
                std::u16string_view linetype);
// Nothing for an empty text; groups 10 and 11 both hold the point.
void MakeText(std::u16string_view style, int colour, int horizontal, int vertical, double x,
              double y, double z, double height, double rotation, double widthFactor,
              std::u16string_view text, std::u16string_view layer);
// Nothing for an empty text; a width factor other than 1 is written as a
// leading "\W<factor>;".
void MakeMText(std::u16string_view style, int colour, int attachment, double x, double y, double z,
               double height, double rotation, double widthFactor, double referenceWidth,
               std::u16string_view text, std::u16string_view layer);

// Old-style polyline: the header (made even while BuildError is set, after
// cancelling an unfinished complex entity), its vertices and SEQEND.
void BeginPolyline(std::u16string_view layer, std::u16string_view linetype, double linetypeScale,
                   int colour, double elevation, double width, double thickness, int closed,
                   int is3D, int plinegen, int smooth);
void MakeVertex(double x, double y, double z, double bulge, double width, int flags);
void MakeSeqEnd();

// LWPOLYLINE gathered in memory; EndLwPolyline makes it unless BuildError is
// set and forgets it in any case.
void BeginLwPolyline(int count, std::u16string_view layer, std::u16string_view linetype,
                     double linetypeScale, int colour, double elevation, double constantWidth,
                     double thickness, int plinegen, int closed);
void AddLwPolylineVertex(double x, double y, double bulge, double width);
// Extended data of one application with one integer at the list's end.
void AddLwPolylineXdata(std::u16string_view application, int value);
void EndLwPolyline();

// SPLINE gathered in memory.
void BeginSpline(int fitCount, int controlCount, int degree, int colour, double z, int closed);
void AddSplineControlPoint(double x, double y);
void AddSplineFitPoint(double x, double y);
void AddSplineKnot(double value);
void EndSpline();

// Clears BuildError and opens an anonymous block at (0, 0, 0).
void BeginAnonymousBlock();
// Ends the open block and inserts it, with extended data of application
// holding handle when withData is 1. A block left open while BuildError is
// set is cancelled.
void EndBlockAndInsert(double x, double y, double z, double rotation, std::u16string_view layer,
                       int withData, std::u16string_view application, std::u16string_view handle);

int GetBuildError();
void SetBuildError(int value);

// The host's ZOOM Window on the two corners; skipped while BuildError is set.
void ZoomWindow(double x1, double y1, double z1, double x2, double y2, double z2);
// A temporary vector on screen; the host's result.
int GrDrawVector(double x1, double y1, double x2, double y2, int colour, int highlight);

// The horizontal extent of a text in a style; 0 when the host cannot measure it.
double GetTextWidth(std::u16string_view text, double height, double widthFactor,
                    std::u16string_view style);
// The host's decimal form (rtos mode 2); "" when it gives none.
std::u16string RealToString(double value, int decimals);
// The same without trailing zeros (one decimal stays).
std::u16string RealToStringTrimmed(double value, int decimals);

// The in-memory polyline that offsets are taken from.
void CreateTempPolyline(int count, int closed);
void AddTempPolylineVertex(int index, double x, double y, double bulge);
// True with the one offset curve the host gives; the temporary polyline is
// discarded whatever the outcome.
bool GetTempPolylineOffset(double distance, std::unique_ptr<AcDbPolyline>& curve);

// The status-bar progress meter: mode 1 starts at 0, mode 0 continues where
// the meter was, any other mode only shows it.
void ProgressStart(std::u16string_view label, int count, int mode);
void ProgressStep();
void ProgressEnd();

// System-variable setters; a refusal is printed on the host's command line.
void SetSysVarReal(std::u16string_view name, double value);
void SetSysVarInt(std::u16string_view name, int value);
void SetSysVarText(std::u16string_view name, std::u16string_view value);
// CELTYPE to an existing linetype that differs from the current one.
void SetCurrentLinetype(std::u16string_view name);

} // namespace sorvan::plugin

// Drawing helpers shared by the LISP functions: the slope annotation and end
// ticks of a profile, text width fitting, rectangle corners, and polylines
// through the survey points of BoxList. The drawing ones report through
// BuildError and give -1 when a builder failed.
#pragma once

#include "CadSdk.h"
#include "ExtendedData.h"
#include "PlaneTypes.h"

#include <string>

namespace sorvan::plugin {

class CAlignment;

// (b - a) in percent (per mille with the flag) of |run| * scale; 0 for a run
// of 1e-10 or less.
double SlopeValue(double a, double b, double run, double scale, int perMille);
// A slope triangle whose hypotenuse ends at x: the hypotenuse from x - run to
// x, the slope text above it, the run text below it and the vertical leg
// from y1 to y2. Nothing for a run below 1e-10.
void DrawSlopeAnnotation(double x, double slope, double run, double y1, double y2,
                         std::u16string_view style, double height, double widthFactor,
                         int runDecimals, int perMille, int slopeDecimals);
// Two ticks of that length at x, hanging from top and standing on bottom.
void DrawEndTicks(double x, double top, double bottom, double length);
// The width factor that makes the text fit the maximum width; the factor as
// given when the text fits or when fitting would take it below 0.5.
double FitWidthFactor(std::u16string_view text, double height, double widthFactor,
                      std::u16string_view style, double maximumWidth);
// The corners of the rectangle about the centre: back right, front right,
// front left, back left, "front" being along the direction.
void RectangleCorners(double cx, double cy, double direction, double width, double length,
                      Point2D corners[4]);

// The record of a cross section connected to the alignment of that handle
// (a link names it) that names its axis vertex (the fourth integer): the
// section's record is read from its extended data of the registered
// application; false for any other entity.
bool ReadConnectedSection(const SdkName section, std::u16string_view alignmentHandle,
                          ProductObjectRecord& record);
// The vertex of the alignment at the section's vertex of that index; -1 when
// the section does not load, has no such vertex or the point is no vertex of
// the alignment.
int AxisVertexOfSection(const SdkName section, int sectionVertex, const CAlignment& alignment);
// Gives each vertex of the alignment where a connected cross section of the
// selection, linked to the alignment's handle, has its axis point the
// section's number. Sections without a usable record, or whose axis point is
// no vertex of the alignment, are skipped.
void TransferSectionNumbers(const SdkName selection, std::u16string_view alignmentHandle,
                            CAlignment& alignment);
// The direction of a cross section's linked object: the rotation of an
// anonymous block's insert; for a connected section (kind 1, index 0 or
// more) whose link was found, the section angle of the linked alignment at
// its vertex on the point; else the default.
double ObjectDirection(double defaultDirection, int kind, int index, Point3D point,
                       const SdkName linkedEntity, int found, const SdkName insertEntity,
                       int anonymous);

// The corners of a TEXT or ATTDEF (the host's text box turned by its
// rotation about its insertion point) or of an MTEXT (its extents about its
// insertion point by its attachment, along its direction), counter-clockwise
// from the lower left. 0 for any other entity or when the host gives no box.
int TextBoxCorners(const SdkName entity, Point2D corners[4]);
// A closed LWPOLYLINE of that width around the last entity's text box,
// widened by the margin on every side and along the text to at least the
// minimum length, on the entity's layer and colour. Rounded frames have
// quarter arcs of the margin's radius at their corners (eight vertices) and
// carry the sibling product's value 2, whose application the drawing must
// have registered.
void FrameLastEntity(int rounded, double margin, double width, double minimumLength);

// A polyline through the BoxList points in the band of halfWidth along the
// segment (ends widened by PointTolerance), in order along it: 1 when drawn,
// 0 with fewer than two points, -1 when a builder failed. With measure 1 the
// reference point gives the distances across to the first and last points and
// the index of the point it lies on (-1 none; with as3D its Z becomes the
// reference's z).
int DrawPointsAlongSegment(Point3D start, Point3D end, double halfWidth, std::u16string_view layer,
                           int as3D, int measure, Point3D& reference, int& index,
                           double& startDistance, double& endDistance);
// A polyline from first through second on to the nearest BoxList point within
// maxDistance and inside the window about the direction of travel, again and
// again. No point is taken twice; reaching the first point again closes the
// polyline. With snap3D the given points snap to survey points first and the
// polyline is 3-D. 1 when drawn, 0 for fewer than two points, -1 when a
// builder failed.
int ChainPointsToPolyline(Point3D& first, Point3D& second, double maxDistance, double window,
                          std::u16string_view layer, std::u16string_view linetype, int snap3D);

} // namespace sorvan::plugin

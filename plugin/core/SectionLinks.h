// What a cross section's record links it to: the longitudinal profile whose
// vertex takes its number, and the object whose direction it follows.
#pragma once

#include "CadSdk.h"
#include "ExtendedData.h"
#include "PlaneTypes.h"

#include <string_view>

namespace sorvan::plugin {

class CAlignment;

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

} // namespace sorvan::plugin

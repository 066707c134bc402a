#pragma once

#include "EntitySchema.h"

namespace cadhost {

// Entity lists hold angles in radians; DXF files hold most of them in degrees
// (ARC, TEXT, ATTRIB, MTEXT, INSERT, POINT, VERTEX, STYLE and LTYPE angles).
bool isDegreeAngleInDxf(const EntitySchema& schema, int code);

double radians(double degrees);
double degrees(double radians);

// Converts the angle groups of an object read from DXF to radians.
void anglesToRadians(const EntitySchema& schema, GroupList& groups);

} // namespace cadhost

// The terrain surface functions' work, apart from reading their LISP
// arguments: the surface built from a selection of 3D faces and meshes, and
// an entity draped on it.
#pragma once

#include "CadSdk.h"

#include <optional>
#include <string>

namespace sorvan::plugin {

class CSurface;

// True when the surface has points and faces to cut.
bool surfaceUsable(const CSurface& surface);

// Builds the plug-in's surface from the 3DFACE entities and the polyface and
// polygon meshes of the set (the sibling product's own meshes left out).
// RTNORM when the surface has points and faces afterwards; RTERROR for a set
// without entities, a user's break or a surface left without points or faces.
int BuildSurfaceFromSelection(const SdkName set);

// What the draped line is drawn with: a layer or linetype not given is the
// entity's own (an empty layer too).
struct DrapeOptions {
    bool progress = false;
    bool deleteSource = false;
    std::optional<std::u16string> layer;
    std::optional<std::u16string> linetype;
};

// Cuts the surface along a LINE, LWPOLYLINE or POLYLINE and draws the
// sections. With deleteSource the entity is deleted once every section was
// drawn. The last section polyline, or {0, 0} when nothing was drawn or the
// host refused a section; RTERROR when the surface is empty.
int DrapeEntityOnSurface(const SdkName entity, const DrapeOptions& options, SdkName lastSection);

} // namespace sorvan::plugin

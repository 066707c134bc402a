#pragma once

#include "Drawing.h"

#include <string>

namespace cadhost {

// The drawing as an ASCII DXF text of release 2000 (AC1015): header with the
// system variables saved in drawings, the symbol tables, block definitions,
// entities with their handles and extended data, and the objects a release
// 2000 file needs (dictionaries, layouts). Erased entities are left out. The
// text is ASCII only: every other character is written as "\U+XXXX".
std::string writeDxf(const Drawing& drawing);

} // namespace cadhost

#pragma once

#include "Drawing.h"

#include <functional>
#include <string>
#include <string_view>

namespace cadhost {

// The drawing as an ASCII DXF text of release 2000 (AC1015): header with the
// system variables saved in drawings, the symbol tables, block definitions,
// entities with their handles and extended data, and the objects a release
// 2000 file needs (dictionaries, layouts). Erased entities are left out. The
// text is ASCII only: every other character is written as "\U+XXXX".
std::string writeDxf(const Drawing& drawing);

// The same text handed to sink piece by piece (never all of it at once);
// false, and nothing more written, once the sink fails.
bool writeDxf(const Drawing& drawing, const std::function<bool(std::string_view)>& sink);

} // namespace cadhost

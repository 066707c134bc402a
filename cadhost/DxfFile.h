#pragma once

#include "DxfReader.h"

#include <string>

namespace cadhost {

// Reads a DXF file; the drawing takes the file's name and folder (DWGNAME,
// DWGPREFIX). A file that cannot be read, an empty file, a folder, anything
// else that is no regular file (a FIFO is never waited for) and a drawing
// larger than the memory at hand each give an error naming it.
DxfReadResult loadDxfFile(const std::string& path, const HostProfile& profile = {});

// Writes the drawing as DXF through a temporary file in the same folder that
// then replaces path (platform AtomicFile.h), so that a failed write leaves an
// existing file intact and no temporary file. A file that is read-only or
// locked by one of the program's processes is refused, as the program's
// other saves refuse it. Returns an error text, empty on success.
std::string saveDxfFile(const Drawing& drawing, const std::string& path);

} // namespace cadhost

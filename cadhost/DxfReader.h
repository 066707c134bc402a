#pragma once

#include "Drawing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadhost {

struct DxfReadResult {
    std::optional<Drawing> drawing;
    std::string error; // "line N: ..." when the file could not be read
    std::size_t errorLine = 0;
    std::vector<std::string> notes; // repairs made while reading
    bool ok() const { return drawing.has_value(); }
};

// Reads an ASCII DXF text (any version from R12 on): the header variables
// that mirror system variables, the LAYER, LTYPE, STYLE and APPID tables,
// block definitions and the entities this host keeps, with their handles and
// extended data. Entity types and tables the host does not keep are skipped.
// Malformed text (truncated, unknown group codes, values that are no numbers)
// gives an error naming the line; nothing is allocated by what a file claims.
DxfReadResult readDxf(std::string_view content, const HostProfile& profile = {});

} // namespace cadhost

#pragma once

#include "Drawing.h"

#include <string>
#include <vector>

namespace cadhost::test {

// One line per table record, block definition and entity, in the form that
// ezdxf/drawing_summary.py writes for the same drawing read by ezdxf (tables
// and blocks sorted by name, entities in order, numbers with 6 significant
// digits, angles in degrees, texts as ezdxf reads them from a 1252 file).
std::vector<std::string> drawingSummary(const Drawing& drawing);

} // namespace cadhost::test

// Block definitions taken from drawing files, for INSERT of a block the
// drawing does not have. DWG cannot be read here: a block file "NAME.dwg" is
// read from "NAME.dxf" beside it. The file's model-space entities become the
// block, its INSBASE the base point; layers, linetypes, text styles,
// applications and named blocks the entities need are copied first when the
// drawing lacks them.
#pragma once

#include "Drawing.h"

#include <string>

namespace cadhost::lisp {

// Defines block `name` in target from the file (".dwg" names are read from
// the ".dxf" beside them). Returns an error text, empty on success.
std::string defineBlockFromFile(cadhost::Drawing& target, const std::string& name,
                                const std::string& path);

} // namespace cadhost::lisp

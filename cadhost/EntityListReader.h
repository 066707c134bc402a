#pragma once

#include "ObjectBody.h"

#include <optional>
#include <string>

namespace cadhost {

// Group values the drawing supplies where a list leaves them out.
struct DrawingDefaults {
    std::string layer;     // CLAYER
    std::string textStyle; // TEXTSTYLE
    double textSize = 2.5; // TEXTSIZE
};

struct EntityListReading {
    ObjectBody body;
    EntityName name;                   // group -1, when the list names an object
    std::optional<std::string> layout; // group 410, when given
    bool hasType = false;              // the list gave group 0
    std::string error;                 // empty when the list was read
};

// Reads an entity list as entmake and entmod take it: the type from group 0
// (or knownSchema for a modification that leaves it out), the groups the type
// keeps brought to their value types, extended data after -3. Groups that
// only name other objects (-1, 5, 100, 102 sections, 330 and the other
// pointers) are skipped, as are valid DXF codes the type does not keep; an
// invalid code or a value of the wrong type is an error.
EntityListReading readEntityList(const GroupList& list, const EntitySchema* knownSchema = nullptr);

// Completes a body for storing: defaults, computed groups (vertex counts,
// text extents), required groups and value checks; applications given without
// data are dropped. Returns an error text,
// empty on success.
std::string completeBody(ObjectBody& body, const DrawingDefaults& defaults);

} // namespace cadhost

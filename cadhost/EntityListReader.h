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

// The group by group form of readEntityList for the entity types whose list
// it takes as given (no records, no joined texts, no sub-entities): a reader
// of a file fills the body without building a list first. Groups it would
// read otherwise than keeping them once as given (group 0, -1, 67, 410, 102
// sections, extended data, codes the type does not keep or a group given
// twice) and values of the wrong type make it give up; readEntityList then
// reads the whole list.
bool isPlainEntityType(const EntitySchema& schema);
enum class PlainGroup { Kept, Skipped, GiveUp };
// How far the groups of a plain body came in canonical order: the codes of a
// plain type rank apart, so a group that ranks after the last one can repeat
// none before it, and a body whose groups all came so needs no sort.
struct PlainOrder {
    int lastRank = -1;
    bool sorted = true;
};
// The body's last group, just read into it: kept, brought to its field's
// kind, or taken out again when skipped. After GiveUp the body is dropped.
PlainGroup addPlainGroup(ObjectBody& body, PlainOrder& order);
// The body in canonical order once every group is in.
void finishPlainBody(ObjectBody& body, const PlainOrder& order);

// Completes a body for storing: defaults, computed groups (vertex counts,
// text extents), required groups and value checks; applications given without
// data are dropped. Returns an error text,
// empty on success.
std::string completeBody(ObjectBody& body, const DrawingDefaults& defaults);

} // namespace cadhost

#pragma once

#include "EntitySchema.h"
#include "ExtendedData.h"
#include "Group.h"
#include "StoredGroups.h"

#include <string>

namespace cadhost {

// An object's own data in the form the database keeps: the type's schema,
// the groups in canonical order (common entity groups first, no handles,
// owners or subclass markers) and the extended data.
struct ObjectBody {
    const EntitySchema* schema = nullptr;
    GroupList groups;
    ExtendedData xdata;
    bool paperSpace = false;
};

// An object's body as the drawing keeps it: the groups packed into the
// drawing's GroupArena.
struct StoredBody {
    const EntitySchema* schema = nullptr;
    StoredGroups groups;
    ExtendedData xdata;
    bool paperSpace = false;
};

// A body of the type with the groups given (no extended data, model space).
ObjectBody makeBody(std::string_view type, GroupList groups);

// Rank of a group code within a type (common entity groups first); -1 for a
// code the type does not keep.
int groupRank(const EntitySchema& schema, int code);

// Sorts groups into canonical order; groups of equal rank keep their order.
void sortGroups(const EntitySchema& schema, GroupList& groups);

// Replaces, rank by rank, the groups of existing by those of update.
GroupList mergeGroups(const EntitySchema& schema, const GroupList& existing,
                      const GroupList& update);

} // namespace cadhost

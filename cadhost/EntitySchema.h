#pragma once

#include "Group.h"
#include "StoredGroups.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cadhost {

// The value type a group holds in the database.
enum class FieldKind { Int16, Int32, Real, String, Point2, Point3 };

// What an object type is within the drawing's structure.
enum class ObjectClass {
    Entity,      // a graphical entity of a space or a block definition
    SubEntity,   // VERTEX, ATTRIB and SEQEND, which follow their main entity
    BlockBegin,  // BLOCK
    BlockEnd,    // ENDBLK
    TableRecord, // LAYER, LTYPE, STYLE, APPID
};

struct FieldSpec {
    int code = 0;
    FieldKind kind = FieldKind::Real;
    int subclass = 0;        // index of the subclass marker the group is written under
    bool record = false;     // may repeat (a polyline vertex, a knot, a dash)
    bool sharesRank = false; // continues the record of the field before (a vertex's bulge)
    std::optional<Value> defaultValue;
    int rank = 0; // canonical position; the groups of one record share their rank
};

// The groups one object type holds, in the order the hosts list them. Groups
// of the common entity part (layer, colour, linetype...) are in
// commonEntityFields().
struct EntitySchema {
    std::string_view type;
    ObjectClass objectClass = ObjectClass::Entity;
    std::vector<std::string_view> subclassMarkers;
    std::vector<FieldSpec> fields;
    std::vector<int> required;

    // Whether the type is the name as the schemas spell it, compared in line:
    // the readers ask it of every object they make.
    bool is(std::string_view name) const {
        if (type.size() != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (type[i] != name[i])
                return false;
        return true;
    }

    const FieldSpec* field(int code) const;
    // Rank of a group code within the type (common entity groups first); -1
    // for a code the type does not keep.
    int rank(int code) const {
        return code >= 0 && std::size_t(code) < ranks.size() ? ranks[std::size_t(code)] : -1;
    }
    // The field that keeps the code in the type: for an entity a common
    // entity field before one of its own; null for a code the type does not
    // keep.
    const FieldSpec* keptField(int code) const {
        return code >= 0 && std::size_t(code) < keptFields.size() ? keptFields[std::size_t(code)]
                                                                  : nullptr;
    }

    // By group code, filled once when the schemas are made: readers look up
    // every group they read.
    std::vector<std::int16_t> ranks = {};
    std::vector<const FieldSpec*> keptFields = {};
    // The place of the schema in allSchemas(), for tables kept by type.
    std::size_t index = 0;
};

// The schema of a type name (any case); null for a type the host does not keep.
const EntitySchema* findSchema(std::string_view type);
// Every schema, each at its index.
const std::vector<EntitySchema>& allSchemas();

// Groups every graphical entity may carry in its common part (subclass
// AcDbEntity), ranked before the groups of any type.
const std::vector<FieldSpec>& commonEntityFields();
const FieldSpec* commonEntityField(int code);

// Visits the groups of an object's body with the subclass markers (group
// 100) of its type in front of the groups they introduce; common entity
// groups come first, without a marker (the caller gives AcDbEntity).
void forEachWithSubclassMarkers(const EntitySchema& schema, const GroupList& groups,
                                const GroupVisitor& visit);
void forEachWithSubclassMarkers(const EntitySchema& schema, const StoredGroups& groups,
                                const GroupVisitor& visit);

} // namespace cadhost

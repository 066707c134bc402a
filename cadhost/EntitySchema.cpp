/*
 * Builds the tables that say which group codes each object type holds, and uses them to look up
 * types and to put subclass markers into a run of groups. buildSchemas lists the types, ranked
 * numbers their fields and indexByCode fills the tables by code; the result stays in a static
 * behind allSchemas. While it is being built, indexByCode calls commonEntityFields, so that list
 * must not depend on allSchemas in turn. findSchema hands out pointers into the static list, which
 * therefore has to stay unchanged. visitWithSubclassMarkers uses each field's subclass index to
 * decide when a marker is due.
 */
#include "EntitySchema.h"

#include "GroupCodes.h"
#include "TextCase.h"

#include <array>
#include <unordered_map>

namespace cadhost {

namespace {

using K = FieldKind;

// The braces fill FieldSpec by position, so a member added or moved there must be matched in all
// four makers. The rank stays 0 until ranked sets it.
FieldSpec f(int code, FieldKind kind, int subclass = 0) {
    return {code, kind, subclass, false, false, std::nullopt, 0};
}

// The default's type has to suit kind, as std::int16_t{0} does for Int16; nothing in this maker
// compares the two.
FieldSpec fd(int code, FieldKind kind, Value defaultValue, int subclass = 0) {
    return {code, kind, subclass, false, false, std::move(defaultValue), 0};
}

// A group that may repeat; rc continues the record of the group before it.
FieldSpec r(int code, FieldKind kind, int subclass = 0) {
    return {code, kind, subclass, true, false, std::nullopt, 0};
}

// Sets sharesRank, so ranked gives the field the number of the one listed before it. It must
// therefore directly follow its r field or another rc of the same record.
FieldSpec rc(int code, FieldKind kind, int subclass = 0) {
    return {code, kind, subclass, true, true, std::nullopt, 0};
}

const Point3 Origin{0, 0, 0};

// Ranks follow the list order; the groups of one record share its rank.
EntitySchema ranked(EntitySchema schema, int firstRank = 100) {
    // The counter goes up before it is stored, so the first field gets firstRank + 1. For
    // LWPOLYLINE, 90, 70, 43, 38 and 39 get 101 to 105, then 10, 40, 41, 42 and 91 all get 106,
    // and 210 gets 107.
    int rank = firstRank;
    for (FieldSpec& spec : schema.fields) {
        if (!spec.sharesRank)
            ++rank;
        spec.rank = rank;
    }
    return schema;
}

// Fields common to TEXT, ATTRIB and ATTDEF, all of subclass 0. They take ranks 101 to 112, so what
// those schemas append ranks after them, such as TEXT's 73 at 113.
std::vector<FieldSpec> textFields() {
    return {f(39, K::Real),
            f(10, K::Point3),
            f(40, K::Real),
            f(1, K::String),
            fd(50, K::Real, 0.0),
            fd(41, K::Real, 1.0),
            fd(51, K::Real, 0.0),
            f(7, K::String),
            fd(71, K::Int16, std::int16_t{0}),
            fd(72, K::Int16, std::int16_t{0}),
            f(11, K::Point3),
            fd(210, K::Point3, ZAxis)};
}

// The rank and the kept field of every code 0 to LargestDxfCode: common entity fields
// rank as given but a field of the type's own outranks them, while a common
// field is kept first (the first field of a code in each list).
void indexByCode(EntitySchema& schema) {
    // Codes without a field keep rank -1 and a null field, the same answers rank() and keptField()
    // give outside the table. A spec's code is used below as an unchecked subscript, so it must
    // lie within 0 to LargestDxfCode.
    schema.ranks.assign(LargestDxfCode + 1, -1);
    schema.keptFields.assign(LargestDxfCode + 1, nullptr);
    const auto index = [&schema](const std::vector<FieldSpec>& fields) {
        for (const FieldSpec& spec : fields) {
            schema.ranks[std::size_t(spec.code)] = static_cast<std::int16_t>(spec.rank);
            // The pointer aims into the fields vector itself. Moving a schema keeps that buffer,
            // but a copy would still point at the fields of its source, and adding fields after
            // this step could leave the pointers dangling.
            if (!schema.keptFields[std::size_t(spec.code)])
                schema.keptFields[std::size_t(spec.code)] = &spec;
        }
    };
    // Table records reuse some common codes for fields of their own. If they were indexed here
    // too, keptField(62) of LAYER would give the common field, which has no default, instead of
    // LAYER's own with default 7.
    if (schema.objectClass != ObjectClass::TableRecord)
        index(commonEntityFields());
    index(schema.fields);
}

// Each entry gives type name, class, subclass markers, fields and required codes, in that order.
// The order of the fields sets their ranks, and a maker's subclass argument is a position in the
// marker list, so neither list can be reordered freely.
std::vector<EntitySchema> buildSchemas() {
    std::vector<EntitySchema> all;
    all.push_back({"LINE",
                   ObjectClass::Entity,
                   {"AcDbLine"},
                   {f(39, K::Real), f(10, K::Point3), f(11, K::Point3), fd(210, K::Point3, ZAxis)},
                   {10, 11}});
    all.push_back({"POINT",
                   ObjectClass::Entity,
                   {"AcDbPoint"},
                   {f(10, K::Point3), f(39, K::Real), fd(210, K::Point3, ZAxis), f(50, K::Real)},
                   {10}});
    all.push_back({"CIRCLE",
                   ObjectClass::Entity,
                   {"AcDbCircle"},
                   {f(39, K::Real), f(10, K::Point3), f(40, K::Real), fd(210, K::Point3, ZAxis)},
                   {10, 40}});
    // 50 and 51 carry subclass 1 and so come under AcDbArc; the fields before them stay under
    // AcDbCircle.
    all.push_back({"ARC",
                   ObjectClass::Entity,
                   {"AcDbCircle", "AcDbArc"},
                   {f(39, K::Real), f(10, K::Point3), f(40, K::Real), fd(210, K::Point3, ZAxis),
                    f(50, K::Real, 1), f(51, K::Real, 1)},
                   {10, 40, 50, 51}});
    {
        // The two equal markers are separate positions. 73 belongs to the second, so AcDbText is
        // written again before 73, or at the end when the object has no 73.
        EntitySchema text{
            "TEXT", ObjectClass::Entity, {"AcDbText", "AcDbText"}, textFields(), {10, 40, 1}};
        text.fields.push_back(fd(73, K::Int16, std::int16_t{0}, 1));
        all.push_back(std::move(text));
    }
    {
        EntitySchema attrib{"ATTRIB",
                            ObjectClass::SubEntity,
                            {"AcDbText", "AcDbAttribute"},
                            textFields(),
                            {10, 40, 1, 2}};
        attrib.fields.push_back(f(2, K::String, 1));
        attrib.fields.push_back(fd(70, K::Int16, std::int16_t{0}, 1));
        attrib.fields.push_back(fd(73, K::Int16, std::int16_t{0}, 1));
        attrib.fields.push_back(fd(74, K::Int16, std::int16_t{0}, 1));
        all.push_back(std::move(attrib));
    }
    {
        EntitySchema attdef{"ATTDEF",
                            ObjectClass::Entity,
                            {"AcDbText", "AcDbAttributeDefinition"},
                            textFields(),
                            {10, 40, 2}};
        attdef.fields.push_back(f(3, K::String, 1));
        attdef.fields.push_back(f(2, K::String, 1));
        attdef.fields.push_back(fd(70, K::Int16, std::int16_t{0}, 1));
        attdef.fields.push_back(fd(73, K::Int16, std::int16_t{0}, 1));
        attdef.fields.push_back(fd(74, K::Int16, std::int16_t{0}, 1));
        // textFields gives code 1 no default, and ATTDEF, unlike TEXT and ATTRIB, does not list it
        // as required, so it receives a default here, on this copy alone.
        for (FieldSpec& spec : attdef.fields)
            if (spec.code == 1)
                spec.defaultValue = std::string();
        all.push_back(std::move(attdef));
    }
    all.push_back({"MTEXT",
                   ObjectClass::Entity,
                   {"AcDbMText"},
                   {f(10, K::Point3), f(40, K::Real), fd(41, K::Real, 0.0),
                    fd(71, K::Int16, std::int16_t{1}), fd(72, K::Int16, std::int16_t{1}),
                    f(3, K::String), fd(1, K::String, std::string()), f(7, K::String),
                    fd(210, K::Point3, ZAxis), f(11, K::Point3), f(42, K::Real), f(43, K::Real),
                    fd(50, K::Real, 0.0), fd(73, K::Int16, std::int16_t{1}), fd(44, K::Real, 1.0)},
                   {10}});
    all.push_back({"INSERT",
                   ObjectClass::Entity,
                   {"AcDbBlockReference"},
                   {f(66, K::Int16), f(2, K::String), f(10, K::Point3), fd(41, K::Real, 1.0),
                    fd(42, K::Real, 1.0), fd(43, K::Real, 1.0), fd(50, K::Real, 0.0),
                    fd(70, K::Int16, std::int16_t{0}), fd(71, K::Int16, std::int16_t{0}),
                    fd(44, K::Real, 0.0), fd(45, K::Real, 0.0), fd(210, K::Point3, ZAxis)},
                   {2, 10}});
    // Has no markers or fields of its own, so the common entity codes are all it keeps.
    all.push_back({"SEQEND", ObjectClass::SubEntity, {}, {}, {}});
    all.push_back({"LWPOLYLINE",
                   ObjectClass::Entity,
                   {"AcDbPolyline"},
                   {f(90, K::Int32), fd(70, K::Int16, std::int16_t{0}), f(43, K::Real),
                    fd(38, K::Real, 0.0), f(39, K::Real), r(10, K::Point2), rc(40, K::Real),
                    rc(41, K::Real), rc(42, K::Real), rc(91, K::Int32), fd(210, K::Point3, ZAxis)},
                   {10}});
    // The marker listed here is not the one written: markerGroups chooses it from the flags in
    // group 70.
    all.push_back({"POLYLINE",
                   ObjectClass::Entity,
                   {"AcDb2dPolyline"},
                   {fd(66, K::Int16, std::int16_t{1}), fd(10, K::Point3, Origin), f(39, K::Real),
                    fd(70, K::Int16, std::int16_t{0}), fd(40, K::Real, 0.0), fd(41, K::Real, 0.0),
                    fd(71, K::Int16, std::int16_t{0}), fd(72, K::Int16, std::int16_t{0}),
                    fd(73, K::Int16, std::int16_t{0}), fd(74, K::Int16, std::int16_t{0}),
                    fd(75, K::Int16, std::int16_t{0}), fd(210, K::Point3, ZAxis)},
                   {}});
    all.push_back(
        {"VERTEX",
         ObjectClass::SubEntity,
         {"AcDbVertex"},
         {fd(10, K::Point3, Origin), fd(40, K::Real, 0.0), fd(41, K::Real, 0.0),
          fd(42, K::Real, 0.0), fd(70, K::Int16, std::int16_t{0}), fd(50, K::Real, 0.0),
          f(71, K::Int16), f(72, K::Int16), f(73, K::Int16), f(74, K::Int16), f(91, K::Int32)},
         {}});
    all.push_back({"3DFACE",
                   ObjectClass::Entity,
                   {"AcDbFace"},
                   {f(10, K::Point3), f(11, K::Point3), f(12, K::Point3), f(13, K::Point3),
                    fd(70, K::Int16, std::int16_t{0})},
                   {10, 11, 12}});
    // The four lists at the end repeat independently. Each is an r field with its own rank, 40 at
    // 112, 41 at 113, 10 at 114 and 11 at 115, whereas the vertex groups of LWPOLYLINE share one.
    all.push_back(
        {"SPLINE",
         ObjectClass::Entity,
         {"AcDbSpline"},
         {fd(210, K::Point3, ZAxis), fd(70, K::Int16, std::int16_t{0}),
          fd(71, K::Int16, std::int16_t{3}), f(72, K::Int16), f(73, K::Int16), f(74, K::Int16),
          fd(42, K::Real, 1e-10), fd(43, K::Real, 1e-10), fd(44, K::Real, 1e-10), f(12, K::Point3),
          f(13, K::Point3), r(40, K::Real), r(41, K::Real), r(10, K::Point3), r(11, K::Point3)},
         {}});
    all.push_back({"BLOCK",
                   ObjectClass::BlockBegin,
                   {"AcDbBlockBegin"},
                   {f(2, K::String), fd(70, K::Int16, std::int16_t{0}), fd(10, K::Point3, Origin),
                    f(3, K::String), fd(1, K::String, std::string()), f(4, K::String)},
                   {2}});
    all.push_back({"ENDBLK", ObjectClass::BlockEnd, {"AcDbBlockEnd"}, {}, {}});
    all.push_back(
        {"LAYER",
         ObjectClass::TableRecord,
         {"AcDbLayerTableRecord"},
         {f(2, K::String), fd(70, K::Int16, std::int16_t{0}), fd(62, K::Int16, std::int16_t{7}),
          f(420, K::Int32), fd(6, K::String, std::string("Continuous")), f(290, K::Int16),
          fd(370, K::Int16, std::int16_t{-3})},
         {2}});
    // A record starts at 49, and the rc fields after it, 74 to 9, share its rank 107.
    all.push_back(
        {"LTYPE",
         ObjectClass::TableRecord,
         {"AcDbLinetypeTableRecord"},
         {f(2, K::String), fd(70, K::Int16, std::int16_t{0}), fd(3, K::String, std::string()),
          fd(72, K::Int16, std::int16_t{65}), f(73, K::Int16), fd(40, K::Real, 0.0), r(49, K::Real),
          rc(74, K::Int16), rc(75, K::Int16), rc(46, K::Real), rc(50, K::Real), rc(44, K::Real),
          rc(45, K::Real), rc(9, K::String)},
         {2}});
    all.push_back({"STYLE",
                   ObjectClass::TableRecord,
                   {"AcDbTextStyleTableRecord"},
                   {f(2, K::String), fd(70, K::Int16, std::int16_t{0}), fd(40, K::Real, 0.0),
                    fd(41, K::Real, 1.0), fd(50, K::Real, 0.0), fd(71, K::Int16, std::int16_t{0}),
                    fd(42, K::Real, 2.5), fd(3, K::String, std::string("txt")),
                    fd(4, K::String, std::string())},
                   {2}});
    all.push_back({"BLOCK_RECORD",
                   ObjectClass::TableRecord,
                   {"AcDbBlockTableRecord"},
                   {f(2, K::String)},
                   {2}});
    all.push_back({"APPID",
                   ObjectClass::TableRecord,
                   {"AcDbRegAppTableRecord"},
                   {f(2, K::String), fd(70, K::Int16, std::int16_t{0})},
                   {2}});
    // The order matters: indexByCode copies the ranks that ranked has just set, and takes
    // addresses of fields that are already back in their place in the list.
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = ranked(std::move(all[i]));
        indexByCode(all[i]);
        all[i].index = i;
    }
    return all;
}

std::vector<FieldSpec> buildCommonFields() {
    // This schema only carries the list through ranked. Starting from 0 gives ranks 1 for code 8
    // up to 9 for code 440, all below 101, the lowest rank of a type's own field.
    EntitySchema common{"",
                        ObjectClass::Entity,
                        {},
                        {f(8, K::String), f(6, K::String), f(62, K::Int16), f(370, K::Int16),
                         f(48, K::Real), f(60, K::Int16), f(420, K::Int32), f(430, K::String),
                         f(440, K::Int32)},
                        {}};
    return ranked(std::move(common), 0).fields;
}

std::string_view polylineMarker(int flags) {
    // Several bits may be set, so the order decides: 64 wins over 16, and 16 over 8. Flags 80 (64
    // + 16) give AcDbPolyFaceMesh, while flags 1 fall through to AcDb2dPolyline.
    if (flags & 64)
        return "AcDbPolyFaceMesh";
    if (flags & 16)
        return "AcDbPolygonMesh";
    if (flags & 8)
        return "AcDb3dPolyline";
    return "AcDb2dPolyline";
}

std::vector<std::string_view> vertexMarkers(int flags) {
    // Mask 192 looks at bits 128 and 64 together. 128 without 64 gives a single marker and no
    // AcDbVertex. Both bits must be tested before 64 by itself below, or flags 192 would yield
    // AcDbPolygonMeshVertex.
    if ((flags & 192) == 128)
        return {"AcDbFaceRecord"};
    if (flags & 32)
        return {"AcDbVertex", "AcDb3dPolylineVertex"};
    if ((flags & 192) == 192)
        return {"AcDbVertex", "AcDbPolyFaceMeshVertex"};
    if (flags & 64)
        return {"AcDbVertex", "AcDbPolygonMeshVertex"};
    return {"AcDbVertex", "AcDb2dVertex"};
}

} // namespace

// Scans the type's own fields only; unlike keptField it does not find common entity codes.
const FieldSpec* EntitySchema::field(int code) const {
    for (const FieldSpec& spec : fields)
        if (spec.code == code)
            return &spec;
    return nullptr;
}

// Tries the last type found, then an exact look-up, then a scan that ignores case. A name such as
// "line" is found only by the scan, which leaves last alone: is() compares exactly and would not
// match that spelling next time either.
const EntitySchema* findSchema(std::string_view type) {
    // Names as the schemas spell them, which files and lists mostly use,
    // found in one look-up; the first schema of a name, as a search finds it.
    static const auto byName = [] {
        // The keys are views of string literals and the values point into the static list, so
        // neither can dangle while the map is in use.
        std::unordered_map<std::string_view, const EntitySchema*> names;
        for (const EntitySchema& schema : allSchemas())
            names.emplace(schema.type, &schema);
        return names;
    }();
    // Readers mostly ask for the type they asked for last.
    thread_local const EntitySchema* last = nullptr;
    if (last && last->is(type))
        return last;
    // Each thread has its own last, so setting it needs no lock.
    if (const auto found = byName.find(type); found != byName.end())
        return last = found->second;
    for (const EntitySchema& schema : allSchemas())
        if (equalsIgnoringCase(schema.type, type))
            return &schema;
    return nullptr;
}

const std::vector<EntitySchema>& allSchemas() {
    static const std::vector<EntitySchema> all = buildSchemas();
    return all;
}

// The keptFields of entity schemas point into this vector, so it must remain one static list that
// nobody changes.
const std::vector<FieldSpec>& commonEntityFields() {
    static const std::vector<FieldSpec> fields = buildCommonFields();
    return fields;
}

const FieldSpec* commonEntityField(int code) {
    for (const FieldSpec& spec : commonEntityFields())
        if (spec.code == code)
            return &spec;
    return nullptr;
}

namespace {

// The position of an inner vector is the subclass number its markers introduce. VERTEX can have
// two markers at position 0, because all its fields have subclass 0 and both markers must precede
// the first of them.
template <typename Groups>
std::vector<std::vector<std::string_view>> markerGroups(const EntitySchema& schema,
                                                        const Groups& groups) {
    // A missing 70 counts as 0, which gives the 2d markers for POLYLINE and VERTEX.
    const int flags = findInteger(groups, 70).value_or(0);
    if (schema.type == "POLYLINE")
        return {{polylineMarker(flags)}};
    if (schema.type == "VERTEX")
        return {vertexMarkers(flags)};
    std::vector<std::vector<std::string_view>> markers;
    for (std::string_view marker : schema.subclassMarkers)
        markers.push_back({marker});
    return markers;
}

// Walks the groups once in the order given. An ARC with 8, 10, 40, 50, 51 comes out as 8,
// AcDbCircle, 10, 40, AcDbArc, 50, 51. Nothing is sorted and no marker position is written twice,
// so groups must arrive with lower subclasses first; a 40 after the 50 would stand under AcDbArc.
template <typename Groups>
void visitWithSubclassMarkers(const EntitySchema& schema, const Groups& groups,
                              const GroupVisitor& visit) {
    const auto markers = markerGroups(schema, groups);
    std::size_t next = 0;
    const auto writeMarkersUpTo = [&](std::size_t subclass) {
        // Markers passed over are written too, so a subclass 1 group that comes first still has
        // marker 0 ahead of its own.
        for (; next <= subclass && next < markers.size(); ++next)
            for (std::string_view marker : markers[next])
                visit(Group(100, std::string(marker)));
    };
    // In a table record a common code is an ordinary field: LAYER's 62 must bring out
    // AcDbLayerTableRecord before it.
    const bool isEntity = schema.objectClass != ObjectClass::TableRecord;
    for (const Group& group : groups) {
        // Once every marker is out, no group needs its subclass looked up.
        if (next < markers.size() && !(isEntity && commonEntityField(group.code))) {
            // A code the schema does not list counts as subclass 0 and so follows the first
            // marker.
            const FieldSpec* spec = schema.field(group.code);
            writeMarkersUpTo(spec ? static_cast<std::size_t>(spec->subclass) : 0);
        }
        visit(group);
    }
    // Writes markers no group called for: an ARC without 50 and 51 still ends with AcDbArc, and an
    // ENDBLK with only common groups still gets AcDbBlockEnd.
    writeMarkersUpTo(markers.size());
}

} // namespace

void forEachWithSubclassMarkers(const EntitySchema& schema, const GroupList& groups,
                                const GroupVisitor& visit) {
    visitWithSubclassMarkers(schema, groups, visit);
}

void forEachWithSubclassMarkers(const EntitySchema& schema, const StoredGroups& groups,
                                const GroupVisitor& visit) {
    visitWithSubclassMarkers(schema, groups, visit);
}

} // namespace cadhost

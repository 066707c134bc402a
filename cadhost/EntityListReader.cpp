/*
 * Turns DXF group lists into object bodies in two stages. Reading resolves the type, brings each
 * kept group to its field's value kind and settles repeats, records and joined texts, either from
 * a whole list or, for simple types, group by group with the list as fallback. Completion then
 * takes a body whose values already have their kinds, adds the missing groups, refuses bad ones
 * and works out counts and extents. Both stages leave the groups in the schema's canonical order,
 * and completion relies on the schema pointer that reading has set.
 */
#include "EntityListReader.h"

#include "GroupCodes.h"
#include "TextCase.h"
#include "TextExtents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cadhost {

namespace {

bool finite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Gives the value as the exact alternative the field stores, or nothing when it does not fit.
// Later code reads a body's values by their kind without asking again, so no group may enter a
// body past this conversion or the matching test in ofKind.
std::optional<Value> coerce(const Value& value, FieldKind kind) {
    switch (kind) {
    case FieldKind::Int16: {
        const auto v = integerValue(value);
        // An integer outside -32768 to 32767 is refused; the cast below would turn 40000 into
        // -25536.
        if (!v || *v < std::numeric_limits<std::int16_t>::min() ||
            *v > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        return static_cast<std::int16_t>(*v);
    }
    case FieldKind::Int32: {
        const auto v = integerValue(value);
        return v ? std::optional<Value>(*v) : std::nullopt;
    }
    case FieldKind::Real: {
        const auto v = realValue(value);
        return v && std::isfinite(*v) ? std::optional<Value>(*v) : std::nullopt;
    }
    case FieldKind::String: {
        const std::string* v = stringValue(value);
        return v ? std::optional<Value>(*v) : std::nullopt;
    }
    case FieldKind::Point2: {
        const auto v = pointValue(value);
        // The z is tested before it is dropped, so a non-finite z refuses the group even for a
        // field that keeps only x and y.
        return v && finite(*v) ? std::optional<Value>(Point2{v->x, v->y}) : std::nullopt;
    }
    case FieldKind::Point3: {
        const auto v = pointValue(value);
        return v && finite(*v) ? std::optional<Value>(*v) : std::nullopt;
    }
    }
    return std::nullopt;
}

// Whether the value is already of the kind, as coerce would give it.
bool ofKind(const Value& value, FieldKind kind) {
    // Lets addPlainGroup leave a value where it is instead of converting and copying it. The tests
    // for finite numbers have to match those of coerce, or a NaN would be kept on this path and
    // refused by readEntityList.
    switch (kind) {
    case FieldKind::Int16:
        return std::holds_alternative<std::int16_t>(value);
    case FieldKind::Int32:
        return std::holds_alternative<std::int32_t>(value);
    case FieldKind::Real: {
        const double* v = std::get_if<double>(&value);
        return v && std::isfinite(*v);
    }
    case FieldKind::String:
        return std::holds_alternative<std::string>(value);
    case FieldKind::Point2: {
        const Point2* v = std::get_if<Point2>(&value);
        return v && std::isfinite(v->x) && std::isfinite(v->y);
    }
    case FieldKind::Point3: {
        const Point3* v = std::get_if<Point3>(&value);
        return v && finite(*v);
    }
    }
    return false;
}

// One vertex of a lightweight polyline while its list is read.
struct LwVertex {
    // Kept as the value coerce gave, so it goes back into the group list in the field's own kind.
    Value point;
    double startWidth = 0;
    double endWidth = 0;
    double bulge = 0;
    // Written back only when the list gave one, unlike the widths and the bulge, which are written
    // as 0 when left out.
    std::optional<std::int32_t> identifier;
};

// Shared by the room count, the list reading and addPlainGroup, so that the same codes are passed
// over on each path and not refused as unknown.
bool skippedCode(int code) {
    return code == -1 || code == -2 || code == 5 || code == 100 || isPointerCode(code) ||
           code == 999;
}

// Collects groups by the rules of the type: a repeated single group keeps its
// last value, records are appended, an MTEXT's chunks (3) and final text (1)
// are joined, a lightweight polyline's vertex groups form vertices.
class BodyCollector {
public:
    // Room for the groups the list may give and the defaults the body may be
    // completed with, so that the stored list is allocated once and no larger
    // than it needs.
    BodyCollector(const EntitySchema& schema, const GroupList& list)
        : schema_(schema), lightweightPolyline_(schema.is("LWPOLYLINE")),
          multilineText_(schema.is("MTEXT")) {
        std::size_t kept = 0;
        for (const Group& group : list) {
            // Extended data follows -3 and is stored apart from the groups, so the count stops
            // where the reading does.
            if (group.code == -3)
                break;
            if (group.code != 0 && group.code != 102 && !skippedCode(group.code))
                ++kept;
        }
        for (const FieldSpec& field : schema.fields)
            if (field.defaultValue)
                ++kept;
        groups_.reserve(kept + 1); // and the layer
    }

    void add(Group group, const FieldSpec& spec) {
        // The record mark tells the vertex groups from those that belong to the polyline as a
        // whole, which go on to the rules below.
        if (lightweightPolyline_ && spec.record) {
            addVertexGroup(group);
            return;
        }
        // Chunks are joined in the order they come: 3 "ab", 3 "cd", 1 "ef" give "abcdef". The
        // string is read without a test because coerce has run before.
        if (multilineText_ && (group.code == 3 || group.code == 1)) {
            text_ += *stringValue(group.value);
            textGiven_ = true;
            return;
        }
        // Only single groups are looked up. Records, such as the many points of a spline, must all
        // stay and in the order given.
        if (!spec.record) {
            auto existing = std::find_if(groups_.begin(), groups_.end(),
                                         [&](const Group& g) { return g.code == group.code; });
            if (existing != groups_.end()) {
                *existing = std::move(group);
                return;
            }
        }
        groups_.push_back(std::move(group));
    }

    // Adds the groups held back while reading and sorts the whole. It moves the groups out, so it
    // can be called only once. A vertex given as a point alone comes out as 10, then 40, 41 and 42
    // with 0.
    GroupList finish() {
        // The flag tells an empty text from none: without any 1 or 3 no group 1 is made, and
        // completeBody can still see that it is missing.
        if (textGiven_)
            groups_.emplace_back(1, text_);
        for (const LwVertex& v : vertices_) {
            groups_.emplace_back(10, v.point);
            groups_.emplace_back(40, v.startWidth);
            groups_.emplace_back(41, v.endWidth);
            groups_.emplace_back(42, v.bulge);
            if (v.identifier)
                groups_.emplace_back(91, *v.identifier);
        }
        sortGroups(schema_, groups_);
        // A member is not moved on return by itself; without std::move the whole list would be
        // copied.
        return std::move(groups_);
    }

private:
    // A 10 opens a vertex and the groups after it belong to that vertex until the next 10. So 10
    // A, 42 0.5, 10 B gives A the bulge 0.5 and B the bulge 0. std::get throws on another kind, so
    // the values must have been through coerce.
    void addVertexGroup(const Group& group) {
        if (group.code == 10) {
            vertices_.push_back(LwVertex{group.value, 0, 0, 0, std::nullopt});
            return;
        }
        // Widths or bulges ahead of the first point have no vertex to go to and are dropped
        // without an error.
        if (vertices_.empty())
            return;
        LwVertex& v = vertices_.back();
        if (group.code == 40)
            v.startWidth = std::get<double>(group.value);
        else if (group.code == 41)
            v.endWidth = std::get<double>(group.value);
        else if (group.code == 42)
            v.bulge = std::get<double>(group.value);
        else if (group.code == 91)
            v.identifier = std::get<std::int32_t>(group.value);
    }

    // Held by reference, so the schema has to outlive the collector.
    const EntitySchema& schema_;
    const bool lightweightPolyline_;
    const bool multilineText_;
    GroupList groups_;
    std::vector<LwVertex> vertices_;
    std::string text_;
    bool textGiven_ = false;
};

// Counts the groups of one code and stops at 32767, where a 16-bit count would otherwise wrap to a
// negative number.
std::int16_t countOf(const GroupList& groups, int code) {
    const auto n =
        std::count_if(groups.begin(), groups.end(), [&](const Group& g) { return g.code == code; });
    return static_cast<std::int16_t>(std::min<std::ptrdiff_t>(n, 32767));
}

// Overwrites the first group of the code, so a count given in the list yields to the one worked
// out. A missing group is appended at the end, which can break the canonical order.
void setGroup(GroupList& groups, int code, Value value) {
    for (Group& g : groups)
        if (g.code == code) {
            g.value = std::move(value);
            return;
        }
    groups.emplace_back(code, std::move(value));
}

// Zero fails as well as a negative number: a circle with 40 of 0 gives "CIRCLE needs a positive
// radius". A missing value passes, since that is for the list of required groups to refuse.
std::string checkPositive(const ObjectBody& body, int code, const char* what) {
    const auto value = findReal(body.groups, code);
    if (value && *value <= 0)
        return std::string(body.schema->type) + " needs a positive " + what;
    return {};
}

// The groups a type's bodies have worked out of others.
enum class Computed {
    None,
    VertexCount,
    SplineCounts,
    DashCount,
    BlockName,
    // This and Alignment only fill in a missing group and are handled in completeBody; the counts,
    // the block name and the text size go through computeGroups and replace what the body holds.
    FourthCorner,
    Alignment,
    MTextSize
};

// The word for the error text is not owned; it has to point to a string literal or something that
// lives as long.
struct PositiveValue {
    int code;
    const char* what;
};

// What completing a body of one type takes, decided once for each type: the
// groups completion asks for are found in one pass over a body, each code
// with a bit of its own.
struct Completion {
    // False for table records, which get no default layer.
    bool entity = false;
    bool textStyle = false; // group 7 from the drawing's text style
    bool textSize = false;  // group 40 from the drawing's text size
    // These point into the schemas' own field lists, so the schemas must stay in place as long as
    // the completions are used.
    std::vector<const FieldSpec*> defaults;
    std::vector<PositiveValue> positives;
    Computed computed = Computed::None;
    std::vector<std::int8_t> bitByCode; // -1 for a code not asked for

    // Gives 0 for a code without a bit, which leaves a mask unchanged when combined and makes any
    // test against it say "missing".
    std::uint64_t bit(int code) const {
        if (code < 0 || std::size_t(code) >= bitByCode.size() || bitByCode[std::size_t(code)] < 0)
            return 0;
        return std::uint64_t(1) << bitByCode[std::size_t(code)];
    }
};

Completion completionOf(const EntitySchema& schema) {
    Completion c;
    c.entity = schema.objectClass != ObjectClass::TableRecord;
    c.textStyle =
        schema.is("TEXT") || schema.is("ATTRIB") || schema.is("ATTDEF") || schema.is("MTEXT");
    c.textSize = schema.is("MTEXT");
    for (const FieldSpec& spec : schema.fields)
        if (spec.defaultValue)
            c.defaults.push_back(&spec);
    struct TypePositive {
        std::string_view type;
        PositiveValue check;
    };
    // A type may have several rows; they are checked in this order and the first failure is the
    // one reported.
    static constexpr TypePositive Positives[] = {
        {"CIRCLE", {40, "radius"}},       {"ARC", {40, "radius"}},   {"TEXT", {40, "height"}},
        {"ATTRIB", {40, "height"}},       {"MTEXT", {40, "height"}}, {"TEXT", {41, "width factor"}},
        {"ATTRIB", {41, "width factor"}}, {"ATTDEF", {40, "height"}}};
    for (const TypePositive& positive : Positives)
        if (schema.is(positive.type))
            c.positives.push_back(positive.check);
    if (schema.is("LWPOLYLINE"))
        c.computed = Computed::VertexCount;
    else if (schema.is("SPLINE"))
        c.computed = Computed::SplineCounts;
    else if (schema.is("LTYPE"))
        c.computed = Computed::DashCount;
    else if (schema.is("BLOCK"))
        c.computed = Computed::BlockName;
    else if (schema.is("3DFACE"))
        c.computed = Computed::FourthCorner;
    else if (schema.is("TEXT") || schema.is("ATTRIB") || schema.is("ATTDEF"))
        c.computed = Computed::Alignment;
    else if (schema.is("MTEXT"))
        c.computed = Computed::MTextSize;
    // The codes completeBody tests by number. A new test there needs its code in this list, or the
    // code has no bit and the body seems to lack it even when it is given.
    std::vector<int> asked{8, 7, 40, 2, 11, 13};
    asked.insert(asked.end(), schema.required.begin(), schema.required.end());
    for (const FieldSpec* spec : c.defaults)
        asked.push_back(spec->code);
    for (const PositiveValue& positive : c.positives)
        asked.push_back(positive.code);
    // Sorting brings repeats together for std::unique and puts the largest code last, where it
    // sets the size of the table.
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    // A bit each in 64: the most any type asks for is 17 (ATTDEF).
    if (asked.size() > 64)
        throw std::logic_error("a type asks for more codes than a completion tells apart");
    // If only the six fixed codes were asked for, the sorted list 2, 7, 8, 11, 13, 40 would give a
    // table of 41 entries, with bit 0 for code 2 and bit 5 for code 40.
    c.bitByCode.assign(std::size_t(asked.back()) + 1, -1);
    for (std::size_t i = 0; i < asked.size(); ++i)
        c.bitByCode[std::size_t(asked[i])] = static_cast<std::int8_t>(i);
    return c;
}

// The table is built once, on first use, which the language makes safe across threads. It is
// looked up by schema.index, so that index must equal the schema's position in allSchemas().
const Completion& completion(const EntitySchema& schema) {
    static const std::vector<Completion> all = [] {
        std::vector<Completion> completions;
        for (const EntitySchema& each : allSchemas())
            completions.push_back(completionOf(each));
        return completions;
    }();
    return all[schema.index];
}

// Reads its source groups without a test, so it may run only after the required groups are checked
// and the defaults added.
void computeGroups(ObjectBody& body, Computed computed) {
    GroupList& g = body.groups;
    switch (computed) {
    case Computed::VertexCount:
        setGroup(g, 90, static_cast<std::int32_t>(countOf(g, 10)));
        break;
    case Computed::SplineCounts:
        // Knots are the 40 groups, control points the 10 groups and fit points the 11 groups.
        setGroup(g, 72, countOf(g, 40));
        setGroup(g, 73, countOf(g, 10));
        setGroup(g, 74, countOf(g, 11));
        break;
    case Computed::DashCount:
        setGroup(g, 73, countOf(g, 49));
        break;
    case Computed::BlockName:
        setGroup(g, 3, *findString(g, 2));
        break;
    case Computed::MTextSize: {
        // The measured width and height are stored as 42 and 43, from which the plan outline of an
        // MTEXT is later drawn.
        const MTextSize size =
            measureMText(*findString(g, 1), *findReal(g, 40), findReal(g, 41).value_or(0),
                         findReal(g, 44).value_or(1));
        setGroup(g, 42, size.width);
        setGroup(g, 43, size.height);
        break;
    }
    default:
        break;
    }
}

} // namespace

// With no record fields a repeated code can only be a duplicate, and addPlainGroup counts on that
// when it gives up on one.
bool isPlainEntityType(const EntitySchema& schema) {
    return schema.objectClass == ObjectClass::Entity && !schema.is("MTEXT") &&
           std::none_of(schema.fields.begin(), schema.fields.end(),
                        [](const FieldSpec& spec) { return spec.record; });
}

// The caller must have set the schema and appended the group, so the list is never empty here. The
// work is done in place on that last group.
PlainGroup addPlainGroup(ObjectBody& body, PlainOrder& order) {
    Group& group = body.groups.back();
    // Codes skipped here (handles, pointers, markers, comments) and 67 and
    // 410 are kept by no type.
    const FieldSpec* spec = body.schema->keptField(group.code);
    if (!spec) {
        // Asked before the group is taken out, because the reference to it is no longer valid
        // after pop_back.
        const bool skipped = skippedCode(group.code);
        body.groups.pop_back();
        return skipped ? PlainGroup::Skipped : PlainGroup::GiveUp;
    }
    const int rank = body.schema->rank(group.code);
    // The search runs only for a group that ranks no later than the highest so far. With ranks 1,
    // 4, 2 the third group is compared with the two before it, found to be new, kept, and marks
    // the body as unsorted. The end is moved back by one so that the group does not match itself.
    if (rank <= order.lastRank &&
        std::any_of(body.groups.begin(), body.groups.end() - 1,
                    [code = group.code](const Group& g) { return g.code == code; }))
        return PlainGroup::GiveUp;
    if (!ofKind(group.value, spec->kind)) {
        auto value = coerce(group.value, spec->kind);
        if (!value)
            return PlainGroup::GiveUp;
        group.value = std::move(*value);
    }
    if (rank > order.lastRank)
        order.lastRank = rank;
    else
        order.sorted = false;
    return PlainGroup::Kept;
}

void finishPlainBody(ObjectBody& body, const PlainOrder& order) {
    if (!order.sorted)
        sortGroups(*body.schema, body.groups);
}

// The type and name are looked up first, since no group can be judged without a schema; then one
// pass takes the groups. On failure the error is set while body.schema is not, so the error has to
// be tested before the body is used.
EntityListReading readEntityList(const GroupList& list, const EntitySchema* knownSchema) {
    EntityListReading reading;
    const auto fail = [&](std::string error) {
        reading.error = std::move(error);
        return reading;
    };
    const EntitySchema* schema = knownSchema;
    // A type in the list takes precedence over knownSchema, and hasType records that it was given.
    if (const Group* typeGroup = findGroup(list, 0)) {
        const std::string* type = stringValue(typeGroup->value);
        if (!type)
            return fail("group 0 must be a type name");
        schema = findSchema(*type);
        if (!schema)
            return fail("the host keeps no entity of type " + *type);
        reading.hasType = true;
    }
    if (!schema)
        return fail("the list has no entity type (group 0)");
    if (const Group* nameGroup = findGroup(list, -1)) {
        const auto name = nameValue(nameGroup->value);
        if (!name)
            return fail("group -1 must be an entity name");
        reading.name = *name;
    }

    const bool isEntity = schema->objectClass != ObjectClass::TableRecord;
    BodyCollector collector(*schema, list);
    bool typeSeen = false;
    int nestedSection = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Group& group = list[i];
        // Everything after -3 goes to readExtendedData as one run up to the end of the list, so no
        // group behind it is taken for the entity's own. The test stands first so that an unclosed
        // 102 section cannot hide the extended data.
        if (group.code == -3) {
            if (std::string error = readExtendedData(list.data() + i + 1, list.data() + list.size(),
                                                     reading.body.xdata);
                !error.empty())
                return fail(error);
            break;
        }
        // A text that begins with "{" opens a section and "}" closes it, and what lies between is
        // skipped. A "}" with no open section is ignored; a section never closed skips the rest up
        // to -3.
        if (group.code == 102) {
            const std::string* text = stringValue(group.value);
            if (text && !text->empty() && text->front() == '{')
                ++nestedSection;
            else if (text && *text == "}" && nestedSection > 0)
                --nestedSection;
            continue;
        }
        if (nestedSection > 0 || skippedCode(group.code))
            continue;
        // findGroup has already used a type group above, so here it is only counted, and a second
        // one is refused.
        if (group.code == 0) {
            if (typeSeen)
                return fail("the list has more than one type (group 0)");
            typeSeen = true;
            continue;
        }
        // For entities these two say where the object lies, so they are stored apart from the
        // groups. Anything other than the integer 1 means model space; a table record's 67 or 410
        // is left to its schema.
        if (isEntity && group.code == 67) {
            reading.body.paperSpace = integerValue(group.value).value_or(0) == 1;
            continue;
        }
        if (isEntity && group.code == 410) {
            if (const std::string* layout = stringValue(group.value))
                reading.layout = *layout;
            continue;
        }
        const FieldSpec* spec = schema->keptField(group.code);
        if (!spec) {
            if (group.code < 0 || !dxfKind(group.code))
                return fail("invalid group code " + std::to_string(group.code));
            continue;
        }
        auto value = coerce(group.value, spec->kind);
        if (!value)
            return fail("group " + std::to_string(group.code) + " of " + std::string(schema->type) +
                        " has a value of the wrong type");
        collector.add({group.code, std::move(*value)}, *spec);
    }
    reading.body.schema = schema;
    reading.body.groups = collector.finish();
    return reading;
}

// The steps build on each other: the drawing's values come first, then the required groups, the
// type's defaults, the checks and last the groups worked out of others. On an error the body stays
// partly completed and should not be stored.
std::string completeBody(ObjectBody& body, const DrawingDefaults& defaults) {
    const EntitySchema& schema = *body.schema;
    const Completion& c = completion(schema);
    GroupList& g = body.groups;
    std::erase_if(body.xdata, [](const XDataApp& app) { return app.groups.empty(); });
    // The codes asked for that the body has, and whether its groups stay in
    // canonical order as the missing ones are added.
    std::uint64_t present = 0;
    int lastRank = std::numeric_limits<int>::min();
    bool inOrder = true;
    // Equal ranks count as in order, since records repeat a code. One step back is enough to have
    // the body sorted at the end.
    const auto follows = [&](int code) {
        const int rank = schema.rank(code);
        inOrder = inOrder && rank >= lastRank;
        lastRank = std::max(lastRank, rank);
    };
    for (const Group& group : g) {
        present |= c.bit(group.code);
        follows(group.code);
    }
    const auto has = [&](int code) { return (present & c.bit(code)) != 0; };
    // Keeps the mask and the order flag in step with the list. computeGroups changes the list
    // without it, which is why that branch below clears the flag itself.
    const auto add = [&](int code, auto&& value) {
        g.emplace_back(code, std::forward<decltype(value)>(value));
        present |= c.bit(code);
        follows(code);
    };
    if (c.entity && !has(8))
        add(8, defaults.layer);
    if (c.textStyle && !has(7))
        add(7, defaults.textStyle);
    if (c.textSize && !has(40))
        add(40, defaults.textSize);
    // Runs before the type's own defaults are added, so a required code has to come from the list
    // or from the drawing's values above.
    for (int code : schema.required)
        if (!has(code))
            return std::string(schema.type) + " needs group " + std::to_string(code);
    for (const FieldSpec* spec : c.defaults)
        if (!has(spec->code))
            add(spec->code, *spec->defaultValue);
    if (schema.objectClass != ObjectClass::Entity && has(2))
        if (const std::string* name = findString(g, 2); name && name->empty())
            return std::string(schema.type) + " needs a name";
    for (const PositiveValue& check : c.positives)
        if (has(check.code))
            if (std::string error = checkPositive(body, check.code, check.what); !error.empty())
                return error;
    switch (c.computed) {
    case Computed::None:
        break;
    case Computed::FourthCorner:
        // A face given with three corners is stored as a triangle whose fourth corner repeats the
        // third.
        if (!has(13))
            add(13, *findPoint(g, 12));
        break;
    case Computed::Alignment:
        // Without a second point the first is used for it, so a justified text has an anchor in
        // group 11 when its outline is drawn.
        if (!has(11))
            add(11, *findPoint(g, 10));
        break;
    default:
        computeGroups(body, c.computed);
        inOrder = false;
        break;
    }
    if (!inOrder)
        sortGroups(schema, g);
    return {};
}

} // namespace cadhost

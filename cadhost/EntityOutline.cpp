/*
 * Projects drawing objects onto the plan as points, segments, arcs and filled areas. Shapes given
 * in an object's own plane, such as circles, are built there and then carried over by ocsToPlan,
 * while world points, such as those of lines, are projected directly. An insert takes its block's
 * outline, which in turn outlines the block's entities one nesting level deeper, and finished
 * blocks are kept in a cache shared by the whole outliner. Stored bodies must have been completed,
 * since needed points and sizes are read without a test.
 */
#include "EntityOutline.h"

#include "TextExtents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadhost {

namespace {

// Levels 0 to 16 are drawn and anything deeper gives an empty outline, which bounds the recursion
// through long chains of blocks.
constexpr int MaximumNesting = 16;

Point2 polar(const Point2& from, double angle, double distance) {
    return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

// Appends a polyline segment; a bulge makes it an arc.
void addBulgedSegment(PlanOutline& out, const Point2& a, const Point2& b, double bulge) {
    // A bulge is the tangent of a quarter of the included angle, positive for counter-clockwise.
    // From (0,0) to (2,0) with bulge 1 the included angle is pi, the radius 1 and the centre
    // (1,0), and the arc runs from pi to 2 pi, below the chord.
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    // A bulge near 0 would divide by almost nothing for the radius, and a chord near 0 has no
    // direction, so both stay straight.
    if (std::abs(bulge) < 1e-12 || chord < 1e-12) {
        out.segments.emplace_back(a, b);
        return;
    }
    const double included = 4 * std::atan(bulge);
    const double radius = chord / (2 * std::sin(std::abs(included) / 2));
    const double chordAngle = std::atan2(b.y - a.y, b.x - a.x);
    // The centre lies left of the chord for a positive bulge and right for a negative one. Past a
    // half circle the bracket turns negative and moves it to the other side.
    const double toCentre =
        chordAngle + (bulge > 0 ? 1 : -1) * (std::numbers::pi / 2 - std::abs(included) / 2);
    const Point2 centre = polar(a, toCentre, radius);
    // Arcs are stored counter-clockwise, so a clockwise segment is entered from its far end.
    const Point2 from = bulge > 0 ? a : b;
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    out.arcs.push_back({centre, radius, start, start + std::abs(included)});
}

struct Vertex {
    Point2 point;
    double bulge = 0;
};

void addPolyline(PlanOutline& out, const std::vector<Vertex>& vertices, bool closed) {
    if (vertices.size() == 1)
        out.points.push_back(vertices[0].point);
    // A bulge belongs to the segment that starts at its vertex.
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
        addBulgedSegment(out, vertices[i].point, vertices[i + 1].point, vertices[i].bulge);
    if (closed && vertices.size() > 2)
        addBulgedSegment(out, vertices.back().point, vertices.front().point, vertices.back().bulge);
}

// The text box corners of a TEXT or ATTRIB in world plan coordinates.
PlanOutline textOutline(const GroupList& g, bool isAttribute) {
    const std::string& value = *findString(g, 1);
    const double height = findReal(g, 40).value_or(1);
    const double factor = findReal(g, 41).value_or(1);
    const double angle = findReal(g, 50).value_or(0);
    const int horizontal = findInteger(g, 72).value_or(0);
    // Attributes and their definitions keep the vertical justification in 74, plain texts in 73.
    const int vertical = findInteger(g, isAttribute ? 74 : 73).value_or(0);
    const TextBox box = singleLineTextBox(value, height, factor);
    const double width = box.upperRight.x;
    const bool useSecond = horizontal != 0 || vertical != 0;
    const Point3 anchor = *findPoint(g, useSecond ? 11 : 10);
    double dx = 0, dy = 0;
    // The box is shifted so that the justified spot falls on the anchor. For a width of 10 and a
    // height of 2, centred at the top (1 and 3), dx is -5 and dy is -2.
    if (horizontal == 1 || horizontal == 4)
        dx = -width / 2;
    else if (horizontal == 2)
        dx = -width;
    if (horizontal == 4 || vertical == 2)
        dy = -height / 2;
    else if (vertical == 3)
        dy = -height;
    const std::vector<Point2> local = {{box.lowerLeft.x + dx, box.lowerLeft.y + dy},
                                       {box.upperRight.x + dx, box.lowerLeft.y + dy},
                                       {box.upperRight.x + dx, box.upperRight.y + dy},
                                       {box.lowerLeft.x + dx, box.upperRight.y + dy}};
    PlanOutline out;
    out.areas.push_back(local);
    // The box is turned about the origin, where its anchor still lies, and only then moved; the
    // other order would swing it around the origin.
    const PlanTransform place = PlanTransform::translation(anchor.x, anchor.y)
                                    .after(PlanTransform::rotationScale(angle, 1, 1));
    return transformOutline(transformOutline(out, place),
                            ocsToPlan(findPoint(g, 210).value_or(ZAxis), anchor.z));
}

PlanOutline mtextOutline(const GroupList& g) {
    const Point3 at = *findPoint(g, 10);
    const double width = findReal(g, 42).value_or(0);
    const double height = findReal(g, 43).value_or(0);
    const int attachment = findInteger(g, 71).value_or(1);
    // Attachments 1 to 9 run in rows of three from the top left. For 8, column 1 and row 2 put the
    // left edge at minus half the width and the top at the full height, so the bottom centre is on
    // the insertion point.
    const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
    const double left = -width * column / 2.0;
    const double top = height * row / 2.0;
    double angle = findReal(g, 50).value_or(0);
    // A direction vector takes precedence over the angle in 50.
    if (const auto direction = findPoint(g, 11))
        angle = std::atan2(direction->y, direction->x);
    PlanOutline out;
    out.areas.push_back(
        {{left, top - height}, {left + width, top - height}, {left + width, top}, {left, top}});
    return transformOutline(
        out,
        PlanTransform::translation(at.x, at.y).after(PlanTransform::rotationScale(angle, 1, 1)));
}

PlanOutline lightweightOutline(const GroupList& g) {
    std::vector<Vertex> vertices;
    // Depends on each vertex's 42 following its 10, the order in which the list reader writes
    // vertices.
    for (const Group& group : g) {
        if (group.code == 10)
            vertices.push_back({plan(pointValue(group.value).value_or(Point3{})), 0});
        else if (group.code == 42 && !vertices.empty())
            vertices.back().bulge = *realValue(group.value);
    }
    PlanOutline out;
    addPolyline(out, vertices, findInteger(g, 70).value_or(0) & 1);
    return transformOutline(
        out, ocsToPlan(findPoint(g, 210).value_or(ZAxis), findReal(g, 38).value_or(0)));
}

// Stands for an outline grown too large (a block nesting many others): its
// bounding box as a filled area.
constexpr std::size_t MaximumParts = 4096;

std::size_t partCount(const PlanOutline& o) {
    return o.points.size() + o.segments.size() + o.arcs.size() + o.areas.size();
}

PlanOutline boundingArea(const PlanOutline& o) {
    // Started inside out so that the first point sets all four sides. An outline with no parts
    // would keep the infinities, so this is only for outlines that have some.
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
    const auto include = [&](const Point2& p) {
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    };
    for (const Point2& p : o.points)
        include(p);
    for (const auto& [p, q] : o.segments) {
        include(p);
        include(q);
    }
    for (const auto& area : o.areas)
        for (const Point2& p : area)
            include(p);
    // Takes the full circle of an arc, so the box may be larger than needed but never too small.
    for (const PlanArc& arc : o.arcs) {
        include({arc.centre.x - arc.radius, arc.centre.y - arc.radius});
        include({arc.centre.x + arc.radius, arc.centre.y + arc.radius});
    }
    PlanOutline box;
    box.areas.push_back({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
    return box;
}

} // namespace

EntityOutliner::EntityOutliner(const Drawing& drawing) : drawing_(drawing) {}

PlanOutline EntityOutliner::outline(EntityName name) {
    return of(name, 0);
}

PlanOutline EntityOutliner::of(EntityName name, int nesting) {
    {
        const StoredObject* o = drawing_.object(name);
        if (!o || o->erased || nesting > MaximumNesting)
            return {};
        const GroupList& g = o->body.groups;
        const std::string_view type = o->type();
        const Point3 normal = findPoint(g, 210).value_or(ZAxis);
        PlanOutline out;
        if (type == "LINE") {
            out.segments.emplace_back(plan(*findPoint(g, 10)), plan(*findPoint(g, 11)));
        } else if (type == "POINT") {
            out.points.push_back(plan(*findPoint(g, 10)));
        } else if (type == "CIRCLE" || type == "ARC") {
            const Point3 c = *findPoint(g, 10);
            PlanArc arc{plan(c), *findReal(g, 40), 0, 2 * std::numbers::pi};
            if (type == "ARC") {
                arc.start = *findReal(g, 50);
                arc.end = *findReal(g, 51);
                // An arc from 350 to 10 degrees, held in radians, becomes 350 to 370, so that the
                // end never lies before the start.
                if (arc.end < arc.start)
                    arc.end += 2 * std::numbers::pi;
            }
            out.arcs.push_back(arc);
            out = transformOutline(out, ocsToPlan(normal, c.z));
        } else if (type == "TEXT" || type == "ATTRIB" || type == "ATTDEF") {
            out = textOutline(g, type != "TEXT");
        } else if (type == "MTEXT") {
            out = mtextOutline(g);
        } else if (type == "LWPOLYLINE") {
            out = lightweightOutline(g);
        } else if (type == "3DFACE") {
            out.addPolygon({plan(*findPoint(g, 10)), plan(*findPoint(g, 11)),
                            plan(*findPoint(g, 12)), plan(*findPoint(g, 13))});
        } else if (type == "SPLINE") {
            std::vector<Vertex> vertices;
            // Fit points are preferred because the curve passes through them. Either way the
            // spline is drawn as straight segments between the points.
            const int code = findGroup(g, 11) ? 11 : 10;
            for (const Group& group : g)
                if (group.code == code)
                    vertices.push_back({plan(*pointValue(group.value)), 0});
            addPolyline(out, vertices, findInteger(g, 70).value_or(0) & 1);
        } else if (type == "POLYLINE") {
            out = polylineOutline(*o, name);
        } else if (type == "INSERT") {
            out = insertOutline(*o, name, nesting);
        }
        return out;
    }
}

std::vector<EntityName> EntityOutliner::children(EntityName name) const {
    std::vector<EntityName> result;
    // Sub-entities follow their owner directly in the drawing's order, so the first object with
    // another parent ends the run.
    for (EntityName e = drawing_.next(name); e && drawing_.object(e)->parent == name;
         e = drawing_.next(e))
        result.push_back(e);
    return result;
}

PlanOutline EntityOutliner::polylineOutline(const StoredObject& o, EntityName name) const {
    const GroupList& g = o.body.groups;
    const int flags = findInteger(g, 70).value_or(0);
    // 3D polylines (8), meshes (16) and polyface meshes (64) have world points, so they take no
    // bulges and no change of plane.
    const bool is3d = flags & (8 | 16 | 64);
    std::vector<Vertex> vertices;
    for (EntityName e : children(name)) {
        const StoredObject& v = *drawing_.object(e);
        if (v.type() != "VERTEX")
            continue;
        const int vertexFlags = findInteger(v.body.groups, 70).value_or(0);
        // A polyface position carries 128 and 64 together; 128 alone marks a face.
        if ((vertexFlags & 192) == 128)
            continue; // a face record holds indices, not a point
        vertices.push_back({plan(*findPoint(v.body.groups, 10)),
                            is3d ? 0 : findReal(v.body.groups, 42).value_or(0)});
    }
    PlanOutline out;
    addPolyline(out, vertices, flags & 1);
    if (is3d)
        return out;
    return transformOutline(
        out, ocsToPlan(findPoint(g, 210).value_or(ZAxis), findPoint(g, 10).value_or(Point3{}).z));
}

PlanOutline EntityOutliner::insertOutline(const StoredObject& o, EntityName name, int nesting) {
    const GroupList& g = o.body.groups;
    PlanOutline out;
    const Point3 at = *findPoint(g, 10);
    if (const BlockDefinition* block = drawing_.block(*findString(g, 2))) {
        const PlanOutline& content = blockOutline(*block, nesting);
        const Point3 base =
            findPoint(drawing_.object(block->begin)->body.groups, 10).value_or(Point3{});
        // Applied from the last to the first. With base (1,0), scale 2, no rotation and insertion
        // at (10,5), the block point (3,1) goes to (2,1), then (4,2), then (14,7).
        const PlanTransform place =
            PlanTransform::translation(at.x, at.y)
                .after(PlanTransform::rotationScale(findReal(g, 50).value_or(0),
                                                    findReal(g, 41).value_or(1),
                                                    findReal(g, 42).value_or(1)))
                .after(PlanTransform::translation(-base.x, -base.y));
        out = transformOutline(transformOutline(content, place),
                               ocsToPlan(findPoint(g, 210).value_or(ZAxis), at.z));
    }
    // An insert whose block is unknown or draws nothing is still shown by its insertion point.
    if (out.empty())
        out.points.push_back(plan(*findPoint(g, 10)));
    // Attributes hold their own position in the drawing, so they are added after the block's
    // transform. Bit 1 of group 70 marks an invisible one.
    for (EntityName e : children(name)) {
        const StoredObject& attribute = *drawing_.object(e);
        if (attribute.type() == "ATTRIB" &&
            !(findInteger(attribute.body.groups, 70).value_or(0) & 1))
            out.append(textOutline(attribute.body.groups, true));
    }
    return out;
}

// Entries are found by the address of the block definition and not checked against later edits, so
// the drawing should stay unchanged while an outliner is in use.
const PlanOutline& EntityOutliner::blockOutline(const BlockDefinition& block, int nesting) {
    const auto cached = cache_.find(&block);
    if (cached != cache_.end())
        return cached->second;
    cache_[&block]; // an empty outline while it is built stops any cycle
    PlanOutline content;
    for (EntityName e : block.entities) {
        const StoredObject* entity = drawing_.object(e);
        // Sub-entities are drawn by their owner, and an ATTDEF is only the template for the
        // attributes an insert carries.
        if (entity && !entity->erased && !entity->parent && entity->type() != "ATTDEF")
            content.append(of(e, nesting + 1));
        // Tested after each entity, so content of 4097 parts shrinks to one area before more is
        // added and nested blocks cannot multiply without limit.
        if (partCount(content) > MaximumParts)
            content = boundingArea(content);
    }
    return cache_[&block] = std::move(content);
}

PlanOutline entityOutline(const Drawing& drawing, EntityName name) {
    return EntityOutliner(drawing).outline(name);
}

} // namespace cadhost

/*
 * Applies a similarity to a stored entity by rewriting its group list. transformEntity handles the
 * main entity and then its sub-entities; for each, transformOne fetches the groups, lets
 * transformGroup change them in place and hands the list back to the drawing. roleOf decides from
 * entity type and group code together how a value reacts, because the same code means different
 * things in different entities.
 */
#include "LispEntityTransform.h"

#include <cmath>
#include <numbers>

namespace cadhost::lisp {

namespace {

using cadhost::Group;
using cadhost::GroupList;
using cadhost::Point2;
using cadhost::Point3;

// fmod keeps the sign of its first operand, so a negative remainder is lifted by one full turn:
// -π/2 becomes 3π/2, and 5π/2 becomes π/2.
double normalized(double a) {
    const double twoPi = 2 * std::numbers::pi;
    a = std::fmod(a, twoPi);
    return a < 0 ? a + twoPi : a;
}

enum class Role { Point, Vector, Length, Angle, Keep };

// What a group of an entity type is under a similarity.
Role roleOf(std::string_view type, int code) {
    const bool text = type == "TEXT" || type == "ATTRIB" || type == "ATTDEF";
    if (code >= 10 && code <= 18) {
        // Here code 11 is a direction (MTEXT) or the major axis end relative to the centre
        // (ELLIPSE), so moving the entity must not shift it. In a LINE the same code is the end
        // point and is mapped as a point.
        if (code == 11 && (type == "MTEXT" || type == "ELLIPSE")) {
            return Role::Vector;
        }
        if (type == "POLYLINE") {
            return Role::Keep; // only its elevation
        }
        return Role::Point;
    }
    switch (code) {
    case 40:
        // For an ELLIPSE this is the ratio of minor to major axis, which a uniform scale leaves
        // alone; the size sits in the code 11 vector.
        return type == "ELLIPSE" ? Role::Keep : Role::Length;
    case 41:
        // Widths and insert scales grow with the entity. For TEXT, code 41 is a width factor
        // relative to the height and must stay.
        return (type == "MTEXT" || type == "LWPOLYLINE" || type == "POLYLINE" || type == "VERTEX" ||
                type == "INSERT")
                   ? Role::Length
                   : Role::Keep;
    case 42:
    case 43:
        // Code 42 of an LWPOLYLINE is a bulge, a pure ratio, so only its constant width under 43
        // is scaled. An INSERT has its y and z scales here.
        return (type == "INSERT" || (type == "LWPOLYLINE" && code == 43)) ? Role::Length
                                                                          : Role::Keep;
    case 50:
        return (text || type == "MTEXT" || type == "INSERT" || type == "ARC") ? Role::Angle
                                                                              : Role::Keep;
    case 51:
        // Only an ARC turns, since 51 is its end angle; in TEXT the code is the slant relative to
        // the text's own direction.
        return type == "ARC" ? Role::Angle : Role::Keep;
    default:
        return Role::Keep;
    }
}

void transformGroup(std::string_view type, Group& g, const Similarity& t) {
    switch (roleOf(type, g.code)) {
    case Role::Point:
    case Role::Vector: {
        const bool vector = roleOf(type, g.code) == Role::Vector;
        auto map = [&](const Point3& p) { return vector ? t.applyToVector(p) : t.apply(p); };
        if (auto* p3 = std::get_if<Point3>(&g.value)) {
            *p3 = map(*p3);
        } else if (auto* p2 = std::get_if<Point2>(&g.value)) {
            // A 2D point is mapped with z 0 and the resulting z is dropped. Rotation about z never
            // mixes z into x or y, so nothing is lost.
            const Point3 q = map({p2->x, p2->y, 0});
            *p2 = {q.x, q.y};
        }
        break;
    }
    case Role::Length:
        // Only real values are scaled; a value of another type under a length code is left as it
        // is.
        if (auto* r = std::get_if<double>(&g.value)) {
            *r *= t.scale;
        }
        break;
    case Role::Angle:
        if (auto* r = std::get_if<double>(&g.value)) {
            *r = normalized(*r + t.angle);
        }
        break;
    case Role::Keep:
        break;
    }
}

std::string transformOne(cadhost::Drawing& drawing, cadhost::EntityName name, const Similarity& t) {
    std::optional<GroupList> list = drawing.get(name);
    if (!list) {
        return "entity not found";
    }
    const cadhost::StoredObject* object = drawing.object(name);
    const std::string type(object->type());
    for (Group& g : *list) {
        if (g.code == -3) {
            break; // extended data stay as they are
        }
        transformGroup(type, g, t);
    }
    // The edits were made on a local list, so the stored entity changes only through this call,
    // whose error text is passed on.
    return drawing.modify(*list);
}

} // namespace

// With base (1,0,0), angle π/2, scale 2 and offset (0,0,5), the point (2,0,0) gives the difference
// (1,0,0), turned and scaled to (0,2,0), and ends at (1,2,5).
Point3 Similarity::apply(const Point3& p) const {
    const Point3 v = applyToVector({p.x - base.x, p.y - base.y, p.z - base.z});
    return {base.x + v.x + offset.x, base.y + v.y + offset.y, base.z + v.z + offset.z};
}

Point3 Similarity::applyToVector(const Point3& v) const {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {scale * (c * v.x - s * v.y), scale * (s * v.x + c * v.y), scale * v.z};
}

std::string transformEntity(cadhost::Drawing& drawing, cadhost::EntityName name,
                            const Similarity& t) {
    std::string error = transformOne(drawing, name, t);
    // Sub-entities follow their main entity in drawing order, so the walk ends at the first object
    // with another parent. An error also ends it, and entities already modified are not rolled
    // back here.
    for (cadhost::EntityName sub = drawing.next(name); error.empty() && sub;
         sub = drawing.next(sub)) {
        const cadhost::StoredObject* object = drawing.object(sub);
        if (!object || object->parent != name) {
            break;
        }
        // SEQEND only closes the sequence and has no geometry to map.
        if (object->type() != "SEQEND") {
            error = transformOne(drawing, sub, t);
        }
    }
    return error;
}

} // namespace cadhost::lisp

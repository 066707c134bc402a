/*
 * Turns a drawing into lines of text that can be compared one by one with those of another reader.
 * Table records come first, then block definitions with their entities, then the model space. An
 * entity's line is its type, the properties shared by all types, a part that depends on the type,
 * and its extended data. The small formatters at the top settle rounding, defaults and encoding,
 * so that two drawings differ in a line just when their content differs at that precision. Nothing
 * here changes the drawing.
 */
#include "DrawingSummary.h"

#include "DxfText.h"
#include "TextCase.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace cadhost::test {
namespace {

// Adding 0.0 turns a negative zero into a plain one, which would otherwise print as "-0" and
// differ from "0". Six significant digits make 1234567.8 into "1.23457e+06".
std::string num(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", x + 0.0);
    return buffer;
}

// Entity lists hold radians, so pi / 2 prints as "90"; rounding in num hides the last bits lost in
// the conversion.
std::string deg(double radians) {
    return num(radians * 180 / std::numbers::pi);
}

std::string pt(const Point3& p) {
    return "(" + num(p.x) + "," + num(p.y) + "," + num(p.z) + ")";
}

// A text as ezdxf reads it from a file this host wrote: characters of code
// page 1252 as themselves, any other as its "\U+XXXX" escape.
std::string asRead(const std::string& text) {
    // The text is encoded as for a file and then decoded byte by byte. ASCII bytes are kept as
    // they are, so the escape of U+0219 stays the seven characters "\U+0219" instead of turning
    // back into a letter. Decoding one byte at a time is enough because a 1252 character is a
    // single byte.
    std::string encoded;
    appendEncodedDxfText(encoded, text);
    std::string result;
    for (char c : encoded)
        result += static_cast<unsigned char>(c) < 0x80
                      ? std::string(1, c)
                      : decodeDxfText(std::string(1, c), DxfEncoding::Ansi1252);
    return result;
}

// The fallback is returned as given, without the round trip through the file encoding.
std::string str(const GroupList& g, int code, const std::string& fallback = "") {
    const std::string* value = findString(g, code);
    return value ? asRead(*value) : fallback;
}

std::string integerText(const GroupList& g, int code, int fallback = 0) {
    return std::to_string(findInteger(g, code).value_or(fallback));
}

std::string realText(const GroupList& g, int code, double fallback = 0) {
    return num(findReal(g, code).value_or(fallback));
}

// An absent point prints as the origin, the same as a stored (0,0,0).
std::string pointText(const GroupList& g, int code) {
    return pt(findPoint(g, code).value_or(Point3{}));
}

// Colour and linetype appear when their group is present, whatever its value, so an explicit
// default and a missing group give different lines.
std::string common(const GroupList& g) {
    std::string text = "L=" + str(g, 8);
    if (findGroup(g, 62))
        text += " C=" + integerText(g, 62);
    if (findGroup(g, 6))
        text += " LT=" + str(g, 6);
    return text;
}

// Applications are sorted in a copy, so their stored order does not count in a comparison. The
// order of groups inside one application does.
std::string extendedData(const ExtendedData& data) {
    std::vector<XDataApp> apps(data.begin(), data.end());
    std::sort(apps.begin(), apps.end(),
              [](const XDataApp& a, const XDataApp& b) { return a.application < b.application; });
    std::string text;
    for (const XDataApp& app : apps) {
        text += " X[" + app.application + ":1001=" + app.application;
        for (const Group& group : app.groups) {
            text += " " + std::to_string(group.code) + "=";
            if (const auto* s = stringValue(group.value))
                text += asRead(*s);
            else if (const auto* r = std::get_if<double>(&group.value))
                text += num(*r);
            else if (const auto i = integerValue(group.value))
                text += std::to_string(*i);
            else if (const auto p = pointValue(group.value))
                text += pt(*p);
        }
        text += "]";
    }
    return text;
}

// Relies on subentities following their owner directly: the walk ends at the first entity with
// another parent, or at the end of the list. An owner without any gives an empty result.
std::vector<EntityName> children(const Drawing& drawing, EntityName name) {
    std::vector<EntityName> result;
    for (EntityName e = drawing.next(name); e && drawing.object(e)->parent == name;
         e = drawing.next(e))
        result.push_back(e);
    return result;
}

// The name must belong to an existing object, as the lookup is dereferenced at once. Values that
// an entity may omit get the default under which both readers agree, such as width factor 1 or
// rotation 0.
std::string body(const Drawing& drawing, EntityName name) {
    const StoredObject& o = *drawing.object(name);
    const GroupList& g = o.body.groups;
    const std::string_view t = o.type();
    if (t == "LINE")
        return pointText(g, 10) + " " + pointText(g, 11);
    if (t == "POINT")
        return pointText(g, 10);
    if (t == "CIRCLE")
        return pointText(g, 10) + " r=" + realText(g, 40);
    // Both angles are dereferenced without a fallback, so an arc must hold groups 50 and 51.
    if (t == "ARC")
        return pointText(g, 10) + " r=" + realText(g, 40) + " a=" + deg(*findReal(g, 50)) + ".." +
               deg(*findReal(g, 51));
    if (t == "TEXT")
        return "'" + str(g, 1) + "' " + pointText(g, 10) + " h=" + realText(g, 40) +
               " rot=" + deg(findReal(g, 50).value_or(0)) + " w=" + realText(g, 41, 1) +
               " style=" + str(g, 7) + " j=" + integerText(g, 72) + "," + integerText(g, 73);
    if (t == "ATTDEF")
        return str(g, 2) + " '" + str(g, 1) + "' " + pointText(g, 10) + " h=" + realText(g, 40);
    if (t == "MTEXT")
        return "'" + str(g, 1) + "' " + pointText(g, 10) + " h=" + realText(g, 40) +
               " w=" + realText(g, 41) + " at=" + integerText(g, 71, 1);
    if (t == "INSERT") {
        std::string text = str(g, 2) + " " + pointText(g, 10) + " s=" + realText(g, 41, 1) + "," +
                           realText(g, 42, 1) + " rot=" + deg(findReal(g, 50).value_or(0));
        // Other children are passed over, so just attributes add to the line of their insert.
        for (EntityName e : children(drawing, name)) {
            const StoredObject& a = *drawing.object(e);
            if (a.type() == "ATTRIB")
                text += " [ATTRIB " + str(a.body.groups, 2) + "='" + str(a.body.groups, 1) + "' " +
                        common(a.body.groups) + " " + pointText(a.body.groups, 10) + "]";
        }
        return text;
    }
    if (t == "LWPOLYLINE") {
        std::string text = "f=" + integerText(g, 70) + " cw=" + realText(g, 43);
        // Vertices are found by their group 10, and the three reals after it are taken by
        // position, not by code. The stored list must therefore keep these four groups together
        // for each vertex.
        for (std::size_t i = 0; i < g.size(); ++i)
            if (g[i].code == 10) {
                const Point3 p = *pointValue(g[i].value);
                text += " (" + num(p.x) + "," + num(p.y) + "," + num(*realValue(g[i + 1].value)) +
                        "," + num(*realValue(g[i + 2].value)) + "," +
                        num(*realValue(g[i + 3].value)) + ")";
            }
        return text;
    }
    if (t == "POLYLINE") {
        std::string text = "f=" + integerText(g, 70) + " m=" + integerText(g, 71) +
                           " n=" + integerText(g, 72) + " ";
        std::vector<std::string> vertices;
        for (EntityName e : children(drawing, name)) {
            const StoredObject& v = *drawing.object(e);
            if (v.type() != "VERTEX")
                continue;
            const GroupList& vg = v.body.groups;
            // Of the bits 64 and 128, a face record has just the second. Flags of 128 give 128
            // under the mask and print four vertex indices; 192 gives 192 and prints a position.
            if ((findInteger(vg, 70).value_or(0) & 192) == 128)
                vertices.push_back("face(" + integerText(vg, 71) + "," + integerText(vg, 72) + "," +
                                   integerText(vg, 73) + "," + integerText(vg, 74) + ")");
            else
                vertices.push_back(pointText(vg, 10) + "b=" + realText(vg, 42));
        }
        for (std::size_t i = 0; i < vertices.size(); ++i)
            text += (i ? " " : "") + vertices[i];
        return text;
    }
    if (t == "3DFACE")
        return pointText(g, 10) + " " + pointText(g, 11) + " " + pointText(g, 12) + " " +
               pointText(g, 13);
    if (t == "SPLINE") {
        // Gathers the repeated groups of one code in stored order. The flag must match the kind of
        // value, since a point read as a real, or the reverse, would be an empty result
        // dereferenced.
        const auto joined = [&](int code, bool points) {
            std::string text;
            for (const Group& group : g)
                if (group.code == code)
                    text += (text.empty() ? "" : ",") +
                            (points ? pt(*pointValue(group.value)) : num(*realValue(group.value)));
            return text;
        };
        return "deg=" + integerText(g, 71) + " f=" + integerText(g, 70) +
               " ctrl=" + joined(10, true) + " knots=" + joined(40, false) +
               " fit=" + joined(11, true);
    }
    // A type without a format still gets its line, so its presence and common properties are
    // compared.
    return "?";
}

// No blank stands before the extended data because each of its parts begins with one.
std::string entityLine(const Drawing& drawing, EntityName name) {
    const StoredObject& o = *drawing.object(name);
    return "  " + std::string(o.type()) + " " + common(o.body.groups) + " " + body(drawing, name) +
           extendedData(o.body.xdata);
}

// Sorts a copy of the record names. The key is computed anew at each comparison and must give the
// same answer throughout the sort.
template <typename Key>
std::vector<EntityName> sortedRecords(const Drawing& drawing, TableKind kind, Key key) {
    std::vector<EntityName> records = drawing.tableRecords(kind);
    std::sort(records.begin(), records.end(),
              [&](EntityName a, EntityName b) { return key(a) < key(b); });
    return records;
}

} // namespace

std::vector<std::string> drawingSummary(const Drawing& drawing) {
    std::vector<std::string> lines;
    // Capitals make the order independent of spelling: "axes" sorts before "Walls", although a
    // plain byte comparison puts capitals first. The record must have a group 2.
    const auto upperName = [&](EntityName e) {
        return toUpperAscii(*findString(drawing.object(e)->body.groups, 2));
    };
    for (EntityName e : sortedRecords(drawing, TableKind::Layer, upperName)) {
        const LayerInfo layer = *drawing.layer(*findString(drawing.object(e)->body.groups, 2));
        std::string line =
            "LAYER " + asRead(layer.name) + " c=" + std::to_string(layer.colour) +
            " on=" + std::to_string(layer.on) + " lt=" + layer.linetype +
            " frozen=" + std::to_string(layer.frozen) + " locked=" + std::to_string(layer.locked) +
            " plot=" + std::to_string(layer.plottable) + " lw=" + std::to_string(layer.lineweight);
        // Written just for layers that have a true colour: 0xFF8000 adds " tc=FF8000". The buffer
        // also holds the eight digits of a full 32-bit value.
        if (layer.trueColour) {
            char colour[16];
            std::snprintf(colour, sizeof colour, " tc=%06X", *layer.trueColour);
            line += colour;
        }
        lines.push_back(line);
    }
    for (EntityName e : sortedRecords(drawing, TableKind::Style, upperName)) {
        const GroupList& g = drawing.object(e)->body.groups;
        lines.push_back("STYLE " + str(g, 2) + " font=" + str(g, 3) + " w=" + realText(g, 41, 1));
    }
    for (EntityName e : sortedRecords(drawing, TableKind::Linetype, upperName))
        lines.push_back("LTYPE " + str(drawing.object(e)->body.groups, 2));
    for (EntityName e : sortedRecords(drawing, TableKind::Appid, upperName))
        lines.push_back("APPID " + str(drawing.object(e)->body.groups, 2));
    // The first two definitions get no BLOCK line, so the positions in blocks() matter until the
    // sort. The pointers lead into the drawing's own list, which does not change here.
    std::vector<const BlockDefinition*> blocks;
    for (std::size_t i = 2; i < drawing.blocks().size(); ++i)
        blocks.push_back(&drawing.blocks()[i]);
    std::sort(blocks.begin(), blocks.end(), [](const BlockDefinition* a, const BlockDefinition* b) {
        return toUpperAscii(a->name) < toUpperAscii(b->name);
    });
    for (const BlockDefinition* block : blocks) {
        lines.push_back("BLOCK " + asRead(block->name) +
                        " base=" + pointText(drawing.object(block->begin)->body.groups, 10));
        // An entity with a parent is skipped because its owner's line already covers it, as with
        // attributes and polyline vertices.
        for (EntityName e : block->entities)
            if (!drawing.object(e)->erased && !drawing.object(e)->parent)
                lines.push_back(entityLine(drawing, e));
    }
    lines.push_back("MODEL");
    // Entities keep their drawing order, which is part of the comparison; those in paper space are
    // left out.
    for (EntityName e : drawing.drawingOrder()) {
        const StoredObject& o = *drawing.object(e);
        if (!o.erased && !o.parent && !o.body.paperSpace)
            lines.push_back(entityLine(drawing, e));
    }
    return lines;
}

} // namespace cadhost::test

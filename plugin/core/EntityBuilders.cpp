// Lines, circles, texts and the shared conventions of the builders.
#include "EntityBuilders.h"
#include "BuilderSupport.h"
#include "EntityAccess.h"

#include <cmath>

namespace sorvan::plugin {

// A refusal only sets BuildError and nothing here clears it, so the builders that test it first
// skip their work until it is reset.
void makeEntity(const GroupList& list) {
    if (acdbEntMake(list.get()) != RTNORM) {
        pluginState().BuildError = 1;
    }
}

std::u16string layerOrCurrent(std::u16string_view layer) {
    return layer.empty() ? GetSysVarText(u"CLAYER") : std::u16string(layer);
}

// Writes only what departs from the default. A zero, negative or NaN scale fails the first test
// below and leaves group 48 out, as does a scale within 1e-8 of 1.
void addLinetypeAndScale(GroupList& list, std::u16string_view linetype, double scale) {
    if (LinetypeExists(linetype)) {
        list.text(6, linetype);
    }
    if (scale > 1e-8 && std::abs(scale - 1.0) > 1e-8) {
        list.real(48, scale);
    }
}

int ResolveColour(int colour, std::u16string_view layer) {
    // The cast turns -1 into 4294967295, so one comparison sends negative numbers and those above
    // 256 on to the steps below.
    if (unsigned(colour) <= 256u) {
        return colour;
    }
    if (!layer.empty()) {
        return 256;
    }
    const std::u16string current = UpperAscii(GetSysVarText(u"CECOLOR"));
    if (current == u"BYLAYER" || current == u"BYBLOCK") {
        return 256;
    }
    int value = 0;
    for (const char16_t c : current) {
        // Stops at the first character that is not a digit, so a setting without a leading number
        // gives 0. The limit is tested before the multiplication, which keeps value at 10009 or
        // less; "30" goes 0, 3, 30.
        if (c < u'0' || c > u'9' || value > 1000) {
            break;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

int LinetypeExists(std::u16string_view name) {
    if (name.empty()) {
        return 0;
    }
    // The view need not end in a NUL, which the table search relies on, hence the copy.
    const std::u16string linetype(name);
    return ResultList(acdbTblSearch(u"LTYPE", linetype.c_str(), 0)) ? 1 : 0;
}

int GetBuildError() {
    return pluginState().BuildError;
}

void SetBuildError(int value) {
    pluginState().BuildError = value;
}

namespace {

// Type, layer, linetype (BYLAYER when it does not exist) and colour.
GroupList& beginCurve(GroupList& list, std::u16string_view type, int colour,
                      std::u16string_view layer, std::u16string_view linetype) {
    // Returns the caller's own list so that the geometry groups can be chained after these; the
    // type goes first, where entmake looks for it.
    return list.text(0, type)
        .text(8, layerOrCurrent(layer))
        .text(6, LinetypeExists(linetype) ? linetype : u"BYLAYER")
        .shortInt(62, ResolveColour(colour, layer));
}

} // namespace

void MakeLine(double x1, double y1, double z1, double x2, double y2, double z2, int colour,
              std::u16string_view layer, std::u16string_view linetype) {
    if (GetBuildError()) {
        return;
    }
    GroupList list;
    beginCurve(list, u"LINE", colour, layer, linetype).point(10, x1, y1, z1).point(11, x2, y2, z2);
    makeEntity(list);
}

void MakeCircle(double x, double y, double z, double radius, int colour, std::u16string_view layer,
                std::u16string_view linetype) {
    // Written as a negation so that a NaN radius is refused too.
    if (GetBuildError() || !(radius > 0)) {
        return;
    }
    GroupList list;
    beginCurve(list, u"CIRCLE", colour, layer, linetype).point(10, x, y, z).real(40, radius);
    makeEntity(list);
}

namespace {

std::u16string styleOrCurrent(std::u16string_view style) {
    return style.empty() ? GetSysVarText(u"TEXTSTYLE") : std::u16string(style);
}

} // namespace

void MakeText(std::u16string_view style, int colour, int horizontal, int vertical, double x,
              double y, double z, double height, double rotation, double widthFactor,
              std::u16string_view text, std::u16string_view layer) {
    if (GetBuildError() || text.empty()) {
        return;
    }
    GroupList list;
    // The host places a TEXT by group 11 once 72 or 73 is not zero and by group 10 otherwise, so
    // both get the same point.
    list.text(0, u"TEXT")
        .text(8, layerOrCurrent(layer))
        .shortInt(62, ResolveColour(colour, layer))
        .point(10, x, y, z)
        .real(40, height)
        .text(1, text)
        .real(50, rotation)
        .real(41, widthFactor)
        .text(7, styleOrCurrent(style))
        .shortInt(72, horizontal)
        .point(11, x, y, z)
        .shortInt(73, vertical);
    makeEntity(list);
}

void MakeMText(std::u16string_view style, int colour, int attachment, double x, double y, double z,
               double height, double rotation, double widthFactor, double referenceWidth,
               std::u16string_view text, std::u16string_view layer) {
    if (GetBuildError() || text.empty()) {
        return;
    }
    std::u16string contents(text);
    // MTEXT has no group for a width factor (its 41 is the width of the text frame), so the factor
    // travels inside the text: 0.8 with "Pit" gives "\W0.8;Pit".
    if (std::abs(widthFactor - 1.0) > 1e-8) {
        contents = u"\\W" + RealToStringTrimmed(widthFactor, 8) + u";" + contents;
    }
    GroupList list;
    // MTEXT needs the 100 subclass markers, each ahead of the groups of its class; the TEXT list
    // does without them.
    list.text(0, u"MTEXT")
        .text(100, u"AcDbEntity")
        .text(8, layerOrCurrent(layer))
        .shortInt(62, ResolveColour(colour, layer))
        .text(100, u"AcDbMText")
        .point(10, x, y, z)
        .real(40, height)
        .text(1, contents)
        .real(50, rotation)
        .real(41, referenceWidth)
        .text(7, styleOrCurrent(style))
        .shortInt(71, attachment);
    makeEntity(list);
}

} // namespace sorvan::plugin

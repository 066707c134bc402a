// The marks drawn along an alignment: station marks, the start and end marks
// of an alignment and tagged lines. Each is an anonymous block of entities on
// layer "0" inserted on the caller's layer with the product's extended data
// holding the caller's handle text; each gives the insert's handle, or "" when
// the host refused one of its entities.
#pragma once

#include "PlaneTypes.h"

#include <string>

namespace sorvan::plugin {

class EntityBuilder;

// How chainages are written: whole units of unitLength and the remainder
// with `decimals` decimals, zero-padded to `width` characters.
struct ChainageFormat {
    double unitLength = 1000.0;
    int decimals = 2;
    int width = 0;
    std::u16string prefix;
    std::u16string suffix;
};

// The texts of a mark: style, height and width factor.
struct MarkText {
    std::u16string style;
    double height = 1.0;
    double widthFactor = 1.0;
};

// "[<prefix><units><sign><remainder><suffix>]", e.g. "[km12+345.50]"; the
// chainage is rounded to the decimals before the units are split off. A unit
// length that is not a positive number leaves the whole chainage in the
// remainder.
std::u16string FormatChainageLabel(EntityBuilder& builder, double chainage,
                                   const ChainageFormat& format);

struct StationMark {
    int labelFlag = 0;
    int labelFlag2 = 0;
    MarkText text;
    std::u16string tickLinetype;
    ChainageFormat format;
    double chainage = 0.0;
    std::u16string name;
    Point3D at;
    double rotation = 0.0;
    double leftLength = 0.0;
    double rightLength = 0.0;
    std::u16string layer;
    std::u16string handle;
};

// A tick along the block's x axis with the name circled at its left end and,
// when both label flags are 1, the chainage beyond the circle.
std::u16string DrawStationMark(EntityBuilder& builder, const StationMark& mark);

struct StartEndMarks {
    int drawFlag = 0;
    MarkText text;
    std::u16string startName;
    std::u16string endName;
    ChainageFormat format;
    double startChainage = 0.0;
    double endChainage = 0.0;
    double markLength = 0.0;
    Point3D start;
    Point3D end;
    double startRotation = 0.0;
    double endRotation = 0.0;
    std::u16string layer;
    int colour = 256;
    int startNameStyleFlag = 0;
    int endNameStyleFlag = 0;
    std::u16string nameStyle;
    std::u16string handle;
};

struct MarkHandles {
    std::u16string start;
    std::u16string end;
};

// A pointer with a flag at the start and one with a bow-tie at the end, each
// with its name and chainage; nothing unless the draw flag is 1.
MarkHandles DrawStartEndMarks(EntityBuilder& builder, const StartEndMarks& marks);

// The line P1P2 as a block inserted at its midpoint; nothing unless the draw
// flag is 1 or when the points coincide in plan.
std::u16string DrawTaggedLine(EntityBuilder& builder, int drawFlag, const std::u16string& linetype,
                              const std::u16string& layer, int colour, const Point3D& p1,
                              const Point3D& p2, const std::u16string& handle);

} // namespace sorvan::plugin

/*
 * Holds the table of length units and the lookups on it. A unit id read from text is turned into
 * an enum value, which then indexes the table, and two scales taken from it give a conversion
 * factor through the metre.
 */
#include "UMconst.h"

#include "AsciiCase.h"

// The rows must stand in the order of TPlainUnits, because the enum value is the index; a row out
// of place would give another unit's scale and id. The U.S. survey lengths rest on a foot of
// 1200/3937 m, so the yard is three times 0.3048006096, or 0.9144018288.
const std::array<TPlainUnitItem, PlainUnitCount> PlainUnitTable{{
    {QStringLiteral("km"), 1000, QStringLiteral("Kilometer"), 9036},
    {QStringLiteral("m"), 1, QStringLiteral("Meter"), 9001},
    {QStringLiteral("dm"), 0.1, QStringLiteral("Decimeter"), 0},
    {QStringLiteral("cm"), 0.01, QStringLiteral("Centimeter"), 1033},
    {QStringLiteral("mm"), 0.001, QStringLiteral("Millimeter"), 1025},
    {QStringLiteral("kmi"), 1852, QStringLiteral("International Nautical Mile"), 9030},
    {QStringLiteral("in"), 0.0254, QStringLiteral("International Inch"), 0},
    {QStringLiteral("ft"), 0.3048, QStringLiteral("International Foot"), 9002},
    {QStringLiteral("yd"), 0.9144, QStringLiteral("International Yard"), 9096},
    {QStringLiteral("mi"), 1609.344, QStringLiteral("International Statute Mile"), 9093},
    {QStringLiteral("fath"), 1.8288, QStringLiteral("International Fathom"), 9014},
    {QStringLiteral("ch"), 20.1168, QStringLiteral("International Chain"), 9097},
    {QStringLiteral("link"), 0.201168, QStringLiteral("International Link"), 9098},
    {QStringLiteral("us-in"), 0.025400050800101603, QStringLiteral(u"U.S. Surveyor\u00B4s Inch"),
     0},
    {QStringLiteral("us-ft"), 0.30480060960121924, QStringLiteral(u"U.S. Surveyor\u00B4s Foot"),
     9003},
    {QStringLiteral("us-yd"), 0.9144018288036576, QStringLiteral(u"U.S. Surveyor\u00B4s Yard"), 0},
    {QStringLiteral("us-ch"), 20.11684023368047, QStringLiteral(u"U.S. Surveyor\u00B4s Chain"),
     9033},
    {QStringLiteral("us-mi"), 1609.3472186944375,
     QStringLiteral(u"U.S. Surveyor\u00B4s Statute Mile"), 9035},
    {QStringLiteral("ind-yd"), 0.91439523, QStringLiteral("Indian Yard (1937)"), 9085},
    {QStringLiteral("ind-ft"), 0.30479841, QStringLiteral("Indian Foot (1937)"), 9081},
    {QStringLiteral("ind-ch"), 20.11669506, QStringLiteral("Indian Chain (1937)"), 0},
    {QStringLiteral("us-lk"), 0.20116840233680466, QStringLiteral(u"U.S. Surveyor\u00B4s Link"),
     9034},
    {QStringLiteral("clk-ft"), 0.3047972654, QStringLiteral(u"Clarke\u00B4s Foot"), 9005},
    {QStringLiteral("clk-yd"), 0.9143917962, QStringLiteral(u"Clarke\u00B4s Yard"), 9037},
    {QStringLiteral("clk-lk"), 0.201166195164, QStringLiteral(u"Clarke\u00B4s Link"), 9039},
    {QStringLiteral("clk-ch"), 20.1166195164, QStringLiteral(u"Clarke\u00B4s Chain"), 9038},
}};

bool GetPlainUnitFactor(TPlainUnits from, TPlainUnits to, double& factor) {
    // The factor is set on this path too, so a caller may ignore the result and multiply anyway.
    if (from == to) {
        factor = 1;
        return false;
    }
    // Both scales are metres per unit, so the metre cancels out: from km to m gives 1000 / 1 =
    // 1000, from cm to m 0.01 / 1 = 0.01.
    factor = PlainUnitTable[from].Scale / PlainUnitTable[to].Scale;
    return true;
}

TPlainUnits GetDefPlainUnit(bool isImperial) {
    return isImperial ? puIntlFoot : puMeter;
}

TPlainUnits FindPlainUnit(const QString& id) {
    const QString wanted = AsciiUpperCase(id);
    for (int unit = 0; unit < PlainUnitCount; ++unit) {
        if (AsciiUpperCase(PlainUnitTable[unit].id) == wanted)
            return TPlainUnits(unit);
    }
    // An unknown id cannot be told from "m" by the result.
    return puMeter;
}

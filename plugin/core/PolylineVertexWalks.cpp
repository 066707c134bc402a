/*
 * Reads the drawing properties of the entity currently held, which the caller must have set
 * beforehand, into one struct.
 */
#include "PolylineVertexWalks.h"

#include <cmath>

namespace sorvan::plugin {

namespace {

// A linetype scale this close to 0 is none.
constexpr double kNoScale = 1e-8;

} // namespace

LineEntityProperties ReadLineEntityProperties(bool isLine) {
    LineEntityProperties properties;
    properties.layer = GetLayerName();
    properties.linetype = GetText(6);
    const double scale = GetReal(48);
    properties.linetypeScale = std::abs(scale) <= kNoScale ? 1.0 : scale;
    // A LINE has no plinegen bit, so group 70 is not read for it.
    properties.plinegen = isLine ? 0 : IsPlinegenFlag(GetInt(70));
    properties.colour = GetEntityColour(0);
    return properties;
}

} // namespace sorvan::plugin

/*
 * Answers range questions on an arc through AngleInArc, handing over its bounds in
 * counter-clockwise order, so a clockwise arc has its start and end swapped.
 */
#include "ArcRange.h"

#include "PlaneAngles.h"

namespace sorvan::plugin {

bool DirectionOnArc(const Arc& arc, double direction) {
    const double end = arc.start + arc.sweep;
    return arc.sweep < 0.0 ? AngleInArc(direction, end, arc.start)
                           : AngleInArc(direction, arc.start, end);
}

bool ComesFirstOnArc(const Arc& arc, double first, double second) {
    return arc.sweep < 0.0 ? AngleInArc(second, arc.start + arc.sweep, first)
                           : AngleInArc(first, arc.start, second);
}

} // namespace sorvan::plugin

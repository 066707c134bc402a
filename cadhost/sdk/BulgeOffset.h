// The offset of a plan polyline of lines and arcs (bulge vertices): every
// segment moved sideways by the distance, neighbours extended or trimmed to
// meet at sharp corners, pieces that vanish dropped.
#pragma once

#include <optional>
#include <vector>

namespace cadhost {

struct BulgeVertex {
    double x = 0;
    double y = 0;
    double bulge = 0;
};

// A positive distance goes to the right of an open polyline's direction of
// travel and inside a closed one; a negative one to the left and outside.
// Nothing when the distance is zero or not finite, or when no single curve
// remains.
std::optional<std::vector<BulgeVertex>> OffsetBulgePolyline(const std::vector<BulgeVertex>& source,
                                                            bool closed, double distance);

} // namespace cadhost

#pragma once

#include "PlaneTypes.h"

#include <array>

namespace sorvan::plugin {

// A 3x3 matrix m1..m9 applied to a point: order 1 reads it by rows
// (x' = m1 x + m2 y + m3 z, ...), any other order by columns
// (x' = m1 x + m4 y + m7 z, ...).
inline Point3D ApplyMatrix(const std::array<double, 9>& m, int order, const Point3D& p) {
    if (order == 1)
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
                m[6] * p.x + m[7] * p.y + m[8] * p.z};
    return {m[0] * p.x + m[3] * p.y + m[6] * p.z, m[1] * p.x + m[4] * p.y + m[7] * p.z,
            m[2] * p.x + m[5] * p.y + m[8] * p.z};
}

} // namespace sorvan::plugin

// The extent of an inserted block in the stand-in host's drawing.
#pragma once

#include "LispTestHost.h"

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

struct BlockBox {
    double xmin = std::numeric_limits<double>::max(), ymin = xmin;
    double xmax = std::numeric_limits<double>::lowest(), ymax = xmax;
    void add(double x, double y) {
        xmin = std::min(xmin, x);
        ymin = std::min(ymin, y);
        xmax = std::max(xmax, x);
        ymax = std::max(ymax, y);
    }
    // Within a millionth of a drawing unit.
    bool holds(const BlockBox& inner) const {
        constexpr double tolerance = 1e-6;
        return inner.xmin >= xmin - tolerance && inner.xmax <= xmax + tolerance &&
               inner.ymin >= ymin - tolerance && inner.ymax <= ymax + tolerance;
    }
};

// The points of an insert's block entities, moved to the insert's point; those
// on `layer` only, unless it is empty (a sheet's frame without its marks).
inline BlockBox InsertBox(const cadhost::lisp::LispTestHost& host, const cadhost::GroupList& insert,
                          const std::string& layer = {}) {
    const cadhost::Point3 at = cadhost::findPoint(insert, 10).value();
    BlockBox box;
    for (const auto& entity : host.blockEntities(*cadhost::findString(insert, 2))) {
        if (!layer.empty() && *cadhost::findString(entity.groups, 8) != layer)
            continue;
        for (const cadhost::Group& group : entity.groups)
            if (group.code == 10 || group.code == 11)
                std::visit(
                    [&](const auto& p) {
                        using T = std::decay_t<decltype(p)>;
                        if constexpr (std::is_same_v<T, cadhost::Point2> ||
                                      std::is_same_v<T, cadhost::Point3>)
                            box.add(p.x + at.x, p.y + at.y);
                    },
                    group.value);
    }
    return box;
}

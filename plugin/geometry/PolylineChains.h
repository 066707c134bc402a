// The editing rules that 2-D and 3-D polylines share, over a vertex list and a
// coincidence test: the 2-D polyline compares plan positions, the 3-D one
// positions in space.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sorvan::plugin {

// Joins the straight segment PQ to either end of an open chain of n vertices:
// 1 when joined or already there, 0 when it does not touch the chain.
// `pointAt(i)` gives a vertex's position, `same(a, b)` tells whether two
// positions coincide; `append` and `prepend` add a new vertex at either end.
template <typename Point, typename PointAt, typename Same, typename Append, typename Prepend>
int JoinSegmentToChain(std::size_t n, PointAt pointAt, const Point& p, const Point& q, Same same,
                       Append append, Prepend prepend) {
    if (same(p, q))
        return 1;
    if (n == 0) {
        append(p);
        append(q);
        return 1;
    }
    if (n == 1)
        return 0;
    const Point last = pointAt(n - 1);
    const Point secondLast = pointAt(n - 2);
    const Point first = pointAt(0);
    const Point second = pointAt(1);
    const auto joinAtEnd = [&](const Point& other) {
        if (!same(other, secondLast))
            append(other);
        return 1;
    };
    const auto joinAtStart = [&](const Point& other) {
        if (!same(other, second))
            prepend(other);
        return 1;
    };
    if (same(p, last))
        return joinAtEnd(q);
    if (same(q, last))
        return joinAtEnd(p);
    if (same(p, first))
        return joinAtStart(q);
    if (same(q, first))
        return joinAtStart(p);
    return 0;
}

// Removes vertices that coincide with their successor, one at a time, until a
// pass finds none or fewer than two remain; a closed list first compares its
// last vertex with its first and drops the last.
template <typename Vertex, typename Same>
void RemoveCoincidentVertices(std::vector<Vertex>& vertices, bool closed, Same same) {
    bool removed = true;
    while (removed && vertices.size() >= 2) {
        removed = false;
        const std::size_t n = vertices.size();
        if (closed && same(vertices[n - 1], vertices[0])) {
            vertices.pop_back();
            removed = true;
            continue;
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (same(vertices[i], vertices[i + 1])) {
                vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
}

// Makes the first vertex that `matches` the first one of a closed list of two
// vertices or more, keeping the order round the ring.
template <typename Vertex, typename Matches>
void RotateRingToFirstMatch(std::vector<Vertex>& vertices, bool closed, Matches matches) {
    if (!closed || vertices.size() < 2)
        return;
    const auto found = std::find_if(vertices.begin(), vertices.end(), matches);
    if (found != vertices.end())
        std::rotate(vertices.begin(), found, vertices.end());
}

} // namespace sorvan::plugin

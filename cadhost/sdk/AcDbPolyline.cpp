/*
 * Stores a plan polyline as vertices with bulges, reached by index, and derives parallel curves
 * from it. Indices are checked and failures come back as status codes, with the output arguments
 * left untouched. The offset geometry itself is worked out by OffsetBulgePolyline on a copy of the
 * vertices.
 */
#include "AcDbPolyline.h"

#include "BulgeOffset.h"

#include <cmath>

AcDbPolyline::AcDbPolyline(unsigned reservedVertices) {
    vertices_.reserve(reservedVertices);
}

SdkStatus AcDbPolyline::addVertexAt(unsigned index, const SdkPoint point, double bulge) {
    // An index equal to the size is allowed and appends: with 3 vertices, 3 is valid and 4 is not.
    if (index > vertices_.size()) {
        return eInvalidIndex;
    }
    vertices_.insert(vertices_.begin() + index, Vertex{point[0], point[1], bulge});
    return eOk;
}

SdkStatus AcDbPolyline::getPointAt(unsigned index, SdkPoint point) const {
    if (index >= vertices_.size()) {
        return eInvalidIndex;
    }
    point[0] = vertices_[index].x;
    point[1] = vertices_[index].y;
    point[2] = 0;
    return eOk;
}

SdkStatus AcDbPolyline::getBulgeAt(unsigned index, double& bulge) const {
    if (index >= vertices_.size()) {
        return eInvalidIndex;
    }
    bulge = vertices_[index].bulge;
    return eOk;
}

SdkStatus AcDbPolyline::getOffsetCurves(double distance, std::vector<AcDbPolyline*>& curves) const {
    if (!std::isfinite(distance) || distance == 0 || vertices_.size() < 2) {
        return eInvalidInput;
    }
    std::vector<cadhost::BulgeVertex> source;
    source.reserve(vertices_.size());
    for (const Vertex& v : vertices_) {
        source.push_back({v.x, v.y, v.bulge});
    }
    const auto offset = cadhost::OffsetBulgePolyline(source, closed_, distance);
    if (!offset) {
        return eDegenerateGeometry;
    }
    auto* curve = new AcDbPolyline(unsigned(offset->size()));
    for (const cadhost::BulgeVertex& v : *offset) {
        curve->vertices_.push_back(Vertex{v.x, v.y, v.bulge});
    }
    curve->closed_ = closed_;
    // The new curve is added to whatever the vector already holds, and the caller must delete it.
    curves.push_back(curve);
    return eOk;
}

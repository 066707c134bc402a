#include "AcDbPolyline.h"

AcDbPolyline::AcDbPolyline(unsigned reservedVertices) {
    vertices_.reserve(reservedVertices);
}

SdkStatus AcDbPolyline::addVertexAt(unsigned index, const SdkPoint point, double bulge) {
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

SdkStatus AcDbPolyline::getOffsetCurves(double, std::vector<AcDbPolyline*>&) const {
    return eNotImplemented;
}

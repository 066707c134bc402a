// A lightweight polyline kept in memory, outside every drawing, for the
// plug-in's computations: 2-D vertices, each with the bulge of the segment
// it starts, and a closed flag.
#pragma once

#include "CadSdk.h"

#include <vector>

enum SdkStatus : int { eOk = 0, eInvalidIndex = 1, eInvalidInput = 2, eDegenerateGeometry = 3 };

class AcDbPolyline {
public:
    explicit AcDbPolyline(unsigned reservedVertices = 0);

    // Inserts a vertex before index (index numVerts() appends).
    SdkStatus addVertexAt(unsigned index, const SdkPoint point, double bulge = 0);
    unsigned numVerts() const { return unsigned(vertices_.size()); }
    // The vertex's point (z 0).
    SdkStatus getPointAt(unsigned index, SdkPoint point) const;
    SdkStatus getBulgeAt(unsigned index, double& bulge) const;
    void setClosed(bool closed) { closed_ = closed; }
    bool isClosed() const { return closed_; }

    // The offset curves at a signed distance, new polylines the caller owns:
    // always one curve, with sharp corners. A positive distance goes to the
    // right of an open polyline's direction of travel and inside a closed one.
    // eInvalidInput for a zero or non-finite distance or fewer than two
    // vertices, eDegenerateGeometry when nothing of the curve remains.
    SdkStatus getOffsetCurves(double distance, std::vector<AcDbPolyline*>& curves) const;

private:
    struct Vertex {
        double x = 0;
        double y = 0;
        double bulge = 0;
    };
    std::vector<Vertex> vertices_;
    bool closed_ = false;
};

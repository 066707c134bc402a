#pragma once

#include "NullOutputs.h"

#include <vector>

namespace sorvan::plugin {

struct VertexRow {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0;
};

// Keeps what is drawn of polylines: each polyline's kind, announced vertex
// count (lightweight ones), closed flag and vertices (a lightweight one's at
// its elevation), and the temporary vectors; everything else is ignored.
class RecordingBuilder : public NullEntityBuilder {
public:
    struct Polyline {
        bool lightweight = false;
        int count = 0;
        int closed = 0;
        std::vector<VertexRow> vertices;
        double elevation = 0.0;
    };
    struct Vector {
        double x1, y1, x2, y2;
    };

    std::vector<Polyline> polylines;
    std::vector<Vector> vectors;

    void BeginPolyline(const std::u16string&, const std::u16string&, double, int, double, double,
                       double, int closed, int, int, int) override {
        polylines.push_back({false, 0, closed, {}});
    }
    void MakeVertex(double x, double y, double z, double bulge, double, int) override {
        polylines.back().vertices.push_back({x, y, z, bulge});
    }
    void BeginLwPolyline(int count, const std::u16string&, const std::u16string&, double, int,
                         double elevation, double, double, int, int closed) override {
        polylines.push_back({true, count, closed, {}, elevation});
    }
    void AddLwPolylineVertex(double x, double y, double bulge, double) override {
        polylines.back().vertices.push_back({x, y, polylines.back().elevation, bulge});
    }
    int GrDrawVector(double x1, double y1, double x2, double y2, int, int) override {
        vectors.push_back({x1, y1, x2, y2});
        return 1;
    }
};

} // namespace sorvan::plugin

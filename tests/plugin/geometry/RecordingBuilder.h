#pragma once

#include "EntityBuilder.h"

#include <vector>

namespace plugin {

// Keeps what a polyline draws: the lightweight polylines made and the
// temporary vectors; everything else is refused or ignored.
class RecordingBuilder : public EntityBuilder {
public:
    struct LwPolyline {
        int count = 0;
        int closed = 0;
        std::vector<BulgeVertex> vertices;
    };
    struct Vector {
        double x1, y1, x2, y2;
    };

    std::vector<LwPolyline> polylines;
    std::vector<Vector> vectors;

    void BeginLwPolyline(int count, const std::u16string&, const std::u16string&, double, int,
                         double, double, double, int, int closed) override {
        polylines.push_back({count, closed, {}});
    }
    void AddLwPolylineVertex(double x, double y, double bulge, double) override {
        polylines.back().vertices.push_back({x, y, bulge});
    }
    void EndLwPolyline() override {}
    int GrDrawVector(double x1, double y1, double x2, double y2, int, int) override {
        vectors.push_back({x1, y1, x2, y2});
        return 1;
    }

    void BeginPolyline(const std::u16string&, const std::u16string&, double, int, double, double,
                       double, int, int, int, int) override {}
    void MakeVertex(double, double, double, double, double, int) override {}
    void MakeSeqEnd() override {}
    void MakeLine(double, double, double, double, double, double, int, const std::u16string&,
                  const std::u16string&) override {}
    void MakeCircle(double, double, double, double, int, const std::u16string&,
                    const std::u16string&) override {}
    void MakeText(const std::u16string&, int, int, int, double, double, double, double, double,
                  double, const std::u16string&, const std::u16string&) override {}
    void BeginAnonymousBlock() override {}
    void EndBlockAndInsert(double, double, double, double, const std::u16string&, int,
                           const std::u16string&, const std::u16string&) override {}
    int GetBuildError() const override { return 0; }
    double GetTextWidth(const std::u16string&, double, double, const std::u16string&) override {
        return 0.0;
    }
    std::u16string RealToString(double, int) override { return {}; }
    void ProgressStart(const std::u16string&, int, int) override {}
    void ProgressStep() override {}
    void ProgressEnd() override {}
    bool OffsetPolyline(const std::vector<BulgeVertex>&, bool, double,
                        std::vector<BulgeVertex>&) override {
        return false;
    }
};

} // namespace plugin

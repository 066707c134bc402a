// The geometry's entity builder over the plug-in's builders in the open
// drawing.
#pragma once

#include "EntityBuilder.h"

namespace sorvan::plugin {

// Lets geometry code that knows only the EntityBuilder interface draw, measure and report progress
// in the host. The class declares no fields of its own, so what joins one call to the next is kept
// elsewhere. Compound entities therefore depend on call order: a begin call, its vertices or
// contents, then the matching end call, without mixing two such sequences.
class HostEntityBuilder : public EntityBuilder {
public:
    void BeginPolyline(const std::u16string& layer, const std::u16string& linetype,
                       double linetypeScale, int colour, double elevation, double width,
                       double thickness, int closed, int is3D, int plinegen, int smooth) override;
    // The bulge is the tangent of a quarter of the arc's angle: 0 gives a straight segment, 1 a
    // half circle.
    void MakeVertex(double x, double y, double z, double bulge, double width, int flags) override;
    void MakeSeqEnd() override;
    // Unlike BeginPolyline, this takes the vertex count up front, so the caller must know it
    // before the first vertex. One elevation serves the whole entity, which is why its vertices
    // carry no z.
    void BeginLwPolyline(int count, const std::u16string& layer, const std::u16string& linetype,
                         double linetypeScale, int colour, double elevation, double constantWidth,
                         double thickness, int plinegen, int closed) override;
    void AddLwPolylineVertex(double x, double y, double bulge, double width) override;
    void EndLwPolyline() override;
    void MakeLine(double x1, double y1, double z1, double x2, double y2, double z2, int colour,
                  const std::u16string& layer, const std::u16string& linetype) override;
    void MakeCircle(double x, double y, double z, double radius, int colour,
                    const std::u16string& layer, const std::u16string& linetype) override;
    void MakeText(const std::u16string& style, int colour, int horizontal, int vertical, double x,
                  double y, double z, double height, double rotation, double widthFactor,
                  const std::u16string& text, const std::u16string& layer) override;
    void BeginAnonymousBlock() override;
    void EndBlockAndInsert(double x, double y, double z, double rotation,
                           const std::u16string& layer, int withData,
                           const std::u16string& application,
                           const std::u16string& handle) override;
    // ZoomWindow shows how the code is read: anything but 0 means an earlier step failed and
    // further work is skipped.
    int GetBuildError() const override;
    std::u16string GetLastEntityHandle() override;
    double GetTextWidth(const std::u16string& text, double height, double widthFactor,
                        const std::u16string& style) override;
    std::u16string RealToString(double value, int decimals) override;
    void ProgressStart(const std::u16string& label, int count, int mode) override;
    void ProgressStep() override;
    void ProgressEnd() override;
    int GrDrawVector(double x1, double y1, double x2, double y2, int colour,
                     int highlight) override;
    // The vertex list does not say whether the last vertex joins the first, so closed is passed
    // separately.
    bool OffsetPolyline(const std::vector<BulgeVertex>& vertices, bool closed, double distance,
                        std::vector<BulgeVertex>& offset) override;
};

} // namespace sorvan::plugin

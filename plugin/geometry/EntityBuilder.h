// What the geometry draws through: entities made in the open drawing, one at
// a time, with a shared error flag that silences the drawing functions after
// the first refusal; text measuring, number texts, the progress meter,
// temporary vectors and the offset of a polyline. The plug-in's core
// implements it over the host; tests use a recording one.
//
// Colours are colour numbers (256 by layer, -1 the current colour), angles
// radians; an empty layer is the current one.
#pragma once

#include <string>
#include <vector>

namespace sorvan::plugin {

// A vertex of a 2-D polyline with the bulge of the segment it starts.
struct BulgeVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
};

class EntityBuilder {
public:
    virtual ~EntityBuilder() = default;

    // Old-style polyline: header, vertices, end of sequence. The header is
    // written even while the error flag is set.
    virtual void BeginPolyline(const std::u16string& layer, const std::u16string& linetype,
                               double linetypeScale, int colour, double elevation, double width,
                               double thickness, int closed, int is3D, int plinegen,
                               int smooth) = 0;
    virtual void MakeVertex(double x, double y, double z, double bulge, double width,
                            int flags) = 0;
    virtual void MakeSeqEnd() = 0;

    // Lightweight polyline, gathered in memory and made by EndLwPolyline.
    virtual void BeginLwPolyline(int count, const std::u16string& layer,
                                 const std::u16string& linetype, double linetypeScale, int colour,
                                 double elevation, double constantWidth, double thickness,
                                 int plinegen, int closed) = 0;
    virtual void AddLwPolylineVertex(double x, double y, double bulge, double width) = 0;
    virtual void EndLwPolyline() = 0;

    virtual void MakeLine(double x1, double y1, double z1, double x2, double y2, double z2,
                          int colour, const std::u16string& layer,
                          const std::u16string& linetype) = 0;
    virtual void MakeCircle(double x, double y, double z, double radius, int colour,
                            const std::u16string& layer, const std::u16string& linetype) = 0;
    virtual void MakeText(const std::u16string& style, int colour, int horizontal, int vertical,
                          double x, double y, double z, double height, double rotation,
                          double widthFactor, const std::u16string& text,
                          const std::u16string& layer) = 0;

    // An anonymous block whose entities follow, inserted at the point.
    virtual void BeginAnonymousBlock() = 0;
    virtual void EndBlockAndInsert(double x, double y, double z, double rotation,
                                   const std::u16string& layer, int withData,
                                   const std::u16string& application,
                                   const std::u16string& handle) = 0;

    virtual int GetBuildError() const = 0;
    // The handle of the drawing's last entity.
    virtual std::u16string GetLastEntityHandle() = 0;

    // The horizontal extent of a text; 0 when it cannot be measured.
    virtual double GetTextWidth(const std::u16string& text, double height, double widthFactor,
                                const std::u16string& style) = 0;
    // A number with the given decimals, as the host writes it.
    virtual std::u16string RealToString(double value, int decimals) = 0;

    virtual void ProgressStart(const std::u16string& label, int count, int mode) = 0;
    virtual void ProgressStep() = 0;
    virtual void ProgressEnd() = 0;

    // A temporary vector on screen; nothing enters the drawing.
    virtual int GrDrawVector(double x1, double y1, double x2, double y2, int colour,
                             int highlight) = 0;

    // The offset of a polyline at a signed distance, when the host gives
    // exactly one curve.
    virtual bool OffsetPolyline(const std::vector<BulgeVertex>& vertices, bool closed,
                                double distance, std::vector<BulgeVertex>& offset) = 0;
};

} // namespace sorvan::plugin

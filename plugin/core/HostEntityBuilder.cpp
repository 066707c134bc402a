/*
 * Lets code that works against a builder object draw through the plug-in's free functions. All
 * methods but OffsetPolyline hand their arguments on unchanged and return what the function
 * returns. These methods store nothing in the object, so whatever lasts between a Begin call and
 * its End call lies behind the free functions and is not separate for each builder. OffsetPolyline
 * does more: it loads a temporary polyline, has it offset and copies the resulting vertices back.
 */
#include "HostEntityBuilder.h"

#include "EntityAccess.h"
#include "EntityBuilders.h"

namespace sorvan::plugin {

namespace host = sorvan::plugin;

void HostEntityBuilder::BeginPolyline(const std::u16string& layer, const std::u16string& linetype,
                                      double linetypeScale, int colour, double elevation,
                                      double width, double thickness, int closed, int is3D,
                                      int plinegen, int smooth) {
    // The host:: qualifier is essential: inside the class the bare name finds this method first,
    // and the call would recurse without end. The same holds for the other forwarding methods.
    host::BeginPolyline(layer, linetype, linetypeScale, colour, elevation, width, thickness, closed,
                        is3D, plinegen, smooth);
}

void HostEntityBuilder::MakeVertex(double x, double y, double z, double bulge, double width,
                                   int flags) {
    host::MakeVertex(x, y, z, bulge, width, flags);
}

void HostEntityBuilder::MakeSeqEnd() {
    host::MakeSeqEnd();
}

// plinegen comes before closed here, while BeginPolyline takes closed first; both are int, so a
// swap would compile unnoticed.
void HostEntityBuilder::BeginLwPolyline(int count, const std::u16string& layer,
                                        const std::u16string& linetype, double linetypeScale,
                                        int colour, double elevation, double constantWidth,
                                        double thickness, int plinegen, int closed) {
    host::BeginLwPolyline(count, layer, linetype, linetypeScale, colour, elevation, constantWidth,
                          thickness, plinegen, closed);
}

void HostEntityBuilder::AddLwPolylineVertex(double x, double y, double bulge, double width) {
    host::AddLwPolylineVertex(x, y, bulge, width);
}

void HostEntityBuilder::EndLwPolyline() {
    host::EndLwPolyline();
}

void HostEntityBuilder::MakeLine(double x1, double y1, double z1, double x2, double y2, double z2,
                                 int colour, const std::u16string& layer,
                                 const std::u16string& linetype) {
    host::MakeLine(x1, y1, z1, x2, y2, z2, colour, layer, linetype);
}

void HostEntityBuilder::MakeCircle(double x, double y, double z, double radius, int colour,
                                   const std::u16string& layer, const std::u16string& linetype) {
    host::MakeCircle(x, y, z, radius, colour, layer, linetype);
}

// The text comes before the layer and the style stands first; all three are strings, so the
// compiler cannot catch a wrong order.
void HostEntityBuilder::MakeText(const std::u16string& style, int colour, int horizontal,
                                 int vertical, double x, double y, double z, double height,
                                 double rotation, double widthFactor, const std::u16string& text,
                                 const std::u16string& layer) {
    host::MakeText(style, colour, horizontal, vertical, x, y, z, height, rotation, widthFactor,
                   text, layer);
}

void HostEntityBuilder::BeginAnonymousBlock() {
    host::BeginAnonymousBlock();
}

void HostEntityBuilder::EndBlockAndInsert(double x, double y, double z, double rotation,
                                          const std::u16string& layer, int withData,
                                          const std::u16string& application,
                                          const std::u16string& handle) {
    // layer, application and handle share one type too, so their order has to match the host
    // function's.
    host::EndBlockAndInsert(x, y, z, rotation, layer, withData, application, handle);
}

// Can be const because the value comes from the host function and not from a member.
int HostEntityBuilder::GetBuildError() const {
    return host::GetBuildError();
}

std::u16string HostEntityBuilder::GetLastEntityHandle() {
    return host::GetLastEntityHandle();
}

double HostEntityBuilder::GetTextWidth(const std::u16string& text, double height,
                                       double widthFactor, const std::u16string& style) {
    return host::GetTextWidth(text, height, widthFactor, style);
}

std::u16string HostEntityBuilder::RealToString(double value, int decimals) {
    return host::RealToString(value, decimals);
}

void HostEntityBuilder::ProgressStart(const std::u16string& label, int count, int mode) {
    host::ProgressStart(label, count, mode);
}

void HostEntityBuilder::ProgressStep() {
    host::ProgressStep();
}

void HostEntityBuilder::ProgressEnd() {
    host::ProgressEnd();
}

int HostEntityBuilder::GrDrawVector(double x1, double y1, double x2, double y2, int colour,
                                    int highlight) {
    return host::GrDrawVector(x1, y1, x2, y2, colour, highlight);
}

bool HostEntityBuilder::OffsetPolyline(const std::vector<BulgeVertex>& vertices, bool closed,
                                       double distance, std::vector<BulgeVertex>& offset) {
    // The vertex count is given up front, and the loop then fills indexes 0 to count - 1 in order.
    CreateTempPolyline(int(vertices.size()), closed ? 1 : 0);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        AddTempPolylineVertex(int(i), vertices[i].x, vertices[i].y, vertices[i].bulge);
    }
    std::unique_ptr<AcDbPolyline> curve;
    // Failure returns before offset is touched, so the caller keeps its old contents. On success
    // curve owns the new polyline and frees it on return.
    if (!GetTempPolylineOffset(distance, curve)) {
        return false;
    }
    // vertices is not read after this point, so the caller may pass the same vector for both.
    offset.clear();
    for (unsigned i = 0; i < curve->numVerts(); ++i) {
        // The SDK gives three coordinates; only x and y are kept, as the result is planar.
        SdkPoint point = {0, 0, 0};
        double bulge = 0;
        // A vertex goes in only when both its point and its bulge can be read, because the bulge
        // shapes the segment that starts there. If one of four fails, offset gets three entries
        // and the result is still true.
        if (curve->getPointAt(i, point) == eOk && curve->getBulgeAt(i, bulge) == eOk) {
            offset.push_back({point[0], point[1], bulge});
        }
    }
    return true;
}

} // namespace sorvan::plugin

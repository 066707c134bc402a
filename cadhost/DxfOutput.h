#pragma once

#include "EntityName.h"
#include "Geometry.h"

#include <functional>
#include <string>
#include <string_view>

namespace cadhost {

// Writes the group lines of an ASCII DXF text: the code right-aligned in
// three columns, then the value; reals in their shortest exact form.
class DxfOutput {
public:
    // Takes a piece of the text; false when it could not be kept.
    using Sink = std::function<bool(std::string_view)>;

    // The text is kept whole in buffer().
    DxfOutput() = default;
    // The text is handed to sink piece by piece; once it fails, the rest is
    // dropped.
    explicit DxfOutput(Sink sink) : sink_(std::move(sink)) {}

    void text(int code, std::string_view value);  // encoded (DxfText.h)
    void ascii(int code, std::string_view value); // known to be plain ASCII
    void integer(int code, long long value);
    void real(int code, double value);
    void point(int code, const Point3& p);
    void point(int code, const Point2& p);
    void handle(int code, Handle value);

    std::string& buffer() { return out_; }
    // Hands what is left to the sink; false when a piece could not be kept.
    bool finish();

private:
    void code(int code);
    void pass();
    std::string out_;
    Sink sink_;
    bool failed_ = false;
};

} // namespace cadhost

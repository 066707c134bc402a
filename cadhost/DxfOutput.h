#pragma once

#include "EntityName.h"
#include "Geometry.h"

#include <string>
#include <string_view>

namespace cadhost {

// Writes the group lines of an ASCII DXF text: the code right-aligned in
// three columns, then the value; reals in their shortest exact form.
class DxfOutput {
public:
    void text(int code, std::string_view value);  // encoded (DxfText.h)
    void ascii(int code, std::string_view value); // known to be plain ASCII
    void integer(int code, long long value);
    void real(int code, double value);
    void point(int code, const Point3& p);
    void point(int code, const Point2& p);
    void handle(int code, Handle value);

    std::string& buffer() { return out_; }

private:
    void code(int code);
    std::string out_;
};

} // namespace cadhost

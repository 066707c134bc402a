// What the alignment writes its rows through: the plug-in's open export file,
// value after value. The plug-in's core implements it over that file; tests
// use one that keeps the bytes.
#pragma once

#include <string_view>

namespace sorvan::plugin {

class ExportWriter {
public:
    virtual ~ExportWriter() = default;

    // One value per line: a real with up to 13 significant digits ("%0.13g"),
    // an integer, a text as it is.
    virtual void WriteReal(double value) = 0;
    virtual void WriteInt(int value) = 0;
    virtual void WriteLine(std::u16string_view text) = 0;
    virtual void WriteNewLine() = 0;
    // Two reals in fixed columns ("%10.4f%10.4f  "), no line end.
    virtual void WritePair(double a, double b) = 0;
    // One 26RO survey record; its last field is "0" with zeroFlag 1, else the value.
    virtual void Write26RO(std::u16string_view name, std::u16string_view code, double first,
                           double second, double z, double distance, double value,
                           int zeroFlag) = 0;
};

} // namespace sorvan::plugin

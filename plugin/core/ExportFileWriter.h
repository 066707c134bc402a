// The alignment's writer over the plug-in's open export file.
#pragma once

#include "ExportWriter.h"

namespace sorvan::plugin {

class ExportFileWriter : public ExportWriter {
public:
    void WriteReal(double value) override;
    void WriteInt(int value) override;
    void WriteLine(std::u16string_view text) override;
    void WriteNewLine() override;
    void WritePair(double a, double b) override;
    void Write26RO(std::u16string_view name, std::u16string_view code, double first, double second,
                   double z, double distance, double value, int zeroFlag) override;
};

} // namespace sorvan::plugin

/*
 * Lets code that knows only the ExportWriter interface write to the plug-in's export file: each
 * method forwards its arguments unchanged to a free function. The object keeps no stream of its
 * own, so OpenExportFile has to come first.
 */
#include "ExportFileWriter.h"

#include "ExportFile.h"
#include "PointFiles.h"

namespace sorvan::plugin {

void ExportFileWriter::WriteReal(double value) {
    ExportWriteReal(value);
}

void ExportFileWriter::WriteInt(int value) {
    ExportWriteInt(value);
}

void ExportFileWriter::WriteLine(std::u16string_view text) {
    ExportWriteLine(text);
}

void ExportFileWriter::WriteNewLine() {
    ExportWriteNewLine();
}

void ExportFileWriter::WritePair(double a, double b) {
    ExportWritePair(a, b);
}

void ExportFileWriter::Write26RO(std::u16string_view name, std::u16string_view code, double first,
                                 double second, double z, double distance, double value,
                                 int zeroFlag) {
    ExportWrite26RO(name, code, first, second, z, distance, value, zeroFlag);
}

} // namespace sorvan::plugin

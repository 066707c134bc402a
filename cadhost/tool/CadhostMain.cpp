// The stand-in CAD host as a command-line program: opens a drawing from a DXF
// file (or starts an empty one) and writes it back as DXF.
#include "DxfFile.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr const char* Usage = "usage: cadhost [--open DRAWING.dxf] [--out RESULT.dxf]\n";

struct Options {
    std::string open;
    std::string out;
};

// Nothing when the arguments cannot be read; the reason is printed.
bool readOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(Usage, stdout);
            return false;
        }
        if ((argument == "--open" || argument == "--out") && i + 1 < argc) {
            (argument == "--open" ? options.open : options.out) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "cadhost: unexpected argument %s\n%s", argv[i], Usage);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options))
        return 2;
    cadhost::Drawing drawing;
    if (!options.open.empty()) {
        cadhost::DxfReadResult read = cadhost::loadDxfFile(options.open);
        if (!read.ok()) {
            std::fprintf(stderr, "cadhost: %s\n", read.error.c_str());
            return 1;
        }
        for (const std::string& note : read.notes)
            std::fprintf(stderr, "cadhost: %s: %s\n", options.open.c_str(), note.c_str());
        drawing = std::move(*read.drawing);
    }
    if (!options.out.empty()) {
        const std::string error = cadhost::saveDxfFile(drawing, options.out);
        if (!error.empty()) {
            std::fprintf(stderr, "cadhost: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

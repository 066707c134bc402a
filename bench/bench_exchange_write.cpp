// The exchange file of the profile job: qvwp called through the host's SDK
// on a drawing of 1,000 tagged longitudinal profiles of 1,000 vertices each
// (stations per second), side by side with a plain write of the same rows'
// values by std::to_chars into a file. The drawing is loaded and the plug-in
// loaded before timing.
#include "Drawing.h"
#include "DxfReader.h"
#include "DxfWriter.h"
#include "LispPrinter.h"
#include "SdkHost.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds DXF text for synthetic profiles and splices it into an empty drawing. One benchmark reads
// that drawing into the host and repeatedly evaluates one LISP call that writes a file; the other
// derives levels and distances from the same coordinate functions and formats them itself. Setup
// comes before each timing loop, so only the evaluation or the formatting and writing is measured.
// Both report stations as items and use the same output path, which each removes at its end.
constexpr int kProfiles = 1000;
constexpr int kVertices = 1000;

double vertexX(int j) {
    return 12.5 * j;
}
// Profiles lie 100 apart and swing by at most 3 either way, so neighbours never cross.
double vertexY(int i, int j) {
    return 100.0 * i + 3.0 * std::sin(0.01 * j);
}
double elevation(int i) {
    return 100.0 + 0.25 * i;
}

// Without a format, to_chars gives the shortest text that reads back as the same double, such as
// 12.5 or 0, at most 24 characters and independent of locale.
void appendGroup(std::string& out, int code, double value) {
    char buffer[32];
    out += std::to_string(code);
    out += '\n';
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    out += '\n';
}
// String literals land here too, so counts and flags passed as text are written unchanged.
void appendGroup(std::string& out, int code, const std::string& value) {
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}

// One longitudinal profile with the product's record: distance mode 0.
void appendProfile(std::string& out, int i) {
    appendGroup(out, 0, "LWPOLYLINE");
    appendGroup(out, 8, "PROFILES");
    appendGroup(out, 100, "AcDbEntity");
    appendGroup(out, 100, "AcDbPolyline");
    // Must equal the number of 10/20 pairs written below.
    appendGroup(out, 90, std::to_string(kVertices));
    appendGroup(out, 70, "0");
    appendGroup(out, 38, elevation(i));
    for (int j = 0; j < kVertices; ++j) {
        appendGroup(out, 10, vertexX(j));
        appendGroup(out, 20, vertexY(i, j));
    }
    // Group 1001 opens the extended data; the groups after it belong to this application and their
    // order is part of the record.
    appendGroup(out, 1001, "SORVAN");
    for (const char* value : {"10", "0", "1"}) {
        appendGroup(out, 1070, value);
    }
    for (int link = 0; link < 3; ++link) {
        appendGroup(out, 1005, "0");
    }
    // Profile 3 gets the name L3 and the value 30.
    appendGroup(out, 1000, "L" + std::to_string(i));
    appendGroup(out, 1040, 10.0 * i);
    for (int k = 0; k < 5; ++k) {
        appendGroup(out, 1070, "0");
    }
    appendGroup(out, 1000, "");
}

cadhost::Drawing profileDrawing() {
    cadhost::Drawing empty;
    // Extended data needs its application name registered in the drawing that carries it.
    empty.registerApplication("SORVAN");
    const std::string text = cadhost::writeDxf(empty);
    const std::string marker = "ENTITIES\n";
    const std::size_t at = text.find(marker) + marker.size();
    std::string entities;
    for (int i = 0; i < kProfiles; ++i) {
        appendProfile(entities, i);
    }
    // The entities go directly after the section name, ahead of whatever ends the section.
    cadhost::DxfReadResult read = cadhost::readDxf(text.substr(0, at) + entities + text.substr(at));
    if (!read.ok()) {
        std::fprintf(stderr, "profile drawing: %s\n", read.error.c_str());
        std::exit(1);
    }
    // The drawing is a member of a local, so it would not be moved out implicitly.
    return std::move(*read.drawing);
}

std::filesystem::path outputFile() {
    // The process id keeps simultaneous runs from sharing a file.
    return std::filesystem::temp_directory_path() /
           ("sorvan-bench-exchange-" + std::to_string(::getpid()) + ".lsp");
}

std::string eval(const std::string& text) {
    const cadhost::lisp::RunResult r = cadhost::sdk::Host::instance().currentDocument()->run(text);
    // Errors carry a prefix, so a failure can never equal the "T" the benchmark waits for.
    return r.ok ? cadhost::lisp::printValue(r.value, cadhost::lisp::PrintStyle::Prin1)
                : "error: " + r.error;
}

void BM_QvwpThroughSdk(benchmark::State& state) {
    cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
    host.openDocument(profileDrawing());
    std::string error;
    if (!host.load(std::string(PLUGIN_DIR) + "/SRNal64.dll", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::filesystem::path out = outputFile();
    // Selects by the layer appendProfile writes; the variables stay set for every timed call.
    eval("(setq profiles (ssget \"X\" '((8 . \"PROFILES\"))) sections (ssadd))");
    const std::string call = "(qvwp 0 0 nil profiles sections 2 T \"" + out.string() +
                             "\" 0.0 0.0 \"PT\" 0.05 \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" "
                             "\"\" \"\" \"\" nil 1.0 1.0)";
    for (auto _ : state) {
        if (eval(call) != "T") {
            // Leaving by break rather than return still runs the cleanup below.
            state.SkipWithError("qvwp did not write the file");
            break;
        }
    }
    // 1,000,000 stations per iteration.
    state.SetItemsProcessed(state.iterations() * kProfiles * kVertices);
    state.counters["bytes"] = double(std::filesystem::file_size(out));
    host.unloadAll();
    for (cadhost::lisp::CadSession* session : host.documents()) {
        host.closeDocument(*session);
    }
    std::filesystem::remove(out);
}
// Rates use wall time, so waiting for the file counts as well.
BENCHMARK(BM_QvwpThroughSdk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows' eight lines per station from the same values, worked out before
// timing, as UTF-16 text.
void BM_PlainToCharsWrite(benchmark::State& state) {
    const std::filesystem::path out = outputFile();
    std::vector<double> levels;
    std::vector<double> distances;
    for (int i = 0; i < kProfiles; ++i) {
        for (int j = 0; j < kVertices; ++j) {
            levels.push_back(elevation(i));
            // Distance to the next station, about 12.50004 for the first; the last station has
            // none and gets 0.
            distances.push_back(j + 1 < kVertices ? std::hypot(vertexX(j + 1) - vertexX(j),
                                                               vertexY(i, j + 1) - vertexY(i, j))
                                                  : 0.0);
        }
    }
    std::u16string buffer;
    const auto line = [&buffer](const char* begin, const char* end) {
        for (const char* c = begin; c != end; ++c) {
            buffer.push_back(char16_t(*c));
        }
        buffer.append(u"\r\n");
    };
    const auto real = [&line](double value) {
        char text[32];
        // At most 13 significant digits, without trailing zeros: 100.25 stays 100.25.
        line(text,
             std::to_chars(text, text + sizeof text, value, std::chars_format::general, 13).ptr);
    };
    const char zero[] = "0";
    for (auto _ : state) {
        // Starts again with just the byte order mark; the capacity is kept, so later iterations
        // need not regrow the buffer.
        buffer.assign(1, u'\xFEFF');
        for (std::size_t k = 0; k < levels.size(); ++k) {
            real(levels[k]);
            real(distances[k]);
            // An empty range gives a blank line; zero to zero + 1 gives "0".
            line(zero, zero);
            line(zero, zero);
            line(zero, zero);
            line(zero, zero + 1);
            line(zero, zero);
            real(0.0);
        }
        if (std::FILE* file = std::fopen(out.c_str(), "wb")) {
            std::fwrite(buffer.data(), sizeof(char16_t), buffer.size(), file);
            std::fclose(file);
        }
    }
    state.SetItemsProcessed(state.iterations() * kProfiles * kVertices);
    std::filesystem::remove(out);
}
BENCHMARK(BM_PlainToCharsWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

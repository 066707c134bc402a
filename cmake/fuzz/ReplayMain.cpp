// Replays the seed corpus of one registered fuzz harness without libFuzzer, so
// that an ordinary build (and the test suite) runs every seed through its
// target: `fuzz_replay_GROUP HARNESS FOLDER...`, every folder holding seeds.
// Exits 1 when the harness is unknown, a folder is empty or cannot be read, or
// a target gives anything but 0; a broken rule aborts inside the target.
#include "FuzzHarness.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const FuzzHarness* findHarness(const char* name) {
    for (std::size_t i = 0; i < FuzzHarnessCount; ++i)
        if (std::strcmp(FuzzHarnesses[i].name, name) == 0)
            return &FuzzHarnesses[i];
    return nullptr;
}

bool readFile(const std::filesystem::path& file, std::string& content) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    content.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const FuzzHarness* harness = argc > 1 ? findHarness(argv[1]) : nullptr;
    if (!harness) {
        std::fprintf(stderr, "usage: %s HARNESS FOLDER...; unknown harness\n", argv[0]);
        return 1;
    }
    if (harness->init)
        harness->init(&argc, &argv);
    std::size_t count = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        if (std::filesystem::is_directory(argv[i], error)) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i], error))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
        if (error || files.empty()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        for (const auto& file : files) {
            std::string content;
            if (!readFile(file, content)) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            if (harness->target(reinterpret_cast<const std::uint8_t*>(content.data()),
                                content.size()) != 0) {
                std::fprintf(stderr, "%s: %s gave a result other than 0\n", argv[1],
                             file.c_str());
                return 1;
            }
            ++count;
        }
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], count);
    return 0;
}

// The menu package builder under libFuzzer: the input's first two bytes
// choose the host kind and version, the flags, the output's form and the
// start index; the rest holds the menu, toolbar and ribbon layouts and the
// menu-definition file, separated by the byte 1E. Each goes to a file and
// through CCuixBuilder::Build; aborts when a build breaks its own rules.
#include "CuixBuilder.h"
#include "LineFiles.h"
#include "ZipArchive.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// One folder per process, in the system's temporary folder.
const fs::path& workFolder() {
    static const fs::path folder = [] {
        const fs::path made =
            fs::temp_directory_path() / ("sorvan-fuzz-cuix-" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::ofstream(made / "template.cuix", std::ios::binary) << sorvan::plugin::EmptyZipBytes();
        return made;
    }();
    return folder;
}

// Removes the folder when the process ends.
struct RemoveAtExit {
    const fs::path folder = workFolder();
    ~RemoveAtExit() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

std::u16string writeFile(const std::string& name, std::string_view bytes) {
    const fs::path file = workFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    return file.u16string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvan::plugin;
    static RemoveAtExit removeAtExit;
    const std::uint8_t options = size > 0 ? data[0] : 0;
    const std::int32_t startIndex = size > 1 ? std::int32_t(data[1] % 8) - 1 : 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + (size > 2 ? 2 : size),
                                size > 2 ? size - 2 : 0);
    std::vector<std::string_view> sections;
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = std::min(rest.find('\x1E', from), rest.size());
        sections.push_back(
            rest.substr(std::min(from, rest.size()), at - std::min(from, rest.size())));
        from = at + 1;
    }
    sections.push_back(from < rest.size() ? rest.substr(from) : std::string_view());

    const std::u16string menu = writeFile("menu.txt", sections[0]);
    const std::u16string toolbar = writeFile("toolbar.txt", sections[1]);
    const std::u16string ribbon = writeFile("ribbon.txt", sections[2]);
    CuixLines names, helps;
    LoadMenuLists(writeFile("names.txt", sections[3]), 1, names, helps);

    const bool package = options & 0x40;
    const fs::path output = workFolder() / (package ? "menu.cuix" : "menu.cui");
    std::error_code error;
    fs::remove(output, error);
    const std::int32_t hostKind = options & 3;
    const std::int32_t hostVersion = options & 4 ? 170200 : 250000;
    const std::int32_t dpi = 96 + 48 * ((options >> 3) & 3);
    CCuixBuilder builder;
    builder.Init(menu, toolbar, ribbon, (workFolder() / "template.cuix").u16string(),
                 output.u16string(), u"light", (options >> 5) & 1, (options >> 7) & 1, startIndex,
                 dpi, hostKind, hostVersion);
    const std::int32_t result = builder.Build(u"Sorvan", u"SRN", names, helps);
    check(result >= CuixDone && result <= CuixNotWritten);
    check(fs::exists(output, error) == (result == CuixDone));
    if (result == CuixDone && package) {
        std::ifstream stream(output, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)),
                                std::istreambuf_iterator<char>());
        const auto entries = ReadZipEntries(bytes);
        check(entries && entries->size() == 7);
    }
    return 0;
}

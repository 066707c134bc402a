// The menu package builder under libFuzzer: the input's first two bytes
// choose the host kind and version, the flags, the output's form and the
// start index; the rest holds the menu, toolbar and ribbon layouts, the
// menu-definition file and the template package (the empty archive when the
// input has no fifth part), separated by the byte 1E. Each goes to a file
// and through CCuixBuilder::Build; aborts when a build breaks its own rules
// or a package lacks its parts.
#include "CuixBuilder.h"
#include "LineFiles.h"
#include "ZipArchive.h"

#include <algorithm>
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

// The parts every package holds, replacing template entries of their names.
constexpr std::string_view kPartNames[] = {
    "WorkspaceRoot.cui", "PopMenuRoot.cui",       "ToolbarRoot.cui",    "RibbonRoot.cui",
    "MenuGroup.cui",     "Menu_Package_Info.xml", "[Content_Types].xml"};

// One folder per process, in the system's temporary folder.
const fs::path& workFolder() {
    static const fs::path folder = [] {
        const fs::path made =
            fs::temp_directory_path() / ("sorvan-fuzz-cuix-" + std::to_string(::getpid()));
        fs::create_directories(made);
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

int FuzzPluginCuix(const std::uint8_t* data, std::size_t size) {
    using namespace sorvan::plugin;
    static RemoveAtExit removeAtExit;
    const std::uint8_t options = size > 0 ? data[0] : 0;
    const std::int32_t startIndex = size > 1 ? std::int32_t(data[1] % 8) - 1 : 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + (size > 2 ? 2 : size),
                                size > 2 ? size - 2 : 0);
    std::vector<std::string_view> sections;
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t at = std::min(rest.find('\x1E', from), rest.size());
        sections.push_back(
            rest.substr(std::min(from, rest.size()), at - std::min(from, rest.size())));
        from = at + 1;
    }
    const std::string emptyTemplate = EmptyZipBytes();
    const std::string_view templateBytes =
        from <= rest.size() ? rest.substr(from) : std::string_view(emptyTemplate);
    const std::u16string templatePackage = writeFile("template.cuix", templateBytes);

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
    builder.Init(menu, toolbar, ribbon, templatePackage, output.u16string(), u"light",
                 (options >> 5) & 1, (options >> 7) & 1, startIndex, dpi, hostKind, hostVersion);
    const std::int32_t result = builder.Build(u"Sorvan", u"SRN", names, helps);
    check(result >= CuixDone && result <= CuixNotWritten);
    check(fs::exists(output, error) == (result == CuixDone));
    if (result == CuixDone && package) {
        std::ifstream stream(output, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)),
                                std::istreambuf_iterator<char>());
        // A template entry that does not read back (a wrong checksum) is
        // kept as it is, so only a template that reads back whole gives a
        // package that does.
        const auto templateEntries = ReadZipEntries(templateBytes);
        if (!templateEntries) {
            return 0;
        }
        const auto entries = ReadZipEntries(bytes);
        check(entries && entries->size() >= 7 && entries->size() <= templateEntries->size() + 7);
        for (const ZipEntry& kept : *templateEntries) {
            const bool isPart = std::find(std::begin(kPartNames), std::end(kPartNames),
                                          kept.name) != std::end(kPartNames);
            check(isPart || std::any_of(entries->begin(), entries->end(), [&](const ZipEntry& e) {
                      return e.name == kept.name && e.bytes == kept.bytes;
                  }));
        }
    }
    return 0;
}

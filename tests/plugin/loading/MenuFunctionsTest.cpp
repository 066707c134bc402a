// The menu-list and menu-package functions in a loaded plug-in: a
// menu-definition file into the two lists, their entries, and the package
// built through the host.
#include "SdkTestHost.h"

#include <Utf8.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder, removed with its files at the end.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "sorvan-menu-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readAll(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

// A UTF-16 file with its byte-order mark, as the command layer ships them.
void writeUnicode(const fs::path& file, const std::string& text) {
    const std::u16string wide = platform::utf8ToUtf16(text);
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : wide) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

class MenuFunctions : public SdkTestHost {
protected:
    void SetUp() override {
        host().openDocument();
        load(std::string(PLUGIN_DIR) + "/SRNal64.dll");
    }

    // The qvcm call for the sample layouts with the given template and
    // output.
    std::string buildCall(const std::string& templatePath, const std::string& output) const {
        const std::string data = std::string(PLUGIN_TEST_DATA) + "/cuix/";
        return "(qvcm 1 230000 \"" + data + "menu.txt\" \"" + data + "toolbar.txt\" \"" + data +
               "ribbon.txt\" " + templatePath + " " + output + " \"light\" T nil 1)";
    }

    Folder folder;
};

TEST_F(MenuFunctions, ListsFromTheFirstLineOnAndTheirEntries) {
    const fs::path file = folder.path() / "menus.txt";
    writeUnicode(file, "skip;x\nskip;y\nA;B;C\nName only\n;Help only\n");
    EXPECT_EQ(eval("(qvlm " + quoted(file) + " 3)"), "nil");
    const struct {
        const char* call;
        const char* value;
    } cases[] = {
        {"(qvla 1)", "\"A\""}, {"(qvlb 1)", "\"B\""},  {"(qvla 2)", "\"Name only\""},
        {"(qvlb 2)", "\"\""},  {"(qvla 3)", "\"\""},   {"(qvlb 3)", "\"Help only\""},
        {"(qvla 0)", "\"\""},  {"(qvla -1)", "\"\""},  {"(qvla 4)", "\"\""},
        {"(qvlb 4)", "\"\""},  {"(qvla 1.0)", "\"\""}, {"(qvla \"1\")", "\"\""},
        {"(qvla)", "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(eval(c.call), c.value);
    }
    // A file the support path does not know empties the lists.
    EXPECT_EQ(eval("(qvlm " + quoted(folder.path() / "missing.txt") + " 1)"), "nil");
    EXPECT_EQ(eval("(qvla 1)"), "\"\"");
}

// Integer arguments are taken by their low 16 bits, the host version of
// qvcm excepted: 65539 is line 3, 65537 entry 1, 65536 entry 0; a start index
// of 65537 is 1 and a host kind of 65536 is kind 0 (its XAML form below
// version 170200).
TEST_F(MenuFunctions, IntegersAreTakenByTheirLow16Bits) {
    const fs::path file = folder.path() / "menus.txt";
    writeUnicode(file, "skip;x\nskip;y\nA;B;C\n");
    EXPECT_EQ(eval("(qvlm " + quoted(file) + " 65539)"), "nil");
    EXPECT_EQ(eval("(qvla 1)"), "\"A\"") << "from line 3";
    EXPECT_EQ(eval("(qvla 65537)"), "\"A\"");
    EXPECT_EQ(eval("(qvlb 65537)"), "\"B\"");
    EXPECT_EQ(eval("(qvla 65536)"), "\"\"");

    const fs::path templatePath = folder.path() / "template.cuix";
    std::ofstream(templatePath, std::ios::binary)
        << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    eval("(qvlm \"" + std::string(PLUGIN_TEST_DATA) + "/cuix/names.txt\" 1)");
    std::string call = buildCall(quoted(templatePath), quoted(folder.path() / "start.cuix"));
    call.replace(call.rfind(" 1)"), 3, " 65537)");
    EXPECT_EQ(eval(call), "T") << "start index 1";

    const auto hasXamlRibbon = [&](const std::string& hostKind, const fs::path& output) {
        std::string kindCall = buildCall(quoted(templatePath), quoted(output));
        kindCall.replace(0, std::string("(qvcm 1 230000").size(), "(qvcm " + hostKind + " 170000");
        EXPECT_EQ(eval(kindCall), "T") << kindCall;
        return readAll(output).find("<RibbonContent ") != std::string::npos;
    };
    EXPECT_TRUE(hasXamlRibbon("65536", folder.path() / "kind65536.cui")) << "host kind 0";
    EXPECT_FALSE(hasXamlRibbon("1", folder.path() / "kind1.cui"));
}

TEST_F(MenuFunctions, PackageBuiltOnlyWithTemplateAndLists) {
    const fs::path templatePath = folder.path() / "template.cuix";
    std::ofstream(templatePath, std::ios::binary)
        << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    const fs::path output = folder.path() / "menu.cuix";
    EXPECT_EQ(eval(buildCall(quoted(templatePath), quoted(output))), "nil") << "no lists yet";
    EXPECT_FALSE(fs::exists(output));

    EXPECT_EQ(eval("(qvlm \"" + std::string(PLUGIN_TEST_DATA) + "/cuix/names.txt\" 1)"), "nil");
    EXPECT_EQ(eval(buildCall(quoted(templatePath), quoted(output))), "T");
    const std::string package = readAll(output);
    EXPECT_EQ(package.substr(0, 4), "PK\x03\x04");

    // A missing template: nil, and the old package stays.
    EXPECT_EQ(eval(buildCall(quoted(folder.path() / "none.cuix"), quoted(output))), "nil");
    EXPECT_EQ(readAll(output), package);
}

TEST_F(MenuFunctions, OutputWithoutFolderGoesToTheCurrentFolder) {
    const fs::path templatePath = folder.path() / "template.cuix";
    std::ofstream(templatePath, std::ios::binary)
        << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    eval("(qvlm \"" + std::string(PLUGIN_TEST_DATA) + "/cuix/names.txt\" 1)");
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    const std::string result = eval(buildCall(quoted(templatePath), "\"here.cui\""));
    fs::current_path(before);
    EXPECT_EQ(result, "T");
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "here.cui"));
}

} // namespace

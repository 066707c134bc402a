// The parts of the menu package built from the sample layouts, for the
// XAML form and the plain forms of host kinds 1 and 2, against golden files.
#include "CuixTestSupport.h"

#include "CuixPackaging.h"

namespace {

using namespace sorvan::plugin;

// Builds the menu package from the sample inputs, once or per host form, and checks the result in
// two ways. The line lists the builder holds after a successful build are compared with golden
// files, and the files written to the test folder are read back byte for byte. Each build has its
// own CCuixBuilder, and its lists are read only once the build has returned CuixDone.
struct HostForm {
    const char* name;
    std::int32_t kind, version;
};

// The name is also the prefix of the golden files, so a new row needs its own set of them. The
// kind1 row equals the defaults of CuixInputs.
const HostForm forms[] = {{"xaml", 0, 170200}, {"kind1", 1, 230000}, {"kind2", 2, 250000}};

using CuixGolden = CuixFolder;

TEST_F(CuixGolden, PackagePartsOfEachHostForm) {
    for (const HostForm& form : forms) {
        SCOPED_TRACE(form.name);
        CuixInputs in = sample();
        in.hostKind = form.kind;
        in.hostVersion = form.version;
        CCuixBuilder builder;
        // ASSERT leaves the whole test, so after a failed build the remaining forms are not
        // compared.
        ASSERT_EQ(build(builder, in), CuixDone);
        const std::string prefix = std::string(form.name) + "-";
        expectGolden(prefix + "WorkspaceRoot.cui", builder.workspaceLines());
        expectGolden(prefix + "MenuGroup.cui", builder.menuGroupLines());
        expectGolden(prefix + "PopMenuRoot.cui", builder.popMenuLines());
        expectGolden(prefix + "ToolbarRoot.cui", builder.toolbarLines());
        expectGolden(prefix + "RibbonRoot.cui", builder.ribbonLines());
        expectGolden(prefix + "Menu_Package_Info.xml", builder.packageInfoLines());
    }
    // Needs no builder object and no host form, so one golden file without a prefix serves all
    // three.
    expectGolden("Content_Types.xml", {CCuixBuilder::ContentTypesLine()});
}

TEST_F(CuixGolden, SingleCustomisationFileOfEachHostForm) {
    for (const HostForm& form : forms) {
        SCOPED_TRACE(form.name);
        CuixInputs in = sample();
        in.hostKind = form.kind;
        in.hostVersion = form.version;
        // The output name is the only input that asks for one plain file instead of a package.
        in.output = "sorvan_deutsch.cui";
        CCuixBuilder builder;
        ASSERT_EQ(build(builder, in), CuixDone);
        const std::string name = std::string(form.name) + "-single.cui";
        expectGolden(name, builder.singleFileLines());
        // The file holds the same lines, UTF-8 with its mark and CR LF.
        std::string expected = "\xEF\xBB\xBF";
        // The golden files hold bare LF and no mark, so the written form is put together here:
        // lines a and b become the mark, a, CR LF, b, CR LF.
        for (const std::u16string& line : builder.singleFileLines()) {
            expected += platform::utf16ToUtf8(line) + "\r\n";
        }
        // All forms write to the same path, so bytes left over from a longer earlier file would
        // fail here too.
        EXPECT_EQ(readBytes(folder / in.output), expected);
    }
}

// The package holds the template's entries and the seven parts, each the
// UTF-8 text of its line list; a part of the template is replaced, not
// doubled, and no other file is left in the folder.
TEST_F(CuixGolden, PackageIsTheTemplateWithTheSevenParts) {
    std::ofstream(folder / "old.cui", std::ios::binary) << "old";
    std::ofstream(folder / "image.png", std::ios::binary) << "png bytes";
    CreateEmptyZip(path("template.cuix"));
    // missing.png does not exist and must be passed over, as the expected entries below do not
    // have it.
    AddFilesToZip({path("image.png"), path("old.cui"), path("missing.png")}, path("template.cuix"));
    // The renamed file goes in under a part's name with the content "old", so a part that was not
    // replaced would show.
    std::filesystem::rename(folder / "old.cui", folder / "MenuGroup.cui");
    AddFilesToZip({path("MenuGroup.cui")}, path("template.cuix"));
    // The sources go away again, so that the folder listing at the end shows only what the build
    // leaves.
    std::filesystem::remove(folder / "MenuGroup.cui");
    std::filesystem::remove(folder / "image.png");

    CCuixBuilder builder;
    ASSERT_EQ(build(builder, sample()), CuixDone);
    const auto entries = ReadZipEntries(readBytes(folder / "menu.cuix"));
    ASSERT_TRUE(entries);
    const auto text = [](const CuixLines& lines) {
        std::string bytes = "\xEF\xBB\xBF";
        for (const std::u16string& line : lines) {
            bytes += platform::utf16ToUtf8(line) + "\r\n";
        }
        return bytes;
    };
    // Order counts: MenuGroup.cui keeps its third place from the template, and the other six parts
    // follow behind.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"image.png", "png bytes"},
        {"old.cui", "old"},
        {"MenuGroup.cui", text(builder.menuGroupLines())},
        {"WorkspaceRoot.cui", text(builder.workspaceLines())},
        {"PopMenuRoot.cui", text(builder.popMenuLines())},
        {"ToolbarRoot.cui", text(builder.toolbarLines())},
        {"RibbonRoot.cui", text(builder.ribbonLines())},
        {"Menu_Package_Info.xml", text(builder.packageInfoLines())},
        {"[Content_Types].xml", text({CCuixBuilder::ContentTypesLine()})}};
    ASSERT_EQ(entries->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*entries)[i].name, expected[i].first);
        EXPECT_EQ((*entries)[i].bytes, expected[i].second) << expected[i].first;
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"menu.cuix", "template.cuix"}));
}

} // namespace

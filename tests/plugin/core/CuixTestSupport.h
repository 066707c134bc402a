// Builds of the menu package in a fresh folder, with the template package's
// creation time fixed, and the golden files of tests/plugin/data/cuix.
#pragma once

#include "TempFolder.h"

#include "CuixBuilder.h"
#include "FileTimes.h"
#include "LineFiles.h"
#include "ZipArchive.h"

#include <Utf8.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

class FixedTemplateTime : public sorvan::plugin::FileTimeStore {
public:
    std::optional<sorvan::plugin::FileTime> creationTime(const std::filesystem::path&) override {
        return sorvan::plugin::FromSystemTime({2026, 3, 1, 2, 9, 5, 3, 7});
    }
    bool setCreationTime(const std::filesystem::path&, sorvan::plugin::FileTime) override {
        return false;
    }
};

// Where a build's inputs come from and what it is asked for.
struct CuixInputs {
    std::string menu, toolbar, ribbon;
    std::int32_t hostKind = 1, hostVersion = 230000, startIndex = 1, dpi = 96;
    std::int32_t ribbonOn = 1, hideToolbars = 0;
    std::string output = "menu.cuix";
};

class CuixFolder : public ::testing::Test {
protected:
    void SetUp() override {
        sorvan::plugin::setFileTimeStore(std::make_unique<FixedTemplateTime>());
        std::ofstream(folder / "template.cuix", std::ios::binary)
            << sorvan::plugin::EmptyZipBytes();
    }
    void TearDown() override { sorvan::plugin::setFileTimeStore(nullptr); }

    static std::string dataFile(const std::string& name) {
        return std::string(SORVAN_PLUGIN_TEST_DATA) + "/cuix/" + name;
    }
    static std::u16string wide(const std::string& text) { return platform::utf8ToUtf16(text); }
    std::u16string path(const std::string& name) const { return wide((folder / name).string()); }

    // Writes a layout file of the given lines (UTF-8) and gives its path.
    std::string layout(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }

    // The sample's layouts and its name and help lists.
    static CuixInputs sample() {
        CuixInputs inputs;
        inputs.menu = dataFile("menu.txt");
        inputs.toolbar = dataFile("toolbar.txt");
        inputs.ribbon = dataFile("ribbon.txt");
        return inputs;
    }
    static void sampleLists(sorvan::plugin::CuixLines& names, sorvan::plugin::CuixLines& helps) {
        sorvan::plugin::LoadMenuLists(wide(dataFile("names.txt")), 1, names, helps);
    }

    std::int32_t build(sorvan::plugin::CCuixBuilder& builder, const CuixInputs& in,
                       const sorvan::plugin::CuixLines& names,
                       const sorvan::plugin::CuixLines& helps) const {
        builder.Init(wide(in.menu), wide(in.toolbar), wide(in.ribbon), path("template.cuix"),
                     path(in.output), u"light", in.ribbonOn, in.hideToolbars, in.startIndex, in.dpi,
                     in.hostKind, in.hostVersion);
        return builder.Build(u"Sorvan", u"SRN", names, helps);
    }
    std::int32_t build(sorvan::plugin::CCuixBuilder& builder, const CuixInputs& in) const {
        sorvan::plugin::CuixLines names, helps;
        sampleLists(names, helps);
        return build(builder, in, names, helps);
    }

    // The lines as one UTF-8 text, a line end after each.
    static std::string joined(const sorvan::plugin::CuixLines& lines) {
        std::string text;
        for (const std::u16string& line : lines) {
            text += platform::utf16ToUtf8(line) + "\n";
        }
        return text;
    }

    // Compares with the golden file; a differing text is left beside the
    // test as <name>.actual.
    static void expectGolden(const std::string& name, const sorvan::plugin::CuixLines& lines) {
        SCOPED_TRACE(name);
        const std::string actual = joined(lines);
        const std::string expected = readBytes(dataFile(name));
        if (actual != expected) {
            std::ofstream(name + ".actual", std::ios::binary) << actual;
        }
        EXPECT_EQ(actual, expected);
    }

    static bool anyLineHas(const sorvan::plugin::CuixLines& lines, const std::u16string& part) {
        for (const std::u16string& line : lines) {
            if (line.find(part) != std::u16string::npos) {
                return true;
            }
        }
        return false;
    }

    TempFolder folder;
};

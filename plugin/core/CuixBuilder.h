// The generator of the product's menu package for the CAD host: pull-down
// menus, toolbars, a ribbon tab and a workspace, built from three layout
// files and the name and help lists of a menu-definition file, and written
// either as the XML parts of a package (a zip made from a template package)
// or as one customisation file. A builder serves one build.
#pragma once

#include "CuixUidGenerator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvan::plugin {

using CuixLines = std::vector<std::u16string>;

// Results of CCuixBuilder::Build.
enum CuixResult : std::int32_t {
    CuixDone = 0,
    CuixNoMenuLayout = 1,
    CuixNoToolbarLayout = 2,
    CuixNoRibbonLayout = 3,
    CuixEmptyLists = 4,
    CuixListsDiffer = 5,
    CuixListsTooShort = 6,
    // The package or file could not be written; the old output stays.
    CuixNotWritten = 7,
};

// Host kinds in the system's numbering.
enum CuixHostKind : std::int32_t { HostKind0 = 0, HostKind1 = 1, HostKind2 = 2, HostKind3 = 3 };

class CCuixBuilder {
public:
    void Init(const std::u16string& menuLayoutPath, const std::u16string& toolbarLayoutPath,
              const std::u16string& ribbonLayoutPath, const std::u16string& templatePath,
              const std::u16string& outputPath, const std::u16string& imageSuffix,
              std::int32_t ribbon, std::int32_t hideToolbars, std::int32_t startIndex,
              std::int32_t dpi, std::int32_t hostKind, std::int32_t hostVersion);
    std::int32_t Build(const std::u16string& groupName, const std::u16string& commandPrefix,
                       const CuixLines& nameList, const CuixLines& helpList);

    // The line lists as the last build left them.
    const CuixLines& singleFileLines() const { return singleFile_; }
    const CuixLines& workspaceLines() const { return workspace_; }
    const CuixLines& popMenuLines() const { return popMenus_; }
    const CuixLines& toolbarLines() const { return toolbars_; }
    const CuixLines& ribbonLines() const { return ribbon_; }
    const CuixLines& menuGroupLines() const { return menuGroup_; }
    const CuixLines& packageInfoLines() const { return packageInfo_; }
    bool packageFlag() const { return package_ != 0; }

    // The one line of the content-types part.
    static std::u16string ContentTypesLine();
    // The culture code named by the output file's name.
    static std::u16string CultureCode(const std::u16string& outputPath);

private:
    struct MenuLine {
        std::u16string name, help, id, command;
        int separator = 0;
        int topLevel = 0;
    };
    struct ToolbarLine {
        std::u16string text;
        int toolbar = 0;
        std::u16string id, name, help, image;
    };
    struct RibbonLine {
        std::u16string text;
        std::int32_t indent = 0;
    };

    bool xamlForm() const;
    // The attribute of a fresh random element UID; "" outside host kind 2.
    std::u16string randomUid();

    void readMenuLayout(const CuixLines& lines, const CuixLines& names, const CuixLines& helps);
    void readToolbarLayout(const CuixLines& lines, const CuixLines& names, const CuixLines& helps);
    void readRibbonLayout(const CuixLines& lines);

    void writeWorkspace();
    void writeXamlWorkspace();
    void writePlainWorkspace();
    void writeMenuGroup();
    void writeMacro(const MenuLine& line);
    void writePopMenus();
    void writeMainPopMenu();
    void writeSubmenus();
    void writeMenuItem(const MenuLine& line);
    void writeToolbars();
    std::size_t writeToolbar(std::size_t index);
    void writeRibbon();
    // The lines both forms write alike (ends of panels, rows and row
    // panels); false for any other line.
    bool writeRibbonNestingLine(std::size_t index);
    void writeXamlRibbonLine(std::size_t index);
    void writePlainRibbonLine(std::size_t index);
    std::u16string toolbarName(const std::u16string& id) const;
    std::u16string ribbonButtonText(const std::u16string& id,
                                    const std::u16string& textHandling) const;

    bool writeOutput();
    bool writePackage();
    CuixLines assembleSingleFile() const;

    // The line lists.
    CuixLines singleFile_, workspace_, popMenus_, toolbars_, ribbon_, menuGroup_, packageInfo_;
    std::u16string menuLayoutPath_, toolbarLayoutPath_, ribbonLayoutPath_, templatePath_,
        outputPath_, imageSuffix_, timeStamp_;
    std::int32_t dpi_ = 96, hostKind_ = 0, hostVersion_ = 0, startIndex_ = 0;
    std::int32_t ribbonOn_ = 0, hideToolbars_ = 0, package_ = 0;

    // The work lists of one build.
    std::u16string group_, prefix_;
    std::vector<MenuLine> menu_;
    std::vector<ToolbarLine> toolbar_;
    // One more entry than the toolbar layout has lines: the last is 1.
    std::vector<int> endMarks_;
    std::vector<RibbonLine> ribbonLayout_;
    CuixUidGenerator uids_;
};

} // namespace sorvan::plugin

// The builder's initialisation, its build's checks and the passes that read
// the three layouts into the work lists.
#include "CuixBuilder.h"

#include "CuixXml.h"
#include "FilePaths.h"
#include "FileTimes.h"
#include "LineFiles.h"
#include "WideEdit.h"
#include "WideSplit.h"

namespace sorvan::plugin {

namespace {

// A name or help entry as the parts use it: "&" as "&amp;"; "" past the end.
std::u16string listEntry(const CuixLines& list, std::int64_t index) {
    // An index outside the list gives an empty text instead of an error, so a layout with more
    // entries than names still builds.
    if (index < 0 || std::size_t(index) >= list.size()) {
        return {};
    }
    return WideReplace(list[std::size_t(index)], u"&", u"&amp;", true);
}

bool readLayout(const std::u16string& path, CuixLines& lines) {
    return ReadLines(path, 1, -1, lines) == 1;
}

} // namespace

// Must run before Build: it stores the paths and options, picks package or single-file form from
// the output's extension, and starts the line lists.
void CCuixBuilder::Init(const std::u16string& menuLayoutPath,
                        const std::u16string& toolbarLayoutPath,
                        const std::u16string& ribbonLayoutPath, const std::u16string& templatePath,
                        const std::u16string& outputPath, const std::u16string& imageSuffix,
                        std::int32_t ribbon, std::int32_t hideToolbars, std::int32_t startIndex,
                        std::int32_t dpi, std::int32_t hostKind, std::int32_t hostVersion) {
    menuLayoutPath_ = menuLayoutPath;
    toolbarLayoutPath_ = toolbarLayoutPath;
    ribbonLayoutPath_ = ribbonLayoutPath;
    templatePath_ = templatePath;
    outputPath_ = outputPath;
    imageSuffix_ = imageSuffix;
    ribbonOn_ = ribbon;
    hideToolbars_ = hideToolbars;
    startIndex_ = startIndex;
    dpi_ = dpi;
    hostKind_ = hostKind;
    hostVersion_ = hostVersion;
    timeStamp_ = FileCreationStamp(templatePath);
    // Compared in upper case, so .cuix and .CUIX both choose the package; any other extension
    // means a single file.
    package_ = CuixUpper(ExtensionOf(outputPath)) == u".CUIX" ? 1 : 0;

    for (CuixLines* list : {&singleFile_, &workspace_, &popMenus_, &toolbars_, &ribbon_,
                            &menuGroup_, &packageInfo_}) {
        list->clear();
    }
    const std::u16string declaration(kCuixDeclaration);
    // In package form each part's list starts with its own XML declaration. Otherwise only
    // singleFile_ gets one and the part lists start empty.
    if (package_) {
        for (CuixLines* list :
             {&workspace_, &popMenus_, &toolbars_, &ribbon_, &menuGroup_, &packageInfo_}) {
            list->push_back(declaration);
        }
        // Only the opening tag is added here; the element is still open when Init returns.
        packageInfo_.push_back(u"<MenuPackageParts>");
    } else {
        singleFile_.push_back(declaration);
    }
}

// Every check comes before the first change to a member, so results 1 to 6 leave the line lists as
// they were.
std::int32_t CCuixBuilder::Build(const std::u16string& groupName,
                                 const std::u16string& commandPrefix, const CuixLines& nameList,
                                 const CuixLines& helpList) {
    CuixLines menuLines, toolbarLines, ribbonLines;
    if (!readLayout(menuLayoutPath_, menuLines)) {
        return CuixNoMenuLayout;
    }
    if (!readLayout(toolbarLayoutPath_, toolbarLines)) {
        return CuixNoToolbarLayout;
    }
    if (!readLayout(ribbonLayoutPath_, ribbonLines)) {
        return CuixNoRibbonLayout;
    }
    if (nameList.empty() || helpList.empty()) {
        return CuixEmptyLists;
    }
    if (nameList.size() != helpList.size()) {
        return CuixListsDiffer;
    }
    // A list exactly as long as startIndex_ passes: with 10 names and a start of 10, the first
    // menu lookup is already past the end and gives empty texts.
    if (std::int64_t(nameList.size()) < std::int64_t(startIndex_)) {
        return CuixListsTooShort;
    }

    group_ = groupName;
    prefix_ = commandPrefix;
    uids_.reset();
    // The three readers fill the work lists, so they come before the writers.
    readMenuLayout(menuLines, nameList, helpList);
    readToolbarLayout(toolbarLines, nameList, helpList);
    readRibbonLayout(ribbonLines);

    writeWorkspace();
    writeMenuGroup();
    writePopMenus();
    writeToolbars();
    writeRibbon();
    return writeOutput() ? CuixDone : CuixNotWritten;
}

bool CCuixBuilder::xamlForm() const {
    return hostKind_ == HostKind0 && hostVersion_ <= 170200;
}

std::u16string CCuixBuilder::randomUid() {
    // A UID is drawn only for HostKind2; for other kinds the generator does not advance.
    return hostKind_ == HostKind2 ? XmlAttribute(u"UID", uids_.nextUid()) : std::u16string();
}

// Pairs layout lines with the name and help lists by a running index. Only a line with both fields
// filled, or an empty line, uses up an entry. With a start of 5, a full line, a line with one
// field and an empty line take entry 5, none and entry 6.
void CCuixBuilder::readMenuLayout(const CuixLines& lines, const CuixLines& names,
                                  const CuixLines& helps) {
    menu_.clear();
    std::int64_t next = startIndex_;
    bool inSubmenu = false;
    int rememberedTopLevel = 1;
    for (const std::u16string& text : lines) {
        MenuLine line;
        std::u16string field1, field2;
        WideSplit2(text, u';', field1, field2);
        const bool takesName = (!field1.empty() && !field2.empty()) || text.empty();
        if (takesName) {
            line.name = listEntry(names, next);
            line.help = listEntry(helps, next);
            ++next;
            if (CuixStartsWith(field1, u"ID")) {
                line.id = CuixUpper(CuixFirstWord(field1));
            }
            if (CuixStartsWith(field2, u"]")) {
                line.command = field2.substr(1);
            }
            // Taken before the submenu marks are looked at, so the line with "[->" keeps the outer
            // level and the line with "[<-" still belongs to the submenu. Lines A "[->", B, C
            // "[<-", D give 1, 0, 0, 1.
            rememberedTopLevel = inSubmenu ? 0 : 1;
            // The marks count only on a line that has an ID.
            if (!line.id.empty()) {
                if (CuixContains(field1, u"[->")) {
                    inSubmenu = true;
                }
                if (CuixContains(field1, u"[<-")) {
                    inSubmenu = false;
                }
            }
        }
        line.separator = CuixContains(field1, u"[--]") ? 1 : 0;
        // A separator outside a submenu is top level even if the last named line was a submenu's.
        // Other lines that take no name inherit the remembered level.
        line.topLevel = line.separator && !inSubmenu ? 1 : rememberedTopLevel;
        menu_.push_back(std::move(line));
    }
}

// The index is raised before each lookup, unlike in the menu pass: with a start of 5 the first
// named line takes entry 6. Lines that are neither named nor empty take none.
void CCuixBuilder::readToolbarLayout(const CuixLines& lines, const CuixLines& names,
                                     const CuixLines& helps) {
    toolbar_.clear();
    endMarks_.clear();
    std::int64_t next = startIndex_;
    for (const std::u16string& text : lines) {
        ToolbarLine line;
        line.text = text;
        line.toolbar = CuixContains(text, u"_Toolbar") ? 1 : 0;
        if (CuixStartsWith(text, u"ID")) {
            line.id = CuixUpper(CuixFirstWord(text));
        }
        std::u16string field[5];
        WideSplit5(text, u';', field[0], field[1], field[2], field[3], field[4]);
        endMarks_.push_back(field[4] == u"CR" ? 1 : 0);
        const bool allEmpty = field[0].empty() && field[1].empty() && field[2].empty() &&
                              field[3].empty() && field[4].empty();
        // A toolbar's own line needs no fifth field to take a name; any other line does.
        if (!field[0].empty() && (line.toolbar || !field[4].empty())) {
            ++next;
            line.name = listEntry(names, next);
            line.help = listEntry(helps, next);
        } else if (allEmpty) {
            ++next;
        }
        line.image = field[4];
        toolbar_.push_back(std::move(line));
    }
    // The extra mark lets a look at the line after the last one stay in range and find an end.
    endMarks_.push_back(1);
}

void CCuixBuilder::readRibbonLayout(const CuixLines& lines) {
    ribbonLayout_.clear();
    // The indent depends on the output form: 4 for XAML and 10 for a package, so both together
    // start at 14.
    const std::int32_t base = (xamlForm() ? 4 : 0) + (package_ ? 10 : 0);
    for (const std::u16string& text : lines) {
        // The blanks are counted on the untrimmed text, because trimming removes them. The stored
        // text is in upper case, so comparisons with it need upper-case words.
        ribbonLayout_.push_back({CuixUpper(WideTrim(text)), base + WideLeadingBlanks(text)});
    }
}

} // namespace sorvan::plugin

// The package parts of the builder's menus: workspace, menu group with the
// command macros, pop menus and toolbars.
#include "CuixBuilder.h"

#include "CuixXml.h"
#include "WideNumber.h"
#include "WideSplit.h"

namespace sorvan::plugin {

namespace {

// Used for the Name under both WorkspaceConfig and Workspace, in the XAML form and the plain one,
// so the two elements agree.
const std::u16string kWorkspaceName = u"Drafting";
// Built by a function call during static initialisation, so XmlAttribute must not depend on a
// global that another source file initialises at run time.
const std::u16string kXlate = XmlAttribute(u"xlate", u"true");

// The x and y position of a toolbar line: its fields 4 and 5 at ",".
std::pair<std::u16string, std::u16string> toolbarPosition(const std::u16string& line) {
    // Fields 4 and 5 are field[3] and field[4]. Each goes through an integer and back, so the
    // attributes carry a number and not the raw text of the line: "a,b,c,10,20" gives 10 and 20.
    std::u16string field[5];
    WideSplit5(line, u',', field[0], field[1], field[2], field[3], field[4]);
    return {IntToWideString(CuixTextToInt(field[3])), IntToWideString(CuixTextToInt(field[4]))};
}

} // namespace

void CCuixBuilder::writeWorkspace() {
    // The Header element is needed only in the single file, where assembleSingleFile puts these
    // lines ahead of the MenuGroup element. In a package the workspace is a part of its own and
    // goes without it.
    if (!package_) {
        workspace_.push_back(u"  <Header>");
    }
    if (xamlForm()) {
        writeXamlWorkspace();
    } else {
        writePlainWorkspace();
    }
    if (!package_) {
        workspace_.push_back(u"  </Header>");
    }
}

void CCuixBuilder::writeXamlWorkspace() {
    const std::u16string group = XmlValue(group_);
    // Must stay equal to the UID that writeMainPopMenu gives its PopMenu, or the workspace refers
    // to a menu that does not exist. With the prefix ABC both are ID_PM_ABC.
    const std::u16string popMenuId = XmlValue(u"ID_PM_" + prefix_);
    CuixLines& out = workspace_;
    out.push_back(XmlOpens(4, u"CommonConfiguration"));
    out.push_back(XmlOpens(6, u"CommonItems"));
    out.push_back(
        XmlEmpty(8, u"ModifiedRev",
                 {XmlAttribute(u"MajorVersion", u"17"), XmlAttribute(u"MinorVersion", u"2"),
                  XmlAttribute(u"UserVersion", u"1")}));
    out.push_back(XmlCloses(6, u"CommonItems"));
    out.push_back(XmlCloses(4, u"CommonConfiguration"));
    out.push_back(XmlOpens(4, u"WorkspaceRoot"));
    out.push_back(XmlOpens(6, u"WorkspaceConfigRoot"));
    // Here the configuration comes before the Workspace element; writePlainWorkspace writes the
    // two the other way round.
    out.push_back(
        XmlOpens(8, u"WorkspaceConfig",
                 {XmlAttribute(u"Display", u"true"), XmlAttribute(u"myWorkspace", u"false")}));
    out.push_back(XmlText(10, u"Name", {kXlate}, kWorkspaceName));
    out.push_back(XmlCloses(8, u"WorkspaceConfig"));
    out.push_back(XmlCloses(6, u"WorkspaceConfigRoot"));
    out.push_back(XmlOpens(
        6, u"Workspace",
        {XmlAttribute(u"StartOn", u"Model"), XmlAttribute(u"ScrollBars", u"ignore"),
         XmlAttribute(u"ScreenMenus", u"ignore"), XmlAttribute(u"StatusBar", u"ApplicationOnly"),
         XmlAttribute(u"MenuBar", u"ignore"), XmlAttribute(u"LayoutModelTabs", u"ignore"),
         XmlAttribute(u"DefaultWorkspace", u"true")}));
    out.push_back(XmlText(8, u"Name", {kXlate}, kWorkspaceName));
    out.push_back(XmlOpens(8, u"WSPopRoot"));
    out.push_back(XmlEmpty(10, u"WSPop",
                           {XmlAttribute(u"MenuGroup", group), XmlAttribute(u"pUID", popMenuId),
                            XmlAttribute(u"Display", u"1")}));
    out.push_back(XmlCloses(8, u"WSPopRoot"));
    // The three roots are written even though they hold nothing. Toolbars are placed in the
    // workspace by the plain form alone.
    out.push_back(XmlEmpty(8, u"WSToolbarRoot", {}));
    out.push_back(XmlEmpty(8, u"WSESWRoot", {}));
    out.push_back(XmlEmpty(8, u"WSPanelRoot", {}));
    out.push_back(XmlCloses(6, u"Workspace"));
    out.push_back(XmlCloses(4, u"WorkspaceRoot"));
}

void CCuixBuilder::writePlainWorkspace() {
    const std::u16string group = XmlValue(group_);
    CuixLines& out = workspace_;
    out.push_back(XmlOpens(4, u"WorkspaceRoot"));
    out.push_back(XmlOpens(
        6, u"Workspace",
        {XmlAttribute(u"DefaultWorkspace", u"true"), XmlAttribute(u"ScrollBars", u"ignore")}));
    out.push_back(XmlText(8, u"Name", {kXlate}, kWorkspaceName));
    out.push_back(XmlOpens(8, u"WSRibbonRoot"));
    // TabId repeats the id that writeRibbon gives the tab, so with the prefix ABC both are
    // ID_ABC_RBN. Change the pattern in both places together.
    out.push_back(XmlEmpty(10, u"WSRibbonTabSourceReference",
                           {XmlAttribute(u"MenuGroup", group),
                            XmlAttribute(u"TabId", XmlValue(u"ID_" + prefix_ + u"_RBN")),
                            XmlAttribute(u"Show", u"true"), XmlAttribute(u"IsActive", u"true"),
                            XmlAttribute(u"UID", u"ID_WSR")}));
    out.push_back(XmlCloses(8, u"WSRibbonRoot"));
    out.push_back(XmlOpens(8, u"WSPopRoot"));
    out.push_back(XmlEmptyTight(10, u"WSPop",
                                {XmlAttribute(u"Display", u"1"), XmlAttribute(u"MenuGroup", group),
                                 XmlAttribute(u"pUID", XmlValue(u"ID_PM_" + prefix_))}));
    out.push_back(XmlCloses(8, u"WSPopRoot"));
    out.push_back(XmlOpens(8, u"WSToolbarRoot"));
    // For HostKind2, or when the toolbars are hidden, the root stays but lists no toolbar.
    // hideToolbars_ also makes writeToolbar mark each toolbar as "hide".
    if (hostKind_ != HostKind2 && !hideToolbars_) {
        for (const ToolbarLine& line : toolbar_) {
            // toolbar_ holds toolbar headings and their buttons in one list; only the headings
            // have a position and a UID to refer to.
            if (!line.toolbar) {
                continue;
            }
            // writeToolbar reads the position with the same function from the same line, so the
            // workspace entry and the toolbar definition show the same coordinates.
            const auto [x, y] = toolbarPosition(line.text);
            out.push_back(
                XmlEmptyTight(10, u"WSToolbar",
                              {XmlAttribute(u"Display", u"1"), XmlAttribute(u"MenuGroup", group),
                               XmlAttribute(u"ToolbarOrient", u"floating"),
                               XmlAttribute(u"pUID", XmlValue(line.id)), XmlAttribute(u"xval", x),
                               XmlAttribute(u"yval", y)}));
        }
    }
    out.push_back(XmlCloses(8, u"WSToolbarRoot"));
    out.push_back(XmlCloses(6, u"Workspace"));
    out.push_back(XmlOpens(6, u"WorkspaceConfigRoot"));
    out.push_back(XmlOpens(8, u"WorkspaceConfig", {XmlAttribute(u"Display", u"true")}));
    out.push_back(XmlText(10, u"Name", {kXlate}, kWorkspaceName));
    out.push_back(XmlCloses(8, u"WorkspaceConfig"));
    out.push_back(XmlCloses(6, u"WorkspaceConfigRoot"));
    out.push_back(XmlCloses(4, u"WorkspaceRoot"));
}

void CCuixBuilder::writeMenuGroup() {
    const std::u16string group = XmlValue(group_);
    // Only the package part opens its own MenuGroup. In the single file assembleSingleFile opens
    // and closes it, because the menus, toolbars and ribbon have to sit in that same element after
    // the macros.
    if (package_) {
        menuGroup_.push_back(XmlOpens(
            2, u"MenuGroup", {XmlAttribute(u"Name", group), XmlAttribute(u"DisplayName", group)}));
    }
    // XML allows white space around the equals sign, so this hand-built tag is read like the
    // others.
    menuGroup_.push_back(u"    <MacroGroup Name = \"" + XmlValue(group_ + u"Macros") + u"\">");
    for (const MenuLine& line : menu_) {
        // A line that opens a submenu has no command and a separator needs no name, so neither
        // gets a macro. A command without an id is passed over too, since a MacroRef finds its
        // macro by id.
        if (!line.id.empty() && !line.command.empty() && !line.name.empty()) {
            writeMacro(line);
        }
    }
    menuGroup_.push_back(XmlCloses(4, u"MacroGroup"));
    if (package_) {
        menuGroup_.push_back(XmlCloses(2, u"MenuGroup"));
    }
}

void CCuixBuilder::writeMacro(const MenuLine& line) {
    CuixLines& out = menuGroup_;
    // The UID is what the menu items, toolbar buttons and ribbon buttons refer to, so they must
    // all write the id through XmlValue in the same way.
    out.push_back(XmlOpens(6, u"MenuMacro", {XmlAttribute(u"UID", XmlValue(line.id))}));
    out.push_back(XmlOpens(8, u"Macro", {XmlAttribute(u"type", u"Any")}));
    out.push_back(XmlText(10, u"Name", {kXlate}, XmlNameText(line.name)));
    out.push_back(XmlText(10, u"Command", {}, XmlValue(line.command)));
    if (!line.help.empty()) {
        out.push_back(XmlText(10, u"HelpString", {kXlate}, XmlNameText(line.help)));
    }
    std::u16string imageBase;
    // The image comes from the first toolbar line with the same id. The search stops there even
    // when that line names no image, so a later duplicate with an image is not used.
    for (const ToolbarLine& button : toolbar_) {
        if (button.id == line.id) {
            imageBase = button.image;
            break;
        }
    }
    // Without an image the macro is closed here, and the return also keeps packageInfo_ free of
    // entries for pictures that the macro does not name.
    if (imageBase.empty()) {
        out.push_back(XmlCloses(8, u"Macro"));
        out.push_back(XmlCloses(6, u"MenuMacro"));
        return;
    }
    int small = 16;
    int large = 32;
    if (package_) {
        // The scale is a whole percentage, rounded down: 96 dpi gives 100 and keeps 16 and 32, 120
        // gives 125 and keeps them too, 144 gives 150 and picks 24 and 48, 192 gives 200 and picks
        // 32 and 64. The larger limit is tested first because 200 also passes the test for 150.
        // The 64-bit type keeps the product from overflowing.
        const std::int64_t scale = std::int64_t(dpi_) * 100 / 96;
        if (scale >= 200) {
            small = 32;
            large = 64;
        } else if (scale >= 150) {
            small = 24;
            large = 48;
        }
    }
    const std::u16string extension = package_ ? u".png" : u"";
    // With prefix ABC, size 16, image base line and suffix S the name is ABC_16_line_S.png in a
    // package and ABC_16_line_S in the single file.
    const auto imageName = [&](int size) {
        return prefix_ + u"_" + IntToWideString(size) + u"_" + imageBase + u"_" + imageSuffix_ +
               extension;
    };
    const std::u16string smallName = imageName(small);
    const std::u16string largeName = imageName(large);
    const std::u16string noStamp = XmlAttribute(u"PartData_Modified", u"");
    out.push_back(
        XmlEmpty(10, u"SmallImage", {XmlAttribute(u"Name", XmlValue(smallName)), noStamp}));
    out.push_back(
        XmlEmpty(10, u"LargeImage", {XmlAttribute(u"Name", XmlValue(largeName)), noStamp}));
    out.push_back(XmlCloses(8, u"Macro"));
    out.push_back(XmlCloses(6, u"MenuMacro"));
    if (package_) {
        // Lists both images as package parts, with a leading slash. This has to happen before
        // writePackage, which adds the closing tag of the list to packageInfo_.
        for (const std::u16string& name : {smallName, largeName}) {
            packageInfo_.push_back(
                XmlEmpty(2, u"PartData",
                         {XmlAttribute(u"PartData_Name", XmlValue(u"/" + name)),
                          XmlAttribute(u"PartData_Modified", XmlValue(timeStamp_))}));
        }
    }
}

void CCuixBuilder::writePopMenus() {
    popMenus_.push_back(XmlOpens(6, u"PopMenuRoot"));
    // The main menu refers to its submenus by UID, so both orders describe the same menu; only the
    // sequence of the PopMenu elements depends on the host.
    if (hostKind_ == HostKind2) {
        writeSubmenus();
        writeMainPopMenu();
    } else {
        writeMainPopMenu();
        writeSubmenus();
    }
    popMenus_.push_back(XmlCloses(6, u"PopMenuRoot"));
}

void CCuixBuilder::writeMainPopMenu() {
    CuixLines& out = popMenus_;
    out.push_back(XmlOpens(8, u"PopMenu", {XmlAttribute(u"UID", XmlValue(u"ID_PM_" + prefix_))}));
    out.push_back(XmlText(10, u"Alias", {}, u"POP1"));
    out.push_back(XmlText(10, u"Name", {kXlate}, XmlValue(group_)));
    for (const MenuLine& line : menu_) {
        // Lines below the top level belong to a submenu and are written by writeSubmenus under the
        // line that opens it.
        if (!line.topLevel) {
            continue;
        }
        if (!line.name.empty() && !line.command.empty()) {
            writeMenuItem(line);
        } else if (!line.name.empty() && !line.id.empty()) {
            const std::u16string reference = XmlAttribute(u"pUID", XmlValue(line.id));
            // HostKind2 gets a start and an end tag and a UID attribute; the other hosts get one
            // empty element.
            if (hostKind_ == HostKind2) {
                out.push_back(XmlOpens(10, u"PopMenuRef", {reference, randomUid()}));
                out.push_back(XmlCloses(10, u"PopMenuRef"));
            } else {
                out.push_back(XmlEmptyTight(10, u"PopMenuRef", {reference}));
            }
        } else if (line.separator) {
            out.push_back(
                XmlEmptyTight(10, u"PopMenuItem", {XmlAttribute(u"IsSeparator", u"true")}));
        }
    }
    out.push_back(XmlCloses(8, u"PopMenu"));
}

void CCuixBuilder::writeSubmenus() {
    CuixLines& out = popMenus_;
    // Each opening line collects the lines after it itself, so the outer loop later meets those
    // lines again and skips them as not top level. For top A, sub B, sub C, top D, the pass at A
    // writes B and C and stops at D.
    for (std::size_t i = 0; i < menu_.size(); ++i) {
        const MenuLine& opening = menu_[i];
        if (!opening.topLevel || opening.name.empty() || opening.id.empty() ||
            !opening.command.empty()) {
            continue;
        }
        out.push_back(XmlOpens(8, u"PopMenu", {XmlAttribute(u"UID", XmlValue(opening.id))}));
        out.push_back(XmlText(10, u"Name", {kXlate}, XmlNameText(opening.name)));
        // A submenu runs to the next top-level line or to the end of the list. A named line inside
        // it becomes a plain item whether or not it has a command, so menus nest no deeper than
        // this one level.
        for (std::size_t j = i + 1; j < menu_.size() && !menu_[j].topLevel; ++j) {
            if (!menu_[j].name.empty()) {
                writeMenuItem(menu_[j]);
            } else if (menu_[j].separator) {
                out.push_back(
                    XmlEmptyTight(10, u"PopMenuItem", {XmlAttribute(u"IsSeparator", u"true")}));
            }
        }
        out.push_back(XmlCloses(8, u"PopMenu"));
    }
}

void CCuixBuilder::writeMenuItem(const MenuLine& line) {
    CuixLines& out = popMenus_;
    out.push_back(XmlOpens(10, u"PopMenuItem", {XmlAttribute(u"IsSeparator", u"false")}));
    out.push_back(XmlText(12, u"NameRef", {kXlate}, XmlNameText(line.name)));
    // An item without an id gets its NameRef but no MacroRef, as there is no macro to name.
    if (!line.id.empty()) {
        out.push_back(XmlOpens(12, u"MenuItem"));
        out.push_back(
            XmlEmptyTight(14, u"MacroRef", {XmlAttribute(u"MenuMacroID", XmlValue(line.id))}));
        out.push_back(XmlCloses(12, u"MenuItem"));
    }
    out.push_back(XmlCloses(10, u"PopMenuItem"));
}

void CCuixBuilder::writeToolbars() {
    toolbars_.push_back(XmlOpens(6, u"ToolbarRoot"));
    // The loop has no step of its own. writeToolbar returns an index of at least i + 1, so the
    // loop moves on, and the line at that index is examined next in case it opens another toolbar.
    for (std::size_t i = 0; i < toolbar_.size();) {
        i = toolbar_[i].toolbar ? writeToolbar(i) : i + 1;
    }
    toolbars_.push_back(XmlCloses(6, u"ToolbarRoot"));
}

std::size_t CCuixBuilder::writeToolbar(std::size_t index) {
    CuixLines& out = toolbars_;
    const ToolbarLine& line = toolbar_[index];
    std::u16string alias;
    // The alias stands on the line before the heading, so "**TB1;x" gives TB1. The prefix test
    // ensures there are two characters for substr to drop. Without such a line the Alias element
    // is written empty.
    if (index > 0 && CuixStartsWith(toolbar_[index - 1].text, u"**")) {
        alias = WideFirstField(toolbar_[index - 1].text, u';').substr(2);
    }
    const auto [x, y] = toolbarPosition(line.text);
    out.push_back(XmlOpens(8, u"Toolbar",
                           {XmlAttribute(u"ToolbarOrient", u"floating"),
                            XmlAttribute(u"ToolbarVisible", hideToolbars_ ? u"hide" : u"show"),
                            XmlAttribute(u"UID", XmlValue(line.id)), XmlAttribute(u"rows", u"1"),
                            XmlAttribute(u"xval", x), XmlAttribute(u"yval", y)}));
    out.push_back(XmlText(10, u"Alias", {}, XmlValue(alias)));
    out.push_back(XmlText(10, u"Name", {kXlate}, XmlValue(group_) + u" " + XmlNameText(line.name)));
    std::size_t next = index + 1;
    // The loop does not compare with the size of toolbar_. It relies on endMarks_ being set at or
    // before the index toolbar_.size(), which is also the first index tested when the heading is
    // the last line.
    for (; !endMarks_[next]; ++next) {
        const ToolbarLine& button = toolbar_[next];
        if (button.id.empty() || button.name.empty()) {
            continue;
        }
        out.push_back(XmlOpens(10, u"ToolbarButton"));
        // The button is labelled with the help text of its line; the name only decides whether the
        // line counts as a button.
        out.push_back(XmlText(12, u"Name", {kXlate}, XmlNameText(button.help)));
        out.push_back(XmlOpens(12, u"MenuItem"));
        out.push_back(
            XmlEmptyTight(14, u"MacroRef", {XmlAttribute(u"MenuMacroID", XmlValue(button.id))}));
        out.push_back(XmlCloses(12, u"MenuItem"));
        out.push_back(XmlCloses(10, u"ToolbarButton"));
    }
    out.push_back(XmlCloses(8, u"Toolbar"));
    return next;
}

} // namespace sorvan::plugin

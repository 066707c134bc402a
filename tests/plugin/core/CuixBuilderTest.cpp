// The menu package builder on small layouts: how lines take list entries,
// submenus and toolbars, the package flag, image sizes, the ribbon's text
// handling and skipped panels, the result codes and what a failed build
// leaves.
#include "CuixTestSupport.h"

#include "CuixPackaging.h"
#include "CuixUidGenerator.h"
#include "CuixXml.h"
#include "TextStream.h"

#include <set>
#include <sys/stat.h>

namespace {

using namespace sorvan::plugin;

// Names "N0".."N9" and helps "H0".."H9".
void numberedLists(CuixLines& names, CuixLines& helps) {
    // Each entry carries its own index, so a name such as N3 in the output shows that entry 3 was
    // taken. The single digit limits the lists to ten.
    for (int i = 0; i < 10; ++i) {
        names.push_back(u"N" + std::u16string(1, char16_t(u'0' + i)));
        helps.push_back(u"H" + std::u16string(1, char16_t(u'0' + i)));
    }
}

// Runs the builder on layouts given as text. The numbers in the names tell how entries were handed
// out: the menu takes them first, from the start index on, and the toolbars go on where the menu
// stopped.
class CuixBuilder : public CuixFolder {
protected:
    // A build of the given layouts against the numbered lists.
    std::int32_t buildLayouts(CCuixBuilder& builder, const std::string& menu,
                              const std::string& toolbar, const std::string& ribbon,
                              CuixInputs in = {}) {
        in.menu = layout("menu.txt", menu);
        in.toolbar = layout("toolbar.txt", toolbar);
        in.ribbon = layout("ribbon.txt", ribbon);
        CuixLines names, helps;
        numberedLists(names, helps);
        return build(builder, in, names, helps);
    }
    // A toolbar head and one button, ID_X, whose image is img. Tests about something else use it
    // too, because a build without a toolbar layout is refused.
    static constexpr const char* oneToolbar = "ID_TB A_Toolbar,f,s,1,2;;;;CR\nID_X x;;;;img\n";
};

TEST_F(CuixBuilder, MenuLinesTakeListEntriesByTheirKind) {
    const struct {
        const char* name;
        std::string menu;
        std::u16string itemName;
    } cases[] = {
        {"separators only take none", "[--]\n[--]\nID_A a;]a\n", u"N1"},
        {"an empty line takes one", "\nID_A a;]a\n", u"N2"},
        {"a line of blanks takes none", "   \nID_A a;]a\n", u"N1"},
        {"start index gives the first item", "ID_A a;]a\n", u"N1"},
    };
    // The start index is 1 unless a test sets it. An item named N1 thus shows that nothing before
    // it took an entry, and N2 that the empty line used one up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCuixBuilder builder;
        // The ribbon layout x holds nothing to build, but it must not be empty, or the build would
        // end with CuixNoRibbonLayout.
        ASSERT_EQ(buildLayouts(builder, c.menu, oneToolbar, "x\n"), CuixDone);
        EXPECT_TRUE(anyLineHas(builder.menuGroupLines(),
                               u"<Name xlate=\"true\">" + c.itemName + u"</Name>"));
    }
}

TEST_F(CuixBuilder, SeparatorsOnlyMenuIsTopLevelSeparators) {
    CCuixBuilder builder;
    ASSERT_EQ(buildLayouts(builder, "[--]\n[--]\n", oneToolbar, "x\n"), CuixDone);
    const CuixLines& pop = builder.popMenuLines();
    // Five lines open the menu (declaration, root, PopMenu, alias, name), two are the separators
    // and two close it, which puts the separators at 5 and 6.
    ASSERT_EQ(pop.size(), 9u);
    EXPECT_EQ(pop[5], u"          <PopMenuItem IsSeparator=\"true\"/>");
    EXPECT_EQ(pop[6], pop[5]);
}

TEST_F(CuixBuilder, StartIndexGivesToolbarNamesFromTheNextEntry) {
    for (const std::int32_t start : {0, 3}) {
        SCOPED_TRACE(start);
        CuixInputs in;
        in.startIndex = start;
        CCuixBuilder builder;
        ASSERT_EQ(buildLayouts(builder, "ID_A a;]a\n", oneToolbar, "x\n", in), CuixDone);
        // The single menu item takes the entry at the start index and the toolbar the one after
        // it: with start 3 these are N3 and N4.
        const std::u16string next(1, char16_t(u'0' + start + 1));
        EXPECT_TRUE(anyLineHas(builder.toolbarLines(), u"Sorvan N" + next + u"</Name>"));
        EXPECT_TRUE(anyLineHas(builder.menuGroupLines(),
                               u">N" + std::u16string(1, char16_t(u'0' + start)) + u"<"));
    }
}

TEST_F(CuixBuilder, SeparatorAfterSubmenuOpeningEndsTheSubmenu) {
    CCuixBuilder builder;
    ASSERT_EQ(
        buildLayouts(builder, "ID_SUB [->s;]\n[--]\nID_A a;]a\nID_B [<-b;]b\n", oneToolbar, "x\n"),
        CuixDone);
    // The separator right after the opening line goes to the top level and leaves ID_SUB without
    // items; ID_A and ID_B appear nowhere in these lines. A submenu is written as a PopMenu of its
    // own after the main one, which points to it through pUID.
    const CuixLines expected = {kCuixDeclaration.data(),
                                u"      <PopMenuRoot>",
                                u"        <PopMenu UID=\"ID_PM_SRN\">",
                                u"          <Alias>POP1</Alias>",
                                u"          <Name xlate=\"true\">Sorvan</Name>",
                                u"          <PopMenuRef pUID=\"ID_SUB\"/>",
                                u"          <PopMenuItem IsSeparator=\"true\"/>",
                                u"        </PopMenu>",
                                u"        <PopMenu UID=\"ID_SUB\">",
                                u"          <Name xlate=\"true\">N1</Name>",
                                u"        </PopMenu>",
                                u"      </PopMenuRoot>"};
    EXPECT_EQ(builder.popMenuLines(), expected);
}

TEST_F(CuixBuilder, PackageFlagFromTheExtensionInAnyCase) {
    const struct {
        const char* output;
        bool package;
    } cases[] = {{"a.cuix", true},   {"a.CuIx", true}, {"a.CUIX", true},
                 {"a.cuixx", false}, {"a.cui", false}, {"cuix", false}};
    // The extension must be exactly .cuix apart from case: a longer one, a shorter one and a name
    // without a dot give no package. Init alone settles the flag, without a build.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        CCuixBuilder builder;
        builder.Init(u"m", u"t", u"r", u"tpl", wide(c.output), u"s", 0, 0, 0, 96, 1, 0);
        EXPECT_EQ(builder.packageFlag(), c.package);
    }
}

TEST_F(CuixBuilder, ResultCodesOfTheChecks) {
    const std::string good = layout("good.txt", "ID_A a;]a\n");
    const std::string empty = layout("empty.txt", "");
    const std::string missing = (folder / "missing.txt").string();
    CuixLines names, helps;
    numberedLists(names, helps);
    const CuixLines shortList(names.begin(), names.begin() + 3);
    const struct {
        const char* name;
        std::string menu, toolbar, ribbon;
        CuixLines names, helps;
        std::int32_t start;
        std::int32_t code;
    } cases[] = {
        {"menu layout missing", missing, good, good, names, helps, 1, CuixNoMenuLayout},
        {"menu layout empty", empty, missing, good, names, helps, 1, CuixNoMenuLayout},
        {"toolbar layout missing", good, missing, missing, names, helps, 1, CuixNoToolbarLayout},
        {"ribbon layout empty", good, good, empty, {}, helps, 1, CuixNoRibbonLayout},
        {"no names", good, good, good, {}, helps, 1, CuixEmptyLists},
        {"no helps", good, good, good, names, {}, 1, CuixEmptyLists},
        {"lengths differ", good, good, good, names, shortList, 1, CuixListsDiffer},
        {"shorter than the start", good, good, good, shortList, shortList, 4, CuixListsTooShort},
        {"as long as the start", good, good, good, shortList, shortList, 3, CuixDone},
    };
    // Some cases are wrong in two ways and fix the order of the checks: menu layout, toolbar
    // layout, ribbon layout, then the lists. An empty ribbon layout, for example, is reported
    // ahead of missing names. With three entries a start index of 3 passes and 4 is too high.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CuixInputs in;
        in.menu = c.menu;
        in.toolbar = c.toolbar;
        in.ribbon = c.ribbon;
        in.startIndex = c.start;
        // Without this, the output of an earlier case could be mistaken for this one's in the
        // check below.
        std::filesystem::remove(folder / in.output);
        CCuixBuilder builder;
        EXPECT_EQ(build(builder, in, c.names, c.helps), c.code);
        EXPECT_EQ(std::filesystem::exists(folder / in.output), c.code == CuixDone);
    }
}

// A build that cannot write its output ends with code 7 and leaves the old
// output as it was.
TEST_F(CuixBuilder, FailedWriteKeepsTheOldOutput) {
    const struct {
        const char* name;
        std::string output;
        std::string templateBytes;
        bool makeTemplate;
    } cases[] = {
        {"template missing", "menu.cuix", "", false},
        {"template no zip", "menu.cuix", "not a zip archive at all, just text", true},
        {"folder missing", "gone/menu.cuix", EmptyZipBytes(), true},
        {"single file in a missing folder", "gone/menu.cui", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder / "template.cuix");
        // An empty archive is a valid template, as the regular case of the next test shows, so in
        // the third case only the missing folder stands in the way.
        if (c.makeTemplate) {
            std::ofstream(folder / "template.cuix", std::ios::binary) << c.templateBytes;
        }
        // Written anew for each case. Where the output goes to gone/, this file is not the target
        // and must stay untouched as well.
        std::ofstream(folder / "menu.cuix", std::ios::binary) << "old package";
        CuixInputs in = sample();
        in.output = c.output;
        CCuixBuilder builder;
        EXPECT_EQ(build(builder, in), CuixNotWritten);
        EXPECT_EQ(readBytes(folder / "menu.cuix"), "old package");
    }
}

// Layouts and templates are read only from regular files of bounded size: a
// device is never read to its end and a FIFO never blocks the host.
TEST_F(CuixBuilder, OnlyRegularFilesOfBoundedSizeAreRead) {
    const std::string fifo = (folder / "fifo").string();
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a builder that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = layout("good.txt", "ID_A a;]a\n");
    const std::string huge = layout("huge.txt", "");
    std::filesystem::resize_file(huge, kMaxReadBytes + 1);
    enum Template { Package, Fifo, Device, Huge };
    const struct {
        const char* name;
        std::string menu, toolbar, ribbon;
        Template templateKind;
        std::int32_t code;
    } cases[] = {
        {"menu layout a FIFO", fifo, good, good, Package, CuixNoMenuLayout},
        {"toolbar layout a device", good, "/dev/zero", good, Package, CuixNoToolbarLayout},
        {"ribbon layout past the limit", good, good, huge, Package, CuixNoRibbonLayout},
        {"template a FIFO", good, good, good, Fifo, CuixNotWritten},
        {"template a device", good, good, good, Device, CuixNotWritten},
        {"template past the limit", good, good, good, Huge, CuixNotWritten},
        {"regular files", good, good, good, Package, CuixDone},
    };
    CuixLines names, helps;
    numberedLists(names, helps);
    const std::filesystem::path templatePath = folder / "template.cuix";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old template has to go first: a FIFO or link left under this name would make the
        // next mkfifo or create_symlink fail, and opening it for writing would wait on the FIFO or
        // write through the link. Removing a link leaves its target alone.
        std::filesystem::remove(templatePath);
        switch (c.templateKind) {
        case Package:
            std::ofstream(templatePath, std::ios::binary) << EmptyZipBytes();
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(templatePath.c_str(), 0600), 0);
            break;
        case Device:
            std::filesystem::create_symlink("/dev/zero", templatePath);
            break;
        case Huge:
            std::ofstream(templatePath, std::ios::binary) << EmptyZipBytes();
            // One byte over the limit for packages, which is a separate constant from the limit
            // for layouts.
            std::filesystem::resize_file(templatePath, kMaxPackageFileBytes + 1);
            break;
        }
        CuixInputs in;
        in.menu = c.menu;
        in.toolbar = c.toolbar;
        in.ribbon = c.ribbon;
        std::filesystem::remove(folder / in.output);
        CCuixBuilder builder;
        EXPECT_EQ(build(builder, in, names, helps), c.code);
        EXPECT_EQ(std::filesystem::exists(folder / in.output), c.code == CuixDone);
    }
}

TEST_F(CuixBuilder, ImageSizesFollowTheDpi) {
    const struct {
        std::int32_t dpi;
        const char16_t *small, *large;
    } cases[] = {{96, u"SRN_16_img_light.png", u"SRN_32_img_light.png"},
                 {120, u"SRN_16_img_light.png", u"SRN_32_img_light.png"},
                 {144, u"SRN_24_img_light.png", u"SRN_48_img_light.png"},
                 {191, u"SRN_24_img_light.png", u"SRN_48_img_light.png"},
                 {192, u"SRN_32_img_light.png", u"SRN_64_img_light.png"}};
    // The sizes go in steps and do not scale: 120 dpi still gives 16 and 32 as at 96, 191 gives 24
    // and 48 as at 144, and 192 moves on to 32 and 64.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        CuixInputs in;
        in.dpi = c.dpi;
        CCuixBuilder builder;
        // The menu layout names no images. ID_X gets its image because the toolbar layout has a
        // button with the same ID; ID_Y has no such button.
        ASSERT_EQ(buildLayouts(builder, "ID_X x;]x\nID_Y y;]y\n", oneToolbar, "x\n", in), CuixDone);
        const std::u16string small = c.small;
        const std::u16string large = c.large;
        EXPECT_TRUE(anyLineHas(builder.menuGroupLines(),
                               u"<SmallImage Name=\"" + small + u"\" PartData_Modified=\"\" />"));
        EXPECT_TRUE(anyLineHas(builder.menuGroupLines(), u"<LargeImage Name=\"" + large));
        EXPECT_TRUE(anyLineHas(builder.packageInfoLines(),
                               u"<PartData PartData_Name=\"/" + small +
                                   u"\" PartData_Modified=\"2026-03-02T09:05:03.007\" />"));
        EXPECT_EQ(builder.menuGroupLines().size(), 21u) << "ID_Y has no image";
    }
}

TEST_F(CuixBuilder, HiddenToolbarsAreListedInNoWorkspace) {
    for (const int hide : {0, 1}) {
        SCOPED_TRACE(hide);
        CuixInputs in;
        in.hideToolbars = hide;
        CCuixBuilder builder;
        ASSERT_EQ(buildLayouts(builder, "ID_A a;]a\n", oneToolbar, "x\n", in), CuixDone);
        // A hidden toolbar is still defined and merely marked as hidden; what goes missing is its
        // entry in the workspace.
        EXPECT_EQ(anyLineHas(builder.toolbarLines(), u"ToolbarVisible=\"hide\""), hide == 1);
        EXPECT_EQ(anyLineHas(builder.workspaceLines(), u"<WSToolbar "), hide == 0);
    }
}

TEST_F(CuixBuilder, CultureCodeFromTheOutputName) {
    const struct {
        const char16_t* path;
        const char16_t* code;
    } cases[] = {{u"C:\\x\\MENU_DEUTSCH.cui", u"de-DE"},
                 {u"/deutsch/menu.cui", u"en-US"},
                 {u"Fran\u00c7ais.cui", u"fr-FR"},
                 {u"francais", u"fr-FR"},
                 {u"Rom\u00e2na.cui", u"ro-RO"},
                 {u"espanol-italiano.cui", u"es-ES"},
                 {u"menu.cui", u"en-US"}};
    // The file name counts and not the folder, so /deutsch/menu.cui stays en-US, the code for
    // names without a known language. Case, accents and a missing extension make no difference,
    // and a name with two languages gets one code, here the Spanish.
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.path));
        EXPECT_EQ(CCuixBuilder::CultureCode(c.path), c.code);
    }
}

TEST_F(CuixBuilder, ToolbarWithoutEndMarkTakesTheNextToolbarAsButton) {
    CCuixBuilder builder;
    ASSERT_EQ(buildLayouts(builder, "ID_A a;]a\n",
                           "**AL;x\nID_T1 A_Toolbar,,,5,6;;;;CR\nID_T2 B_Toolbar,,,7,8;;;;\n",
                           "x\n"),
              CuixDone);
    // The menu item takes entry 1, the toolbar head entry 2 and the line of ID_T2 entry 3. That
    // line lacks CR, so it becomes a button, and a button is named from the helps: H3, not N3. The
    // line with the two stars gives the alias and takes no entry. The two empty fields of the head
    // come out as floating and show.
    const CuixLines expected = {kCuixDeclaration.data(),
                                u"      <ToolbarRoot>",
                                u"        <Toolbar ToolbarOrient=\"floating\" "
                                u"ToolbarVisible=\"show\" UID=\"ID_T1\" rows=\"1\" xval=\"5\" "
                                u"yval=\"6\">",
                                u"          <Alias>AL</Alias>",
                                u"          <Name xlate=\"true\">Sorvan N2</Name>",
                                u"          <ToolbarButton>",
                                u"            <Name xlate=\"true\">H3</Name>",
                                u"            <MenuItem>",
                                u"              <MacroRef MenuMacroID=\"ID_T2\"/>",
                                u"            </MenuItem>",
                                u"          </ToolbarButton>",
                                u"        </Toolbar>",
                                u"      </ToolbarRoot>"};
    EXPECT_EQ(builder.toolbarLines(), expected);
}

TEST_F(CuixBuilder, RibbonButtonTextsSplitAndCut) {
    const struct {
        const char* name;
        std::string handling;
        std::u16string text;
    } cases[] = {
        {"split at the middle", "SPLTEXT", u"Text=\"ABCDEFG&#xD; HIJKLMN\""},
        {"cut at the first blank", "CUTTEXT", u"Text=\"ABCDEFG\u2026\""},
        {"kept", "KEEP", u"Text=\"ABCDEFG HIJKLMN\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CuixInputs in;
        // Counting from 0, the menu item takes x, the toolbar head T and the button ID_B the long
        // text, so the three entries given below are just enough.
        in.startIndex = 0;
        in.menu = layout("menu.txt", "ID_A a;]a\n");
        in.toolbar = layout("toolbar.txt", "ID_T A_Toolbar;;;;CR\nID_B b;;;;img\n");
        in.ribbon = layout("ribbon.txt", "TAB;ID_T;P\nBTN;ID_B;SMALL;WITHTEXT;VERT;" + c.handling +
                                             "\nBTN;ID_T;SMALL;;;" + c.handling + "\nENDTAB\n");
        CCuixBuilder builder;
        ASSERT_EQ(build(builder, in, {u"x", u"T", u"ABCDEFG HIJKLMN"}, {u"", u"", u""}), CuixDone);
        // The ribbon line finds its text through the ID in the toolbar layout. The blank is in the
        // middle of the 15 characters: splitting puts a reference to a carriage return before it,
        // and cutting keeps the seven letters ahead of it and adds an ellipsis.
        EXPECT_TRUE(anyLineHas(builder.ribbonLines(), c.text));
        EXPECT_TRUE(anyLineHas(builder.ribbonLines(), u"Text=\"T\"")) << "no blank: unchanged";
    }
}

TEST_F(CuixBuilder, XamlSeparatorIsNumberedByItsLine) {
    CuixInputs in;
    in.hostKind = 0;
    in.hostVersion = 170200;
    CCuixBuilder builder;
    ASSERT_EQ(buildLayouts(builder, "ID_A a;]a\n", oneToolbar,
                           "TAB;ID_TB;P\n\nROW\n\nENDROW\n\n\n\n  linsepvert\nENDTAB\n", in),
              CuixDone);
    EXPECT_TRUE(anyLineHas(builder.ribbonLines(),
                           u"                <aw:RibbonSeparator SeparatorStyle=\"Line\" "
                           u"Id=\"ID_Item1508\" Alias=\"ID_Item1508\""));
}

TEST_F(CuixBuilder, RandomUidsOnlyForKind2AndNeverTwice) {
    const std::string ribbon = "ROW\nTAB;ID_TB;P\nCFG;ID_X\nROW\nSUBPAN\nLINSEPVERT\nBTN;ID_X\n"
                               "SPLBTN;ID_X\nENDSPLBTN\nENDSUBPAN\nENDROW\nENDTAB\n";
    for (const std::int32_t kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        CuixInputs in;
        in.hostKind = kind;
        CCuixBuilder builder;
        ASSERT_EQ(buildLayouts(builder, "ID_S [->s;]\nID_A [<-a;]a\n", oneToolbar, ribbon, in),
                  CuixDone);
        std::set<std::u16string> uids;
        std::size_t count = 0;
        // Menu and ribbon go into one set, since a UID used in one must not turn up in the other
        // either.
        for (const CuixLines* lines : {&builder.popMenuLines(), &builder.ribbonLines()}) {
            for (const std::u16string& line : *lines) {
                const std::size_t at = line.find(u"UID=\"ID_RBN_");
                if (at != std::u16string::npos) {
                    ++count;
                    uids.insert(line.substr(at, 25));
                }
            }
        }
        // A set as large as the count means that no UID came twice. For the other kinds both are
        // 0, as neither text holds a random UID.
        EXPECT_EQ(count, kind == 2 ? 9u : 0u);
        EXPECT_EQ(uids.size(), count);
    }
}

TEST(CuixBuilderUids, RunTimeSequenceAndNoRepeats) {
    CuixUidGenerator generator;
    // These are the first numbers of rand() in the Windows C run-time library with its starting
    // seed of 1. The UIDs are made from this sequence, so a different generator would change them.
    EXPECT_EQ(generator.nextRandom(), 41);
    EXPECT_EQ(generator.nextRandom(), 18467);
    EXPECT_EQ(generator.nextRandom(), 6334);
    generator.reset();
    // After the reset the sequence starts over, and two numbers make one UID: 41 gives 1000 + 41 =
    // 1041, and 18467 gives 5000 + 467 = 5467 from its last three digits.
    EXPECT_EQ(generator.nextUid(), u"ID_RBN_1041_5467");
    // Drawn freely, 5000 pairs of 10^6 repeat some a dozen times over.
    std::set<std::u16string> seen = {u"ID_RBN_1041_5467"};
    for (int i = 0; i < 5000; ++i) {
        EXPECT_TRUE(seen.insert(generator.nextUid()).second);
    }
}

TEST_F(CuixBuilder, UnknownTabDropsItsPanel) {
    CCuixBuilder builder;
    ASSERT_EQ(buildLayouts(builder, "ID_A a;]a\n", oneToolbar,
                           "TAB;ID_NONE;Lost\nBTN;ID_X;SMALL\nENDTAB\nTAB;ID_TB;Kept\nENDTAB\n"),
              CuixDone);
    // ID_NONE is not in the toolbar layout, so its panel goes together with the button line inside
    // it, and the build still succeeds. For ID_TB the text N2 is the toolbar's list entry, the one
    // after the menu item's, while the name is the layout's own Kept in capitals.
    const CuixLines expected = {kCuixDeclaration.data(),
                                u"      <RibbonRoot>",
                                u"        <RibbonPanelSourceCollection>",
                                u"          <RibbonPanelSource UID=\"ID_TB_RBN\" Text=\"N2\" "
                                u"HiddenInEditor=\"false\">",
                                u"            <Name xlate=\"true\">KEPT</Name>",
                                u"            <Alias>ID_TB_RBN</Alias>",
                                u"          </RibbonPanelSource>",
                                u"        </RibbonPanelSourceCollection>",
                                u"        <RibbonTabSourceCollection>",
                                u"          <RibbonTabSource Text=\"Sorvan\" UID=\"ID_SRN_RBN\">",
                                u"            <Name xlate=\"true\">Sorvan</Name>",
                                u"            <RibbonPanelSourceReference PanelId=\"ID_TB_RBN\"/>",
                                u"          </RibbonTabSource>",
                                u"        </RibbonTabSourceCollection>",
                                u"      </RibbonRoot>"};
    EXPECT_EQ(builder.ribbonLines(), expected);
}

TEST(CuixXml, ValuesAndNamesAreEscapedTheirWay) {
    EXPECT_EQ(XmlValue(u"a&b<c>\"d'"), u"a&amp;b&lt;c&gt;&quot;d'");
    // A name may already hold references, so its ampersands stay as they are; escaping them again
    // would show the reference itself. Quotes and angle brackets are escaped in both functions.
    EXPECT_EQ(XmlNameText(u"a&amp;b<c>\"d"), u"a&amp;b&lt;c&gt;&quot;d");
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and no digits at all give 0.
    EXPECT_EQ(CuixTextToInt(u"  -42x"), -42);
    EXPECT_EQ(CuixTextToInt(u"+7"), 7);
    EXPECT_EQ(CuixTextToInt(u"x1"), 0);
    // Numbers out of range stop at the limits of 32 bits instead of wrapping round. The lowest is
    // written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(CuixTextToInt(u"99999999999"), 2147483647);
    EXPECT_EQ(CuixTextToInt(u"-99999999999"), -2147483647 - 1);
}

} // namespace

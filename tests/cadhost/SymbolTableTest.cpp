/*
 * Checks the named records of a drawing, such as text styles and layers, and its system variables.
 * Records are made from group lists, looked up by table and name, and changed by passing groups
 * with the record's entity name back to modify. Layers can also be written and read as a
 * LayerInfo, and the tests go in through one form and check the other to show that both describe
 * the same state. Variables are set and read as typed values, and a refused set reports why.
 */
#include "DrawingTestSupport.h"

namespace cadhost::test {
namespace {

TEST(SymbolTables, LookupsIgnoreCaseAndKeepTheRecordsSpelling) {
    Drawing drawing;
    ASSERT_TRUE(drawing
                    .make({text(0, "STYLE"), text(100, "AcDbSymbolTableRecord"),
                           text(100, "AcDbTextStyleTableRecord"), text(2, "Romans"), integer(70, 0),
                           real(40, 0.0), real(41, 1.0), real(50, 0.0), integer(71, 0),
                           real(42, 0.2), text(3, "romans.shx")})
                    .ok());
    // The name differs from the existing style only in case, which counts as the same record.
    EXPECT_FALSE(drawing.make({text(0, "STYLE"), text(2, "ROMANS")}).ok()) << "exists";
    const auto found = drawing.tableSearch("style", "ROMANS");
    ASSERT_TRUE(found);
    EXPECT_EQ(*findString(*found, 0), "STYLE");
    EXPECT_EQ(*findString(*found, 2), "Romans");
    EXPECT_EQ(*findString(*found, 3), "romans.shx");
    EXPECT_FALSE(findGroup(*found, -1)) << "tblsearch gives no entity name";
    // The text style snippet changes the font of an existing style.
    auto record = *drawing.get(drawing.tableObject("STYLE", "romans"));
    for (Group& g : record)
        if (g.code == 3)
            g.value = std::string("ARIAL.TTF");
    ASSERT_EQ(drawing.modify(record), "");
    EXPECT_EQ(*findString(*drawing.tableSearch("STYLE", "Romans"), 3), "ARIAL.TTF");
    EXPECT_FALSE(drawing.tableSearch("STYLE", "NOPE"));
    EXPECT_FALSE(drawing.tableSearch("DIMSTYLE", "Standard")) << "a table the host keeps not";
    // Each name needs to be found in at least one of the four tables; the check does not say in
    // which.
    for (const char* name : {"0", "ByLayer", "Continuous", "Standard", "ACAD"})
        EXPECT_TRUE(drawing.tableSearch("LAYER", name) || drawing.tableSearch("LTYPE", name) ||
                    drawing.tableSearch("STYLE", name) || drawing.tableSearch("APPID", name))
            << name << " exists in every drawing";
}

TEST(SymbolTables, LayerStatesReadAndWriteThroughTheirGroups) {
    Drawing drawing;
    LayerInfo layer;
    // Every field is set to something recognisable, so that a group written from the wrong field
    // shows up below.
    layer.name = "PRF_PAGE";
    layer.colour = 5;
    layer.on = false;
    layer.frozen = true;
    layer.locked = true;
    layer.plottable = false;
    layer.lineweight = 25;
    layer.trueColour = 0x102030;
    ASSERT_EQ(drawing.setLayer(layer), "");
    const auto record = *drawing.tableSearch("LAYER", "prf_page");
    // One group carries two fields: colour 5 with the layer off is stored as -5.
    EXPECT_EQ(findInteger(record, 62), -5) << "a layer that is off has a negative colour";
    EXPECT_EQ(findInteger(record, 70), 5) << "frozen 1 + locked 4";
    EXPECT_EQ(findInteger(record, 290), 0);
    EXPECT_EQ(findInteger(record, 370), 25);
    EXPECT_EQ(findInteger(record, 420), 0x102030);
    // The layer routine of the LISP library sets groups 290 and 370 by entmod.
    ASSERT_EQ(drawing.modify({name(-1, drawing.tableObject("LAYER", "PRF_PAGE")), integer(290, 1),
                              integer(370, 50), integer(62, 3)}),
              "");
    const LayerInfo changed = *drawing.layer("PRF_PAGE");
    EXPECT_TRUE(changed.plottable);
    EXPECT_TRUE(changed.on);
    EXPECT_EQ(changed.colour, 3);
    EXPECT_EQ(changed.lineweight, 50);
    EXPECT_TRUE(changed.frozen);
    // Zero is no colour for a layer, since group 62 uses the sign for on and off and zero has
    // none.
    layer.colour = 0;
    EXPECT_NE(drawing.setLayer(layer), "");
    EXPECT_NE(
        drawing.modify({name(-1, drawing.tableObject("LAYER", "PRF_PAGE")), text(2, "OTHER")}), "")
        << "renaming is not supported";
    // The drawing has no linetype DASHED, so a layer that refers to it is refused.
    EXPECT_FALSE(drawing.make({text(0, "LAYER"), text(2, "L"), text(6, "DASHED")}).ok());
}

TEST(SystemVariables, ReadsAndWritesWithTheirTypes) {
    HostProfile profile;
    // A host profile can add text variables of its own, which are then read like the built-in
    // ones.
    profile.extraTextVariables = {{"_VERNUM", "21.0.12"}};
    Drawing drawing(profile);
    // Variable names are found without regard to case.
    EXPECT_EQ(drawing.getVar("osmode"), SysVarValue{std::int32_t{0}});
    EXPECT_EQ(drawing.getVar("CTAB"), SysVarValue{std::string("Model")});
    EXPECT_EQ(drawing.getVar("_VERNUM"), SysVarValue{std::string("21.0.12")});
    EXPECT_FALSE(drawing.getVar("GCADVER")) << "a variable only some hosts have";
    EXPECT_TRUE(std::holds_alternative<Point3>(*drawing.getVar("VIEWCTR")));

    struct Case {
        const char* name;
        SysVarValue value;
        SetVarStatus status;
    };
    // The rows run in order on one drawing, and the reads after the loop depend on what the
    // accepted ones left behind. A new row that sets TEXTSIZE, TEXTSTYLE or CTAB can change those
    // results.
    const Case cases[] = {
        {"OSMODE", std::int32_t{0}, SetVarStatus::Ok},
        {"CMDECHO", std::int32_t{2}, SetVarStatus::OutOfRange},
        {"TEXTSIZE", std::int32_t{3}, SetVarStatus::Ok}, // an integer for a real
        {"TEXTSIZE", 0.0, SetVarStatus::OutOfRange},
        {"PLINEWID", std::string("1"), SetVarStatus::WrongType},
        {"CLAYER", std::int32_t{0}, SetVarStatus::WrongType},
        {"CLAYER", std::string("NOPE"), SetVarStatus::InvalidValue},
        {"TEXTSTYLE", std::string("standard"), SetVarStatus::Ok},
        {"CELTYPE", std::string("ByLayer"), SetVarStatus::Ok},
        {"CELTYPE", std::string("DASHED"), SetVarStatus::InvalidValue},
        {"CECOLOR", std::string("1"), SetVarStatus::Ok},
        {"CECOLOR", std::string("300"), SetVarStatus::InvalidValue},
        {"CTAB", std::string("layout1"), SetVarStatus::Ok},
        {"DWGNAME", std::string("x.dwg"), SetVarStatus::ReadOnly},
        {"VIEWCTR", Point3{1, 2, 0}, SetVarStatus::ReadOnly},
        {"NOSUCHVAR", std::int32_t{1}, SetVarStatus::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawing.setVar(c.name, c.value), c.status) << c.name;
    // The integer 3 was stored as a real, and the refused 0.0 after it left that value alone.
    EXPECT_EQ(drawing.getVar("TEXTSIZE"), SysVarValue{3.0});
    // Names are stored in the spelling of the record or layout they refer to, not as typed:
    // "standard" gives "Standard" and "layout1" gives "Layout1".
    EXPECT_EQ(drawing.getVar("TEXTSTYLE"), SysVarValue{std::string("Standard")});
    EXPECT_EQ(drawing.getVar("CTAB"), SysVarValue{std::string("Layout1")});
    // The path is split after its last slash, so the prefix keeps the slash and the two parts
    // joined give the whole path.
    drawing.setFilePath("/work/drawings/site.dxf");
    EXPECT_EQ(drawing.getVar("DWGNAME"), SysVarValue{std::string("site.dxf")});
    EXPECT_EQ(drawing.getVar("DWGPREFIX"), SysVarValue{std::string("/work/drawings/")});
}

} // namespace
} // namespace cadhost::test

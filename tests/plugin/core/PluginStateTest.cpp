// The module state, the current entity and its readers, the drawing queries
// and the extended-data records, against small drawings in the host.
#include "CoreTestDrawing.h"

#include "CSRNapp.h"
#include "CoordinateSystems.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "ExtendedData.h"
#include "GroupSetters.h"

#include <gtest/gtest.h>

namespace {

using namespace sorvan::plugin;
using sorvan::plugin::Point3D;

void expectPoint(const Point3D& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

// Makes list the held list of the current entity.
void holdList(ResultBuffer* list) {
    PluginState& state = pluginState();
    // The state takes ownership and frees the list it held before, so a raw pointer to the new
    // list stays usable only until the next reset or release.
    state.CurrentEntityData.reset(list);
    // The type is kept apart from the list, so it has to be set along with it; otherwise
    // IsCurrentType would answer for the entity before.
    state.CurrentEntityType = GetListText(list, 0);
}

using PluginStateDrawing = CoreTestDrawing;

TEST(PluginStateFlags, PolylineKindAndTheFlagBits) {
    // Bits 1 and 128 do not affect the kind: 9 gives the same as 8, and 3 the same as 2. Bit 4
    // together with 8 or 16 has kinds of its own, so 12 gives 3 and 20 gives 7, not the kinds of
    // the single bits.
    const struct {
        int flags;
        int kind;
    } cases[] = {{0, 0},  {1, 0},  {2, 1},  {4, 2},   {12, 3}, {20, 7}, {8, 4},
                 {16, 5}, {32, 5}, {64, 6}, {128, 0}, {9, 4},  {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(PolylineKind(c.flags), c.kind);
    }
    // 129 is 128 + 1, so both the closed bit and the linetype bit are set and each reader must
    // pick out its own.
    EXPECT_EQ(IsClosedFlag(129), 1);
    EXPECT_EQ(IsClosedFlag(128), 0);
    EXPECT_EQ(IsFlag32(33), 1);
    EXPECT_EQ(IsPlinegenFlag(129), 1);
    EXPECT_EQ(IsPlinegenFlag(64), 0);
    // The sum of 2 also shows that each call returns exactly 1, not just some value other than
    // zero.
    EXPECT_EQ(IsIntegerType(RTSHORT) + IsIntegerType(RTLONG), 2);
    EXPECT_EQ(IsIntegerType(RTREAL), 0);
}

TEST(PluginStateAxes, ArbitraryAxisRuleAndDegenerateNormals) {
    Point3D x, y, z;
    // Close to the world z axis, x is world y crossed with the normal: (0,1,0) x (0,0,-1) =
    // (-1,0,0). Then y is the normal crossed with x.
    ASSERT_TRUE(OcsAxesFromNormal({0, 0, -1}, x, y, z));
    expectPoint(x, -1, 0, 0);
    expectPoint(y, 0, 1, 0);
    // Away from the z axis, world z is used instead: (0,0,1) x (0,1,0) = (-1,0,0). The length of 2
    // must not carry over into the axes.
    ASSERT_TRUE(OcsAxesFromNormal({0, 2, 0}, x, y, z));
    expectPoint(x, -1, 0, 0);
    expectPoint(y, 0, 0, 1);
    EXPECT_FALSE(OcsAxesFromNormal({0, 0, 0}, x, y, z));
    // Not only zero fails: a normal this short gives no dependable direction.
    EXPECT_FALSE(OcsAxesFromNormal({1e-12, 0, 0}, x, y, z));
}

TEST(PluginStateAxes, PointsMoveBetweenWorldAndTheSystemOfANormal) {
    const Point3D p{3, -4, 2};
    // For the normal along y the axes are (-1,0,0), (0,0,1) and (0,1,0), so the products with
    // (3,-4,2) are -3, 2 and -4. A normal that is too short does not fail here: the point comes
    // back unchanged, as if the world system applied.
    const struct {
        const char* name;
        Point3D normal;
        Point3D inOcs;
    } cases[] = {
        {"world", {0, 0, 1}, {3, -4, 2}},
        {"mirrored", {0, 0, -1}, {-3, -4, -2}},
        {"along y", {0, 5, 0}, {-3, 2, -4}},
        {"too short: world", {0, 0, 1e-12}, {3, -4, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point3D ocs = WcsToOcsByNormal(p, c.normal);
        expectPoint(ocs, c.inOcs.x, c.inOcs.y, c.inOcs.z);
        // Going back with the same normal must restore the point, including the fallback row,
        // where both directions leave it alone.
        expectPoint(OcsToWcsByNormal(ocs, c.normal), p.x, p.y, p.z);
    }
    // A slanted normal: the transposed product undoes the product.
    Point3D x, y, z;
    // None of the components is zero here, so swapped rows and columns would show, which the
    // axis-parallel normals above could hide.
    ASSERT_TRUE(OcsAxesFromNormal({1, 2, 3}, x, y, z));
    const Point3D back = MultiplyAxesTransposed(x, y, z, MultiplyAxes(x, y, z, p));
    expectPoint(back, p.x, p.y, p.z);
    // The axes form a right-handed system; a mirrored one would pass the round trip but fail here.
    expectPoint(CrossProduct(x, y), z.x, z.y, z.z);
}

TEST(PluginStateLists, ItemsOfTheFirstBracket) {
    // Counting starts at the first opening bracket and ends at its closing one, so the 7 before
    // and the 9 after do not count. A nested list counts once whatever its depth, the dot of a
    // pair does not count, and a list never closed is counted to its end.
    const struct {
        const char* name;
        ResultList list;
        int count;
    } cases[] = {
        {"flat", ResultList(acutBuildList(RTLB, RTSHORT, 1, RTREAL, 2.0, RTSTR, u"a", RTLE, 0)), 3},
        {"nested list is one item",
         ResultList(acutBuildList(RTLB, RTSHORT, 1, RTLB, RTSHORT, 2, RTLB, RTLE, RTLE, RTSTR, u"b",
                                  RTLE, RTSHORT, 9, 0)),
         3},
        {"dotted pair", ResultList(acutBuildList(RTLB, RTSHORT, 1, RTDOTE, RTSHORT, 2, RTLE, 0)),
         2},
        {"empty", ResultList(acutBuildList(RTLB, RTLE, 0)), 0},
        {"after leading items", ResultList(acutBuildList(RTSHORT, 7, RTLB, RTT, RTLE, 0)), 1},
        {"not closed", ResultList(acutBuildList(RTLB, RTSHORT, 1, RTSHORT, 2, 0)), 2},
        {"no bracket", ResultList(acutBuildList(RTSHORT, 1, RTSHORT, 2, 0)), 0},
        {"no list", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountListItems(c.list.get()), c.count);
    }
}

TEST_F(PluginStateDrawing, ReadersGiveTheirNeutralValuesWithoutAListOrGroup) {
    // With no entity at all the layer reads as 0, but once a list is held that lacks group 8 it
    // reads as the empty string, as checked below.
    EXPECT_EQ(GetLayerName(), u"0");
    // 256 is the colour number for by layer.
    EXPECT_EQ(GetEntityColour(1), 256);
    // Even the empty type does not fit while no entity has been read; after a failed read it does.
    EXPECT_EQ(IsCurrentType(u""), 0);
    expectPoint(GetPointWcs(10), 0, 0, 0);

    // A list missing its groups, a real where an integer is asked and the
    // reverse, and a normal of length 0.
    const SdkPoint zero = {0, 0, 0};
    const SdkPoint p = {1, 2, 3};
    holdList(acutBuildList(RTDXF0, u"LINE", 10, p, 40, 2.5, 70, 3, 210, zero, 0));
    EXPECT_EQ(GetLayerName(), u"");
    EXPECT_EQ(GetText(8), u"");
    // Group 40 holds a real, and the integer reader gives 0 instead of rounding 2.5. The same
    // holds the other way round for group 70.
    EXPECT_EQ(GetInt(40), 0);
    EXPECT_EQ(GetReal(70), 0.0);
    EXPECT_EQ(GetInt(70), 3);
    EXPECT_EQ(GetReal(40), 2.5);
    EXPECT_EQ(GetEntityColour(0), 256);
    // The normal of length 0 yields no axes, so the coordinates are returned as they are stored.
    expectPoint(GetPointFromList(CurrentEntityList(), 10, 1), 1, 2, 3);
    expectPoint(GetPointRaw(11), 0, 0, 0);
    EXPECT_EQ(IsCurrentType(u"LINE"), 1);
    // Types are compared with regard to case.
    EXPECT_EQ(IsCurrentType(u"line"), 0);
}

TEST_F(PluginStateDrawing, SettersChangeOnlyGroupsOfTheirKind) {
    const SdkPoint p = {1, 2, 3};
    const SdkName owner = {42, 0};
    // The raw pointer is kept to look at nodes directly later on; the state owns the list, so it
    // must not be freed here and is invalid after the release.
    ResultBuffer* list =
        acutBuildList(RTDXF0, u"LINE", 330, owner, 8, u"OLD", 62, 1, 90, 5, 10, p, 40, 2.5, 0);
    holdList(list);
    // The setters run while the table is being built, in the order written. The loop only compares
    // their results, and by then all changes to the list have been made.
    const struct {
        const char* name;
        int result;
        int set;
    } cases[] = {
        {"text", 1, SetText(8, u"NEW")},
        {"short", 1, SetInt(62, 3)},
        {"long", 1, SetInt(90, 70000)},
        {"real", 1, SetReal(40, 0.5)},
        {"point", 1, SetPointWcs(10, {4, 5, 6})},
        {"integer into a real", 0, SetInt(40, 1)},
        {"real into an integer", 0, SetReal(62, 1.0)},
        {"text into a point", 0, SetText(10, u"x")},
        {"text into a name", 0, SetText(330, u"x")},
        {"absent group", 0, SetReal(41, 1.0)},
        {"type", 1, SetText(0, u"XLINE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set, c.result);
    }
    EXPECT_EQ(GetLayerName(), u"NEW");
    EXPECT_EQ(GetText(0), u"XLINE");
    // A name group has no text to give, and the refused SetText must have left the name itself at
    // 42.
    EXPECT_EQ(GetText(330), u"");
    EXPECT_EQ(FindGroup(list, 330)->value.name[0], 42);
    EXPECT_EQ(GetInt(62), 3);
    // 70000 does not fit a 16-bit integer, so the value is read from the long member directly to
    // show that it was not cut.
    EXPECT_EQ(FindGroup(list, 90)->value.longInt, 70000);
    EXPECT_EQ(GetReal(40), 0.5);
    expectPoint(GetPointRaw(10), 4, 5, 6);
    ReleaseCurrentEntity();
    // Without a held list a setter has nothing to change and returns 0.
    EXPECT_EQ(SetText(8, u"NEW"), 0);
}

TEST_F(PluginStateDrawing, PointsAreStoredInTheEntitysOwnSystem) {
    eval("(entmake '((0 . \"CIRCLE\") (8 . \"0\") (10 3.0 4.0 1.0) (40 . 1.0) "
         "(210 0.0 0.0 -1.0)))");
    SdkName circle;
    lastEntity(circle);
    SetCurrentEntity(circle, 0);
    // The normal points down, so x and z change sign while y stays: (-3,4,-1) in the world is
    // (3,4,1) in the circle's system.
    expectPoint(WcsToOcs({-3, 4, -1}), 3, 4, 1);
    expectPoint(OcsToWcs({3, 4, 1}), -3, 4, -1);
    ASSERT_EQ(SetPointWcs(10, {-7, 2, -1}), 1);
    expectPoint(GetPointRaw(10), 7, 2, 1);
    // SetPointWcs changes only the held list; this call writes it to the drawing. Reading the
    // entity again afterwards proves that the drawing has the new centre and not just the list.
    ASSERT_EQ(ModifyCurrentEntity(), RTNORM);
    SetCurrentEntity(circle, 0);
    expectPoint(GetPointWcs(10), -7, 2, -1);

    // Any list: in its own system with useOcs, as given without.
    ResultList list(acdbEntGet(circle));
    ASSERT_EQ(SetListPoint(list.get(), 10, {-1, 1, 0}, 1), 1);
    expectPoint(GetListPoint(list.get(), 10), 1, 1, 0);
    ASSERT_EQ(SetListPoint(list.get(), 10, {-1, 1, 0}, 0), 1);
    expectPoint(GetListPoint(list.get(), 10), -1, 1, 0);

    // The host has one coordinate system: user points are world points.
    Point3D world;
    EXPECT_EQ(UcsToWcs({1, 2, 3}, world), 1);
    expectPoint(world, 1, 2, 3);
}

TEST_F(PluginStateDrawing, MirroredLwPolylineReadsInWorldCoordinates) {
    eval("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") "
         "(90 . 2) (70 . 0) (10 3.0 4.0) (10 5.0 4.0) (210 0.0 0.0 -1.0)))");
    SdkName polyline;
    lastEntity(polyline);
    SetCurrentEntity(polyline, 0);
    ASSERT_EQ(IsCurrentType(u"LWPOLYLINE"), 1);
    EXPECT_EQ(IsOcsActive(), 1);
    Point3D x, y, z;
    GetOcsAxes(x, y, z);
    expectPoint(x, -1, 0, 0);
    expectPoint(z, 0, 0, -1);
    // The list has group 10 once per vertex, and the readers take the first one, (3,4).
    const Point3D raw = GetPointRaw(10);
    const Point3D world = GetPointWcs(10);
    EXPECT_EQ(raw.x, 3);
    EXPECT_EQ(world.x, -3);
    EXPECT_EQ(world.y, 4);

    eval("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    SdkName line;
    lastEntity(line);
    SetCurrentEntity(line, 0);
    // A line stores its points in world coordinates, so the axes must return to those of the world
    // and not keep the polyline's.
    EXPECT_EQ(IsOcsActive(), 0);
    GetOcsAxes(x, y, z);
    expectPoint(x, 1, 0, 0);
}

TEST_F(PluginStateDrawing, FailedReadHoldsNoListAndTheEmptyType) {
    eval("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    SdkName line;
    lastEntity(line);
    SetCurrentEntity(line, 0);
    ASSERT_EQ(IsCurrentType(u"LINE"), 1);
    // The name in line outlives the entity, so reading it once more fails, which is the case
    // wanted here.
    eval("(entdel (entlast))");
    SetCurrentEntity(line, 0);
    EXPECT_EQ(CurrentEntityList(), nullptr);
    EXPECT_EQ(IsCurrentType(u"LINE"), 0);
    // The type is now an empty string, not an absent value. Walks over the drawing use this to
    // notice their end.
    EXPECT_EQ(IsCurrentType(u""), 1);
    EXPECT_EQ(GetLayerName(), u"0");
}

TEST_F(PluginStateDrawing, VertexWalkEndsAtTheEndOfTheDrawing) {
    eval("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    SdkName first;
    lastEntity(first);
    eval("(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 0)))");
    eval("(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))");
    eval("(entmake '((0 . \"VERTEX\") (10 1.0 0.0 0.0)))");
    eval("(entmake '((0 . \"SEQEND\")))");
    SetCurrentEntity(first, 0);
    std::u16string types;
    // The limit of 10 steps keeps a walk that never reaches the end from hanging the test.
    for (int step = 0; step < 10 && !IsCurrentType(u""); ++step) {
        NextEntity();
        // An absent type would appear as a question mark. The step past the last entity adds an
        // empty type and a blank, hence the two blanks at the end of the expected text.
        types += pluginState().CurrentEntityType.value_or(u"?") + u" ";
    }
    EXPECT_EQ(types, u"POLYLINE VERTEX VERTEX SEQEND  ");
    EXPECT_EQ(CurrentEntityList(), nullptr);

    // This sets where the walk continues without needing the entity read first; the next step then
    // lands on the polyline after it.
    SetIterationEntity(first);
    NextEntity();
    EXPECT_EQ(IsCurrentType(u"POLYLINE"), 1);
    ReleaseCurrentEntity();
    EXPECT_EQ(IsCurrentType(u"POLYLINE"), 0);
}

TEST_F(PluginStateDrawing, LayerAndEntityColours) {
    eval(
        "(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") "
        "(100 . \"AcDbLayerTableRecord\") (2 . \"OFF\") (70 . 0) (62 . -5) (6 . \"CONTINUOUS\")))");
    eval("(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") "
         "(100 . \"AcDbLayerTableRecord\") (2 . \"RED\") (70 . 0) (62 . 1) (6 . \"CONTINUOUS\")))");
    // A layer that is off stores its colour as a negative number, so -5 has to read as 5. A layer
    // that does not exist gives 7.
    const struct {
        const char16_t* layer;
        int colour;
    } layers[] = {{u"OFF", 5}, {u"RED", 1}, {u"0", 7}, {u"MISSING", 7}};
    for (const auto& c : layers) {
        SCOPED_TRACE(std::string(c.layer, c.layer + std::char_traits<char16_t>::length(c.layer)));
        EXPECT_EQ(LayerColour(c.layer), c.colour);
    }
    eval("(entmake '((0 . \"LINE\") (8 . \"RED\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    SdkName line;
    lastEntity(line);
    SetCurrentEntity(line, 0);
    EXPECT_EQ(GetLayerName(), u"RED");
    // With 0 the reader reports by layer as 256; with 1 it looks up the layer and gives the colour
    // of RED.
    EXPECT_EQ(GetEntityColour(0), 256);
    EXPECT_EQ(GetEntityColour(1), 1);
    EXPECT_EQ(GetEntityLayerColour(), 1);
    eval("(entmake '((0 . \"LINE\") (8 . \"RED\") (62 . 3) (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    lastEntity(line);
    SetCurrentEntity(line, 0);
    // A colour of the entity's own wins over the layer's, even when the layer is to be looked up.
    EXPECT_EQ(GetEntityColour(1), 3);
    // By block reads as by layer.
    eval("(entmake '((0 . \"LINE\") (8 . \"RED\") (62 . 0) (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    lastEntity(line);
    SetCurrentEntity(line, 0);
    EXPECT_EQ(GetEntityColour(0), 256);
    EXPECT_EQ(GetEntityColour(1), 1);
}

TEST_F(PluginStateDrawing, SystemVariablesHandlesAndTheFilterBlock) {
    EXPECT_EQ(GetSysVarText(u"CLAYER"), u"0");
    EXPECT_EQ(GetSysVarText(u"NOSUCHVAR"), u"");
    // VIEWSIZE is a real, so the text reader gives an empty string, and the real reader gives 0
    // for the text CLAYER. Neither converts.
    EXPECT_EQ(GetSysVarText(u"VIEWSIZE"), u"");
    EXPECT_GT(GetSysVarReal(u"VIEWSIZE"), 0.0);
    EXPECT_EQ(GetSysVarReal(u"CLAYER"), 0.0);
    // The drawing has no entities yet, and 0 stands for that.
    EXPECT_EQ(GetLastEntityHandle(), u"0");

    eval("(entmake '((0 . \"BLOCK\") (2 . \"PUNKT\") (10 0.0 0.0 0.0) (70 . 0)))");
    eval("(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0)))");
    eval("(entmake '((0 . \"ENDBLK\")))");
    eval("(entmake '((0 . \"INSERT\") (2 . \"PUNKT\") (10 1.0 1.0 0.0)))");
    EXPECT_EQ(GetLastEntityHandle(), lastHandle());
    SdkName insert;
    lastEntity(insert);
    SetCurrentEntity(insert, 0);
    // The filter is checked both through the current entity and through a separate list, so the
    // two functions are held to the same answer.
    const ResultList list(acdbEntGet(insert));
    pluginState().BlockNameFilter = u"PUNKT";
    EXPECT_EQ(IsFilterBlockInsert(), 1);
    EXPECT_EQ(IsFilterBlockInsertList(list.get()), 1);
    pluginState().BlockNameFilter = u"OTHER";
    EXPECT_EQ(IsFilterBlockInsert(), 0);
    EXPECT_EQ(IsFilterBlockInsertList(list.get()), 0);
    EXPECT_EQ(IsFilterBlockInsertList(nullptr), 0);
}

// Extended data of the current entity, built as the host lists it.
class PluginStateXdata : public CoreTestDrawing {
protected:
    // The lines are the targets of the links, with handles and names sharing an index, so a handle
    // read from a record can be checked against the entity it must lead to.
    void SetUp() override {
        CoreTestDrawing::SetUp();
        for (int i = 0; i < 3; ++i) {
            eval("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
            handles[i] = lastHandle();
            lastEntity(names[i]);
        }
        eval("(entmake '((0 . \"BLOCK\") (2 . \"*U\") (10 0.0 0.0 0.0) (70 . 1)))");
        eval("(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0)))");
        // The host picks the final name of an anonymous block and returns it when the block ends;
        // the insert below has to use that name, not *U.
        const std::string block = evalText("(entmake '((0 . \"ENDBLK\")))");
        eval("(entmake '((0 . \"INSERT\") (2 . \"" + block + "\") (10 1.0 1.0 0.0)))");
        insertHandle = lastHandle();
        lastEntity(insertName);
        // This line is made only to be deleted, which leaves a well-formed handle that leads to no
        // living entity.
        eval("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
        deadHandle = lastHandle();
        eval("(entdel (entlast))");
    }

    // The product's object record cut after `nodes` nodes.
    ResultBuffer* objectRecord(std::size_t nodes, int inactive, const char16_t* application,
                               const std::u16string& firstLink) {
        ResultBuffer* list = acutBuildList(RTDXF0, u"POINT", -3, 1001, application, 0);
        // The tail starts at the application name, two steps after the type. It counts as node 1,
        // which is why the loop begins at 2.
        ResultBuffer* tail = list->next->next;
        // Works for one node at a time: the item becomes the tail, so a longer list would lose
        // everything after its first node.
        const auto add = [&](ResultBuffer* item) {
            tail->next = item;
            tail = item;
        };
        for (std::size_t node = 2; node <= nodes; ++node) {
            switch (node) {
            case 2:
                add(acutBuildList(1070, 10, 0));
                break;
            case 3:
                add(acutBuildList(1000, u"skipped", 0));
                break;
            case 4:
                add(acutBuildList(1070, inactive, 0));
                break;
            case 5:
                add(acutBuildList(1005, firstLink.c_str(), 0));
                break;
            case 6:
                add(acutBuildList(1005, handles[1].c_str(), 0));
                break;
            case 7:
                add(acutBuildList(1005, insertHandle.c_str(), 0));
                break;
            case 8:
                add(acutBuildList(1000, u"first", 0));
                break;
            case 9:
                add(acutBuildList(1040, 2.5, 0));
                break;
            case 15:
                add(acutBuildList(1000, u"second", 0));
                break;
            default:
                // Nodes 10 to 14 carry their own number as value, so a reader that is off by one
                // shows up at once.
                add(acutBuildList(1070, int(node), 0));
                break;
            }
        }
        return list;
    }

    std::u16string handles[3];
    SdkName names[3];
    std::u16string insertHandle;
    SdkName insertName;
    std::u16string deadHandle;
};

TEST_F(PluginStateXdata, ObjectRecordAtEveryLengthKeepsWhatItRead) {
    // Each length stops the record at another member. The members already read must be kept and
    // the later ones stay neutral, while the result is 1 only for the full 15 nodes.
    for (std::size_t nodes = 1; nodes <= 15; ++nodes) {
        SCOPED_TRACE(nodes);
        holdList(objectRecord(nodes, 0, productApplication, handles[0]));
        ProductObjectRecord record;
        EXPECT_EQ(ReadProductObjectXdata(u"", 0, record), nodes == 15 ? 1 : 0);
        // Node 5 is the first link, and from there on an entity can be found.
        EXPECT_EQ(record.found, nodes >= 5 ? 1 : 0);
        EXPECT_EQ(record.entity[0], nodes >= 5 ? names[0][0] : 0);
        EXPECT_EQ(record.firstHandle, nodes >= 5 ? handles[0] : u"");
        EXPECT_EQ(record.secondHandle, nodes >= 6 ? handles[1] : u"");
        EXPECT_EQ(record.insert[0], nodes >= 7 ? insertName[0] : 0);
        // The insert at node 7 refers to the anonymous block, so this flag appears together with
        // it.
        EXPECT_EQ(record.anonymous, nodes >= 7 ? 1 : 0);
        EXPECT_EQ(record.firstText, nodes >= 8 ? u"first" : u"");
        EXPECT_EQ(record.real, nodes >= 9 ? 2.5 : 0.0);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(record.integers[i], nodes >= 10 + i ? int(10 + i) : 0) << i;
        }
        EXPECT_EQ(record.secondText, nodes == 15 ? u"second" : u"");
    }
}

TEST_F(PluginStateXdata, ObjectRecordLinksInactiveDeadMatchedAndForeign) {
    // An inactive record is read to its end, so the result is 1, but its links are not followed.
    // If the first link is dead, the second is taken. Match mode picks the link equal to the
    // handle given, here the second. A name in other case or the sibling's name counts as no
    // record at all.
    const struct {
        const char* name;
        int inactive;
        const char16_t* application;
        bool deadFirst;
        int matchMode;
        int result;
        int found;
        int foundIndex; // which line the entity is, -1 none
        bool insert;
    } cases[] = {
        {"active", 0, productApplication, false, 0, 1, 1, 0, true},
        {"inactive", 1, productApplication, false, 0, 1, 0, -1, false},
        {"dead first link", 0, productApplication, true, 0, 1, 1, 1, true},
        {"match the second", 0, productApplication, false, 1, 1, 1, 1, true},
        {"name in other case", 0, u"Sorvan", false, 0, 0, 0, -1, false},
        {"sibling's record", 0, siblingApplication, false, 0, 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdList(
            objectRecord(15, c.inactive, c.application, c.deadFirst ? deadHandle : handles[0]));
        ProductObjectRecord record;
        // The second handle is passed in each row, but it matters only where the match mode is 1.
        EXPECT_EQ(ReadProductObjectXdata(handles[1], c.matchMode, record), c.result);
        EXPECT_EQ(record.found, c.found);
        EXPECT_EQ(record.entity[0], c.foundIndex < 0 ? 0 : names[c.foundIndex][0]);
        EXPECT_EQ(record.insert[0], c.insert ? insertName[0] : 0);
        EXPECT_EQ(record.secondText, c.result ? u"second" : u"");
        EXPECT_EQ(record.integers[4], c.result ? 14 : 0);
    }
}

TEST_F(PluginStateXdata, ValueRecordFlagAndCompanions) {
    // The host accepts extended data only for registered application names, so this must come
    // before the point is made.
    eval("(regapp \"SORVAN\") (regapp \"KESTRA\")");
    eval("(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0) (-3 (\"SORVAN\" (1070 . 9) (1000 . \"x\") "
         "(1070 . -7)))))");
    SdkName point;
    lastEntity(point);
    // The name has to be set before the entity is read, because it decides whose extended data
    // comes with the list. After the switch to the sibling below, the same point shows no flag and
    // no value.
    SetRegisteredApp(productApplication);
    SetCurrentEntity(point, 1);
    // The value is the later integer of the record, -7, while the flag of the list is the first
    // one, 9.
    EXPECT_EQ(ReadProductValueXdata(), -7);
    EXPECT_EQ(HasAppFlag(), 1);
    EXPECT_EQ(GetListAppFlag(CurrentEntityList()), 9);
    SetRegisteredApp(siblingApplication);
    SetCurrentEntity(point, 1);
    EXPECT_EQ(HasAppFlag(), 0);
    EXPECT_EQ(ReadProductValueXdata(), 0);
    EXPECT_EQ(GetListAppFlag(CurrentEntityList()), 0);

    // Only the fourth link varies; the first three always lead to living lines.
    const auto companions = [&](const std::u16string& fourth) {
        holdList(acutBuildList(RTDXF0, u"INSERT", -3, 1001, siblingApplication, 1070, 10, 1005,
                               handles[0].c_str(), 1005, handles[1].c_str(), 1005,
                               handles[2].c_str(), 1005, fourth.c_str(), 0));
        std::array<SdkName, 4> found_names = {};
        // The nines show that each entry is written, also those for which nothing is found.
        std::array<int, 4> found = {9, 9, 9, 9};
        ReadSiblingCompanions(found_names, found);
        EXPECT_EQ(found_names[1][0], names[1][0]);
        return found;
    };
    EXPECT_EQ(companions(insertHandle), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(companions(deadHandle), (std::array<int, 4>{1, 1, 1, 0}));
    // This has far more digits than the 16 that a 64-bit handle can have, so it must be treated as
    // not found and not be cut to some other handle.
    EXPECT_EQ(companions(u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"),
              (std::array<int, 4>{1, 1, 1, 0}));
    // The record ends after its first link, so the other three entries have to be set to 0 without
    // reading past the end.
    holdList(acutBuildList(RTDXF0, u"INSERT", -3, 1001, siblingApplication, 1070, 10, 1005,
                           handles[0].c_str(), 0));
    std::array<SdkName, 4> names4 = {};
    std::array<int, 4> found = {9, 9, 9, 9};
    ReadSiblingCompanions(names4, found);
    EXPECT_EQ(found, (std::array<int, 4>{1, 0, 0, 0}));
}

TEST_F(PluginStateXdata, LastXdataTextReplacedOnlyWhenTheLastNodeIsAString) {
    eval("(regapp \"SORVAN\")");
    eval("(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0) (-3 (\"SORVAN\" (1070 . 9) "
         "(1000 . \"old\")))))");
    SdkName point;
    lastEntity(point);
    SetRegisteredApp(productApplication);
    SetCurrentEntity(point, 1);
    // The text changes in the held list first and reaches the drawing with the modification; the
    // check then asks the host itself, not the list.
    ASSERT_EQ(SetLastXdataText(u"new"), 1);
    ASSERT_EQ(ModifyCurrentEntity(), RTNORM);
    EXPECT_EQ(eval("(cdr (cadr (assoc -3 (entget (entlast) '(\"SORVAN\")))))"),
              "((1070 . 9) (1000 . \"new\"))");

    eval("(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0) (-3 (\"SORVAN\" (1000 . \"a\") "
         "(1070 . 9)))))");
    lastEntity(point);
    SetCurrentEntity(point, 1);
    // The last node is an integer. The string before it must not be taken in its place.
    EXPECT_EQ(SetLastXdataText(u"new"), 0);
    ReleaseCurrentEntity();
    EXPECT_EQ(SetLastXdataText(u"new"), 0);
}

TEST_F(PluginStateDrawing, EveryLispCallStartsWithoutBuildErrorAndEndsWithoutEntity) {
    eval("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    SdkName line;
    lastEntity(line);
    SetCurrentEntity(line, 0);
    // An error and an entity are left over on purpose, as a call that ended early might leave
    // them.
    SetBuildError(1);
    // No function is set up for this call, so the clearing has to come from the entry point
    // itself.
    EXPECT_EQ(pluginEntryPoint(kInvkSubrMsg, nullptr), kRetOK);
    EXPECT_EQ(GetBuildError(), 0);
    EXPECT_EQ(CurrentEntityList(), nullptr);
    EXPECT_EQ(IsCurrentType(u"LINE"), 0);
}

TEST(PluginStateLifetime, StateIsMadeAtInitialisationAndFreedAtUnload) {
    // The state can be used even before the initialisation message. The values changed here must
    // not survive it.
    pluginState().PointTolerance = 5;
    pluginState().PointList.push_back({u"P1", u"C", u"", 1, 2, 3, 0});
    EXPECT_EQ(pluginEntryPoint(kInitAppMsg, nullptr), kRetOK);
    EXPECT_EQ(pluginState().PointTolerance, 0.001);
    EXPECT_TRUE(pluginState().PointList.empty());
    EXPECT_EQ(pluginState().AlignmentMatchTolerance, 0.03);
    pluginState().PointTolerance = 5;
    EXPECT_EQ(pluginEntryPoint(kUnloadAppMsg, nullptr), kRetOK);
    // Reading after the unload makes a new state with its default values, so 0.001 instead of 5
    // shows that the old one was dropped.
    EXPECT_EQ(pluginState().PointTolerance, 0.001);
}

} // namespace

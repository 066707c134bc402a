// The entity loaders against polylines and lines made in the host's drawing.
#include "EntityLoaders.h"
#include "Alignment.h"
#include "CoreTestDrawing.h"
#include "EntityAccess.h"
#include "PluginState.h"
#include "Polyline2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sorvan::plugin;
using sorvan::plugin::CAlignment;
using sorvan::plugin::CPolyline2d;
using sorvan::plugin::Point3D;

// Makes polylines, lines and other entities with entmake, hands their names to
// LoadPolyline2dFromEntity and LoadAlignmentFromEntity, and compares the result code and the
// loaded fields with the groups in the lists. The two loaders often get the same entity, because
// they accept different kinds: a case that gives an alignment can give 0 in plan, and the other
// way round. The drawing is the shared state: make names the first entity in it, so a test that
// makes a second entity must delete the earlier one before that.
class EntityLoaders : public CoreTestDrawing {
protected:
    // Makes the entities of the LISP lists (one per string) and names the
    // first of them.
    static void make(const std::vector<std::string>& lists, SdkName name) {
        for (const std::string& list : lists) {
            // A failed ASSERT leaves this helper but not the test that called it, which then goes
            // on with the name still {0, 0}.
            ASSERT_NE(eval("(entmake '" + list + ")"), "nil") << list;
        }
        // A null start asks for the first entity of the drawing, not the latest one made. With an
        // older entity still there, the name would be that one's and the loaders would read the
        // wrong data.
        ASSERT_EQ(acdbEntNext(nullptr, name), RTNORM);
    }

    // A POLYLINE with its group 70 and elevation, one VERTEX per (x y z flags).
    static void makePolyline(int flags, double elevation, const std::vector<std::string>& vertices,
                             SdkName name) {
        // The elevation travels as the z of the header's group 10, and group 66 says that vertices
        // follow. The std::to_string call for a double gives six decimals, so 7.5 goes in as
        // 7.500000.
        std::vector<std::string> lists = {"((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 " +
                                          std::to_string(elevation) + ") (70 . " +
                                          std::to_string(flags) + "))"};
        for (const std::string& v : vertices) {
            lists.push_back("((0 . \"VERTEX\") " + v + ")");
        }
        // SEQEND completes the polyline: entmake adds a complex entity to the drawing when this
        // last list arrives, so the name can be fetched after the whole sequence but not earlier.
        lists.push_back("((0 . \"SEQEND\"))");
        make(lists, name);
    }

    static void expectVertex(const CAlignment& a, int i, Point3D expected) {
        SCOPED_TRACE(i);
        // Stops before the indexing below can run past the end when a loader gave too few
        // vertices.
        ASSERT_LT(i, a.VertexCount());
        EXPECT_NEAR(a.vertices[std::size_t(i)].x, expected.x, 1e-9);
        EXPECT_NEAR(a.vertices[std::size_t(i)].y, expected.y, 1e-9);
        EXPECT_NEAR(a.vertices[std::size_t(i)].z, expected.z, 1e-9);
    }
};

// Group 70 is 129 = 128 + 1: linetype generation and closed. The normal (0, 0, -1) turns the
// entity's own x axis to world -x and keeps y, so the point (1, 1) at elevation 2 lies at (-1, 1,
// -2) in the world.
constexpr char mirroredLw[] =
    "((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (8 . \"AXES\") (100 . \"AcDbPolyline\") "
    "(90 . 3) (70 . 129) (38 . 2.0) (10 1.0 1.0) (42 . 0.0) (10 4.0 1.0) (42 . 0.0) "
    "(10 4.0 5.0) (42 . 0.0) (210 0.0 0.0 -1.0))";

TEST_F(EntityLoaders, ExtrudedLwPolylineRefusedInPlanMirroredIntoAnAlignment) {
    SdkName name = {0, 0};
    make({mirroredLw}, name);
    CPolyline2d polyline;
    EXPECT_EQ(LoadPolyline2dFromEntity(name, polyline), 0);
    // A refusal must also leave the target without vertices, so a caller cannot pick up half a
    // polyline.
    EXPECT_TRUE(polyline.vertices.empty());

    CAlignment alignment;
    ASSERT_EQ(LoadAlignmentFromEntity(name, 0, 0, 1, 0, alignment), 1);
    ASSERT_EQ(alignment.VertexCount(), 3);
    expectVertex(alignment, 0, {-1, 1, -2});
    expectVertex(alignment, 1, {-4, 1, -2});
    expectVertex(alignment, 2, {-4, 5, -2});
    EXPECT_EQ(alignment.closed, 1);
    EXPECT_EQ(alignment.layer, u"AXES");
    EXPECT_EQ(alignment.linetypeGeneration, 1);
    // The list has no group 48, so this is the scale of an entity that gives none.
    EXPECT_EQ(alignment.linetypeScale, 1.0);
    EXPECT_EQ(pluginState().RegisteredApp, u"SORVAN");
    // After the load no entity list may remain current.
    EXPECT_EQ(CurrentEntityList(), nullptr);
}

TEST_F(EntityLoaders, LwPolylineInPlanWithBulgesWithoutRepeats) {
    SdkName name = {0, 0};
    // The second and third points are both (2, 0), so four vertices in the list become three. The
    // last point moves to index 2, and the bulge 0.5 stays with the first vertex, whose group 10
    // it follows.
    make({"((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 4) "
          "(70 . 1) (10 0.0 0.0) (42 . 0.5) (10 2.0 0.0) (10 2.0 0.0) (10 2.0 3.0))"},
         name);
    CPolyline2d polyline;
    ASSERT_EQ(LoadPolyline2dFromEntity(name, polyline), 1);
    ASSERT_EQ(polyline.vertices.size(), 3u);
    EXPECT_EQ(polyline.vertices[0].bulge, 0.5);
    EXPECT_EQ(polyline.vertices[2].y, 3.0);
    EXPECT_EQ(polyline.closed, 1);
}

TEST_F(EntityLoaders, PlainPolylineAtItsElevationA3dOneWithItsOwnZ) {
    // Each vertex has a z that differs from the header's 7.5, which shows which of the two a
    // loader took: the header's for flag 0, the vertex's own for flag 8.
    const std::vector<std::string> vertices = {"(10 0.0 0.0 1.0) (70 . 0)",
                                               "(10 5.0 0.0 2.0) (42 . 1.0) (70 . 0)",
                                               "(10 5.0 5.0 3.0) (70 . 0)"};
    SdkName plain = {0, 0};
    makePolyline(0, 7.5, vertices, plain);
    CAlignment alignment;
    ASSERT_EQ(LoadAlignmentFromEntity(plain, 0, 0, 0, 0, alignment), 1);
    EXPECT_EQ(alignment.flat, 1);
    expectVertex(alignment, 0, {0, 0, 7.5});
    expectVertex(alignment, 2, {5, 5, 7.5});
    EXPECT_EQ(alignment.vertices[1].bulge, 1.0);

    std::vector<std::string> vertices3d;
    for (const std::string& v : vertices) {
        // Cuts the closing "0)" and puts "32)" there, so "(70 . 0)" becomes "(70 . 32)", the flag
        // of a 3D polyline vertex. The coordinates and the bulge stay as they were.
        vertices3d.push_back(v.substr(0, v.size() - 2) + "32)");
    }
    // Removes the plain polyline, or make would name it again instead of the 3D one.
    eval("(entdel (entnext))");
    SdkName spatial = {0, 0};
    makePolyline(8, 0, vertices3d, spatial);
    // The same alignment object is loaded again, so the earlier contents must be replaced: if
    // vertices were appended, index 0 would still be at 7.5.
    ASSERT_EQ(LoadAlignmentFromEntity(spatial, 0, 0, 0, 0, alignment), 1);
    EXPECT_EQ(alignment.flat, 0);
    expectVertex(alignment, 0, {0, 0, 1});
    expectVertex(alignment, 2, {5, 5, 3});
}

TEST_F(EntityLoaders, SplineFitPolylineThroughItsFittedVerticesOnly) {
    SdkName name = {0, 0};
    // Vertex flag 16 marks a control point of the spline frame, 8 a vertex made by the spline fit
    // and 1 one added by curve fitting. Of the seven vertices the three with 16 drop out, which
    // leaves x = 0, 2, 4 and 9.
    makePolyline(4, 0,
                 {"(10 0.0 0.0 0.0) (70 . 16)", "(10 0.0 0.0 0.0) (70 . 8)",
                  "(10 5.0 9.0 0.0) (70 . 16)", "(10 2.0 1.0 0.0) (70 . 8)",
                  "(10 4.0 1.0 0.0) (70 . 1)", "(10 9.0 0.0 0.0) (70 . 16)",
                  "(10 9.0 0.0 0.0) (70 . 8)"},
                 name);
    CPolyline2d polyline;
    ASSERT_EQ(LoadPolyline2dFromEntity(name, polyline), 1);
    ASSERT_EQ(polyline.vertices.size(), 4u);
    EXPECT_EQ(polyline.vertices[1].x, 2.0);
    EXPECT_EQ(polyline.vertices[2].x, 4.0);
    EXPECT_EQ(polyline.vertices[3].x, 9.0);
    // The alignment takes no spline fit.
    CAlignment alignment;
    EXPECT_EQ(LoadAlignmentFromEntity(name, 0, 0, 0, 0, alignment), 0);
}

TEST_F(EntityLoaders, LineFlatOnlyWithEqualEndLevels) {
    struct Case {
        const char* name;
        double z2;
        int flat;
    };
    for (const Case& c : {Case{"equal levels", 3.0, 1}, Case{"different levels", 4.0, 0}}) {
        SCOPED_TRACE(c.name);
        SdkName line = {0, 0};
        make({"((0 . \"LINE\") (10 1.0 2.0 3.0) (11 6.0 2.0 " + std::to_string(c.z2) + "))"}, line);
        CAlignment alignment;
        ASSERT_EQ(LoadAlignmentFromEntity(line, 0, 0, 0, 0, alignment), 1);
        // The line starts at z 3.0, so an end at 3.0 is flat and one at 4.0 is not.
        EXPECT_EQ(alignment.flat, c.flat);
        expectVertex(alignment, 1, {6, 2, c.z2});
        CPolyline2d polyline;
        EXPECT_EQ(LoadPolyline2dFromEntity(line, polyline), 0);
        // Clears the line so that the next case's make names its own.
        eval("(entdel (entnext))");
    }
}

TEST_F(EntityLoaders, UnusableEntitiesGiveZero) {
    struct Case {
        const char* name;
        std::vector<std::string> lists;
    };
    // The second case has two vertices at the same point, so one is left once repeats are dropped,
    // too few for a polyline. The third is a POLYLINE by type, but its flag 64 makes it a polyface
    // mesh and not a path.
    const Case cases[] = {
        {"circle", {"((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0))"}},
        {"one vertex",
         {"((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 2) "
          "(10 1.0 1.0) (10 1.0 1.0))"}},
        {"polyface mesh",
         {"((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 64) (71 . 3) (72 . 1))",
          "((0 . \"VERTEX\") (10 0.0 0.0 0.0) (70 . 192))",
          "((0 . \"VERTEX\") (10 1.0 0.0 0.0) (70 . 192))", "((0 . \"SEQEND\"))"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdkName name = {0, 0};
        make(c.lists, name);
        CAlignment alignment;
        EXPECT_EQ(LoadAlignmentFromEntity(name, 1, 0, 1, 1, alignment), 0);
        CPolyline2d polyline;
        EXPECT_EQ(LoadPolyline2dFromEntity(name, polyline), 0);
        eval("(entdel (entnext))");
    }
    // A name whose entity has gone.
    SdkName gone = {0, 0};
    make({mirroredLw}, gone);
    // The name variable keeps its value after the deletion, so both loaders get a name that no
    // longer leads to a live entity.
    eval("(entdel (entnext))");
    CAlignment alignment;
    EXPECT_EQ(LoadAlignmentFromEntity(gone, 0, 0, 0, 0, alignment), 0);
    CPolyline2d polyline;
    EXPECT_EQ(LoadPolyline2dFromEntity(gone, polyline), 0);
}

} // namespace

// The alignment's matching and 26RO numbering over the module state.
#include "ModuleSurveyPoints.h"
#include "Alignment.h"
#include "NullOutputs.h"
#include "PluginState.h"

#include <gtest/gtest.h>

namespace {

using namespace sorvan::plugin;

sorvan::plugin::CPointRecord point(const char16_t* name, double x, double y, double z) {
    sorvan::plugin::CPointRecord p;
    p.name = name;
    p.X = x;
    p.Y = y;
    p.Z = z;
    return p;
}

sorvan::plugin::CAlignment line() {
    sorvan::plugin::CAlignment a;
    a.Reset(1.0);
    a.flat = 1;
    a.AddVertex(0, 0, 0, 0);
    a.AddVertex(10, 0, 0, 0);
    return a;
}

TEST(AlignmentModuleState, MatchingReadsAndEmptiesTheModuleLists) {
    resetPluginState();
    PluginState& state = pluginState();
    // A lies 0.0005 beside the first vertex and B exactly on the second, while C at x = 50 is near
    // neither, so both vertices can match with one point left over.
    state.PointList = {point(u"A", 0, 0.0005, 5), point(u"B", 10, 0, 6), point(u"C", 50, 0, 7)};
    // The match replaces this zero in the state itself: 0.001 is read back below, which is wide
    // enough for A's offset of 0.0005.
    state.PointTolerance = 0.0;
    sorvan::plugin::CAlignment a = line();
    sorvan::plugin::SurveyPointLists lists = ModuleSurveyPoints();
    a.MatchSurveyPoints(1, 0, 0.0, lists);
    EXPECT_EQ(a.allMatched, 1);
    EXPECT_EQ(a.vertices[0].pointName, u"A");
    EXPECT_EQ(a.vertices[1].z, 6.0);
    EXPECT_EQ(state.PointTolerance, 0.001);
    EXPECT_TRUE(state.BoxList.empty());
    EXPECT_EQ(state.PointList.size(), 3u);
    resetPluginState();
}

TEST(AlignmentModuleState, UnnamedPointsAreNumberedUntilTheStateGoes) {
    resetPluginState();
    sorvan::plugin::NullExportWriter out;
    for (int call = 0; call < 2; ++call) {
        sorvan::plugin::CAlignment a = line();
        // The counter is handed over as the state's own field and advanced there. Two calls with
        // two unnamed vertices each take it from 1 to 5, so the second call continues the
        // numbering instead of starting again.
        a.Write26RORecords(out, 1, 0, 0, 0.0, 1.0, u"", u"", u"", u"", u"", u"",
                           pluginState().UnnamedPointCounter);
    }
    EXPECT_EQ(pluginState().UnnamedPointCounter, 5);
    resetPluginState();
    EXPECT_EQ(pluginState().UnnamedPointCounter, 1);
}

} // namespace

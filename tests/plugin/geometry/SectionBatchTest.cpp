/*
 * Checks that cutting many sections in a batch gives the same chains and locations as cutting them
 * one after another on the surface. A generated terrain supplies the surface and the cut lines.
 * The expected sections come from setting the surface's cut line and computing each section in
 * turn; the batch cutter then gets the same lines with fresh locations and writes its results into
 * the batch entries. Results are compared by position, so input order is part of what is checked.
 */
#include "SectionBatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

using namespace sorvan::plugin;

namespace {

// A 40 x 40 grid of 1-m cells with random heights, triangles and
// quadrilaterals, and cut lines with arcs, closed ones and ones that leave
// the grid.
struct Terrain {
    CSurface surface;
    std::vector<CPolyline3d> cutLines;

    Terrain() {
        // The fixed seed gives the same terrain each time within one build, so a failing section
        // number can be found again.
        std::mt19937 random(3);
        std::uniform_real_distribution<double> height(0.0, 5.0);
        // Reaches 5 beyond the grid's 0 to 40 on each side, so lines can start, end or pass
        // outside it.
        std::uniform_real_distribution<double> place(-5.0, 45.0);
        std::uniform_real_distribution<double> bulge(-1.0, 1.0);
        constexpr int cells = 40;
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i)
                surface.AddPoint(i, j, height(random));
        // Matches the order in which the points were added, row by row with 41 to a row: at(2, 1)
        // is 43. Changing one loop without the other would tear the faces apart.
        const auto at = [](int i, int j) { return j * (cells + 1) + i; };
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i)
                if ((i + j) % 3 == 0) {
                    // Four different corners make a quadrilateral. The triangles below repeat
                    // their third corner as the fourth.
                    surface.AddFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
                } else {
                    surface.AddFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i + 1, j + 1));
                    surface.AddFace(at(i, j), at(i + 1, j + 1), at(i, j + 1), at(i, j + 1));
                }
        for (int k = 0; k < 60; ++k) {
            CPolyline3d line;
            line.Reset();
            // The different remainders mix the properties: every fifth line is closed, every
            // fourth has arcs, the layers cycle through LA, LB and LC, and the lines have 2 to 4
            // vertices.
            line.closed = k % 5 == 0 ? 1 : 0;
            line.layer = u"L" + std::u16string(1, char16_t(u'A' + k % 3));
            for (int v = 0; v < 2 + k % 3; ++v)
                line.AddVertex(place(random), place(random), 0.0, k % 4 == 0 ? bulge(random) : 0.0);
            cutLines.push_back(line);
        }
    }

    // Asks for the middle vertex, or the later of the two middle ones. The distances start at 1
    // and 2 rather than 0, so a value left unwritten stays recognisable.
    SectionLocation locationOf(const CPolyline3d& line) const {
        const CPolyVertex3d& v = line.vertices[line.vertices.size() / 2];
        return {{v.x, v.y, v.z}, -1, 1.0, 2.0};
    }
};

// The fatal size checks come before the indexing they guard. They end only this helper, so the
// caller goes on to its next section.
void expectSameChains(const std::vector<CPolyline3d>& got, const std::vector<CPolyline3d>& want,
                      std::size_t section) {
    ASSERT_EQ(got.size(), want.size()) << section;
    for (std::size_t c = 0; c < got.size(); ++c) {
        EXPECT_EQ(got[c].closed, want[c].closed) << section;
        EXPECT_EQ(got[c].layer, want[c].layer) << section;
        ASSERT_EQ(got[c].vertices.size(), want[c].vertices.size()) << section << " " << c;
        for (std::size_t v = 0; v < got[c].vertices.size(); ++v) {
            // Bit for bit: the same arithmetic in the same order.
            EXPECT_EQ(got[c].vertices[v].x, want[c].vertices[v].x) << section;
            EXPECT_EQ(got[c].vertices[v].y, want[c].vertices[v].y) << section;
            EXPECT_EQ(got[c].vertices[v].z, want[c].vertices[v].z) << section;
            EXPECT_EQ(got[c].vertices[v].bulge, want[c].vertices[v].bulge) << section;
        }
    }
}

} // namespace

TEST(SectionBatchCutter, ThreadsGiveOneThreadsSectionsInInputOrder) {
    Terrain terrain;
    std::vector<std::vector<CPolyline3d>> oneThread;
    std::vector<SectionLocation> oneThreadLocations;
    std::size_t chains = 0;
    for (const CPolyline3d& line : terrain.cutLines) {
        terrain.surface.cutLine = line;
        SectionLocation location = terrain.locationOf(line);
        // The location goes in as a request and comes back with the result, so it is stored only
        // after the call.
        oneThread.push_back(terrain.surface.ComputeSection(1, location));
        oneThreadLocations.push_back(location);
        chains += oneThread.back().size();
    }
    // Guards the test itself: with 60 lines there must be more than 60 chains, so at least one
    // section falls into several and the order of chains is really compared.
    ASSERT_GT(chains, terrain.cutLines.size());

    for (const unsigned threads : {1u, 3u, 8u, 0u}) {
        SCOPED_TRACE(threads);
        SectionBatchCutter cutter(terrain.surface, threads);
        // Twice, so that each cutter's memory of an earlier batch is reused.
        for (int round = 0; round < 2; ++round) {
            // Rebuilt in each round because Cut writes into the entries, while the cutter outside
            // the loop is kept.
            std::vector<BatchSection> batch;
            for (const CPolyline3d& line : terrain.cutLines)
                batch.push_back({line, terrain.locationOf(line), {}});
            cutter.Cut(batch, 1);
            for (std::size_t k = 0; k < batch.size(); ++k) {
                expectSameChains(batch[k].chains, oneThread[k], k);
                EXPECT_EQ(batch[k].location.index, oneThreadLocations[k].index) << k;
                EXPECT_EQ(batch[k].location.point.z, oneThreadLocations[k].point.z) << k;
                EXPECT_EQ(batch[k].location.toStart, oneThreadLocations[k].toStart) << k;
                EXPECT_EQ(batch[k].location.toEnd, oneThreadLocations[k].toEnd) << k;
            }
        }
    }
}

TEST(SectionBatchCutter, AnEmptyBatchAndAFewSectionsForManyThreads) {
    Terrain terrain;
    // Far more threads than sections: most have nothing to do, and an empty batch has to return as
    // well.
    SectionBatchCutter cutter(terrain.surface, 16);
    std::vector<BatchSection> none;
    cutter.Cut(none, 0);
    std::vector<BatchSection> two;
    for (int k = 0; k < 2; ++k)
        two.push_back(
            {terrain.cutLines[std::size_t(k)], terrain.locationOf(terrain.cutLines[0]), {}});
    cutter.Cut(two, 0);
    // Set only now, after the batch has been cut. The second entry is compared, with the location
    // taken from the first line just as in the batch.
    terrain.surface.cutLine = terrain.cutLines[1];
    SectionLocation location = terrain.locationOf(terrain.cutLines[0]);
    expectSameChains(two[1].chains, terrain.surface.ComputeSection(0, location), 1);
}

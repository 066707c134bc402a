// Terrain cross sections on a surveyed surface of 2,000,000 triangles (1,000 x
// 1,000 cells of 1 m, random heights): building the faces' R-tree, the
// computation of a section (100-m cut lines at random places and directions
// with the station located; sections per second) through the tree, and the
// same computation testing every face (the baseline, a few sections); beside
// them the drawing of the finished sections into the stand-in host, alone and
// with the computation.
#include "HostEntityBuilder.h"
#include "PluginState.h"
#include "SdkHost.h"
#include "SectionBatch.h"
#include "Surface.h"
#include "SurfaceIndex.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using sorvan::plugin::CPolyline3d;
using sorvan::plugin::CSurface;
using sorvan::plugin::FaceSearch;
using sorvan::plugin::Point3D;
using sorvan::plugin::SectionLocation;

constexpr int kCells = 1000;
constexpr double kHalfWidth = 50.0;
constexpr int kCutLines = 1000;

// The station is the middle of the cut line: left and right lie kHalfWidth away from it in
// opposite directions. All z values are 0.
struct CrossSection {
    Point3D left;
    Point3D station;
    Point3D right;
};

CSurface& surface() {
    // Never deleted: the surface lives to the end of the process and is shared by the benchmarks,
    // so its face search mode and its cutLine carry over from one to the next. The fixed seed
    // repeats the same heights in each run.
    static CSurface* const built = [] {
        auto* s = new CSurface;
        std::mt19937 random(11);
        std::uniform_real_distribution<double> height(100.0, 110.0);
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i)
                s->AddPoint(i, j, height(random));
        // Index of grid point (i, j), which relies on the points having been added row by row,
        // 1,001 to a row: (2, 1) is 1 * 1,001 + 2 = 1,003. Another order above would give the
        // faces wrong corners.
        const auto at = [](int i, int j) { return j * (kCells + 1) + i; };
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                // Two triangles per cell, parted along the diagonal from (i, j) to (i + 1, j + 1);
                // the fourth corner repeats the third. Cell (0, 0) gives 0, 1, 1002, 1002 and 0,
                // 1002, 1001, 1001.
                s->AddFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i + 1, j + 1));
                s->AddFace(at(i, j), at(i + 1, j + 1), at(i, j + 1), at(i, j + 1));
            }
        }
        return s;
    }();
    return *built;
}

const std::vector<CrossSection>& crossSections() {
    static const std::vector<CrossSection> sections = [] {
        std::vector<CrossSection> made;
        std::mt19937 random(5);
        std::uniform_real_distribution<double> place(0.0, kCells);
        std::uniform_real_distribution<double> direction(0.0, 2.0 * std::acos(-1.0));
        for (int k = 0; k < kCutLines; ++k) {
            // Stations lie anywhere on the surface, so a cut line can run past its edge: a station
            // at x = 10 with direction 0 gives a line from x = -40 to x = 60.
            const Point3D s{place(random), place(random), 0.0};
            const double a = direction(random);
            const double dx = kHalfWidth * std::cos(a);
            const double dy = kHalfWidth * std::sin(a);
            made.push_back({{s.x - dx, s.y - dy, 0.0}, s, {s.x + dx, s.y + dy, 0.0}});
        }
        return made;
    }();
    return sections;
}

// Replaces the surface's one cutLine, so a line holds only until the next call.
void setCutLine(CSurface& s, const CrossSection& section) {
    s.cutLine.Clear();
    s.cutLine.closed = 0;
    for (const Point3D& p : {section.left, section.station, section.right})
        s.cutLine.AddVertex(p.x, p.y, p.z, 0.0);
}

std::vector<CPolyline3d> compute(CSurface& s, const CrossSection& section) {
    setCutLine(s, section);
    SectionLocation location{section.station, -1, kHalfWidth, kHalfWidth};
    std::vector<CPolyline3d> chains = s.ComputeSection(1, location);
    benchmark::DoNotOptimize(location);
    return chains;
}

// A drawing open in the stand-in host with the plug-in's state, once.
void openDrawing() {
    static const bool opened = [] {
        // Both drawing benchmarks draw into this one document; nothing here empties it between
        // them.
        cadhost::sdk::Host::instance().openDocument();
        sorvan::plugin::resetPluginState();
        return true;
    }();
    benchmark::DoNotOptimize(opened);
}

void BM_IndexBuild(benchmark::State& state) {
    CSurface& s = surface();
    for (auto _ : state) {
        // A tree of the loop's own, made anew each time; its destruction at the end of the body is
        // timed too.
        sorvan::plugin::SurfaceFaceIndex index;
        index.Build(s.Points(), s.Faces());
        benchmark::DoNotOptimize(index);
    }
    state.counters["faces"] = static_cast<double>(s.FaceCount());
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SectionComputeIndexed(benchmark::State& state) {
    CSurface& s = surface();
    s.SetFaceSearch(FaceSearch::Index);
    const auto& sections = crossSections();
    // Done ahead of the loop, so that no timed iteration pays for the build.
    compute(s, sections[0]); // builds the tree
    std::size_t k = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        for (const CPolyline3d& chain : compute(s, sections[k++ % sections.size()]))
            vertices += chain.vertices.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["vertices/section"] =
        static_cast<double>(vertices) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SectionComputeIndexed)->Unit(benchmark::kMicrosecond);

// Whether two sections have the same pieces, vertex for vertex.
bool SamePieces(const std::vector<CPolyline3d>& a, const std::vector<CPolyline3d>& b) {
    // The order of the pieces counts, and coordinates are compared exactly, without a tolerance.
    // Sizes are compared first, so that the indices below are valid in both lists.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& va = a[i].vertices;
        const auto& vb = b[i].vertices;
        if (a[i].closed != b[i].closed || va.size() != vb.size())
            return false;
        for (std::size_t k = 0; k < va.size(); ++k)
            if (va[k].x != vb[k].x || va[k].y != vb[k].y || va[k].z != vb[k].z ||
                va[k].bulge != vb[k].bulge)
                return false;
    }
    return true;
}

// The 1,000 sections cut one after another on one thread, and the same cut as
// one batch by a thread per CPU the process may use (or state.range(0)
// threads): sections per second of each (wall clock) and the speed-up, from
// one run. The batch's pieces must be those of one thread, vertex for vertex.
void BM_SectionComputeParallel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    CSurface& s = surface();
    s.SetFaceSearch(FaceSearch::Index);
    const auto& sections = crossSections();
    compute(s, sections[0]); // builds the tree
    sorvan::plugin::SectionBatchCutter cutter(s, static_cast<unsigned>(state.range(0)));
    double oneThread = 0.0;
    double threads = 0.0;
    for (auto _ : state) {
        std::vector<std::vector<CPolyline3d>> alone;
        alone.reserve(sections.size());
        Clock::time_point start = Clock::now();
        for (const CrossSection& section : sections)
            alone.push_back(compute(s, section));
        oneThread += std::chrono::duration<double>(Clock::now() - start).count();

        std::vector<sorvan::plugin::BatchSection> batch;
        batch.reserve(sections.size());
        for (const CrossSection& section : sections) {
            setCutLine(s, section);
            // The surface holds a single cutLine, so each line is set there and put into the batch
            // before the next one replaces it. The location starts with the same values as in
            // compute, which keeps the two results comparable.
            batch.push_back({s.cutLine, {section.station, -1, kHalfWidth, kHalfWidth}, {}});
        }
        // Started after the batch is filled, so that the time is that of Cut alone.
        start = Clock::now();
        cutter.Cut(batch, 1);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        threads += seconds;
        // Only the batch's time is reported as the iteration's; the run on one thread and the
        // comparison stay out of it.
        state.SetIterationTime(seconds);
        for (std::size_t i = 0; i < batch.size(); ++i)
            if (!SamePieces(batch[i].chains, alone[i])) {
                state.SkipWithError("the threads cut other pieces than one thread");
                break;
            }
    }
    // Sections cut by each side, 1,000 * 5 = 5,000 with five iterations. If one thread took 2 s
    // and the batch 0.5 s, the counters would show 2,500 and 10,000 per second and a speed-up of
    // 4.
    const double cut = static_cast<double>(sections.size() * state.iterations());
    // The number the cutter reports, since an argument of 0 does not tell it.
    state.counters["threads"] = cutter.Threads();
    state.counters["one_thread_per_s"] = cut / oneThread;
    state.counters["threads_per_s"] = cut / threads;
    state.counters["speedup"] = oneThread / threads;
}
BENCHMARK(BM_SectionComputeParallel)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

void BM_SectionComputeScanned(benchmark::State& state) {
    CSurface& s = surface();
    s.SetFaceSearch(FaceSearch::Scan);
    const auto& sections = crossSections();
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(compute(s, sections[k++ % sections.size()]));
    // Puts the index back on the shared surface: the two drawing benchmarks below do not set the
    // mode themselves and would otherwise compute their sections by testing every face.
    s.SetFaceSearch(FaceSearch::Index);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SectionComputeScanned)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SectionDrawIntoHost(benchmark::State& state) {
    CSurface& s = surface();
    const auto& sections = crossSections();
    // Computed ahead, so that the loop times Draw alone. With 2,000 iterations each of these 100
    // sections is drawn 20 times.
    std::vector<std::vector<CPolyline3d>> computed;
    for (std::size_t k = 0; k < 100; ++k)
        computed.push_back(compute(s, sections[k]));
    openDrawing();
    sorvan::plugin::HostEntityBuilder drawing;
    std::size_t k = 0;
    for (auto _ : state)
        for (const CPolyline3d& chain : computed[k++ % computed.size()])
            chain.Draw(drawing);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SectionDrawIntoHost)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_MakeSectionIntoHost(benchmark::State& state) {
    CSurface& s = surface();
    const auto& sections = crossSections();
    openDrawing();
    sorvan::plugin::HostEntityBuilder drawing;
    std::size_t k = 0;
    for (auto _ : state) {
        const CrossSection& section = sections[k++ % sections.size()];
        setCutLine(s, section);
        // Set afresh for each section, so that nothing the call may write into these variables
        // reaches the next one.
        Point3D point = section.station;
        int index = -1;
        double toStart = kHalfWidth;
        double toEnd = kHalfWidth;
        benchmark::DoNotOptimize(s.MakeSection(drawing, 0, 1, point, index, toStart, toEnd));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_MakeSectionIntoHost)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

// Runs the benchmarks in the order registered above. Each gets the surface through surface(), so
// with a filter the first one chosen builds it.
BENCHMARK_MAIN();

/*
 * Checks that searching a surface's faces through an R-tree gives, bit for bit, the section that
 * testing every face gives. Random ground and cut lines go into several CSurface objects at once,
 * and the pieces, chains and located station are then compared in order. One test instead takes
 * raw pieces from a third surface and holds the finished section against ChainReference. The draws
 * of a random test come from one seeded generator, so adding or moving a draw changes the cases
 * after it.
 */
#include "SectionReference.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace sorvan::plugin;

namespace {

// Surfaces with the same points and faces: one cut through the R-tree, one
// by testing every face, and one whose pieces are only cut, for the
// reference clean-up and chaining.
struct SurfacePair {
    CSurface indexed;
    CSurface scanned;
    CSurface cutOnly;

    SurfacePair() { scanned.SetFaceSearch(FaceSearch::Scan); }

    void addPoint(const Point3D& p) {
        for (CSurface* surface : {&indexed, &scanned, &cutOnly})
            surface->AddPoint(p.x, p.y, p.z);
    }
    void addFace(int a, int b, int c, int d) {
        for (CSurface* surface : {&indexed, &scanned, &cutOnly})
            surface->AddFace(a, b, c, d);
    }
    // The third surface gets no cut line here, because CleansAndChainsAsEveryPairAndPassWould
    // feeds it single segments through CutSegment.
    void setCutLine(const std::vector<CPolyVertex3d>& vertices, int closed) {
        for (CSurface* surface : {&indexed, &scanned}) {
            surface->cutLine.Clear();
            surface->cutLine.closed = closed;
            for (const CPolyVertex3d& v : vertices)
                surface->cutLine.AddVertex(v.x, v.y, v.z, v.bulge);
        }
    }
};

// Comparing bytes is stricter than ==: 0.0 and -0.0 differ here, while a NaN matches a NaN of the
// same bits.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const Point3D& a, const Point3D& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

::testing::AssertionResult SamePieces(const std::vector<SectionPiece>& a,
                                      const std::vector<SectionPiece>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " pieces against " << b.size();
    // Pieces are matched by position, so the same pieces in another order fail.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameBits(a[i].first, b[i].first) || !sameBits(a[i].second, b[i].second) ||
            a[i].dropped != b[i].dropped)
            return ::testing::AssertionFailure() << "piece " << i << " differs";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameChains(const std::vector<CPolyline3d>& a,
                                      const std::vector<CPolyline3d>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " chains against " << b.size();
    // A closed ring that starts one vertex later fails too. Bulges and layers are not compared.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].closed != b[i].closed || a[i].vertices.size() != b[i].vertices.size())
            return ::testing::AssertionFailure() << "chain " << i << " differs in shape";
        for (std::size_t k = 0; k < a[i].vertices.size(); ++k) {
            const CPolyVertex3d& u = a[i].vertices[k];
            const CPolyVertex3d& v = b[i].vertices[k];
            if (!sameBits({u.x, u.y, u.z}, {v.x, v.y, v.z}))
                return ::testing::AssertionFailure() << "chain " << i << " vertex " << k;
        }
    }
    return ::testing::AssertionSuccess();
}

// A grid of random heights whose cells are two triangles (either diagonal)
// or one quadrilateral, some of them bent, with flat, repeated and collinear
// faces among them.
class RandomSurface {
public:
    static constexpr int kCells = 8;

    // The generator is held by reference so that each surface moves the caller's sequence on. With
    // a copy, every run at one place would build the same ground.
    RandomSurface(std::mt19937& random, Point2D origin) : random_(random), origin_(origin) {}

    void build(SurfacePair& pair) {
        std::uniform_real_distribution<double> height(0.0, 5.0);
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i)
                pair.addPoint({origin_.x + i, origin_.y + j, height(random_)});
        // Points go in row by row, nine to a row, so column 2 of row 3 is 3 * 9 + 2 = 29. This
        // holds only if the surface was empty before build.
        const auto at = [](int i, int j) { return j * (kCells + 1) + i; };
        std::uniform_int_distribution<int> kind(0, 9);
        std::vector<std::array<int, 4>> faces;
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                const int a = at(i, j);
                const int b = at(i + 1, j);
                const int c = at(i + 1, j + 1);
                const int d = at(i, j + 1);
                const int k = kind(random_);
                if (k < 4) {
                    faces.push_back({a, b, c, c});
                    faces.push_back({a, c, d, d});
                } else if (k < 7) {
                    faces.push_back({a, b, d, d});
                    faces.push_back({b, c, d, d});
                } else {
                    faces.push_back({a, b, c, d});
                }
            }
        }
        std::uniform_int_distribution<std::size_t> pick(0, faces.size() - 1);
        for (int n = 0; n < 6; ++n) {
            // The face is copied out because the first push_back may move the vector's storage.
            // The range of pick was fixed before the loop, so only cell faces are chosen. The
            // second push turns a triangle's corners round by one place, and of a quadrilateral it
            // keeps the half a, b, c.
            const auto face = faces[pick(random_)];
            faces.push_back(face);
            faces.push_back({face[2], face[0], face[1], face[1]});
        }
        // Points of one row are in line in plan whatever their heights, so this triangle has no
        // area seen from above. The next lies along a diagonal in the same way, and the last
        // repeats its second corner as its fourth.
        faces.push_back({at(0, 0), at(3, 0), at(6, 0), at(6, 0)});
        faces.push_back({at(2, 2), at(3, 3), at(5, 5), at(2, 2)});
        faces.push_back({at(1, 1), at(2, 1), at(2, 2), at(2, 1)});
        for (const auto& face : faces)
            pair.addFace(face[0], face[1], face[2], face[3]);
    }

    // A cut line of a random kind: free, along grid lines, through grid
    // points, with arcs, closed.
    std::vector<CPolyVertex3d> cutLine(int kind, int& closed) {
        std::uniform_real_distribution<double> free(-2.0, kCells + 2.0);
        std::uniform_int_distribution<int> node(0, kCells);
        std::uniform_real_distribution<double> bulge(-1.5, 1.5);
        std::uniform_int_distribution<int> count(2, 5);
        std::vector<CPolyVertex3d> vertices;
        // Kind 3 is closed when one draw gives 4 or 5, and its vertex count comes from a second
        // draw, so a closed line may have just two vertices. There are never fewer than two, which
        // the tests rely on when they read cut[1].
        closed = kind == 4 || (kind == 3 && count(random_) > 3) ? 1 : 0;
        const int n = kind == 4 ? 4 : count(random_);
        int i = node(random_);
        int j = node(random_);
        for (int v = 0; v < n; ++v) {
            Point2D p;
            // For kind 1, starting at column 2 and row 5, draws of 3, 1 and 6 give (3, 5), (3, 1)
            // and (6, 1). Drawing the same number again gives a leg of no length.
            switch (kind) {
            case 1: // along grid lines: each leg keeps a row or a column
                (v % 2 == 0 ? i : j) = node(random_);
                p = {static_cast<double>(i), static_cast<double>(j)};
                break;
            case 2: { // through grid points on diagonals
                // Steps run from -4 to 4. From column 2 and row 5, steps of 3 and -2 give (5, 8)
                // and (3, 10), so the line may leave the grid.
                const int step = node(random_) - kCells / 2;
                i += step;
                j += (v % 2 == 0 ? step : -step);
                p = {static_cast<double>(i), static_cast<double>(j)};
                break;
            }
            default:
                p = {free(random_), free(random_)};
                break;
            }
            const double b = kind >= 3 ? bulge(random_) : 0.0;
            vertices.push_back({origin_.x + p.x, origin_.y + p.y, 0.0, b});
        }
        return vertices;
    }

private:
    std::mt19937& random_;
    Point2D origin_;
};

} // namespace

// Three places, 25 surfaces each and five cut lines per surface make 375 sections. Pieces are
// compared before chains, so a difference in the search is reported where it first shows.
TEST(SurfaceIndexTerrain, GivesThePiecesAndChainsOfThePlainScan) {
    const struct {
        const char* name;
        Point2D origin;
    } places[] = {
        {"near the origin", {0, 0}},
        {"across the axes", {-4.0, -4.0}},
        {"survey coordinates", {500000.0, 5000000.0}},
    };
    // The standard fixes the engine's sequence but not the distributions' results, so another
    // library may draw other cases, and the bound on drawn needs room for that.
    std::mt19937 random(2024);
    int drawn = 0;
    for (const auto& place : places) {
        for (int run = 0; run < 25; ++run) {
            SurfacePair pair;
            RandomSurface surface(random, place.origin);
            surface.build(pair);
            for (int kind = 0; kind < 5; ++kind) {
                SCOPED_TRACE(std::string(place.name) + ", run " + std::to_string(run) +
                             ", cut line kind " + std::to_string(kind));
                int closed = 0;
                const std::vector<CPolyVertex3d> cut = surface.cutLine(kind, closed);
                pair.setCutLine(cut, closed);
                // The index of -1 and the distances 1 and 2 are starting values that both surfaces
                // must overwrite or keep alike. The copy b is taken before the first call, which
                // writes to a.
                SectionLocation a{{cut[1].x, cut[1].y, 0.0}, -1, 1.0, 2.0};
                SectionLocation b = a;
                const std::vector<CPolyline3d> indexed = pair.indexed.ComputeSection(1, a);
                const std::vector<CPolyline3d> scanned = pair.scanned.ComputeSection(1, b);
                ASSERT_TRUE(SamePieces(pair.indexed.Pieces(), pair.scanned.Pieces()));
                ASSERT_TRUE(SameChains(indexed, scanned));
                EXPECT_EQ(a.index, b.index);
                EXPECT_TRUE(sameBits(a.point, b.point));
                EXPECT_TRUE(sameBits(a.toStart, b.toStart) && sameBits(a.toEnd, b.toEnd));
                drawn += indexed.empty() ? 0 : 1;
            }
        }
    }
    // The cases are worth something only when most of them cut the ground.
    EXPECT_GT(drawn, 270);
}

TEST(SurfaceIndexTerrain, FindsFacesJustBesideTheirBoxes) {
    // Edge crossings count 1e-8 beyond an edge's ends, so a segment 4e-9
    // below a triangle's box still crosses two of its edges.
    const double huge = 1e200;
    // The first segment passes below y = 0, the bottom of the box, so a search by the bare box
    // would lose its piece. The last one runs through the triangle at y = 0.5, yet the scan is
    // expected to give nothing for ends this far apart, and the tree must agree.
    const struct {
        const char* name;
        Point3D s, e;
        std::size_t pieces;
    } cases[] = {
        {"beside the box", {-1, -4e-9, 0}, {2, -4e-9, 0}, 1},
        {"no length", {0.25, 0.25, 0}, {0.25, 0.25, 0}, 0},
        {"beyond the boxes' range", {-huge, 0.5, 0}, {huge, 0.5, 0}, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        SurfacePair pair;
        pair.addPoint({0, 0, 0});
        pair.addPoint({1, 0, 1});
        pair.addPoint({0, 1, 1});
        pair.addFace(0, 1, 2, 2);
        pair.indexed.CutSegment(t.s, t.e);
        pair.scanned.CutSegment(t.s, t.e);
        EXPECT_EQ(pair.scanned.Pieces().size(), t.pieces);
        EXPECT_TRUE(SamePieces(pair.indexed.Pieces(), pair.scanned.Pieces()));
    }
}

// Kinds 0 to 2 have no bulge, so their vertices can go to CutSegment pair by pair. The third
// surface keeps the default search, as the indexed one does, which leaves clean-up and chaining as
// what is compared.
TEST(SurfaceIndexTerrain, CleansAndChainsAsEveryPairAndPassWould) {
    // Straight cut lines, many along grid lines and back over themselves,
    // against the reference clean-up and chaining of the same pieces.
    std::mt19937 random(99);
    int drawn = 0;
    for (int run = 0; run < 25; ++run) {
        SurfacePair pair;
        RandomSurface surface(random, {0, 0});
        surface.build(pair);
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE("run " + std::to_string(run) + ", cut line kind " + std::to_string(kind));
            int closed = 0;
            std::vector<CPolyVertex3d> cut = surface.cutLine(kind, closed);
            // These kinds come back open, so nine of the 25 runs are closed here. With two
            // vertices the closing leg goes back over the first one.
            closed = run % 3 == 0 ? 1 : 0;
            pair.setCutLine(cut, closed);
            CSurface& raw = pair.cutOnly;
            const CPolyline3d& line = pair.indexed.cutLine;
            const std::size_t n = line.vertices.size();
            // Four vertices make three segments when open and four when closed. Testing n < 2
            // first keeps the unsigned n - 1 from wrapping round at zero.
            const std::size_t segments = n < 2 ? 0 : (closed != 0 ? n : n - 1);
            // A section along no line empties the pieces.
            raw.cutLine.Clear();
            SectionLocation none;
            raw.ComputeSection(0, none);
            for (std::size_t i = 0; i < segments; ++i) {
                const CPolyVertex3d& s = line.vertices[i];
                const CPolyVertex3d& e = line.vertices[(i + 1) % n];
                raw.CutSegment({s.x, s.y, s.z}, {e.x, e.y, e.z});
            }
            SectionLocation location{{cut[1].x, cut[1].y, 0.0}, -1, 1.0, 2.0};
            // The reference has to run first, while location still holds its starting values;
            // ComputeSection then writes its own result there.
            const ReferenceSection expected = ChainReference(raw.Pieces(), line, 1, location);
            const std::vector<CPolyline3d> chains = pair.indexed.ComputeSection(1, location);
            ASSERT_TRUE(SamePieces(pair.indexed.Pieces(), expected.pieces));
            ASSERT_TRUE(SameChains(chains, expected.chains));
            EXPECT_EQ(location.index, expected.location.index);
            EXPECT_TRUE(sameBits(location.point, expected.location.point));
            drawn += chains.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(drawn, 50);
}

TEST(SurfaceIndexTerrain, GivesThePlainScansPiecesOnLargeSurfacesInAnyOrder) {
    // Enough faces for several levels of nodes, added in random order, with
    // long faces across the surface among them and far-off coordinates: the
    // tree's nodes then hold faces from everywhere.
    constexpr int kCells = 60;
    const Point2D origins[] = {{0, 0}, {500000.0, 5000000.0}};
    std::mt19937 random(7);
    for (const Point2D& origin : origins) {
        SurfacePair pair;
        std::uniform_real_distribution<double> height(0.0, 5.0);
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i)
                pair.addPoint({origin.x + i, origin.y + j, height(random)});
        const auto at = [](int i, int j) { return j * (kCells + 1) + i; };
        std::vector<std::array<int, 4>> faces;
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i + 1, j + 1)});
                faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1), at(i, j + 1)});
            }
        }
        std::uniform_int_distribution<int> node(0, kCells);
        // Each of these faces reaches from the left edge to the right, so its box covers the full
        // width of the 7200 grid triangles. Draws inside braces are made from left to right, which
        // keeps the sequence fixed.
        for (int n = 0; n < 20; ++n)
            faces.push_back({at(0, node(random)), at(kCells, node(random)),
                             at(node(random), kCells), at(node(random), kCells)});
        std::shuffle(faces.begin(), faces.end(), random);
        for (const auto& face : faces)
            pair.addFace(face[0], face[1], face[2], face[3]);
        std::uniform_real_distribution<double> place(-5.0, kCells + 5.0);
        for (int cut = 0; cut < 20; ++cut) {
            SCOPED_TRACE("cut line " + std::to_string(cut));
            std::vector<CPolyVertex3d> line;
            for (int v = 0; v < 3; ++v)
                line.push_back({origin.x + place(random), origin.y + place(random), 0.0, 0.0});
            pair.setCutLine(line, 0);
            SectionLocation a{{line[1].x, line[1].y, 0.0}, -1, 1.0, 2.0};
            SectionLocation b = a;
            const std::vector<CPolyline3d> indexed = pair.indexed.ComputeSection(1, a);
            const std::vector<CPolyline3d> scanned = pair.scanned.ComputeSection(1, b);
            // Two empty lists would compare equal, so each cut has to reach the ground. Vertices
            // may fall up to 5 outside the grid, so another seed could give a line that misses it
            // and stops the test here.
            ASSERT_FALSE(pair.scanned.Pieces().empty());
            ASSERT_TRUE(SamePieces(pair.indexed.Pieces(), pair.scanned.Pieces()));
            ASSERT_TRUE(SameChains(indexed, scanned));
        }
    }
}

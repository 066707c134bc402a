// The terrain surface functions called from LISP on the drawings of
// tests/plugin/data/terrain. The surface build is checked through the SDK's
// probe plug-in, which passes (probe set) to qvlf of the plug-in's core
// linked into the test, so that the test reads the surface it built; the
// sections through the AutoCAD build of the plug-in.
//
// ground.dxf is the plane z = 100 + 0.1 x + 0.05 y over 0..40 x 0..40 in
// sixteen 3D faces, with the lines to drape (handles A1 to A7).
#include "DxfFile.h"
#include "FunctionTestHost.h"
#include "LispHandlers.h"
#include "PluginState.h"
#include "ProbePlugin.h"

#include <string>
#include <vector>

namespace {

using sorvan::plugin::pluginState;

std::string fixture(const std::string& name) {
    return std::string(TERRAIN_DATA_DIR) + "/" + name;
}

void openFixture(const std::string& name) {
    cadhost::DxfReadResult read = cadhost::loadDxfFile(fixture(name));
    ASSERT_TRUE(read.ok()) << read.error;
    cadhost::sdk::Host::instance().openDocument(std::move(*read.drawing));
}

void callSurfaceBuild() {
    sorvan::plugin::qvlf();
}

class TerrainFunctionsBuild : public SdkTestHost {
protected:
    void SetUp() override {
        sorvan::plugin::resetPluginState();
        openFixture("faces.dxf");
        load(SDK_PROBE_PLUGIN);
        setProbeHandler(&callSurfaceBuild);
    }
    void TearDown() override {
        setProbeHandler(nullptr);
        sorvan::plugin::destroyPluginState();
        SdkTestHost::TearDown();
    }

    static const sorvan::plugin::CSurface& surface() { return pluginState().Surface; }
    static std::vector<std::int32_t> face(int index) {
        const sorvan::plugin::SurfaceFace& f =
            surface().Faces().at(static_cast<std::size_t>(index));
        return {f.a, f.b, f.c, f.d};
    }
};

TEST_F(TerrainFunctionsBuild, ReadsFacesPolyfaceAndPolygonMeshes) {
    ASSERT_EQ(eval("(probe (ssget \"X\"))"), "T");
    // Points: two 3D faces (4 each), the polyface (4), the open 2 x 3 mesh
    // (6), the 3 x 3 mesh closed both ways (9), the smoothed surface of the
    // smoothed mesh (9), the polyface with bad records (3) and the mesh short
    // of vertices (4); the sibling product's mesh is not read.
    EXPECT_EQ(surface().PointCount(), 43);
    // Faces: 1 + 1, 2, 2, 9, 4, 1 (its two bad records skipped), none.
    EXPECT_EQ(surface().FaceCount(), 20);
    struct Case {
        const char* name;
        int index;
        std::vector<std::int32_t> corners;
    };
    const std::vector<Case> cases = {
        {"3D face", 0, {0, 1, 2, 3}},
        {"3D face whose fourth corner repeats the third", 1, {4, 5, 6, 6}},
        {"face record 1 2 3 0: a triangle", 2, {8, 9, 10, 10}},
        {"face record 1 2 3 -4: a quadrilateral", 3, {8, 9, 10, 11}},
        {"first cell of the open mesh", 4, {12, 13, 16, 15}},
        {"closed mesh: last row and column back to the first", 14, {26, 24, 18, 20}},
        {"smoothed mesh: its smoothed vertices only", 15, {27, 28, 31, 30}},
        {"bad polyface: only its good record", 19, {36, 37, 38, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(face(c.index), c.corners);
    }
    EXPECT_FALSE(host().progressMeter.visible) << "the status bar is restored";
}

TEST_F(TerrainFunctionsBuild, NilWithoutFacesOrSet) {
    ASSERT_EQ(eval("(probe (ssget \"X\"))"), "T");
    EXPECT_EQ(eval("(probe (ssget \"X\" '((0 . \"LINE\"))))"), "nil");
    EXPECT_EQ(surface().PointCount(), 0) << "the build clears the surface first";
    EXPECT_EQ(eval("(probe (ssadd))"), "nil") << "an empty set";
    EXPECT_EQ(eval("(probe \"X\")"), "nil");
}

TEST_F(TerrainFunctionsBuild, ABreakKeepsWhatWasRead) {
    // A 12 x 12 polygon mesh: more than a hundred items to read.
    eval("(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 16) (71 . 12) (72 . 12)))");
    eval("(setq i 0)");
    eval("(repeat 144 (entmake (list '(0 . \"VERTEX\") (list 10 (float (rem i 12)) (float (/ i "
         "12)) 0.0) '(70 . 64))) (setq i (1+ i)))");
    eval("(entmake '((0 . \"SEQEND\")))");
    host().breakAfter = 1;
    EXPECT_EQ(eval("(probe (ssget \"X\"))"), "nil");
    EXPECT_EQ(host().breakChecks, 1) << "the host is asked on the 100th item only";
    EXPECT_GT(surface().PointCount(), 43);
    EXPECT_LT(surface().PointCount(), 43 + 144);
    EXPECT_FALSE(host().progressMeter.visible);
}

// LISP helpers: the vertices of a POLYLINE, the largest distance of points
// from the plane of ground.dxf, the POLYLINE entities after an entity.
const char* const kHelpers = R"(
(defun tf-vertices (e / l r)
  (setq e (entnext e))
  (while (and e (= (cdr (assoc 0 (setq l (entget e)))) "VERTEX"))
    (setq r (cons (cdr (assoc 10 l)) r) e (entnext e)))
  (reverse r))
(defun tf-off-plane (e / m)
  (setq m 0.0)
  (foreach p (tf-vertices e)
    (setq m (max m (abs (- (caddr p) (+ 100.0 (* 0.1 (car p)) (* 0.05 (cadr p))))))))
  m)
(defun tf-after (e / r)
  (while (setq e (entnext e))
    (if (= (cdr (assoc 0 (entget e))) "POLYLINE") (setq r (cons e r))))
  (reverse r))
(defun tf-first (e) (car (tf-vertices e)))
)";

class TerrainFunctionsSections : public FunctionTestHost {
protected:
    void SetUp() override {
        FunctionTestHost::SetUp();
        host().closeDocument(*host().currentDocument());
        openFixture("ground.dxf");
        eval(kHelpers);
        ASSERT_EQ(eval("(qvlf (ssget \"X\"))"), "T");
        eval("(setq before (entlast))");
    }

    // The number of polylines drawn since SetUp.
    static std::string drawn() { return eval("(length (tf-after before))"); }
};

TEST_F(TerrainFunctionsSections, DrapesEveryKindOfLine) {
    struct Case {
        const char* name;
        const char* handle;
        const char* sections;
        const char* closed;
        const char* first;
    };
    const std::vector<Case> cases = {
        {"lightweight polyline with an arc", "A1", "1", "8", "(5.0 5.0 100.75)"},
        {"lightweight polyline with its own coordinate system", "A2", "1", "8", "(5.0 5.0 100.75)"},
        {"closed 2-D polyline: starts at its first vertex", "A3", "1", "9", "(5.0 5.0 100.75)"},
        {"3-D polyline leaving the surface and coming back", "A4", "2", "8", "(40.0 25.0 105.25)"},
        {"spline-fit polyline: its fitted points", "A5", "1", "8", "(5.0 30.0 102.0)"},
        {"line", "A6", "1", "8", "(2.0 2.0 100.3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eval("(setq before (entlast))");
        const std::string call =
            std::string("(setq s (qvpe nil (handent \"") + c.handle + "\") nil nil nil))";
        ASSERT_NE(eval(call), "nil");
        EXPECT_EQ(drawn(), c.sections);
        EXPECT_EQ(eval("(eq s (last (tf-after before)))"), "T") << "the last section";
        EXPECT_EQ(eval("(cdr (assoc 70 (entget s)))"), c.closed);
        EXPECT_EQ(eval("(cdr (assoc 8 (entget s)))"), "\"AXIS\"");
        EXPECT_EQ(eval("(tf-first s)"), c.first);
        EXPECT_EQ(eval("(< (tf-off-plane s) 1e-9)"), "T");
        EXPECT_NE(eval("(entget (handent \"" + std::string(c.handle) + "\"))"), "nil");
    }
    eval("(setq before (entlast))");
    EXPECT_EQ(eval("(qvpe nil (handent \"A7\") nil nil nil)"), "nil") << "a circle";
    EXPECT_EQ(drawn(), "0");
}

TEST_F(TerrainFunctionsSections, DrapeLayerLinetypeAndDelete) {
    ASSERT_NE(eval("(setq s (qvpe T (handent \"A6\") T \"PROFILE\" \"CONTINUOUS\"))"), "nil");
    EXPECT_EQ(eval("(cdr (assoc 8 (entget s)))"), "\"PROFILE\"");
    EXPECT_EQ(eval("(cdr (assoc 6 (entget s)))"), "\"CONTINUOUS\"");
    EXPECT_EQ(eval("(entget (handent \"A6\"))"), "nil") << "deleted once drawn";

    // An empty layer is the entity's own.
    ASSERT_NE(eval("(setq s (qvpe nil (handent \"A5\") nil \"\" nil))"), "nil");
    EXPECT_EQ(eval("(cdr (assoc 8 (entget s)))"), "\"AXIS\"");
}

TEST_F(TerrainFunctionsSections, RefusedSectionKeepsTheSource) {
    EXPECT_EQ(eval("(qvpe nil (handent \"A1\") T \"NO<GOOD\" nil)"), "nil");
    EXPECT_NE(eval("(entget (handent \"A1\"))"), "nil");
    EXPECT_EQ(drawn(), "0");
}

TEST_F(TerrainFunctionsSections, EmptySurfaceGivesNil) {
    host().openDocument();
    EXPECT_EQ(eval("(qvvm)"), "nil") << "another drawing empties the surface";
    host().closeDocument(*host().currentDocument());
    EXPECT_EQ(eval("(qvvm)"), "nil");
    EXPECT_EQ(eval("(qvpe nil (handent \"A6\") nil nil nil)"), "nil");
    EXPECT_EQ(eval("(qvgp (handent \"A6\") nil 1 0.0 0 0 5.0 5.0 0.0 nil nil 1.0)"), "nil");
    ASSERT_EQ(eval("(qvlf (ssget \"X\"))"), "T");
    EXPECT_EQ(eval("(qvvm)"), "T");
}

// The axis (5, 20) - (20, 20) - (35, 20) as a 3-D polyline lying on the
// ground, so that the sections find the stations at their own level.
const char* const kAxis = R"(
(entmake '((0 . "POLYLINE") (66 . 1) (10 0.0 0.0 0.0) (70 . 8)))
(entmake '((0 . "VERTEX") (10 5.0 20.0 101.5) (70 . 32)))
(entmake '((0 . "VERTEX") (10 20.0 20.0 103.0) (70 . 32)))
(entmake '((0 . "VERTEX") (10 35.0 20.0 104.5) (70 . 32)))
(entmake '((0 . "SEQEND")))
(setq axis (entlast) before axis)
)";

// Each record of a qvgp result, rounded: (index chainage x y z toStart toEnd).
const char* const kRecords = R"(
(defun tf-records (r)
  (mapcar '(lambda (x)
             (list (nth 0 x) (rtos (nth 1 x) 2 2) (rtos (nth 2 x) 2 2) (rtos (nth 3 x) 2 2)
                   (rtos (nth 4 x) 2 2) (rtos (nth 6 x) 2 2) (rtos (nth 7 x) 2 2)))
          (cddr r)))
)";

TEST_F(TerrainFunctionsSections, CrossSectionsAtTheVertices) {
    eval(kAxis);
    eval(kRecords);
    ASSERT_NE(eval("(setq r (qvgp axis nil 1 0.0 0 0 5.0 5.0 100.0 nil \"XS\" 1.0))"), "nil");
    EXPECT_EQ(eval("(= (sslength (car r)) 3)"), "T");
    EXPECT_EQ(eval("(eq (cadr r) axis)"), "T") << "the axis stays";
    EXPECT_EQ(eval("(mapcar 'cdr (tf-records r))"),
              "((\"100.00\" \"5.00\" \"20.00\" \"101.50\" \"5.00\" \"5.00\") "
              "(\"115.00\" \"20.00\" \"20.00\" \"103.00\" \"5.00\" \"5.00\") "
              "(\"130.00\" \"35.00\" \"20.00\" \"104.50\" \"5.00\" \"5.00\"))");
    EXPECT_EQ(eval("(vl-remove-if '(lambda (x) (>= (car x) 0)) (tf-records r))"), "nil")
        << "every station found on the ground at its own level";
    EXPECT_EQ(eval("(cdr (assoc 8 (entget (ssname (car r) 0))))"), "\"XS\"");
    EXPECT_EQ(eval("(< (tf-off-plane (ssname (car r) 2)) 1e-9)"), "T");

    // A flat axis lies off the ground: no index, the point at ground level.
    eval("(entmake '((0 . \"LINE\") (10 5.0 20.0 0.0) (11 35.0 20.0 0.0)))");
    ASSERT_NE(eval("(setq r (qvgp (entlast) T 1 0.0 0 0 5.0 5.0 0.0 T nil 1.0))"), "nil");
    EXPECT_EQ(eval("(mapcar 'car (tf-records r))"), "(-1 -1)");
    EXPECT_EQ(eval("(nth 4 (car (tf-records r)))"), "\"101.50\"");
}

TEST_F(TerrainFunctionsSections, LeftWidthZeroCutsFromTheStation) {
    eval(kAxis);
    eval(kRecords);
    ASSERT_NE(eval("(setq r (qvgp axis nil 1 0.0 0 0 0.0 5.0 0.0 nil nil 1.0))"), "nil");
    EXPECT_EQ(eval("(length (tf-vertices (ssname (car r) 0)))"), "2")
        << "a two-vertex cut line within one face";
    EXPECT_EQ(eval("(nth 5 (car (tf-records r)))"), "\"0.00\"");
    EXPECT_EQ(eval("(nth 6 (car (tf-records r)))"), "\"5.00\"");
    EXPECT_EQ(eval("(qvgp axis nil 1 0.0 0 0 0.0 0.000000001 0.0 nil nil 1.0)"), "nil")
        << "no width on either side";
}

TEST_F(TerrainFunctionsSections, StationModesAndTheReplacedAxis) {
    struct Case {
        const char* name;
        const char* arguments;
        const char* records;
        // Vertices of the new axis; none when the axis stays.
        const char* replacedBy;
    };
    const std::vector<Case> cases = {
        {"mode 2: every 10 m, two new vertices", "2 10.0 0 0", "4", "5"},
        {"mode 3: halves at the existing vertex", "3 0.0 2 0", "3", nullptr},
        {"mode 4: each segment halved", "4 0.0 0 2", "5", "5"},
        {"another mode: no station", "5 0.0 0 0", "nil", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eval(kAxis);
        const std::string call =
            std::string("(setq r (qvgp axis nil ") + c.arguments + " 5.0 5.0 0.0 nil nil 1.0))";
        eval(call);
        EXPECT_EQ(eval("(if r (length (cddr r)))"), c.records);
        if (!c.replacedBy) {
            EXPECT_NE(eval("(entget axis)"), "nil");
            continue;
        }
        EXPECT_EQ(eval("(entget axis)"), "nil") << "the old axis is deleted";
        EXPECT_EQ(eval("(length (tf-vertices (cadr r)))"), c.replacedBy)
            << "the new axis holds the stations";
        EXPECT_EQ(eval("(cdr (assoc 70 (entget (cadr r))))"), "8");
    }
}

TEST_F(TerrainFunctionsSections, RefusedSectionGivesTAndABreakNil) {
    eval(kAxis);
    EXPECT_EQ(eval("(qvgp axis nil 1 0.0 0 0 5.0 5.0 0.0 nil \"NO<GOOD\" 1.0)"), "T");
    EXPECT_EQ(drawn(), "0");

    host().breakAfter = 1;
    EXPECT_EQ(eval("(qvgp axis nil 2 0.25 0 0 5.0 5.0 0.0 nil nil 1.0)"), "nil");
    EXPECT_EQ(host().breakChecks, 1);
    EXPECT_EQ(eval("(> (length (tf-after before)) 99)"), "T") << "the sections drawn stay";
    EXPECT_FALSE(host().progressMeter.visible);
}

} // namespace

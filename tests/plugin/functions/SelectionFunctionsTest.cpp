// Selection sets narrowed by type, layer, polyline kind and the sibling
// product's records, the shared selection set, and the sibling's inserts
// deleted with their companions, called from LISP with the plug-in loaded.
// Each entity lies on a layer of its own name, so a set is told by its layers.
#include "FunctionTestHost.h"

namespace {

class SelectionFunctions : public FunctionTestHost {
protected:
    // The LISP function layers walks a set by index and reverses what it gathered, so the names
    // come in set order; nil or an empty set gives nil. KESTRA has to be registered before
    // entities carrying its extended data are made.
    void SetUp() override {
        FunctionTestHost::SetUp();
        eval("(defun layers (s / i r) (setq i 0) (if s (repeat (sslength s) (setq r (cons (cdr "
             "(assoc 8 (entget (ssname s i)))) r) i (1+ i)))) (reverse r))");
        eval("(regapp \"KESTRA\")");
    }

    // std::to_string writes a decimal point, so LISP reads the coordinate as a real. The line runs
    // from (x, 0) to (x, 1).
    static void line(const std::string& layer, double x = 0.0) {
        const std::string at = std::to_string(x);
        make("(0 . \"LINE\") (8 . \"" + layer + "\") (10 " + at + " 0.0 0.0) (11 " + at +
             " 1.0 0.0)");
    }
    static void text(const std::string& layer, double x, double y) {
        make("(0 . \"TEXT\") (8 . \"" + layer + "\") (10 " + std::to_string(x) + " " +
             std::to_string(y) + " 0.0) (40 . 1.0) (1 . \"t\")");
    }
    // Flag 1 closes the polyline, 0 leaves it open.
    static void lwPolyline(const std::string& layer, int flags) {
        make("(0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (8 . \"" + layer +
             "\") (100 . \"AcDbPolyline\") (90 . 2) (70 . " + std::to_string(flags) +
             ") (10 0.0 0.0) (10 4.0 0.0)");
    }
    // An old-style polyline with two vertices (a 2 by 2 mesh has four).
    static void polyline(const std::string& layer, int flags, int vertexFlags,
                         const std::string& data = "") {
        // Bit 16 marks a polygon mesh, which needs its size, 2 by 2, in groups 71 and 72. A
        // polyface (64) does not count as a mesh here and gets two vertices.
        const bool mesh = (flags & 16) != 0;
        make("(0 . \"POLYLINE\") (8 . \"" + layer + "\") (66 . 1) (10 0.0 0.0 0.0) (70 . " +
             std::to_string(flags) + ")" + (mesh ? " (71 . 2) (72 . 2)" : "") + data);
        // Mesh vertices run (0, 0), (1, 0), (0, 1), (1, 1); another polyline gets the first two of
        // these.
        for (int i = 0; i < (mesh ? 4 : 2); ++i) {
            make("(0 . \"VERTEX\") (8 . \"" + layer + "\") (10 " + std::to_string(i % 2) + ".0 " +
                 std::to_string(i / 2) + ".0 0.0) (70 . " + std::to_string(vertexFlags) + ")");
        }
        make("(0 . \"SEQEND\") (8 . \"" + layer + "\")");
    }
    static void face(const std::string& layer) {
        make("(0 . \"3DFACE\") (8 . \"" + layer +
             "\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0) (12 1.0 1.0 0.0) (13 0.0 1.0 0.0)");
    }
    // Has to run before insert() names the block.
    static void block(const std::string& name) {
        make("(0 . \"BLOCK\") (2 . \"" + name + "\") (10 0.0 0.0 0.0) (70 . 0)");
        make("(0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)");
        make("(0 . \"ENDBLK\")");
    }
    // The extended data, if given, goes last, after the ordinary groups.
    static void insert(const std::string& layer, const std::string& name,
                       const std::string& data = "") {
        make("(0 . \"INSERT\") (8 . \"" + layer + "\") (2 . \"" + name + "\") (10 0.0 0.0 0.0)" +
             data);
    }

    // Runs the call on a set of everything (s) and gives the layers left.
    static std::string afterCall(const std::string& call) {
        // The set s is taken anew for each call, since the calls narrow it in place while the
        // drawing keeps its entities. A result other than nil comes back behind the word "result",
        // which cannot match a list of layers.
        eval("(setq s (ssget \"X\"))");
        const std::string result = eval(call);
        return result == "nil" ? eval("(layers s)") : "result " + result;
    }
};

TEST_F(SelectionFunctions, FirstEntityOfASetByExactType) {
    line("L1");
    text("T1", 0, 0);
    line("L2");
    eval("(setq s (ssget \"X\"))");
    // The type is compared in exact case: LINE entities are there, yet "line" finds none. An empty
    // text is a type that no entity has, unlike nil, which takes the first entity whatever its
    // type.
    const struct {
        const char* name;
        std::string call;
        std::string result;
    } cases[] = {
        {"without a type", "(cdr (assoc 8 (entget (qvfe s nil))))", "\"L1\""},
        {"by type", "(cdr (assoc 8 (entget (qvfe s \"TEXT\"))))", "\"T1\""},
        {"the type in lower case", "(qvfe s \"line\")", "nil"},
        {"no entity of the type", "(qvfe s \"CIRCLE\")", "nil"},
        {"an empty type", "(qvfe s \"\")", "nil"},
        {"an empty set", "(qvfe (ssadd) nil)", "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), c.result);
    }
}

TEST_F(SelectionFunctions, SharedSetUnitesSetsAndReplacesTheOneBefore) {
    line("A");
    line("B");
    text("C", 0, 0);
    // The set all holds the two lines as well, so uniting it with lines has duplicates to drop:
    // three names are expected, not five.
    eval("(setq lines (ssget \"X\" '((0 . \"LINE\"))) all (ssget \"X\"))");
    EXPECT_EQ(eval("(layers (setq first (qvad lines all)))"), "(\"A\" \"B\" \"C\")")
        << "each entity once";
    EXPECT_EQ(eval("(sslength lines)"), "2") << "the sets given stay as they were";
    // This call replaces the shared set still held in first, which the next two checks rely on.
    EXPECT_EQ(eval("(layers (qvad lines))"), "(\"A\" \"B\")");
    EXPECT_EQ(eval("(qvfe first nil)"), "nil") << "the set before is freed";
    EXPECT_EQ(eval("(layers (qvad first lines))"), "(\"A\" \"B\")") << "a freed set holds nothing";
    EXPECT_EQ(eval("(qvad)"), "nil") << "no sets: an empty shared set";
    EXPECT_EQ(eval("(layers (qvad all 5 lines))"), "(\"A\" \"B\" \"C\")")
        << "the sets up to the first other argument";
}

TEST_F(SelectionFunctions, RemoveByLayerTypeOrPolylineKind) {
    line("ROAD");
    line("Road");
    line("road-side");
    lwPolyline("LW", 0);
    polyline("PLAIN", 0, 0);
    polyline("FIT", 2, 1);
    polyline("3D", 8, 32);
    // The last argument is the mode: 1 removes by layer, 2 by type, 3 the entity given and then
    // layers, 4 polylines whose kind lies between the two numbers before it. Names are compared
    // whole, so "road" takes ROAD and Road but leaves road-side. Kind 0 covers LW and PLAIN; FIT
    // and 3D go only with the range 0 to 4.
    const struct {
        const char* name;
        std::string call;
        std::string left;
    } cases[] = {
        {"layers by name in any case", "(qvee s '(\"road\" \"\") nil 0 0 1)",
         "(\"road-side\" \"LW\" \"PLAIN\" \"FIT\" \"3D\")"},
        {"types", "(qvee s '(\"line\") nil 0 0 2)", "(\"LW\" \"PLAIN\" \"FIT\" \"3D\")"},
        {"polylines of kind 0", "(qvee s nil nil 0 0 4)",
         "(\"ROAD\" \"Road\" \"road-side\" \"FIT\" \"3D\")"},
        {"polylines of kinds 0 to 4", "(qvee s nil nil 0 4 4)",
         "(\"ROAD\" \"Road\" \"road-side\")"},
        {"the entity given, then layers",
         "(qvee s '(\"road\") (ssname (ssget \"X\" '((8 . \"PLAIN\"))) 0) 0 0 3)",
         "(\"road-side\" \"LW\" \"FIT\" \"3D\")"},
        {"no names: nothing removed", "(qvee s nil nil 0 0 1)",
         "(\"ROAD\" \"Road\" \"road-side\" \"LW\" \"PLAIN\" \"FIT\" \"3D\")"},
        {"mode 3 without an entity", "(qvee s '(\"road\") nil 0 0 3)",
         "(\"ROAD\" \"Road\" \"road-side\" \"LW\" \"PLAIN\" \"FIT\" \"3D\")"},
        {"mode 5", "(qvee s '(\"road\") nil 0 0 5)",
         "(\"ROAD\" \"Road\" \"road-side\" \"LW\" \"PLAIN\" \"FIT\" \"3D\")"},
        {"a list with a number", "(qvee s '(\"road\" 1) nil 0 0 1)",
         "(\"ROAD\" \"Road\" \"road-side\" \"LW\" \"PLAIN\" \"FIT\" \"3D\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(afterCall(c.call), c.left);
    }
}

TEST_F(SelectionFunctions, KeepTheSiblingsObjectsByMode) {
    block("PT");
    block("OTHER");
    // The name in lower case still has to count as block PT, which the first case asks for.
    insert("PT", "pt");
    insert("OTHER", "OTHER");
    line("LINE");
    text("NEAR", 1, 1);
    text("FAR", 5, 5);
    face("FACE");
    polyline("POLYFACE", 64, 192);
    polyline("MESH", 16, 64);
    // The flags add up: 17 is 16 + 1, closed in M, and 48 below is 16 + 32, closed in N.
    polyline("MESH-M", 17, 64);
    polyline("MESH-N", 48, 64);
    // The number 1 behind KESTRA takes a mesh out of the terrain entities; with 0, as in the next
    // one, it counts as an ordinary mesh.
    polyline("TAGGED", 16, 64, " (-3 (\"KESTRA\" (1070 . 1)))");
    polyline("UNTAGGED", 16, 64, " (-3 (\"KESTRA\" (1070 . 0)))");
    polyline("3D", 8, 32);
    polyline("3D-CLOSED", 9, 32);
    lwPolyline("LW-CLOSED", 1);
    const std::string head = "(qvke s \"PT\" ";
    // The last number is the mode, the one before it the closed switch. In mode 4 a 1 drops the
    // meshes closed in M or N; in mode 5 it keeps closed polylines only. NEAR lies about 1.41 from
    // (0, 0), within 2, and FAR about 7.07. A distance of 0 keeps nothing, not even NEAR, which
    // stands at the very point.
    const struct {
        const char* name;
        std::string call;
        std::string left;
    } cases[] = {
        {"inserts of the block", head + "nil 0.0 0.0 0.0 0 0 0 1)", "(\"PT\")"},
        {"types", head + "'(\"LINE\" \"TEXT\") 0.0 0.0 0.0 0 0 0 2)",
         "(\"LINE\" \"NEAR\" \"FAR\")"},
        {"texts near a point", head + "nil 0.0 0.0 2.0 0 0 0 3)", "(\"NEAR\")"},
        {"texts within distance 0", head + "nil 1.0 1.0 0.0 0 0 0 3)", "nil"},
        {"terrain entities", head + "nil 0.0 0.0 0.0 0 0 0 4)",
         "(\"FACE\" \"POLYFACE\" \"MESH\" \"MESH-M\" \"MESH-N\" \"UNTAGGED\")"},
        {"terrain entities closed in neither", head + "nil 0.0 0.0 0.0 0 0 1 4)",
         "(\"FACE\" \"POLYFACE\" \"MESH\" \"UNTAGGED\")"},
        {"3-D polylines", head + "nil 0.0 0.0 0.0 4 4 0 5)", "(\"3D\" \"3D-CLOSED\")"},
        {"closed polylines of kinds 0 to 4", head + "nil 0.0 0.0 0.0 0 4 1 5)",
         "(\"3D-CLOSED\" \"LW-CLOSED\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(afterCall(c.call), c.left);
    }
    const char* const refused[] = {
        "nil 0.0 0.0 0.0 0 0 0 2)", // types without a name
        "nil 0.0 0.0 0.0 0 0 0 6)",
        "nil 0.0 0.0 0.0 0 0 0 0)",
    };
    for (const char* tail : refused) {
        SCOPED_TRACE(tail);
        // A call that works gives nil too, so the size of the set is held against the whole
        // drawing to tell a refusal.
        eval("(setq s (ssget \"X\"))");
        EXPECT_EQ(eval(head + tail), "nil");
        EXPECT_EQ(eval("(sslength s)"), eval("(sslength (ssget \"X\"))")) << "the set unchanged";
    }
}

TEST_F(SelectionFunctions, DeleteTheSiblingsInsertsWithTheirCompanions) {
    block("MARK");
    block("OTHER");
    std::string handles;
    for (const char* layer : {"C1", "C2", "C3"}) {
        line(layer);
        // entlast has to be read straight after its line is made; the handle (group 5) becomes a
        // 1005 item of the insert's data.
        handles += " (1005 . " + eval("(cdr (assoc 5 (entget (entlast))))") + ")";
    }
    // One more handle, FFFF, follows those of the three lines; the deletion has to give the same
    // result with it there.
    const std::string data = " (-3 (\"KESTRA\" (1070 . 10)" + handles + " (1005 . \"FFFF\")))";
    // Both inserts of MARK go, with data or without. C1 to C3 go because WITH names their handles,
    // and KEPT stays because no insert names it.
    insert("WITH", "MARK", data);
    insert("ALONE", "MARK");
    line("KEPT");
    insert("OTHER-BLOCK", "OTHER");
    EXPECT_EQ(eval("(qvdp \"MARK\")"), "nil");
    EXPECT_EQ(eval("(layers (ssget \"X\"))"), "(\"KEPT\" \"OTHER-BLOCK\")");
    EXPECT_FALSE(host().progressMeter.visible) << "the status bar is restored";
    // The result is nil with or without inserts to delete, which is why the drawing itself is
    // looked at above.
    EXPECT_EQ(eval("(qvdp \"NONE\")"), "nil");
}

TEST_F(SelectionFunctions, ABreakStopsTheDeletionEveryHundredInserts) {
    block("MARK");
    eval("(repeat 250 (entmake '((0 . \"INSERT\") (8 . \"M\") (2 . \"MARK\") (10 0.0 0.0 0.0))))");
    // The second question is answered with a break: 200 of the 250 inserts are gone by then, so 50
    // stay.
    host().breakAfter = 2;
    EXPECT_EQ(eval("(qvdp \"MARK\")"), "nil");
    EXPECT_EQ(host().breakChecks, 2) << "asked on the 100th and the 200th insert";
    EXPECT_EQ(eval("(sslength (ssget \"X\"))"), "50");
    EXPECT_FALSE(host().progressMeter.visible);
    // Recorded positions show that the meter did run before it was hidden.
    EXPECT_FALSE(host().progressMeter.positions.empty());
}

} // namespace

// The status-bar progress meter, zooming to the product's entities and the
// last text of their extended data, called from LISP with the plug-in loaded.
#include "FunctionTestHost.h"

namespace {

// The tests call the plug-in through LISP and judge it by what the host recorded: the state of its
// meter, the ZOOM commands sent to the drawing, and the extended data read back from the last
// entity.
class ProgressZoomFunctions : public FunctionTestHost {
protected:
    // This is a reference to the host's live meter, so each use sees the state after the latest
    // call.
    static const cadhost::sdk::Host::ProgressMeter& meter() { return host().progressMeter; }

public:
    // Public because the free function lastZoom calls it from outside the class. The drawing keeps
    // every command given so far, so the list grows through a test.
    static std::vector<cadhost::lisp::CommandRecord> zoomsMade() {
        std::vector<cadhost::lisp::CommandRecord> records;
        for (const auto& command : host().currentDocument()->commands()) {
            if (command.name == "ZOOM") {
                records.push_back(command);
            }
        }
        return records;
    }

protected:
    // An entity with extended data of the given application and groups.
    static void makeTagged(const std::string& type, const std::string& application,
                           const std::string& data) {
        // The application must be registered before the entity is made, or the drawing refuses
        // extended data under that name.
        eval("(regapp \"" + application + "\")");
        make(type + " (-3 (\"" + application + "\" " + data + "))");
    }

    static std::string lastData(const std::string& application) {
        // entget returns extended data only for the applications named in its second argument; cdr
        // then drops the -3 in front.
        return eval("(cdr (assoc -3 (entget (entlast) '(\"" + application + "\"))))");
    }
};

const char* const kLine = "(0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)";

TEST_F(ProgressZoomFunctions, TheDrawingProgramsCountFramesTheMeter) {
    recordHostLog();
    EXPECT_EQ(eval("(qvip 5)"), "nil");
    EXPECT_TRUE(meter().visible) << "a lone count starts the meter";
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(eval("(qvcp)"), "nil");
    }
    // Five steps share a range that ends at 99, about a fifth for each.
    EXPECT_EQ(meter().positions, (std::vector<int>{19, 39, 59, 79, 99}));
    EXPECT_EQ(eval("(qvsp)"), "nil");
    EXPECT_FALSE(meter().visible) << "the status bar is restored";
    ASSERT_FALSE(hostLog.empty());
    // A lone count has no label, so the logged line ends with the blank after start.
    EXPECT_EQ(hostLog.front(), "meter start ");
}

TEST_F(ProgressZoomFunctions, LabelledMeterStartsOrContinues) {
    EXPECT_EQ(eval("(qvip \"Points\" 4 T)"), "nil");
    EXPECT_EQ(meter().label, "Points");
    eval("(qvcp)");
    eval("(qvcp)");
    EXPECT_EQ(meter().positions, (std::vector<int>{24, 49}));
    // The last argument nil continues the running meter under a new label. The host's list starts
    // again with the 49 already reached, and the next of the four steps goes on to 74.
    EXPECT_EQ(eval("(qvip \"More\" 4 nil)"), "nil");
    EXPECT_EQ(meter().label, "More");
    eval("(qvcp)");
    EXPECT_EQ(meter().positions, (std::vector<int>{49, 74})) << "continued where it was";

    // The host's record is cleared so that a meter seen below could only come from a refused call:
    // a flag without a label, a label without a flag, or a count that is not an integer.
    host().progressMeter = {};
    const char* const refused[] = {"(qvip 5 T)", "(qvip \"x\" 5)", "(qvip 2.5)"};
    for (const char* call : refused) {
        SCOPED_TRACE(call);
        EXPECT_EQ(eval(call), "nil");
        EXPECT_FALSE(meter().visible);
    }
}

TEST_F(ProgressZoomFunctions, StepsWithoutAMeterAreHarmless) {
    EXPECT_EQ(eval("(qvcp)"), "nil");
    EXPECT_EQ(eval("(qvcp)"), "nil");
    EXPECT_EQ(eval("(qvsp)"), "nil");
    EXPECT_TRUE(meter().positions.empty());
    EXPECT_FALSE(meter().visible);
}

// The corners of the last zoom window; "" without a zoom.
std::string lastZoom() {
    const auto records = ProgressZoomFunctions::zoomsMade();
    if (records.empty()) {
        return "";
    }
    std::string corners;
    // Answer 0 is not a corner and is skipped. Every corner is followed by a blank, so the
    // expected texts end in one too.
    for (std::size_t i = 1; i < records.back().answers.size(); ++i) {
        corners += records.back().answers[i] + " ";
    }
    return corners;
}

TEST_F(ProgressZoomFunctions, ZoomToAnEntityWithItsMargin) {
    const std::string rectangle = "(0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . "
                                  "\"AcDbPolyline\") (90 . 4) (70 . 1) (10 0.0 0.0) (10 10.0 0.0) "
                                  "(10 10.0 4.0) (10 0.0 4.0)";
    // The margin is taken for each axis from the box itself. The rectangle is 10 by 4, so x runs
    // from 0 - 10 to 10 + 10 and y from 0 - 4 to 4 + 4; a tenth gives margins of 1 and 0.4. The
    // bulge of 1 makes a half circle below its chord, so its box reaches from y -5 to 0 and, with
    // a margin of 5, from -10 to 5.
    const struct {
        const char* name;
        std::string groups;
        std::string result;
        std::string corners;
    } cases[] = {
        {"untagged: its own size on every side", rectangle, "T",
         "(-10.0 -4.0 0.0) (20.0 8.0 0.0) "},
        {"kind-9 record of value 1: a tenth",
         rectangle + " (-3 (\"SORVAN\" (1070 . 9) (1000 . \"x\") (1070 . 1)))", "T",
         "(-1.0 -0.4 0.0) (11.0 4.4 0.0) "},
        {"kind-9 record of another value",
         rectangle + " (-3 (\"SORVAN\" (1070 . 9) (1000 . \"x\") (1070 . 2)))", "T",
         "(-10.0 -4.0 0.0) (20.0 8.0 0.0) "},
        {"a line in space", "(0 . \"LINE\") (10 1.0 1.0 0.0) (11 3.0 1.0 2.0)", "T",
         "(-1.0 1.0 -2.0) (5.0 1.0 4.0) "},
        {"a half circle",
         "(0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") "
         "(90 . 2) (70 . 0) (10 -5.0 0.0) (42 . 1.0) (10 5.0 0.0)",
         "T", "(-15.0 -10.0 0.0) (15.0 5.0 0.0) "},
        {"a circle", "(0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)", "nil", ""},
        {"a polyline of one point",
         "(0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 2) (70 . 0) "
         "(10 1.0 1.0) (10 1.0 1.0)",
         "nil", ""},
    };
    eval("(regapp \"SORVAN\")");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zooms of earlier cases stay in the record, so each case counts from here.
        const std::size_t before = zoomsMade().size();
        make(c.groups);
        EXPECT_EQ(eval("(qvzp (entlast))"), c.result);
        EXPECT_EQ(zoomsMade().size(), before + (c.corners.empty() ? 0 : 1));
        // Without a new zoom, lastZoom would return the corners of an earlier case, so it is not
        // asked.
        if (!c.corners.empty()) {
            EXPECT_EQ(lastZoom(), c.corners);
        }
        // The zoom was already made by the call before, so this one finds no box left and must not
        // add a second.
        EXPECT_EQ(eval("(qvze)"), "nil");
        EXPECT_EQ(zoomsMade().size(), before + (c.corners.empty() ? 0 : 1))
            << "the box is forgotten once zoomed to";
    }
}

TEST_F(ProgressZoomFunctions, ReplaceTheLastTextOfTheProductData) {
    // Only a text in the last place of the product's own data is replaced. A text followed by an
    // integer stays, and so does data under another application name.
    const struct {
        const char* name;
        std::string application;
        std::string data;
        std::string after;
    } cases[] = {
        {"ends with a text", "SORVAN", "(1070 . 1) (1000 . \"old\")",
         "((\"SORVAN\" (1070 . 1) (1000 . \"new\")))"},
        {"ends with an integer", "SORVAN", "(1000 . \"keep\") (1070 . 2)",
         "((\"SORVAN\" (1000 . \"keep\") (1070 . 2)))"},
        {"the sibling's data", "KESTRA", "(1070 . 1) (1000 . \"old\")",
         "((\"KESTRA\" (1070 . 1) (1000 . \"old\")))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTagged(kLine, c.application, c.data);
        // The answer is nil whether or not a text was replaced, so the data is read back to tell
        // the cases apart.
        EXPECT_EQ(eval("(qvsz (entlast) \"new\")"), "nil");
        EXPECT_EQ(lastData(c.application), c.after);
    }
    make(kLine);
    EXPECT_EQ(eval("(qvsz (entlast) \"new\")"), "nil") << "no extended data";
}

} // namespace

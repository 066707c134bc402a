// The status-bar progress meter, zooming to the product's entities and the
// last text of their extended data, called from LISP with the plug-in loaded.
#include "FunctionTestHost.h"

namespace {

class ProgressZoomFunctions : public FunctionTestHost {
protected:
    static const cadhost::sdk::Host::ProgressMeter& meter() { return host().progressMeter; }

    static std::vector<cadhost::lisp::CommandRecord> zooms() {
        std::vector<cadhost::lisp::CommandRecord> records;
        for (const auto& command : host().currentDocument()->commands()) {
            if (command.name == "ZOOM") {
                records.push_back(command);
            }
        }
        return records;
    }

    // An entity with extended data of the given application and groups.
    static void makeTagged(const std::string& type, const std::string& application,
                           const std::string& data) {
        eval("(regapp \"" + application + "\")");
        make(type + " (-3 (\"" + application + "\" " + data + "))");
    }

    static std::string lastData(const std::string& application) {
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
    EXPECT_EQ(meter().positions, (std::vector<int>{19, 39, 59, 79, 99}));
    EXPECT_EQ(eval("(qvsp)"), "nil");
    EXPECT_FALSE(meter().visible) << "the status bar is restored";
    ASSERT_FALSE(hostLog.empty());
    EXPECT_EQ(hostLog.front(), "meter start ");
}

TEST_F(ProgressZoomFunctions, LabelledMeterStartsOrContinues) {
    EXPECT_EQ(eval("(qvip \"Points\" 4 T)"), "nil");
    EXPECT_EQ(meter().label, "Points");
    eval("(qvcp)");
    eval("(qvcp)");
    EXPECT_EQ(meter().positions, (std::vector<int>{24, 49}));
    EXPECT_EQ(eval("(qvip \"More\" 4 nil)"), "nil");
    EXPECT_EQ(meter().label, "More");
    eval("(qvcp)");
    EXPECT_EQ(meter().positions, (std::vector<int>{49, 74})) << "continued where it was";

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

TEST_F(ProgressZoomFunctions, ZoomToTheStoredBoxOnlyWhenOneIsStored) {
    EXPECT_EQ(eval("(qvze)"), "nil");
    EXPECT_TRUE(zooms().empty());
}

TEST_F(ProgressZoomFunctions, ReplaceTheLastTextOfTheProductData) {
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
        EXPECT_EQ(eval("(qvsz (entlast) \"new\")"), "nil");
        EXPECT_EQ(lastData(c.application), c.after);
    }
    make(kLine);
    EXPECT_EQ(eval("(qvsz (entlast) \"new\")"), "nil") << "no extended data";
}

} // namespace

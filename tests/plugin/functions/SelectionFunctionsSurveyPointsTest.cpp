// Survey points loaded (qvif) and forgotten (qvdf) from LISP: the SDK's
// probe plug-in passes (probe ...) to qvif and (probe-b) to qvdf of the
// plug-in's core linked into the test, whose module state the test reads.
#include "LispHandlers.h"
#include "PluginState.h"
#include "ProbePlugin.h"
#include "SdkTestHost.h"

namespace {

using sorvan::plugin::pluginState;

// Handles both probe functions: code 0 is (probe ...) and runs qvif, the other code is (probe-b)
// and runs qvdf.
void callSurveyPointFunction() {
    acedGetFunCode() == 0 ? sorvan::plugin::qvif() : sorvan::plugin::qvdf();
}

class SelectionFunctionsSurveyPoints : public SdkTestHost {
protected:
    // The state is reset before the first load, so that nothing of an earlier test shows through.
    // Block PCT has to exist before inserts of it are made. The three points differ in code, which
    // is what the filter cases tell apart.
    void SetUp() override {
        host().openDocument();
        sorvan::plugin::resetPluginState();
        load(SDK_PROBE_PLUGIN);
        setProbeHandler(&callSurveyPointFunction);
        make("(0 . \"BLOCK\") (2 . \"PCT\") (10 0.0 0.0 0.0) (70 . 2)");
        make("(0 . \"ENDBLK\")");
        point("P1", 0, "TREE");
        point("P2", 10, "WALL");
        point("P3", 20, "E1");
    }
    void TearDown() override {
        // The handler goes first, while the plug-in state it works on still exists.
        setProbeHandler(nullptr);
        sorvan::plugin::destroyPluginState();
        SdkTestHost::TearDown();
    }

    static void make(const std::string& groups) {
        ASSERT_NE(eval("(entmake '(" + groups + "))"), "nil") << groups;
    }
    static std::string attribute(const std::string& tag, const std::string& value) {
        return "(0 . \"ATTRIB\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . \"" + value + "\") (2 . \"" +
               tag + "\")";
    }
    // Group 66 announces attributes, so the INSERT, its three ATTRIBs and the SEQEND have to be
    // made in this order to form one entity.
    static void point(const std::string& name, int x, const std::string& code) {
        make("(0 . \"INSERT\") (2 . \"PCT\") (66 . 1) (10 " + std::to_string(x) + ".0 0.0 1.0)");
        make(attribute("NAME", name));
        make(attribute("Z", "1.5"));
        make(attribute("CODE", code));
        make("(0 . \"SEQEND\")");
    }

    // Names in list order, each with a blank after it, hence the blank that ends the expected
    // texts; an empty list gives an empty text.
    static std::u16string names() {
        std::u16string text;
        for (const auto& record : pluginState().PointList) {
            text += record.name + u" ";
        }
        return text;
    }
};

TEST_F(SelectionFunctionsSurveyPoints, LoadWithCodeFilterAndPrefixThenForget) {
    // The lists name codes to leave out: TREE drops P1. With prefix E, P3 goes because its code E1
    // begins with it, and WALL drops P2, so P1 remains.
    const struct {
        const char* name;
        std::string call;
        std::u16string names;
    } cases[] = {
        {"every point", "(probe \"pct\" 0.05 \"\" nil)", u"P1 P2 P3 "},
        {"codes left out", "(probe \"PCT\" 0.05 \"\" '(\"TREE\" \"\"))", u"P2 P3 "},
        {"a prefix left out", "(probe \"PCT\" 0.05 \"E\" '(\"WALL\"))", u"P1 "},
        {"another block", "(probe \"NONE\" 0.05 \"\" nil)", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), "nil");
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(pluginState().CodeFilterOn, 1);
        EXPECT_DOUBLE_EQ(pluginState().AlignmentMatchTolerance, 0.05);
        EXPECT_DOUBLE_EQ(pluginState().PointTolerance, 0.05);
    }
    EXPECT_EQ(eval("(probe-b)"), "nil");
    EXPECT_TRUE(pluginState().PointList.empty());
    EXPECT_EQ(pluginState().CodeFilterOn, 0);
}

TEST_F(SelectionFunctionsSurveyPoints, BadArgumentsLoadNothing) {
    // A good load comes first, so that a refused call that emptied the list would show.
    EXPECT_EQ(eval("(probe \"PCT\" 0.05 \"\" nil)"), "nil");
    // In turn: a whole number for the tolerance, nil for the prefix, a number among the codes, and
    // no fourth argument.
    const char* const refused[] = {
        "(probe \"PCT\" 1 \"\" nil)",
        "(probe \"PCT\" 0.05 nil nil)",
        "(probe \"PCT\" 0.05 \"\" '(\"A\" 1))",
        "(probe \"PCT\" 0.05 \"\")",
    };
    for (const char* call : refused) {
        SCOPED_TRACE(call);
        EXPECT_EQ(eval(call), "nil");
        EXPECT_EQ(names(), u"P1 P2 P3 ") << "the points loaded before stay";
        EXPECT_EQ(pluginState().CodeFilterOn, 1) << "the filter is reset first";
    }
}

} // namespace

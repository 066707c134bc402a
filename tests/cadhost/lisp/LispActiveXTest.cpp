// The ActiveX model after (vl-load-com): layers, layouts and plot settings,
// LDATA; and recorder functions with scripted answers.
#include "LispTestHost.h"

#include <gtest/gtest.h>

using cadhost::lisp::LispTestHost;

namespace {

class LispActiveX : public ::testing::Test {
protected:
    // Runs text that is expected to succeed and gives the printed value of its last expression. An
    // error is recorded with the host's description but does not stop the test, so the error text
    // may be what comes back.
    std::string ok(const std::string& text) {
        const std::string result = host.eval(text);
        // Searching backwards from position 0 can match only there, so this asks whether the
        // result starts with the prefix.
        EXPECT_EQ(result.rfind("error:", 0), std::string::npos) << text << "\n"
                                                                << host.describeFailure();
        return result;
    }
    LispTestHost host;
};

TEST_F(LispActiveX, LayersThroughTheActiveDocument) {
    EXPECT_EQ(ok("(type vlax-get-acad-object)"), "nil") << "only after vl-load-com";
    // The variables doc and lay stay set in the session and are used by the later calls of this
    // test.
    ok("(vl-load-com)"
       "(setq doc (vla-get-ActiveDocument (vlax-get-acad-object)))"
       "(setq lay (vla-Add (vla-get-Layers doc) \"PRF\"))"
       "(vla-put-Color lay 3) (vla-put-Lineweight lay 25) (vla-put-Plottable lay :vlax-false)"
       "(vla-put-LayerOn lay :vlax-false) (vla-put-Lock lay :vlax-true)");
    EXPECT_EQ(ok("(type vlax-get-acad-object)"), "SUBR");
    // Reads the layer from the drawing itself, to show that the properties were written through
    // and not just kept in the LISP object.
    const cadhost::LayerInfo info = *host.drawing().layer("PRF");
    EXPECT_EQ(info.colour, 3);
    EXPECT_EQ(info.lineweight, 25);
    EXPECT_FALSE(info.plottable);
    EXPECT_FALSE(info.on);
    EXPECT_TRUE(info.locked);
    EXPECT_EQ(ok("(list (vla-get-Name lay) (vla-get-Lock lay) (vla-get-Color (vla-item "
                 "(vla-get-Layers doc) \"prf\")))"),
              "(\"PRF\" :VLAX-TRUE 3)");
    // The two layers are "0" and PRF. Looking PRF up as "prf" above has not added another.
    EXPECT_EQ(ok("(setq n 0) (vlax-for l (vla-get-Layers doc) (setq n (1+ n))) n"), "2");
    EXPECT_EQ(ok("(vl-catch-all-error-p (vl-catch-all-apply 'vla-item (list (vla-get-Layers doc) "
                 "\"MISSING\")))"),
              "T");
    EXPECT_EQ(host.eval("(vla-put-Freeze (vla-item (vla-get-Layers doc) \"0\") :vlax-true)"),
              "error: ActiveX Server returned the error: Invalid layer")
        << "the current layer cannot be frozen";
    // The unknown property is reported in upper case, whatever the spelling in the call.
    EXPECT_EQ(host.eval("(vla-get-Nonsense doc)"),
              "error: ActiveX Server returned the error: unknown name: NONSENSE");
}

TEST_F(LispActiveX, PlotDevicesPaperSizesAndStyleTables) {
    ok("(vl-load-com)"
       "(setq lay (vla-get-ActiveLayout (vla-get-ActiveDocument (vlax-get-acad-object))))");
    EXPECT_EQ(ok("(vlax-safearray->list (vlax-variant-value (vla-GetPlotDeviceNames lay)))"),
              "(\"None\" \"DWG To PDF.pc3\" \"Microsoft Print to PDF\")");
    EXPECT_EQ(ok("(vla-get-ConfigName lay)"), "\"None\"");
    // The paper sizes below are asked for after a device has been chosen and its information
    // refreshed.
    ok("(vla-put-ConfigName lay \"Microsoft Print to PDF\") (vla-RefreshPlotDeviceInfo lay)");
    EXPECT_EQ(ok("(mapcar '(lambda (m) (vla-GetLocaleMediaName lay m))"
                 " (vlax-invoke lay 'GetCanonicalMediaNames))"),
              "(\"A4\" \"A3\")");
    EXPECT_EQ(ok("(vlax-invoke lay 'GetPlotStyleTableNames)"),
              "(\"monochrome.ctb\" \"Grayscale.ctb\")");
    // The name is not among the devices listed above, so the property refuses it.
    EXPECT_EQ(host.eval("(vla-put-ConfigName lay \"No Printer\")"),
              "error: ActiveX Server returned the error: Invalid input");
    // Here vla-item is given a number, where the layer test gives it a name.
    EXPECT_EQ(ok("(vla-get-Name (vla-item (vla-get-Layouts (vla-get-ActiveDocument "
                 "(vlax-get-acad-object))) 1))"),
              "\"Layout1\"");
}

TEST_F(LispActiveX, LdataOnEntitiesAndDictionaries) {
    ok("(vl-load-com) (entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))"
       "(setq e (entlast))"
       "(vlax-ldata-put e \"IMOB\" '(\"A\" 1 2.5))"
       "(vlax-ldata-put \"DICT\" \"K\" 7)");
    // Keys are found without regard to case.
    EXPECT_EQ(ok("(vlax-ldata-get e \"imob\")"), "(\"A\" 1 2.5)");
    // The entity name and its ActiveX object lead to the same data.
    EXPECT_EQ(ok("(vlax-ldata-get (vlax-ename->vla-object e) \"IMOB\")"), "(\"A\" 1 2.5)");
    EXPECT_EQ(ok("(vlax-ldata-get \"DICT\" \"K\")"), "7");
    // The first delete finds the key and gives T; the second has nothing left to remove and gives
    // nil.
    EXPECT_EQ(ok("(list (vlax-ldata-delete e \"IMOB\") (vlax-ldata-delete e \"IMOB\"))"),
              "(T nil)");
    // The third argument is the value to give when the key is missing, as it is after the deletes.
    EXPECT_EQ(ok("(vlax-ldata-get e \"IMOB\" 'none)"), "NONE");
}

TEST_F(LispActiveX, RecordersGiveScriptedAnswersInOrder) {
    // Each answer is LISP text and not a string value: "6" comes back as the number 6. Once the
    // two answers are used up, a call gives nil.
    host.addRecorder("qqmc", {"6", "600"});
    EXPECT_EQ(ok("(list (qqmc \"Confirmare\" \"text\" T T 3) (qqmc \"c\" \"t\" T T 3) (qqmc))"),
              "(6 600 nil)");
    // Every call is kept as the printed list of its arguments, including the one beyond the
    // answers. A call without arguments is the empty list, printed as nil.
    EXPECT_EQ(host.recordedCalls("qqmc"),
              (std::vector<std::string>{"(\"Confirmare\" \"text\" T T 3)", "(\"c\" \"t\" T T 3)",
                                        "nil"}));
    // Asking for a name that was not added gives an empty list.
    EXPECT_TRUE(host.recordedCalls("qqow").empty());
}

} // namespace

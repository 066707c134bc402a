/*
 * Loads built plug-in modules into the test host and checks what the host then sees of them. A
 * table ties each module file to its host family and version; the first test walks it, compares
 * exported symbols, family, version and function table, and unloads each module before the next
 * one loads. The other two tests keep to a single build, one for drawings opened before and after
 * the load, one for the answers to different arguments. Each test opens a drawing before it loads,
 * because functions are looked up per drawing.
 */
#include "SdkTestHost.h"

#include "ElfExports.h"
#include "PluginModule.h"

#include <set>
#include <string>

namespace {

using cadhost::sdk::HostFamily;

struct Build {
    const char* file;
    HostFamily family;
    // Compared as text with what the module reports. It does not identify a build: both GstarCad
    // rows expect the same string.
    const char* version;
};

const Build builds[] = {
    {"SRNac64.dll", HostFamily::AutoCad, "0x140000"},
    {"SRNan64.dll", HostFamily::AutoCad, "0x150000"},
    {"SRNab64.dll", HostFamily::AutoCad, "0x160000"},
    {"SRNam64.dll", HostFamily::AutoCad, "0x170000"},
    {"SRNal64.dll", HostFamily::AutoCad, "0x180000"},
    {"SRNak64.dll", HostFamily::AutoCad, "0x190000"},
    {"SRNbn64.brx", HostFamily::BricsCad, "19.0.0.0"},
    {"SRNbo64.brx", HostFamily::BricsCad, "20.0.0.0"},
    {"SRNbp64.brx", HostFamily::BricsCad, "21.0.0.0"},
    {"SRNbr64.brx", HostFamily::BricsCad, "22.4.0.0"},
    {"SRNbt64.brx", HostFamily::BricsCad, "23.0.0.0"},
    {"SRNbu64.brx", HostFamily::BricsCad, "24.0.0.0"},
    {"SRNbv64.brx", HostFamily::BricsCad, "25.0.0.0"},
    {"SRNgc64.grx", HostFamily::GstarCad, "0x190000"},
    {"SRNgd64.grx", HostFamily::GstarCad, "0x190000"},
    {"SRNzo64.zrx", HostFamily::ZwCad, "0x7E2001E"},
    {"SRNzu64.zrx", HostFamily::ZwCad, "0x7E50000"},
    {"SRNzv64.zrx", HostFamily::ZwCad, "0x7E90000"},
};

// The complete set for a family, compared for equality, so an extra exported symbol fails the test
// just as a missing one does. BricsCad needs the two acrx names of AutoCad and two odrx names
// besides.
std::set<std::string> familyExports(HostFamily family) {
    switch (family) {
    case HostFamily::AutoCad:
        return {"acrxEntryPoint", "acrxGetApiVersion"};
    case HostFamily::BricsCad:
        return {"acrxEntryPoint", "acrxGetApiVersion", "odrxCreateModuleObject",
                "odrxGetAPIVersion"};
    case HostFamily::GstarCad:
        return {"gcrxEntryPoint", "gcrxGetApiVersion"};
    case HostFamily::ZwCad:
        return {"zcrxEntryPoint", "zcrxGetApiVersion"};
    }
    return {};
}

std::string pluginPath(const std::string& file) {
    return std::string(PLUGIN_DIR) + "/" + file;
}

class PluginLoading : public SdkTestHost {};

// The plug-in's functions in the order of their codes.
const char* const functionNames[] = {
    "QVSE", "QVEC", "QVFR", "QVFD", "QVFC", "QVIP", "QVCP", "QVSP", "QVFE", "QVAD", "QVEE", "QVKE",
    "QVDM", "QVDB", "QVIF", "QVDF", "QVFL", "QVPR", "QVTO", "QVTP", "QVVP", "QVPI", "QVFI", "QVFX",
    "QVFP", "QVAP", "QVAT", "QVJC", "QVZE", "QVZP", "QVSZ", "QVOP", "QVSL", "QVJP", "QVIS", "QVLF",
    "QVVM", "QVPE", "QVGP", "QVWP", "QVWC", "QVWM", "QVDP", "QVCZ", "QVCD", "QVGL", "QVWL", "QVLM",
    "QVLA", "QVLB", "QVCM", "QVRT", "QVLR", "QVOW", "QVCW", "QVLW", "QVMC", "QVCH",
};

// All 58 functions, each defined with its code.
void expectTheWholeTable(cadhost::lisp::CadSession& session) {
    const std::vector<cadhost::sdk::DefinedFunction> defined =
        cadhost::sdk::Host::instance().functions(session);
    // Must stop here on a mismatch, as the loop indexes functionNames by the size of the other
    // list. The assertion leaves this helper only; the calling test goes on.
    ASSERT_EQ(defined.size(), std::size(functionNames));
    for (std::size_t code = 0; code < defined.size(); ++code) {
        SCOPED_TRACE(functionNames[code]);
        EXPECT_EQ(defined[code].name, functionNames[code]);
        // The position in functionNames is the expected code: QVSE is 0, QVRT 51 and QVCH 57.
        EXPECT_EQ(defined[code].code, short(code));
    }
}

TEST_F(PluginLoading, EveryBuildLoadsAsItsFamilyExportingOnlyItsFamilysSymbols) {
    host().openDocument();
    for (const Build& build : builds) {
        SCOPED_TRACE(build.file);
        EXPECT_EQ(definedDynamicSymbols(pluginPath(build.file)), familyExports(build.family));
        cadhost::sdk::PluginModule& module = load(pluginPath(build.file));
        EXPECT_EQ(module.family(), build.family);
        EXPECT_EQ(module.version(), build.version);
        EXPECT_TRUE(module.unlocked);
        EXPECT_TRUE(module.documentAware);
        expectTheWholeTable(*host().currentDocument());
        // Three calls in one expression: text gives T, 66 gives the letter B, and qvse without
        // arguments gives nil.
        EXPECT_EQ(eval("(list (qvrt \"x\") (qvch 66) (qvse))"), "(T \"B\" nil)");
        std::string error;
        // Unloading goes by the bare file name, although loading took the whole path. A module
        // that stayed would leave its functions defined for the next build, so a failure ends the
        // test.
        ASSERT_TRUE(host().unload(build.file, error)) << error;
        EXPECT_TRUE(host().functions(*host().currentDocument()).empty());
        EXPECT_EQ(eval("(qvrt \"x\")"), "error: no function definition: QVRT");
    }
}

TEST_F(PluginLoading, EveryOpenAndLaterOpenedDrawingGetsTheFunctions) {
    cadhost::lisp::CadSession& first = host().openDocument();
    load(pluginPath("SRNal64.dll"));
    // Opened after the load, so its functions cannot come from the pass over the drawings that
    // were open at that time.
    cadhost::lisp::CadSession& second = host().openDocument();
    expectTheWholeTable(first);
    expectTheWholeTable(second);
    EXPECT_EQ(eval("(qvrt \"x\")"), "T");
    host().closeDocument(second);
    // Compares addresses: the very session opened first has to become current again, not merely an
    // equal one.
    EXPECT_EQ(host().currentDocument(), &first);
    EXPECT_EQ(eval("(qvch 65)"), "\"A\"");
}

TEST_F(PluginLoading, TextFunctionsAnswerByTheirArguments) {
    host().openDocument();
    load(pluginPath("SRNal64.dll"));
    // The less obvious rows: empty text still counts as text; 65601 is 65536 + 65 and answers like
    // 65; 55296 is 0xD800, a surrogate that is no character by itself, and gives seven characters;
    // 233 comes back as the two UTF-8 bytes C3 A9; the real 65.0 is not taken for an integer.
    const struct {
        const char* call;
        const char* expected;
    } cases[] = {
        {"(qvrt \"x\")", "T"},          {"(qvrt \"\")", "T"},   {"(qvrt 5)", "nil"},
        {"(qvrt nil)", "nil"},          {"(qvrt)", "nil"},      {"(qvch 65)", "\"A\""},
        {"(qvch 65601)", "\"A\""},      {"(qvch 0)", "\"\""},   {"(strlen (qvch 55296))", "7"},
        {"(qvch 233)", "\"\xc3\xa9\""}, {"(qvch 65.0)", "nil"}, {"(qvch)", "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(eval(c.call), c.expected);
    }
}

} // namespace

/*
 * Exercises the plug-in interface from inside real Lisp calls. A test stores a lambda in the
 * shared probeBody and evaluates (probe) or (probe-b); the loaded probe plug-in then calls
 * runProbe, which runs that lambda while the call's arguments and function code are available.
 * What the plug-in sees comes back through captured strings, often written by describe, and what
 * it returns comes back as the printed value from eval. The fixture needs an open drawing and the
 * handler set before a test body starts, and it drops the lambda again before the plug-in is
 * unloaded.
 */
#include "SdkTestHost.h"

#include "CadSdk.h"
#include "PluginModule.h"
#include "SdkProbe.h"

#include <dlfcn.h>

#include <cstring>
#include <functional>
#include <sstream>

namespace {

// Keeps ASCII and writes a question mark for each other code unit, so a surrogate pair gives two.
// The text must not be null and must end in a zero unit.
std::string utf8(const char16_t* text) {
    std::string out;
    for (; *text; ++text) {
        out += *text < 0x80 ? char(*text) : '?';
    }
    return out;
}

// A result-buffer list as "type:value" words.
std::string describe(const ResultBuffer* list) {
    std::ostringstream out;
    for (; list; list = list->next) {
        // The stream position is still 0 before the first entry, which keeps a leading space out
        // of the result.
        out << (out.tellp() > 0 ? " " : "") << list->type;
        switch (list->type) {
        case RTSHORT:
            out << ":" << list->value.shortInt;
            break;
        case RTLONG:
            out << ":" << list->value.longInt;
            break;
        case RTREAL:
            out << ":" << list->value.real;
            break;
        case RTSTR:
            out << ":" << utf8(list->value.text);
            break;
        case RTPOINT:
        case RT3DPOINT:
            out << ":" << list->value.point[0] << "," << list->value.point[1] << ","
                << list->value.point[2];
            break;
        // The numbers in a name are not predictable from one run to the next, so the text tells
        // just whether the first one is set.
        case RTENAME:
        case RTPICKS:
            out << ":" << (list->value.name[0] != 0 ? "name" : "null");
            break;
        // Types that carry no value, such as 5019 for nil or the list brackets, appear as their
        // number alone.
        default:
            break;
        }
    }
    return out.str();
}

class CadSdk : public SdkTestHost {
protected:
    void SetUp() override {
        host().openDocument();
        load(SDK_PROBE_PLUGIN);
        // RTLD_NOLOAD yields a handle only if the library is already in the process, so the
        // handler is set in the very instance the host loaded and a failed load is not hidden by a
        // second one.
        void* handle = dlopen(SDK_PROBE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(handle, nullptr);
        // The plug-in keeps runProbe rather than a test's lambda. runProbe looks up probeBody at
        // the time of the call, so a test can change the body between calls without setting the
        // handler again.
        reinterpret_cast<void (*)(void (*)())>(dlsym(handle, "sdkProbeSetHandler"))(runProbe);
        // Gives back the reference dlopen added. Kept open, it would hold the library in memory
        // after the host unloads it.
        dlclose(handle);
    }
    void TearDown() override {
        // The lambdas capture locals of the finished test by reference, so they must be out of
        // reach before the base class unloads plug-ins and closes drawings.
        probeBody = nullptr;
        SdkTestHost::TearDown();
    }
};

// The value decides the type. Integers from -32768 to 32767 are 5003 and wider ones 5010. A list
// of two or three numbers becomes one point, with 0 as the missing third coordinate, while other
// lists are written between 5016 and 5017 with 5018 before a dotted tail. That is why (2 3 4 5),
// with four numbers, stays a list. Functions and symbols other than T and nil become 5099.
TEST_F(CadSdk, ArgumentsBecomeResultBuffersByKind) {
    const struct {
        const char* argument;
        const char* expected;
    } cases[] = {
        {"5", "5003:5"},
        {"-32768", "5003:-32768"},
        {"32768", "5010:32768"},
        {"70000", "5010:70000"},
        {"2.5", "5001:2.5"},
        {"\"a\\\\U+0042\"", "5005:aB"},
        {"T", "5021"},
        {"nil", "5019"},
        {"'(1 2)", "5002:1,2,0"},
        {"'(1 2.5 3)", "5009:1,2.5,3"},
        {"'(1 \"a\")", "5016 5003:1 5005:a 5017"},
        {"'(1 (2 3 4 5))", "5016 5003:1 5016 5003:2 5003:3 5003:4 5003:5 5017 5017"},
        {"'(\"a\" . 2)", "5016 5005:a 5018 5003:2 5017"},
        {"(ssadd)", "5007:name"},
        {"(entlast)", "5006:name"},
        {"car", "5099"},
        {"'foo", "5099"},
    };
    // The entlast case needs an entity in the drawing to return.
    eval("(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))");
    std::string seen;
    probeBody = [&] { seen = describe(acedGetArgs()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // Without the reset, a call that never reached the plug-in would leave the previous case's
        // text in place.
        seen = "not called";
        eval(std::string("(probe ") + c.argument + ")");
        EXPECT_EQ(seen, c.expected);
    }
    probeBody = [&] { seen = describe(acedGetArgs()); };
    // Several arguments form one flat chain without brackets, and nil keeps its place in it as an
    // entry of its own.
    eval("(probe 1 \"b\" nil)");
    EXPECT_EQ(seen, "5003:1 5005:b 5019");
}

// A list that cannot be converted gives nil, just as if acedRetNil had been called, and does not
// leave the result of an earlier call standing.
TEST_F(CadSdk, TheLastReturnCallSetsTheResult) {
    const SdkPoint point = {1, 2, 3};
    const struct {
        const char* name;
        std::function<void()> body;
        const char* expected;
    } cases[] = {
        {"no return call", [] {}, "nil"},
        {"T", [] { acedRetT(); }, "T"},
        {"integer", [] { acedRetInt(70000); }, "70000"},
        {"real", [] { acedRetReal(2.5); }, "2.5"},
        {"string", [] { acedRetStr(u"x\u00e9"); }, "\"x\xc3\xa9\""},
        {"last wins",
         [] {
             acedRetT();
             acedRetNil();
         },
         "nil"},
        {"nil then value",
         [] {
             acedRetNil();
             acedRetInt(3);
         },
         "3"},
        {"flat list",
         [&] {
             // A chain without outer brackets is still returned as a list, and the point in it
             // becomes a nested list of three reals. The closing 0 ends the variable arguments.
             ResultList list(acutBuildList(RTSHORT, 1, RTSTR, u"a", RT3DPOINT, point, 0));
             acedRetList(list.get());
         },
         "(1 \"a\" (1.0 2.0 3.0))"},
        {"bracketed list",
         [] {
             // Outer brackets stand for the returned list itself and add no level: the value is (1
             // (T)), not ((1 (T))).
             ResultList list(acutBuildList(RTLB, RTSHORT, 1, RTLB, RTT, RTLE, RTLE, 0));
             acedRetList(list.get());
         },
         "(1 (T))"},
        {"dotted pair",
         [] {
             ResultList list(acutBuildList(RTLB, RTSTR, u"a", RTDOTE, RTREAL, 2.0, RTLE, 0));
             acedRetList(list.get());
         },
         "(\"a\" . 2.0)"},
        {"unclosed bracket",
         [] {
             // T is set first so that nil can only come from the broken list replacing it, not
             // from the absence of a result.
             acedRetT();
             ResultList list(acutBuildList(RTLB, RTSHORT, 1, 0));
             acedRetList(list.get());
         },
         "nil"},
        {"stray closing bracket",
         [] {
             ResultList list(acutBuildList(RTSHORT, 1, RTLE, 0));
             acedRetList(list.get());
         },
         "nil"},
        {"dot outside a list",
         [] {
             ResultList list(acutBuildList(RTSHORT, 1, RTDOTE, RTSHORT, 2, 0));
             acedRetList(list.get());
         },
         "nil"},
        {"unknown name",
         [] {
             // No selection set has this number, so the name cannot be turned back into a value.
             const SdkName name = {987654, 0};
             acedRetName(name, RTPICKS);
         },
         "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probeBody = c.body;
        EXPECT_EQ(eval("(probe)"), c.expected);
    }
}

// Escapes are decoded on the way in, where two that form a surrogate pair become one character. On
// the way out, a surrogate without its partner becomes escape text.
TEST_F(CadSdk, StringsCrossInUtf16WithEscapesDecodedAndLoneSurrogatesEscaped) {
    std::u16string seen;
    probeBody = [&] {
        seen = acedGetArgs()->value.text;
        // 0xD800 is the first half of a pair and is followed by a letter, so it has no valid UTF-8
        // form.
        const char16_t lone[] = {u'a', 0xD800, u'b', 0};
        acedRetStr(lone);
    };
    // Two levels of quoting apply: four backslashes here are two in the Lisp source and one in the
    // string the plug-in receives. The printed result doubles its backslash in the same way.
    EXPECT_EQ(eval("(probe \"\\\\U+00E9\\\\U+D83D\\\\U+DE00\")"), "\"a\\\\U+D800b\"");
    EXPECT_EQ(seen, u"\u00e9\U0001F600");
    // The escape is real text of seven characters, so with the letters around it the length is 1 +
    // 7 + 1 = 9.
    EXPECT_EQ(eval("(strlen (probe \"x\"))"), "9");
}

TEST_F(CadSdk, EachNestedCallKeepsItsOwnCodeArgumentsAndResult) {
    std::string outer;
    probeBody = [&] {
        // Both Lisp functions run this same body. Code 7 belongs to probe-b and 0 to probe, and
        // without the branch the nested call would call itself without end.
        if (acedGetFunCode() == 7) {
            acedRetStr(u"inner");
            return;
        }
        // Set before the nested call, so that 1 as the final value shows that the inner string did
        // not overwrite it.
        acedRetInt(1);
        const std::string inner = eval("(probe-b 2)");
        // Code and arguments are read after the nested call has returned, when they must again be
        // those of the outer one.
        outer = std::to_string(acedGetFunCode()) + " " + describe(acedGetArgs()) + " " + inner;
    };
    EXPECT_EQ(eval("(probe 5)"), "1");
    EXPECT_EQ(outer, "0 5003:5 \"inner\"");
}

// Text posted during a call is held back, and the return of a nested call does not release it.
TEST_F(CadSdk, PostedInputRunsOnceTheOutermostCallHasReturned) {
    std::string seenInside;
    probeBody = [&] {
        if (acedGetFunCode() == 7) {
            acedPostCommand(u"(setq order (cons \"inner\" order)) ");
            return;
        }
        acedPostCommand(u"(setq order (cons \"outer\" order)) ZOOM E ");
        eval("(probe-b)");
        // Read after probe-b has returned but with probe still running, so neither posted text may
        // have had an effect yet.
        seenInside = eval("order");
    };
    eval("(setq order nil)");
    eval("(probe)");
    EXPECT_EQ(seenInside, "nil");
    // cons adds at the front, so this order means that the outer text, posted first, also ran
    // first.
    EXPECT_EQ(eval("order"), "(\"inner\" \"outer\")");
    ASSERT_FALSE(host().currentDocument()->commands().empty());
    EXPECT_EQ(host().currentDocument()->commands().back().name, "ZOOM");
    // Outside a call at once.
    acedPostCommand(u"(setq order 1) ");
    EXPECT_EQ(eval("order"), "1");
}

TEST_F(CadSdk, APlugInIsNotUnloadedWhileOneOfItsFunctionsRuns) {
    std::string inside;
    // The second argument is what arxunload returns on failure in place of raising an error.
    probeBody = [&] { inside = SdkTestHost::eval("(arxunload \"sdk_probe_plugin.so\" 'refused)"); };
    EXPECT_EQ(eval("(probe)"), "nil");
    EXPECT_EQ(inside, "REFUSED");
    EXPECT_EQ(host().modules().size(), 1u);
    // With the call finished, the same request succeeds and returns the name it was given.
    EXPECT_EQ(eval("(arxunload \"sdk_probe_plugin.so\")"), "\"sdk_probe_plugin.so\"");
}

TEST_F(CadSdk, SelectionSetsKeepTheirIdentityAcrossCalls) {
    probeBody = [] {
        SdkName set;
        // A name is an array and cannot be assigned, so it is copied whole out of the argument
        // list.
        std::memcpy(set, acedGetArgs()->value.name, sizeof set);
        acedRetName(set, RTPICKS);
    };
    // eq compares identity, so a new set with the same members would not pass.
    EXPECT_EQ(eval("(progn (setq s (ssadd)) (eq s (probe s)))"), "T");
}

TEST_F(CadSdk, FunctionsAreDefinedPerDrawingAndGoWithIt) {
    cadhost::lisp::CadSession& first = *host().currentDocument();
    cadhost::lisp::CadSession& second = host().openDocument();
    // This drawing was opened after the plug-in was loaded and still has both functions.
    EXPECT_EQ(host().functions(second).size(), 2u);
    probeBody = [] { acedRetT(); };
    EXPECT_EQ(eval("(probe)"), "T");
    // eval runs in the current drawing, so the switch is what makes the next call test the first
    // drawing's definitions.
    host().activateDocument(first);
    EXPECT_EQ(host().currentDocument(), &first);
    EXPECT_EQ(eval("(probe-b)"), "T");
    host().closeDocument(first);
    EXPECT_EQ(host().currentDocument(), &second);
    EXPECT_EQ(host().documents().size(), 1u);
}

TEST_F(CadSdk, UnloadingSendsTheUnloadsAndTakesTheFunctions) {
    // The second drawing shows that unloading and loading reach the drawings that are open, not
    // just the current one.
    cadhost::lisp::CadSession& second = host().openDocument();
    std::string error;
    ASSERT_TRUE(host().unload(SDK_PROBE_PLUGIN, error)) << error;
    EXPECT_TRUE(host().functions(second).empty());
    EXPECT_EQ(eval("(probe)"), "error: no function definition: PROBE");
    EXPECT_FALSE(host().unload(SDK_PROBE_PLUGIN, error));
    EXPECT_NE(error.find("not loaded"), std::string::npos);
    // Adjacent literals join here, so the path is quoted once as Lisp source and once as the
    // printed result.
    EXPECT_EQ(eval("(arxload \"" SDK_PROBE_PLUGIN "\")"), "\"" SDK_PROBE_PLUGIN "\"");
    EXPECT_EQ(host().functions(second).size(), 2u);
    // The plug-in was loaded by its path, yet its file name alone is enough to find it.
    EXPECT_EQ(eval("(arxunload \"sdk_probe_plugin.so\")"), "\"sdk_probe_plugin.so\"");
    EXPECT_EQ(eval("(arxunload \"sdk_probe_plugin.so\" 'missing)"), "MISSING");
}

TEST_F(CadSdk, LibrariesThatAreNoWorkingPlugInAreRefusedWithAReason) {
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {SDK_PROBE_NO_VERSION, "acrxEntryPoint without acrxGetApiVersion"},
        {SDK_PROBE_FAILING_INIT, "its initialisation failed"},
        {SDK_LIBRARY, "no entry point of a known host family"},
        {"/nonexistent/plugin.dll", "cannot be loaded"},
        {SDK_PROBE_PLUGIN, "already loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(host().load(c.path, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // What remains is the plug-in from SetUp: a refused library leaves no entry, and loading the
    // same one again adds none.
    EXPECT_EQ(host().modules().size(), 1u);
    EXPECT_EQ(eval("(arxload \"/nonexistent/plugin.dll\" nil)"), "nil");
    // Finding the text at position 0 makes this a test of how the message starts.
    EXPECT_EQ(eval("(arxload \"/nonexistent/plugin.dll\")").rfind("error: ARXLOAD failed", 0), 0u);
}

TEST_F(CadSdk, BuildListMakesTheListAndRefusesAnUnknownType) {
    const SdkName name = {5, 0};
    // The arguments are variable, so a value must have the C++ type that its code announces; the
    // cast makes that explicit for RTLONG.
    ResultList list(acutBuildList(RTSHORT, 7, RTLONG, std::int32_t(70000), RTREAL, 0.5, RTSTR, u"t",
                                  RTENAME, name, RTNIL, 0));
    EXPECT_EQ(describe(list.get()), "5003:7 5010:70000 5001:0.5 5005:t 5006:name 5019");
    // The valid entry before the unknown type is not returned as a partial list.
    EXPECT_EQ(acutBuildList(RTSHORT, 1, 4242, 0), nullptr);
}

// No Lisp call is running here, so there are no arguments to read, no result to set and no point
// at which a function may be defined.
TEST_F(CadSdk, CallsOutsideALispCallFail) {
    EXPECT_EQ(acedGetArgs(), nullptr);
    EXPECT_EQ(acedGetFunCode(), RTERROR);
    EXPECT_EQ(acedRetT(), RTERROR);
    EXPECT_EQ(acedDefun(u"stray", 1), RTERROR);
}

} // namespace

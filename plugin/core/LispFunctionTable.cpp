/*
 * Ties LISP function names to their C++ handlers through a single constant table. The index of an
 * entry is the code given to the host when the name is defined; at a call the host hands that code
 * back, and the dispatch uses it as the index. Defining and undefining walk the same table, so
 * names and codes match in both.
 */
#include "LispFunctionTable.h"

#include "CadSdk.h"
#include "LispHandlers.h"

namespace sorvan::plugin {

namespace {

// Without a handler argument the name is still defined in the host and answers nil through
// notBuiltYet.
constexpr LispFunctionEntry entry(const char16_t* name, LispHandler handler = notBuiltYet) {
    return {name, handler, 0, -1};
}

} // namespace

// The array size is fixed by lispFunctionCount: one entry too many does not compile, while one too
// few leaves a null name and handler at the end. Change both together.
const std::array<LispFunctionEntry, lispFunctionCount> lispFunctionTable = {
    // clang-format off
    entry(u"qvse", qvse),
    entry(u"qvec", qvec),
    entry(u"qvfr", qvfr),
    entry(u"qvfd", qvfd),
    entry(u"qvfc", qvfc),
    entry(u"qvip", qvip),
    entry(u"qvcp", qvcp),
    entry(u"qvsp", qvsp),
    entry(u"qvfe", qvfe),
    entry(u"qvad", qvad),
    entry(u"qvee", qvee),
    entry(u"qvke", qvke),
    entry(u"qvdm"),
    entry(u"qvdb"),
    entry(u"qvif", qvif),
    entry(u"qvdf", qvdf),
    entry(u"qvfl"),
    entry(u"qvpr", qvpr),
    entry(u"qvto", qvto),
    entry(u"qvtp", qvtp),
    entry(u"qvvp", qvvp),
    entry(u"qvpi", qvpi),
    entry(u"qvfi", qvfi),
    entry(u"qvfx", qvfx),
    entry(u"qvfp", qvfp),
    entry(u"qvap"),
    entry(u"qvat"),
    entry(u"qvjc"),
    entry(u"qvze", qvze),
    entry(u"qvzp", qvzp),
    entry(u"qvsz", qvsz),
    entry(u"qvop"),
    entry(u"qvsl"),
    entry(u"qvjp"),
    entry(u"qvis"),
    entry(u"qvlf", qvlf),
    entry(u"qvvm", qvvm),
    entry(u"qvpe", qvpe),
    entry(u"qvgp", qvgp),
    entry(u"qvwp", qvwp),
    entry(u"qvwc", qvwc),
    entry(u"qvwm", qvwm),
    entry(u"qvdp", qvdp),
    entry(u"qvcz"),
    entry(u"qvcd"),
    entry(u"qvgl", qvgl),
    entry(u"qvwl", qvwl),
    entry(u"qvlm", qvlm),
    entry(u"qvla", qvla),
    entry(u"qvlb", qvlb),
    entry(u"qvcm", qvcm),
    entry(u"qvrt", qvrt),
    entry(u"qvlr", qvlr),
    entry(u"qvow", qvow),
    entry(u"qvcw", qvcw),
    entry(u"qvlw", qvlw),
    entry(u"qvmc", qvmc),
    entry(u"qvch", qvch),
    // clang-format on
};

void defineLispFunctions() {
    for (std::size_t code = 0; code < lispFunctionTable.size(); ++code) {
        acedDefun(lispFunctionTable[code].name, short(code));
    }
}

void undefineLispFunctions() {
    for (std::size_t code = 0; code < lispFunctionTable.size(); ++code) {
        acedUndef(lispFunctionTable[code].name, short(code));
    }
}

void dispatchLispFunction() {
    const int code = acedGetFunCode();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (code >= 0 && std::size_t(code) < lispFunctionTable.size()) {
        lispFunctionTable[std::size_t(code)].handler();
    }
}

// Returns RTNORM with nil, so a call is no error to the LISP program.
int notBuiltYet() {
    acedRetNil();
    return RTNORM;
}

} // namespace sorvan::plugin

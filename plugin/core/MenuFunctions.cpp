// The menu-list and menu-package functions: a menu-definition file loaded
// into the two menu lists, their entries, and the package built from them.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "CuixBuilder.h"
#include "HostServices.h"
#include "LineFiles.h"
#include "LispHandlers.h"
#include "PluginState.h"

#include <SdkDesktop.h>

#include <array>

namespace sorvan::plugin {

namespace {

// Entry n (from 1) of the list as the result; "" for any other argument.
int returnListEntry(const std::vector<std::u16string>& list) {
    ArgumentReader args;
    std::int16_t number = 0;
    if (args.integer(number) && number >= 1 && std::size_t(number) <= list.size()) {
        acedRetStr(list[std::size_t(number - 1)].c_str());
    } else {
        acedRetStr(u"");
    }
    return RTNORM;
}

} // namespace

int qvlm() {
    acedRetNil();
    ArgumentReader args;
    std::u16string name;
    std::int16_t firstLine = 0;
    if (!args.text(name) || name.empty() || !args.integer(firstLine)) {
        return RTERROR;
    }
    PluginState& state = pluginState();
    std::array<char16_t, 4096> found{};
    if (acedFindFile(name.c_str(), found.data(), found.size()) != RTNORM) {
        state.MenuList1.clear();
        state.MenuList2.clear();
        return RTERROR;
    }
    LoadMenuLists(found.data(), firstLine, state.MenuList1, state.MenuList2);
    return state.MenuList1.empty() ? RTERROR : RTNORM;
}

int qvla() {
    return returnListEntry(pluginState().MenuList1);
}

int qvlb() {
    return returnListEntry(pluginState().MenuList2);
}

int qvcm() {
    acedRetNil();
    ArgumentReader args;
    // The host version is a release number like 230000: it alone is read at
    // full width.
    std::int16_t hostKind = 0, startIndex = 0;
    std::int32_t hostVersion = 0;
    std::u16string menuLayout, toolbarLayout, ribbonLayout, templatePackage, output, suffix;
    bool ribbon = false, hideToolbars = false;
    if (!args.integer(hostKind) || !args.longInteger(hostVersion) || !args.text(menuLayout) ||
        !args.text(toolbarLayout) || !args.text(ribbonLayout) || !args.text(templatePackage) ||
        !args.text(output) || !args.text(suffix) || !args.switchValue(ribbon) ||
        !args.switchValue(hideToolbars) || !args.integer(startIndex)) {
        return RTERROR;
    }
    const PluginState& state = pluginState();
    CCuixBuilder builder;
    builder.Init(menuLayout, toolbarLayout, ribbonLayout, templatePackage, output, suffix,
                 ribbon ? 1 : 0, hideToolbars ? 1 : 0, startIndex, WindowDpi(adsw_acadMainWnd()),
                 hostKind, hostVersion);
    if (builder.Build(u"Sorvan", u"SRN", state.MenuList1, state.MenuList2) == CuixDone) {
        acedRetT();
    }
    return RTNORM;
}

} // namespace sorvan::plugin

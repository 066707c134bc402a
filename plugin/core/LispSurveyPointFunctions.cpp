// Survey-point functions: the drawing's survey points loaded and forgotten,
// and the sibling product's inserts deleted with their companions.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "ExtendedData.h"
#include "HostServices.h"
#include "LispHandlers.h"
#include "MainProgramSession.h"
#include "PluginState.h"
#include "SurveyPoints.h"

#include <array>

namespace sorvan::plugin {

namespace {

// The inserts of the block named, or false when the selection failed.
bool selectInserts(std::u16string_view blockName, SdkName set) {
    // Both groups must match, and the "X" mode searches the whole drawing without asking the user.
    // On true the caller owns the set and must free it.
    GroupList filter;
    filter.text(0, u"INSERT").text(2, blockName);
    return acedSSGet(u"X", nullptr, nullptr, filter.get(), set) == RTNORM;
}

void deleteWithCompanions(const SdkName insert) {
    SetCurrentEntity(insert, 1);
    std::array<SdkName, 4> companions = {};
    std::array<int, 4> found = {};
    // The companions are read from the insert while it still exists; it is deleted last.
    ReadSiblingCompanions(companions, found);
    ReleaseCurrentEntity();
    for (std::size_t i = 0; i < companions.size(); ++i) {
        if (found[i]) {
            acdbEntDel(companions[i]);
        }
    }
    acdbEntDel(insert);
}

} // namespace

// (qvif block tolerance prefix codes): the loaded points and the code filter stay until qvdf
// clears them.
int qvif() {
    acedRetNil();
    ResetCodeFilter();
    ArgumentReader args;
    std::u16string blockName;
    double tolerance = 0.0;
    std::u16string prefix;
    std::vector<std::u16string> codes;
    if (!args.text(blockName) || !args.real(tolerance)) {
        return RTERROR;
    }
    pluginState().AlignmentMatchTolerance = tolerance;
    if (!args.text(prefix)) {
        return RTERROR;
    }
    SetCodePrefix(prefix);
    if (!args.textListOrNil(codes)) {
        return RTERROR;
    }
    for (const std::u16string& code : codes) {
        if (!code.empty()) {
            AddFilterCode(code);
        }
    }
    SetBlockNameFilter(blockName, tolerance);
    // Comes last because the code prefix, codes and block name set above decide which inserts
    // count.
    LoadPointsFromInserts(1);
    return RTNORM;
}

int qvdf() {
    acedRetNil();
    ClearPointList();
    ClearCodeFilter();
    return RTNORM;
}

// (qvdp block): deletes every insert of the block with its companions. A user's break answers an
// error, and what was deleted by then stays deleted.
int qvdp() {
    acedRetNil();
    ArgumentReader args;
    std::u16string blockName;
    SdkName set = {0, 0};
    if (!args.text(blockName)) {
        return RTERROR;
    }
    if (!selectInserts(blockName, set)) {
        // The host finds no insert of that block.
        return RTNORM;
    }
    std::int32_t count = 0;
    acedSSLength(set, &count);
    ProgressStart(u"", count, 1);
    SetRegisteredApp(siblingApplication);
    ResetUserBreakTest(kBreakInterval);
    // Counting upwards is fine here, unlike in removeFromSet: erasing an entity from the drawing
    // does not take it out of the set, so the indexes hold.
    for (std::int32_t index = 0; index < count; ++index) {
        ProgressStep();
        SdkName insert = {0, 0};
        if (acedSSName(set, index, insert) == RTNORM) {
            deleteWithCompanions(insert);
        }
        // Tested between inserts, so a break never separates an insert from its companions.
        if (UserBreakThrottled()) {
            ProgressEnd();
            // The host allows only a limited number of open selection sets, so the early exit
            // frees this one too.
            acedSSFree(set);
            return RTERROR;
        }
    }
    ProgressEnd();
    acedSSFree(set);
    return RTNORM;
}

} // namespace sorvan::plugin

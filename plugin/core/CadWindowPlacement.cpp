// The CAD main window parked in the upper 60 percent of the work area while
// the main program's preview runs, and put back afterwards.
#include "CadSdk.h"
#include "HostServices.h"
#include "MainProgramSession.h"
#include "SdkDesktop.h"

namespace sorvan::plugin {

namespace {

// The frame is the parent of the drawing window; without either window nothing happens.
void maximiseDrawingFrame(platform::HostDesktop& desktop) {
    platform::HostWindow* view = desktop.findWindow(adsw_acadDocWnd());
    if (!view) {
        return;
    }
    if (platform::HostWindow* frame = desktop.findWindow(view->window().info().parent)) {
        frame->show(platform::ShowState::Maximized);
    }
}

} // namespace

// Stores the placement before moving anything, so a restore can bring back both position and show
// state. Returns 0 when there is no main window or the move is refused. PlacementSaved is not set
// here.
int SaveCadWindowPlacement(int correctBorders, int hostVersion) {
    MainProgramSession& session = mainProgramSession();
    platform::HostWindow* main = cadMainWindow();
    if (!main) {
        return 0;
    }
    const platform::WindowRect rect = main->rect();
    // Some host versions' main window needs the correction whatever the caller says.
    const bool corrected = IsVersionInRange(correctBorders, hostVersion) == 1;
    // Half the width the frame adds: 1016 outside and 1000 inside give 8. With the area's left at
    // 0, the window then spans -7 to 1023.
    const int border = corrected ? (rect.width() - main->clientRect().width()) / 2 : 0;
    session.SavedPlacement = main->placement();

    const platform::WindowRect area = main->desktop().workArea();
    // Multiplied before dividing, as 6 / 10 alone is 0 in integers; 1040 gives 624.
    const int height = (area.bottom - area.top) * 6 / 10;
    platform::WindowPlacement parked = session.SavedPlacement;
    // A maximised window would not take up its normal position.
    parked.state = platform::ShowState::Normal;
    parked.normalPosition.top = area.top;
    if (!corrected) {
        parked.normalPosition.left = area.left;
        parked.normalPosition.right = area.left + rect.width();
        parked.normalPosition.bottom = area.top + height;
    } else {
        parked.normalPosition.left = area.left - border + 1;
        parked.normalPosition.right = area.left + rect.width() + border - 1;
        parked.normalPosition.bottom = area.top + height + border;
    }
    if (!main->setPlacement(parked)) {
        return 0;
    }
    maximiseDrawingFrame(main->desktop());
    return 1;
}

int RestoreCadWindowPlacement() {
    MainProgramSession& session = mainProgramSession();
    platform::HostWindow* main = cadMainWindow();
    if (!main || !main->setPlacement(session.SavedPlacement)) {
        return 0;
    }
    // Cleared only on success, so after a failed restore the flag still asks for one.
    session.PlacementSaved = 0;
    return 1;
}

} // namespace sorvan::plugin

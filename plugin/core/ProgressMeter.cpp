// The status-bar progress meter: positions 0 to 99 of a range of 100.
#include "EntityBuilders.h"
#include "PluginState.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sorvan::plugin {

// For 400 steps the increment is 0.25 and percentPerStep is raised to 1, so the meter moves at
// every fourth step; for 50 steps both are 2 and each step moves it by 2.
void ProgressStart(std::u16string_view label, int count, int mode) {
    ProgressState& progress = pluginState().progress;
    const double n = count <= 0 ? 100.0 : double(count);
    progress.percentPerStep = std::max(100.0 / n, 1.0);
    const double hundredths = n / 100.0 < 1e-8 ? 1.0 : n / 100.0;
    progress.increment = 1.0 / hundredths;
    const std::u16string text(label);
    if (mode == 1) {
        progress.accumulated = 0.0;
        progress.shownSteps = 0;
    }
    acedSetStatusBarProgressMeter(text.c_str(), 0, 100);
    // Goes back one shown step and repeats it, so that the new label appears with the position
    // reached before.
    if (mode == 0) {
        progress.shownSteps -= 1;
        progress.accumulated -= progress.increment;
        ProgressStep();
    }
}

void ProgressStep() {
    ProgressState& progress = pluginState().progress;
    progress.accumulated += progress.increment;
    // At most one move per call, however large the increment is.
    if (progress.accumulated > progress.shownSteps) {
        progress.shownSteps += 1;
        const long position = std::lround(progress.shownSteps * progress.percentPerStep);
        if (position >= 1 && position <= 100) {
            acedSetStatusBarProgressMeterPos(int(position - 1));
        }
    }
}

void ProgressEnd() {
    acedRestoreStatusBar();
}

} // namespace sorvan::plugin

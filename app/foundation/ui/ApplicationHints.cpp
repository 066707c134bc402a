/*
 * Keeps the three hint times in one static built on first use, which the setters overwrite and the
 * getters read at each call.
 */
#include "ApplicationHints.h"

namespace {

struct HintPauses {
    int pause = 500;
    int shortPause = 50;
    int hidePause = 2500;
};

HintPauses& pauses() {
    static HintPauses values;
    return values;
}

} // namespace

namespace ApplicationHints {

int HintPause() {
    return pauses().pause;
}
void SetHintPause(int milliseconds) {
    pauses().pause = milliseconds;
}
int HintShortPause() {
    return pauses().shortPause;
}
void SetHintShortPause(int milliseconds) {
    pauses().shortPause = milliseconds;
}
int HintHidePause() {
    return pauses().hidePause;
}
void SetHintHidePause(int milliseconds) {
    pauses().hidePause = milliseconds;
}

// The first pause keeps its value, 500 ms unless set otherwise.
void SetStartupHintPauses() {
    SetHintShortPause(75);
    SetHintHidePause(16000);
}

} // namespace ApplicationHints

/*
 * Keeps two window handles for the whole process in file-local variables, reached only through the
 * getters and setters; callers must expect 0 before a setter has run.
 */
#include "ProgramWindows.h"

namespace {

platform::WindowHandle applicationWindow = 0;
platform::WindowHandle mainFormWindow = 0;

} // namespace

platform::WindowHandle ApplicationWindow() {
    return applicationWindow;
}

void SetApplicationWindow(platform::WindowHandle window) {
    applicationWindow = window;
}

platform::WindowHandle MainFormWindow() {
    return mainFormWindow;
}

void SetMainFormWindow(platform::WindowHandle window) {
    mainFormWindow = window;
}

platform::WindowHandle MainFormOrApplicationWindow() {
    return mainFormWindow != 0 ? mainFormWindow : applicationWindow;
}

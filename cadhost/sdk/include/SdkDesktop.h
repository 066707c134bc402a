// The host's windows and desktop as a plug-in reaches them: the main window
// and the current drawing's view window, the desktop of the host's thread
// (window procedures, mouse hooks, foreground, the monitor's work area),
// message boxes that the host's scripted user answers, and desktop calls that
// a plug-in looks up by name because not every desktop has them.
#pragma once

#include "HostWindows.h"

#include <cstdint>

extern "C" {

// A window handle (the platform's WindowHandle); 0 is none.
typedef std::uint64_t SdkWindow;

// The host's main window and the current drawing's view window; 0 while the
// host shows no windows.
SdkWindow adsw_acadMainWnd();
SdkWindow adsw_acadDocWnd();

// Answers of a message box.
enum SdkMessageBoxAnswer : int {
    SdkAnswerOk = 1,
    SdkAnswerCancel = 2,
    SdkAnswerYes = 6,
    SdkAnswerNo = 7
};

// Shows a message box over `owner` and gives the user's answer.
int sdkMessageBox(SdkWindow owner, const char16_t* text, const char16_t* caption, unsigned buttons);

// A desktop call by its name, null when this desktop lacks it:
// "GetDpiForWindow", unsigned (SdkWindow), the window's dots per inch.
void* sdkDesktopCall(const char* name);
typedef unsigned (*SdkDpiForWindow)(SdkWindow window);

} // extern "C"

// The desktop of the host's thread; nullptr while the host shows no windows.
platform::HostDesktop* sdkDesktop();

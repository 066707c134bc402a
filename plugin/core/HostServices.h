// Small services of the host that the plug-in's code shares: typed input
// posted to the command line, the CAD windows' work area, DPI and handle
// text, the host versions whose windows need a border correction, the
// throttled test for a user's break, and files found on the support path.
#pragma once

#include "SdkDesktop.h"

#include <string>
#include <string_view>

namespace sorvan::plugin {

// Hands a text to the host as typed input, run once the current LISP call
// has returned; a text longer than 255 UTF-16 units is cut there. 0 for an
// empty text, else 1.
int PostCommandText(std::u16string_view text);

// The work area of the monitor nearest to the window; an empty rectangle
// when the host shows no such window.
platform::WindowRect MonitorWorkArea(SdkWindow window);
// The window's dots per inch as the desktop's "GetDpiForWindow" gives them;
// 96 when the desktop lacks the call or gives nothing usable.
int WindowDpi(SdkWindow window);
// The CAD main window's handle as unsigned decimal digits of its low 32 bits.
std::u16string CadMainWindowText();
// 1 when flag is not 0 or the version lies from 210000 to 230100.
int IsVersionInRange(int flag, int version);
// Starts the throttled test for a user's break (UserBreakThrottled) anew,
// asking the host on every interval-th call.
void ResetUserBreakTest(int interval);
// The interval long loops ask the host at: every this many items.
inline constexpr int kBreakInterval = 100;

// The full path of a file on the host's support path; false when not found.
bool FindOnSupportPath(std::u16string_view name, std::u16string& found);
// A picture file on the support path: the name itself, else its folder and
// base name with ".bmp", ".jpg", ".pcx", ".png", ".tga", ".tif" or ".gif" in
// that order. 1 and the path found, or 0 and the name unchanged in path.
int FindPictureFile(std::u16string_view name, std::u16string& path);

} // namespace sorvan::plugin

/*
 * Wraps single host and desktop calls so that callers get a plain fallback instead of a host
 * error: 0, false, an empty rectangle or 96 DPI. The functions stand alone except for two links.
 * FindPictureFile is a series of FindOnSupportPath searches, and ResetUserBreakTest writes
 * counters in the main program's session, which outlive the call.
 */
#include "HostServices.h"

#include "CadSdk.h"
#include "FilePaths.h"
#include "FormatWideString.h"
#include "MainProgramSession.h"

#include <array>

namespace sorvan::plugin {

namespace {

// The host's command-line buffer holds this many units and its end.
constexpr std::size_t kMaxPostedUnits = 255;
constexpr int kDefaultDpi = 96;
// Beyond this a desktop's answer is no DPI.
constexpr unsigned kLargestDpi = 100000;
constexpr int kFirstBorderedVersion = 210000;
constexpr int kLastBorderedVersion = 230100;
// The longest path a support-path search gives.
constexpr std::size_t kMaxFoundPath = 4096;

// The order is the search order, so with both a .bmp and a .png present the .bmp is found.
constexpr const char16_t* kPictureExtensions[] = {u".bmp", u".jpg", u".pcx", u".png",
                                                  u".tga", u".tif", u".gif"};

} // namespace

int PostCommandText(std::u16string_view text) {
    if (text.empty()) {
        return 0;
    }
    // The copy also supplies the terminating zero that a string_view does not promise; 300 units
    // become the first 255.
    const std::u16string buffer(text.substr(0, kMaxPostedUnits));
    acedPostCommand(buffer.c_str());
    return 1;
}

platform::WindowRect MonitorWorkArea(SdkWindow window) {
    platform::HostDesktop* desktop = sdkDesktop();
    return desktop && desktop->findWindow(window) ? desktop->workArea() : platform::WindowRect{};
}

int WindowDpi(SdkWindow window) {
    // The call is looked up by name at run time, so a desktop without it yields null and the
    // default DPI.
    const auto dpiForWindow = reinterpret_cast<SdkDpiForWindow>(sdkDesktopCall("GetDpiForWindow"));
    const unsigned dpi = dpiForWindow ? dpiForWindow(window) : 0;
    return dpi > 0 && dpi <= kLargestDpi ? int(dpi) : kDefaultDpi;
}

std::u16string CadMainWindowText() {
    std::u16string digits;
    // Windows handles carry 32 significant bits, so the low half still identifies the window.
    FormatWideString(digits, u"%u", unsigned(adsw_acadMainWnd() & 0xFFFFFFFFu));
    return digits;
}

int IsVersionInRange(int flag, int version) {
    // Both bounds count: with flag 0, version 230100 gives 1 and 230101 gives 0.
    return flag != 0 || (version >= kFirstBorderedVersion && version <= kLastBorderedVersion) ? 1
                                                                                              : 0;
}

void ResetUserBreakTest(int interval) {
    MainProgramSession& session = mainProgramSession();
    session.BreakCounter = 0;
    session.BreakLimit = interval;
}

bool FindOnSupportPath(std::u16string_view name, std::u16string& found) {
    if (name.empty()) {
        return false;
    }
    const std::u16string text(name);
    std::array<char16_t, kMaxFoundPath> path = {};
    if (acedFindFile(text.c_str(), path.data(), path.size()) != RTNORM) {
        return false;
    }
    // Assigned only on success, so a failed search leaves the caller's string as it was.
    found = path.data();
    return true;
}

int FindPictureFile(std::u16string_view name, std::u16string& path) {
    path = std::u16string(name);
    if (FindOnSupportPath(name, path)) {
        return 1;
    }
    const PathPieces pieces = SplitPath(name);
    // The given extension is dropped before the others are tried: a missing "logo.gif" is searched
    // as "logo.bmp" first.
    const std::u16string stem = pieces.drive + pieces.folder + pieces.baseName;
    for (const char16_t* extension : kPictureExtensions) {
        if (FindOnSupportPath(stem + extension, path)) {
            return 1;
        }
    }
    path = std::u16string(name);
    return 0;
}

} // namespace sorvan::plugin

// The SDK's window calls and the desktop a plug-in reaches (SdkDesktop.h).
#include "SdkDesktop.h"
#include "SdkHost.h"
#include "SdkText.h"

#include <cstring>

using cadhost::sdk::Host;

namespace {

constexpr unsigned defaultDpi = 96;

unsigned dpiForWindow(SdkWindow window) {
    // A handle the window system does not know gives 0, so a caller can tell it from a real
    // answer.
    return platform::windowSystem().isWindow(window) ? defaultDpi : 0;
}

std::string textOf(const char16_t* text) {
    return text ? cadhost::sdk::toLispText(text) : std::string();
}

} // namespace

SdkWindow adsw_acadMainWnd() {
    cadhost::sdk::HostWindowSet* windows = Host::instance().windows();
    // The handle is 0 until openWindows has made the window set.
    return windows ? windows->mainWindow().handle() : 0;
}

SdkWindow adsw_acadDocWnd() {
    Host& host = Host::instance();
    cadhost::sdk::HostWindowSet* windows = host.windows();
    // Needs both the window set and a current drawing; without either the answer is 0.
    return windows && host.currentDocument() ? windows->viewWindow(*host.currentDocument()) : 0;
}

int sdkMessageBox(SdkWindow, const char16_t* text, const char16_t* caption, unsigned) {
    Host& host = Host::instance();
    int answer = SdkAnswerCancel;
    // Nothing is shown and nobody is waited for. Each box uses up one prepared answer, and an
    // empty queue gives cancel.
    if (!host.messageBoxAnswers.empty()) {
        answer = host.messageBoxAnswers.front();
        host.messageBoxAnswers.pop_front();
    }
    host.report("messagebox " + textOf(caption) + ": " + textOf(text) + " -> " +
                std::to_string(answer));
    return answer;
}

void* sdkDesktopCall(const char* name) {
    // Only this name is known, and only while dpiAvailable is set. The caller must cast the
    // pointer back to a function taking an SdkWindow and returning unsigned.
    if (name && std::strcmp(name, "GetDpiForWindow") == 0 && Host::instance().dpiAvailable) {
        return reinterpret_cast<void*>(&dpiForWindow);
    }
    return nullptr;
}

platform::HostDesktop* sdkDesktop() {
    cadhost::sdk::HostWindowSet* windows = Host::instance().windows();
    // The desktop belongs to the window set, so the pointer must not be kept beyond it.
    return windows ? &windows->desktop() : nullptr;
}

/*
 * Holds the handles of the CAD main window and sends messages to it. SetCadHandleFromParam fills
 * CadMainWnd from the command line, and GetCadWindow prefers CadFoundWnd, the result of a search,
 * as long as that is still a window. SendCadMessage addresses CadMainWnd alone and goes through
 * SendCopyDataText, which checks the target, builds the message, sends it and logs a failure.
 * Preview windows are recognised by their class name among the top-level windows.
 */
#include "SendCAD.h"

#include "CadLinkLog.h"
#include "CadLinkMessage.h"
#include "IdentCAD.h"
#include "ProgramForm.h"
#include "ProgramWindows.h"
#include "StartPoint.h"
#include "WindowHelpers.h"
#include "WindowSystem.h"

QString CadMainWndText;
platform::WindowHandle CadMainWnd = 0;
platform::WindowHandle CadFoundWnd = 0;
TSendCadCmd* SendCadCmd = nullptr;
// SendCmdSaveCfg and SendCmdSetCfg both clear this flag and wait on it, so one confirmation serves
// either of them.
bool CfgSaveDone = false;
bool CfgLoadDone = false;
bool CfgAbort = false;

namespace {

constexpr std::chrono::milliseconds CommandPause(250);
const std::u16string PreviewClassName = u"TFormPrevProf";

platform::WindowSystem& windows() {
    return platform::windowSystem();
}

bool isLiveWindow(platform::WindowHandle window) {
    return window != 0 && windows().isWindow(window);
}

const char* statusText(platform::SendStatus status) {
    switch (status) {
    case platform::SendStatus::Delivered:
        return "delivered";
    case platform::SendStatus::NoWindow:
        return "the window is gone";
    case platform::SendStatus::TimedOut:
        return "no answer within the time-out";
    case platform::SendStatus::Dropped:
        return "dropped by the receiver";
    case platform::SendStatus::TooLong:
        return "too long";
    }
    // Reached only by a value outside the cases above. As the switch has no default, a compiler
    // can warn when a new status lacks its text.
    return "unknown";
}

void logUnsent(std::int32_t code, platform::WindowHandle target, platform::SendStatus status) {
    qCWarning(lcCadLink, "message %d to window %llu not sent: %s", code,
              static_cast<unsigned long long>(target), statusText(status));
}

} // namespace

platform::WindowHandle CadHandleFromParam(const QString& text) {
    if (text.isEmpty())
        return 0;
    platform::WindowHandle value = 0;
    for (const QChar ch : text) {
        // Digits only: a sign, a space or a hexadecimal prefix makes the whole text 0.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
        const auto digit = static_cast<platform::WindowHandle>(ch.unicode() - u'0');
        // Tested before multiplying, since unsigned overflow would wrap silently to another
        // handle. With 1844674407370955161 read so far, a final 5 still fits and gives the largest
        // 64-bit value, while a final 6 is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

void SetCadHandleFromParam(const QString& text) {
    CadMainWndText = text;
    CadMainWnd = CadHandleFromParam(text);
}

void StoreCadWindowCenter() {
    // Cleared first, so that each early exit below leaves no centre from an earlier call.
    ClearStartPoint();
    if (CadMainWnd == 0 || !windows().isVisible(CadMainWnd))
        return;
    // The rectangle can be missing although the window was visible a moment ago; the start point
    // then stays cleared. Edges at 100 and 1100 give the centre 600.
    if (const std::optional<platform::WindowRect> rect = windows().rect(CadMainWnd))
        SetStartPoint(QPoint((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2));
}

// Both handles are checked on every call, because the host can close its window at any time.
platform::WindowHandle GetCadWindow() {
    if (isLiveWindow(CadFoundWnd))
        return CadFoundWnd;
    if (isLiveWindow(CadMainWnd))
        return CadMainWnd;
    return 0;
}

platform::WindowHandle FindCadWindow(platform::WindowHandle exclude) {
    return FindWindowByTitleAndExe(exclude, CadNames, CadExeNames);
}

void SendCopyDataText(const QString& text, std::int32_t code, platform::WindowHandle target,
                      platform::WindowHandle sender, platform::Clock& clock) {
    if (!isLiveWindow(target))
        return;
    // An over-long text is refused as a whole instead of being cut, since half a command line
    // could do something else in the host.
    const std::optional<platform::Message> message = CadLinkMessage(target, sender, code, text);
    if (!message) {
        qCWarning(lcCadLink,
                  "message %d to window %llu refused: its text has %lld UTF-16 units, more "
                  "than %lld: %s",
                  code, static_cast<unsigned long long>(target),
                  static_cast<long long>(text.size()), static_cast<long long>(CadLinkMaxTextUnits),
                  qUtf8Printable(text.left(80)));
        return;
    }
    const platform::SendResult result = windows().send(*message);
    if (!result.sent())
        logUnsent(code, target, result.status);
    // The pause follows a failed send as well, but not a refused text or a dead target, which have
    // returned already.
    if (code == LinkCommandText)
        clock.sleepFor(CommandPause);
}

// Uses only the window named on the command line; one found by search gets nothing from here.
void SendCadMessage(const QString& text, std::int32_t code) {
    if (CadMainWnd != 0)
        SendCopyDataText(text, code, CadMainWnd, MainFormOrApplicationWindow());
}

void KeepAboveCadWindow() {
    const platform::WindowHandle mainWindow = MainFormWindow();
    if (!isLiveWindow(mainWindow) || !isLiveWindow(CadMainWnd))
        return;
    windows().request(CadMainWnd, platform::MessageType::PlaceBelow, mainWindow, mainWindow);
    // The request above orders the CAD window against the main form only, so another active form
    // is raised separately.
    ProgramForm* active = ProgramForm::activeForm();
    if (active && active != ProgramForm::mainForm())
        active->raise();
}

bool PrevProfWindowExists() {
    for (const platform::WindowHandle window : windows().topLevelWindows()) {
        if (windows().className(window) == PreviewClassName)
            return true;
    }
    return false;
}

void BroadcastPrevProfReload(platform::WindowHandle sender) {
    for (const platform::WindowHandle window : windows().topLevelWindows()) {
        if (window == sender || windows().className(window) != PreviewClassName)
            continue;
        // A failure is logged and the loop goes on, so one hanging preview does not keep the
        // notice from the others.
        const platform::SendResult result = windows().send(CadLinkReloadMessage(window, sender));
        if (!result.sent())
            logUnsent(LinkReloadConfig, window, result.status);
    }
}

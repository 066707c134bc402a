/*
 * Queues command lines for the CAD host and sends them one by one, paced by FTimer. AddCmd puts a
 * cancel line before each command; Execute takes lines from the front, passes them to
 * SendCopyDataText and pumps messages until the timer has run out. Handlers run by that pumping
 * may queue lines, call Execute again or delete the queue, so Execute checks the shared FAlive
 * flag after every pump and send. RefreshCadKind fills the global CadKind, from which
 * GetSelectCommand and UseLispCommands choose the form of a command.
 */
#include "SendCADQueue.h"

#include "CadLinkLog.h"
#include "CadLinkMessage.h"
#include "IdentCAD.h"
#include "MessagePumping.h"
#include "ProgramWindows.h"
#include "SendCAD.h"
#include "WindowHelpers.h"
#include "WindowSystem.h"

namespace {

constexpr std::chrono::milliseconds PacingInterval(350);
// How long one step of a wait sleeps between two rounds of pumping.
constexpr std::chrono::milliseconds PumpStep(10);

const QString CancelLine(3, QChar(0x1B));

bool isLiveWindow(platform::WindowHandle window) {
    return window != 0 && platform::windowSystem().isWindow(window);
}

} // namespace

TSendCadCmd::TSendCadCmd(QObject* owner, platform::WindowHandle ownerWindow, platform::Clock& clock)
    : QObject(owner), FClock(clock), FTimer(clock, PacingInterval),
      FSenderHnd(ownerWindow != 0 ? ownerWindow : MainFormOrApplicationWindow()) {
    // Like a timer component, it runs from its creation until its first tick.
    FTimer.Enable();
}

TSendCadCmd::~TSendCadCmd() {
    *FAlive = false;
    if (FIsExecute)
        qCWarning(lcCadLink, "command queue deleted while sending; lines left unsent: %lld",
                  static_cast<long long>(FComands.size()));
    else if (!FComands.isEmpty())
        qCWarning(lcCadLink,
                  "command queue deleted before its lines were sent; lines dropped: %lld",
                  static_cast<long long>(FComands.size()));
}

void TSendCadCmd::AddCmd(const QString& cmd) {
    if (cmd.isEmpty())
        return;
    // Two entries per command, so CmdCount grows by 2.
    FComands.append(CancelLine);
    FComands.append(cmd);
}

void TSendCadCmd::AddClearCmd() {
    FComands.append(CancelLine);
}

void TSendCadCmd::Execute() {
    // A search is made only when neither known handle is a window any more; its result is kept for
    // later calls.
    if (!isLiveWindow(CadMainWnd) && !isLiveWindow(CadFoundWnd))
        CadFoundWnd = FindCadWindow(MainFormWindow());
    const platform::WindowHandle target = GetCadWindow();
    const std::shared_ptr<bool> alive = FAlive;
    while (target != 0 && !FComands.isEmpty()) {
        FIsExecute = true;
        // Taken out before messages are pumped, so that a nested Execute cannot send the same line
        // again.
        const QString line = FComands.takeFirst();
        PumpMessages();
        if (!*alive)
            return;
        // Started before the send, so the 250 ms pause after a line counts towards the 350 ms:
        // when the timer starts here and the host answers at once, about 100 ms remain.
        FTimer.Enable();
        SendCopyDataText(line, LinkCommandText, target, FSenderHnd, FClock);
        // The members are gone once the flag is false, so the method leaves without touching them.
        if (!*alive)
            return;
        while (FTimer.Enabled()) {
            PumpMessages();
            if (!*alive)
                return;
            // Sleeps 10 ms at most, and only 4 ms when 4 ms are left.
            FClock.sleepFor(std::min(PumpStep, FTimer.Remaining()));
        }
    }
    // Has work to do when no CAD window was found: the unsent lines are dropped.
    FComands.clear();
    FIsExecute = false;
}

void TSendCadCmd::WinCadBringToTop() {
    const platform::WindowHandle window = GetCadWindow();
    if (window == 0)
        return;
    RestoreMinimizedWindow(window);
    ActivateWindow(window);
}

// A kind once identified is kept; while it is unknown, each call tries again.
void TSendCadCmd::RefreshCadKind() {
    if (CadKind == CadKindUnidentified)
        CadKind = IdentifyCad(GetCadWindow());
}

QString TSendCadCmd::GetSelectCommand() const {
    const QString select = QStringLiteral("._SELECT");
    const QString pickfirstSelect = QStringLiteral("._PSELECT");
    switch (CadKind) {
    case CadKindBricsCad:
        return select;
    case CadKindAutoCad:
        // Version 230100 gives "._SELECT", as does an unknown version; 200000 and 240000 lie
        // outside the range and give "._PSELECT".
        return CadVersion == 0 || (CadVersion >= 210000 && CadVersion <= 239999) ? select
                                                                                 : pickfirstSelect;
    default:
        return pickfirstSelect;
    }
}

// A BricsCAD window known only from the command line still gets plain command lines.
bool TSendCadCmd::UseLispCommands() const {
    return CadKind == CadKindBricsCad && isLiveWindow(CadFoundWnd);
}

#pragma once

#include "ClockTimer.h"
#include "WindowTypes.h"

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <memory>

// A first-in first-out queue of command lines for the CAD host, sent one at a
// time to the CAD main window, where the host runs each as if typed on its
// command line. Lines are paced: consecutive lines at least 350 ms apart, and
// 250 ms after the host has handled the previous one. Every command is queued
// after the cancel line (three ESC characters) that ends whatever the host was
// doing. The command texts depend on the kind and version of the CAD host.
//
// Entity handles (EntHnd) are the hexadecimal handle texts of drawing
// entities: 1 to 16 hexadecimal digits, anything else is refused, since the
// text ends up on the host's command line. Reals are world coordinates.
class TSendCadCmd : public QObject {
public:
    // The owner deletes the queue with itself. Lines are sent as `ownerWindow`
    // when the owner is a form with a published window, else as the main
    // form's window, else as the application window. Waits run on `clock`.
    explicit TSendCadCmd(QObject* owner = nullptr, platform::WindowHandle ownerWindow = 0,
                         platform::Clock& clock = platform::systemClock());
    // Queued lines that no Execute is sending are dropped (and logged); a
    // queue deleted from inside its own Execute makes that Execute stop.
    ~TSendCadCmd() override;

    int CmdCount() const { return static_cast<int>(FComands.size()); }
    bool IsExecute() const { return FIsExecute; }
    // The queued lines, the next to be sent first.
    const QStringList& Commands() const { return FComands; }
    platform::WindowHandle SenderHnd() const { return FSenderHnd; }

    // Queues the cancel line and then `cmd`; nothing for an empty `cmd`.
    void AddCmd(const QString& cmd);
    // Queues the cancel line alone.
    void AddClearCmd();
    void AddCmdZoomEnt(const QString& entHnd);
    void AddCmdSelEnt(const QString& entHnd);
    void AddCmdZoomSelEnt(const QString& entHnd);
    // The handle written as 8 upper-case hexadecimal digits.
    void AddCmdZoomSelEnt(std::int32_t entHnd);
    void AddCmdZoomCenter(double x, double y, const QString& vpHeight);
    // Zooms around the point and marks it (with a circle when asked).
    void AddCmdZoomMarkPnt(double x, double y, bool drawCircle, const QString& vpHeight);
    // Zooms to the line with a margin and marks it.
    void AddCmdZoomMarkLine(double x1, double y1, double x2, double y2);
    // Zooms to the window with a margin of a tenth of its extent on every side.
    void AddCmdZoomWin(double x1, double y1, double x2, double y2);
    // Loads the LISP file into the host.
    void AddLoadLspFile(const QString& fileName);

    // Sends every queued line to the CAD window (searched for when neither the
    // command line's nor a found one is a window), pumping the UI thread's
    // messages while it waits; without a CAD window the lines are dropped.
    // Handlers that run meanwhile may queue lines and call Execute again: the
    // inner call sends everything. The queue is empty afterwards.
    void Execute();

    // Ask the CAD side to save, load or set the configuration, after writing
    // the main form's window handle into `sendHandleFile` so that it can
    // answer; true when its confirmation arrived within the wait.
    bool SendCmdSaveCfg(const QString& lspFileName, const QString& sendHandleFile);
    bool SendCmdLoadCfg(const QString& lspFileName, const QString& sendHandleFile);
    bool SendCmdSetCfg(const QString& cmdName, const QString& sendHandleFile, bool bringToTop);

    // Restores and activates the CAD window when there is one.
    void WinCadBringToTop();

private:
    // Identifies the CAD host when its kind is still unknown.
    void RefreshCadKind();
    // "._SELECT" or "._PSELECT", by the kind and version of the CAD host.
    QString GetSelectCommand() const;
    // The LISP form of the commands suits a BricsCAD window found by search.
    bool UseLispCommands() const;
    // Identifies the host for a command on the entity; false (logged) when
    // the handle is no handle.
    bool PrepareEntityCmd(const QString& entHnd);
    // Up to `tries` rounds of pumping and 50 ms sleeps, until `done` is set
    // (or `abort`, when given); gives `done`.
    bool WaitForConfirmation(int tries, const bool& done, const bool* abort);
    void WriteSenderHandle(const QString& sendHandleFile) const;

    platform::Clock& FClock;
    ClockTimer FTimer;
    bool FIsExecute = false;
    platform::WindowHandle FSenderHnd = 0;
    QStringList FComands;
    // Cleared when the queue is deleted, so that an Execute running below
    // the deleting handler stops instead of touching it.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

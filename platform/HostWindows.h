#pragma once

#include "Window.h"
#include "WindowSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

// The window model inside the process that owns the CAD main window (the
// stand-in CAD host): replaceable window procedures, enabled state, the
// thread's mouse hooks, foreground and active window, placement, the
// monitor's work area and redraw requests. Plain data plus calls, so that a
// test can drive every step of the plug-in's link.

enum class ShowState { Normal, Minimized, Maximized };

// WINDOWPLACEMENT: the show state and the normal (restored) position.
struct WindowPlacement {
    ShowState state = ShowState::Normal;
    WindowRect normalPosition;
};

struct MouseEvent {
    enum class Kind { LeftDown, LeftUp, NonClientLeftDown, NonClientLeftUp };
    Kind kind = Kind::LeftUp;
    WindowHandle window = 0;
};
using MouseHook = std::function<void(const MouseEvent&)>;

class HostWindow;
// A window procedure: handles a message for the window and gives the result.
using WindowProcedure = std::function<std::int64_t(HostWindow&, const Message&)>;

// The desktop as the host's UI thread sees it.
class HostDesktop {
public:
    explicit HostDesktop(WindowSystem& system) : system_(system) {}
    HostDesktop(const HostDesktop&) = delete;
    HostDesktop& operator=(const HostDesktop&) = delete;

    WindowSystem& system() const { return system_; }
    HostWindow* findWindow(WindowHandle handle) const;

    WindowHandle foregroundWindow() const { return foreground_; }
    WindowHandle activeWindow() const { return active_; }
    // SetForegroundWindow: a window of this process becomes the foreground and
    // the active window; a window of another process is asked to activate
    // itself and becomes the foreground when its owner agrees.
    bool setForegroundWindow(WindowHandle window);
    // SetActiveWindow: only a window of this process.
    bool setActiveWindow(WindowHandle window);
    // BringWindowToTop: a window of this process is counted; another
    // process's window is asked.
    bool bringWindowToTop(WindowHandle window);
    // WM_ACTIVATEAPP to every top-level window of this process.
    void activateApplication(bool active);

    // The thread's mouse hooks (SetWindowsHookEx WH_MOUSE, UnhookWindowsHookEx).
    int installMouseHook(MouseHook hook);
    bool removeMouseHook(int id);
    std::size_t mouseHookCount() const { return hooks_.size(); }
    // A mouse event on a window of this thread: every hook sees it, newest first.
    void mouseEvent(const MouseEvent& event);

    // The work area of the one monitor (a setting).
    WindowRect workArea() const { return workArea_; }
    void setWorkArea(const WindowRect& area) { workArea_ = area; }

private:
    friend class HostWindow;

    WindowSystem& system_;
    std::map<WindowHandle, HostWindow*> windows_;
    std::map<int, MouseHook> hooks_;
    int lastHookId_ = 0;
    WindowHandle foreground_ = 0;
    WindowHandle active_ = 0;
    WindowRect workArea_{0, 0, 1920, 1040};
};

// A window of the host: a published window whose messages run through a
// chain of window procedures.
class HostWindow {
public:
    // Without a procedure the window uses defaultProcedure.
    HostWindow(HostDesktop& desktop, MessageQueue& queue, const WindowAttributes& attributes,
               WindowProcedure procedure = {});
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    WindowHandle handle() const { return window_.handle(); }
    HostDesktop& desktop() const { return desktop_; }
    Window& window() { return window_; }

    // Subclassing (SetWindowLongPtr GWLP_WNDPROC): installs a procedure and
    // returns the one it replaces, which the new one may chain to.
    WindowProcedure replaceProcedure(WindowProcedure procedure);
    // CallWindowProc: runs a procedure for this window (an empty one runs
    // defaultProcedure).
    std::int64_t callProcedure(const WindowProcedure& procedure, const Message& message);
    // Delivers a message to the current procedure.
    std::int64_t dispatch(const Message& message);
    // DefWindowProc: requests are carried out (result 1); anything else gives 0.
    std::int64_t defaultProcedure(const Message& message);

    // EnableWindow: true when the window was disabled before.
    bool enable(bool enabled);
    bool isEnabled() const { return window_.info().enabled; }

    WindowPlacement placement() const { return placement_; }
    // SetWindowPlacement; fails while setPlacementFails(true) (for tests).
    bool setPlacement(const WindowPlacement& placement);
    void setPlacementFails(bool fails) { placementFails_ = fails; }
    // ShowWindow.
    void show(ShowState state);

    WindowRect rect() const { return window_.info().rect; }
    WindowRect clientRect() const { return window_.info().clientRect; }
    void setRect(const WindowRect& rect, const WindowRect& clientRect);

    // RedrawWindow and UpdateWindow requests, counted.
    void redraw() { ++redrawCount_; }
    int redrawCount() const { return redrawCount_; }
    void update() { ++updateCount_; }
    int updateCount() const { return updateCount_; }

    // Z order requests carried out by defaultProcedure.
    int broughtToTopCount() const { return broughtToTopCount_; }
    WindowHandle placedBelow() const { return placedBelow_; }

private:
    friend class HostDesktop;
    void applyState();

    HostDesktop& desktop_;
    Window window_;
    WindowProcedure procedure_;
    WindowPlacement placement_;
    bool placementFails_ = false;
    int redrawCount_ = 0;
    int updateCount_ = 0;
    int broughtToTopCount_ = 0;
    WindowHandle placedBelow_ = 0;
};

} // namespace platform

/*
 * Keeps the table of this process's windows and carries out window operations on them, asking the
 * window system when a handle is not in the table. A window enters the table when constructed and
 * leaves it when destroyed, so a handle found there belongs to a live window. Messages pass
 * through dispatch to the current procedure, and an empty procedure falls through to
 * defaultProcedure, which may call back into the desktop. The foreground and active handles are
 * shared by both classes.
 */
#include "HostWindows.h"

namespace platform {

HostWindow* HostDesktop::findWindow(WindowHandle handle) const {
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : found->second;
}

bool HostDesktop::setForegroundWindow(WindowHandle window) {
    if (findWindow(window)) {
        foreground_ = active_ = window;
        return true;
    }
    const SendResult answer = system_.request(window, MessageType::Activate);
    if (!answer.sent() || answer.result == 0)
        return false;
    foreground_ = window;
    // The active window can only be one of this process, so none is left once another process's
    // window has the foreground.
    active_ = 0;
    return true;
}

bool HostDesktop::setActiveWindow(WindowHandle window) {
    if (!findWindow(window))
        return false;
    active_ = window;
    return true;
}

bool HostDesktop::bringWindowToTop(WindowHandle window) {
    if (HostWindow* own = findWindow(window)) {
        // Counted directly, without a message, so a replaced procedure does not see this call.
        ++own->broughtToTopCount_;
        return true;
    }
    const SendResult answer = system_.request(window, MessageType::BringToFront);
    return answer.sent() && answer.result != 0;
}

void HostDesktop::activateApplication(bool active) {
    Message message;
    message.type = MessageType::ActivateApp;
    message.code = active ? 1 : 0;
    // A copy: a procedure may create or destroy windows.
    const auto windows = windows_;
    for (const auto& [handle, window] : windows) {
        if (window->window().info().parent == 0 && findWindow(handle)) {
            message.target = handle;
            window->dispatch(message);
        }
    }
}

int HostDesktop::installMouseHook(MouseHook hook) {
    // Ids start at 1 and only grow, so the map's order is the order of installation, which
    // mouseEvent relies on.
    hooks_[++lastHookId_] = std::move(hook);
    return lastHookId_;
}

bool HostDesktop::removeMouseHook(int id) {
    return hooks_.erase(id) > 0;
}

void HostDesktop::mouseEvent(const MouseEvent& event) {
    // A copy, since a hook may install or remove hooks while it runs; one removed during the event
    // is still called for it.
    const auto hooks = hooks_;
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook)
        hook->second(event);
}

HostWindow::HostWindow(HostDesktop& desktop, MessageQueue& queue,
                       const WindowAttributes& attributes, WindowProcedure procedure)
    : desktop_(desktop),
      window_(queue, attributes, [this](const Message& message) { return dispatch(message); }),
      procedure_(std::move(procedure)) {
    placement_.normalPosition = attributes.rect;
    // The table holds a plain pointer and owns nothing; the destructor must take it out again.
    desktop_.windows_[handle()] = this;
}

HostWindow::~HostWindow() {
    desktop_.windows_.erase(handle());
    if (desktop_.foreground_ == handle())
        desktop_.foreground_ = 0;
    if (desktop_.active_ == handle())
        desktop_.active_ = 0;
}

// The returned procedure may be empty; passing it to callProcedure then runs defaultProcedure.
WindowProcedure HostWindow::replaceProcedure(WindowProcedure procedure) {
    WindowProcedure previous = std::move(procedure_);
    procedure_ = std::move(procedure);
    return previous;
}

std::int64_t HostWindow::callProcedure(const WindowProcedure& procedure, const Message& message) {
    return procedure ? procedure(*this, message) : defaultProcedure(message);
}

std::int64_t HostWindow::dispatch(const Message& message) {
    // A copy: the procedure may replace itself while it runs.
    const WindowProcedure procedure = procedure_;
    return callProcedure(procedure, message);
}

std::int64_t HostWindow::defaultProcedure(const Message& message) {
    switch (message.type) {
    case MessageType::Restore:
        // A maximized window stays as it is, and the request still counts as carried out.
        if (placement_.state == ShowState::Minimized)
            show(ShowState::Normal);
        return 1;
    case MessageType::Activate:
        // The handle is in the desktop's table, so this takes the local branch and sends no
        // further request.
        return desktop_.setForegroundWindow(handle()) ? 1 : 0;
    case MessageType::BringToFront:
        ++broughtToTopCount_;
        return 1;
    case MessageType::PlaceBelow:
        placedBelow_ = message.other;
        return 1;
    case MessageType::CopyData:
    case MessageType::ActivateApp:
        return 0;
    }
    return 0;
}

bool HostWindow::enable(bool enabled) {
    // Read before the change, because the result tells the earlier state.
    const bool wasDisabled = !isEnabled();
    if (enabled != isEnabled())
        window_.setEnabled(enabled);
    return wasDisabled;
}

bool HostWindow::setPlacement(const WindowPlacement& placement) {
    if (placementFails_)
        return false;
    placement_ = placement;
    applyState();
    return true;
}

void HostWindow::show(ShowState state) {
    placement_.state = state;
    applyState();
}

// While minimized or maximized the normal position is kept, so a later show(Normal) returns to it
// rather than to this rectangle.
void HostWindow::setRect(const WindowRect& rect, const WindowRect& clientRect) {
    window_.setRect(rect, clientRect);
    if (placement_.state == ShowState::Normal)
        placement_.normalPosition = rect;
}

// The window's rectangle follows its state; the frame keeps its thickness.
void HostWindow::applyState() {
    // A minimized window matches neither case below and keeps its rectangle.
    const WindowRect old = rect();
    const WindowRect oldClient = clientRect();
    WindowRect now = old;
    if (placement_.state == ShowState::Normal)
        now = placement_.normalPosition;
    else if (placement_.state == ShowState::Maximized)
        now = desktop_.workArea();
    // With an old size of 800x600 and a client area of 784x561, the frame takes 16 and 39;
    // maximized to 1920x1040, the client area becomes 1904x1001.
    const WindowRect client{0, 0, now.width() - (old.width() - oldClient.width()),
                            now.height() - (old.height() - oldClient.height())};
    window_.setRect(now, client);
}

} // namespace platform

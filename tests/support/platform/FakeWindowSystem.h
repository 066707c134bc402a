#pragma once

#include "Window.h"
#include "WindowSystem.h"

#include <map>
#include <set>
#include <vector>

namespace platform {

// A window system from a table, for tests: windows of any title, class,
// process and executable, each with an optional handler, and a record of
// every message sent to a window.
class FakeWindowSystem final : public WindowSystem {
public:
    // Adds a window (newest first in topLevelWindows); a handle of 0 gets the
    // next free one. Returns the handle.
    WindowHandle addWindow(WindowInfo info, MessageHandler handler = {});
    void removeWindow(WindowHandle window);
    // The stored state, to change it; nullptr for no window.
    WindowInfo* info(WindowHandle window);
    // Sends to this window time out.
    void setUnresponsive(WindowHandle window, bool unresponsive);
    const std::vector<Message>& sentMessages() const { return sent_; }

    std::optional<WindowInfo> windowInfo(WindowHandle window) const override;
    std::vector<WindowHandle> topLevelWindows() const override;
    SendResult send(const Message& message) override;

private:
    struct Entry {
        WindowInfo info;
        MessageHandler handler;
        bool unresponsive = false;
    };
    std::map<WindowHandle, Entry> windows_;
    std::vector<WindowHandle> order_; // oldest first
    std::vector<Message> sent_;
    WindowHandle nextHandle_ = 0x10000;
};

} // namespace platform

/*
 * Keeps windows in a map by handle and, beside it, a list of the handles in the order they were
 * added. Adding and removing change both together, since listing the windows looks up each handle
 * of the list in the map. Sending goes through the map, logs the message and runs the window's
 * handler on the caller's stack.
 */
#include "FakeWindowSystem.h"

#include <algorithm>

namespace platform {

WindowHandle FakeWindowSystem::addWindow(WindowInfo info, MessageHandler handler) {
    if (info.handle == 0) {
        // Passes over handles a test chose itself: with 0x10000 taken, the window gets 0x10001.
        while (windows_.contains(nextHandle_))
            ++nextHandle_;
        info.handle = nextHandle_++;
    }
    const WindowHandle handle = info.handle;
    windows_[handle] = Entry{std::move(info), std::move(handler), false};
    // A handle added again moves to the newest place instead of being listed twice.
    std::erase(order_, handle);
    order_.push_back(handle);
    return handle;
}

void FakeWindowSystem::removeWindow(WindowHandle window) {
    windows_.erase(window);
    std::erase(order_, window);
}

WindowInfo* FakeWindowSystem::info(WindowHandle window) {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second.info;
}

void FakeWindowSystem::setUnresponsive(WindowHandle window, bool unresponsive) {
    if (const auto found = windows_.find(window); found != windows_.end())
        found->second.unresponsive = unresponsive;
}

std::optional<WindowInfo> FakeWindowSystem::windowInfo(WindowHandle window) const {
    const auto found = windows_.find(window);
    if (found == windows_.end())
        return std::nullopt;
    return found->second.info;
}

std::vector<WindowHandle> FakeWindowSystem::topLevelWindows() const {
    std::vector<WindowHandle> windows;
    for (auto handle = order_.rbegin(); handle != order_.rend(); ++handle) {
        if (windows_.at(*handle).info.parent == 0)
            windows.push_back(*handle);
    }
    return windows;
}

SendResult FakeWindowSystem::send(const Message& message) {
    const auto found = windows_.find(message.target);
    if (found == windows_.end())
        return {SendStatus::NoWindow, 0};
    // Logged before the time-out check, so messages to an unresponsive window count as sent; those
    // to no window do not.
    sent_.push_back(message);
    if (found->second.unresponsive)
        return {SendStatus::TimedOut, 0};
    // A copy: the handler may change the table.
    const MessageHandler handler = found->second.handler;
    return {SendStatus::Delivered, handler ? handler(message) : 0};
}

} // namespace platform

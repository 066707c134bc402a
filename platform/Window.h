#pragma once

#include "WindowDirectory.h"
#include "WindowTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class MessageQueue;

// What a window shows of itself when created.
struct WindowAttributes {
    std::u16string className;
    std::u16string title;
    WindowHandle parent = 0;
    bool visible = true;
    bool enabled = true;
    WindowRect rect;
    WindowRect clientRect;
    // The executable it publishes; empty: the process's own.
    std::string executable;
};

// Handles one message on the owner's thread and gives the sender's result
// (the window procedure).
using MessageHandler = std::function<std::int64_t(const Message&)>;

// A window of this process that other processes can see and send messages to
// (CreateWindow and DestroyWindow of a window with a message handler). It is
// published while it lives and receives on its thread's queue. Without a
// handler it answers every message with 0 (requests refused).
class Window {
public:
    // Throws std::runtime_error when the window cannot be published.
    Window(MessageQueue& queue, const WindowAttributes& attributes, MessageHandler handler = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowHandle handle() const { return entry_.info.handle; }
    const WindowInfo& info() const { return entry_.info; }
    MessageQueue& queue() const { return queue_; }

    // Calls the handler (what the queue does with each message for this window).
    std::int64_t deliver(const Message& message) const;

    // Changes published state.
    void setTitle(const std::u16string& title);
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void setRect(const WindowRect& rect, const WindowRect& clientRect);

private:
    void republish();

    MessageQueue& queue_;
    WindowEntry entry_;
    MessageHandler handler_;
};

} // namespace platform

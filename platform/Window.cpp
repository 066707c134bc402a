/*
 * Ties a window's published entry and its place on a message queue to the object's lifetime. The
 * constructor fills the entry, publishes it and then joins the queue; the setters change the entry
 * in memory and write it out again. Messages reach the handler through deliver, and the destructor
 * undoes both registrations in reverse order.
 */
#include "Window.h"

#include "MessageQueue.h"
#include "SocketWindowSystem.h"

#include <climits>
#include <stdexcept>
#include <unistd.h>

namespace platform {

namespace {

std::string ownExecutable() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

} // namespace

Window::Window(MessageQueue& queue, const WindowAttributes& attributes, MessageHandler handler)
    : queue_(queue), handler_(std::move(handler)) {
    WindowInfo& info = entry_.info;
    info.parent = attributes.parent;
    info.title = attributes.title;
    info.className = attributes.className;
    info.processId = ::getpid();
    info.executable = attributes.executable.empty() ? ownExecutable() : attributes.executable;
    info.visible = attributes.visible;
    info.enabled = attributes.enabled;
    info.rect = attributes.rect;
    info.clientRect = attributes.clientRect;
    // Together with the process id this tells the owner from a later process that reuses the id.
    entry_.processStart = WindowDirectory::processStartTime(info.processId);
    entry_.socketName = queue_.socketName();
    if (!queue_.system().directory().publishNew(entry_))
        throw std::runtime_error("cannot publish a window");
    // Must follow publishNew, which sets the handle; until then handle() is 0.
    queue_.add(*this);
}

Window::~Window() {
    queue_.removeWindow(handle());
    queue_.system().directory().remove(handle());
}

std::int64_t Window::deliver(const Message& message) const {
    if (!handler_)
        return 0;
    // A copy: the handler may replace itself or destroy this window.
    const MessageHandler handler = handler_;
    return handler(message);
}

void Window::setTitle(const std::u16string& title) {
    entry_.info.title = title;
    republish();
}

void Window::setVisible(bool visible) {
    entry_.info.visible = visible;
    republish();
}

void Window::setEnabled(bool enabled) {
    entry_.info.enabled = enabled;
    republish();
}

// Both rectangles change before the single write, so one update carries the matching pair.
void Window::setRect(const WindowRect& rect, const WindowRect& clientRect) {
    entry_.info.rect = rect;
    entry_.info.clientRect = clientRect;
    republish();
}

void Window::republish() {
    queue_.system().directory().update(entry_);
}

} // namespace platform

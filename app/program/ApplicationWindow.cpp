/*
 * Ties the window's registration to one object's lifetime: its constructor builds queue, window
 * and pump, then registers the handle, and its destructor registers 0. A std::exception during
 * construction becomes a warning and a null pointer.
 */
#include "ApplicationWindow.h"

#include "MessageQueue.h"
#include "ProgramFileNames.h"
#include "ProgramLog.h"
#include "ProgramWindows.h"
#include "QtMessagePump.h"
#include "QtText.h"
#include "SocketWindowSystem.h"
#include "Window.h"

#include <stdexcept>

namespace {

// A current window system of another kind is passed over for the socket one.
platform::SocketWindowSystem& userWindowSystem() {
    if (auto* system = dynamic_cast<platform::SocketWindowSystem*>(&platform::windowSystem()))
        return *system;
    return platform::socketWindowSystem();
}

platform::WindowAttributes applicationAttributes() {
    platform::WindowAttributes attributes;
    attributes.className = u"TApplication";
    attributes.title = platform::toU16String(AppName);
    attributes.visible = false;
    return attributes;
}

class SocketApplicationWindow final : public PublishedWindow {
public:
    SocketApplicationWindow()
        : queue_(userWindowSystem()), window_(queue_, applicationAttributes()), pump_(queue_) {
        SetApplicationWindow(window_.handle());
    }
    // This body runs before the members are destroyed, so the handle is withdrawn while its window
    // still exists.
    ~SocketApplicationWindow() override { SetApplicationWindow(0); }

private:
    // Declared first because the window and the pump are built on it and must be destroyed before
    // it.
    platform::MessageQueue queue_;
    platform::Window window_;
    platform::QtMessagePump pump_;
};

} // namespace

std::unique_ptr<PublishedWindow> PublishApplicationWindow() {
    try {
        return std::make_unique<SocketApplicationWindow>();
    } catch (const std::exception& error) {
        qCWarning(lcProgram, "application window not published: %s", error.what());
        return nullptr;
    }
}

// The host's windows: the main window, and per open drawing a frame with its
// view window, published on the platform's window system and served by the
// queue of the host's thread. The main window's own procedure runs the text
// of a copy-data message with code 1 as typed input; input that arrives while
// a plug-in's LISP function or earlier input runs waits until the host is
// idle again.
#pragma once

#include "HostWindows.h"
#include "MessageQueue.h"
#include "SocketWindowSystem.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace cadhost::lisp {
class CadSession;
}

namespace cadhost::sdk {

// How the main window presents the host: its title is the product followed
// by " - [DRAWING]", its process's executable the file named here.
struct HostIdentity {
    std::u16string product = u"Autodesk AutoCAD 2024";
    std::string executable = "acad.exe";
};

class HostWindowSet {
public:
    // Publishes the main window; throws std::runtime_error when it cannot.
    // Uses the thread's queue, or makes one on `system`.
    HostWindowSet(platform::SocketWindowSystem& system, const HostIdentity& identity);
    ~HostWindowSet();
    HostWindowSet(const HostWindowSet&) = delete;
    HostWindowSet& operator=(const HostWindowSet&) = delete;

    platform::HostDesktop& desktop() { return desktop_; }
    platform::MessageQueue& queue() { return *queue_; }
    platform::HostWindow& mainWindow() { return *main_; }

    // A frame with its view window for each drawing (none when they cannot
    // be published); the main window's title names the current one.
    void documentOpened(lisp::CadSession& session);
    void documentClosed(const lisp::CadSession& session);
    void currentChanged(const lisp::CadSession* session);
    platform::WindowHandle viewWindow(const lisp::CadSession& session) const;
    platform::WindowHandle frameWindow(const lisp::CadSession& session) const;

    // True while a procedure is installed over the main window's own.
    bool subclassed();

    // Runs the typed input that waits, unless the host is busy.
    void runWaitingInput();
    // Delivers messages until no procedure is installed over the main
    // window's own, at most `most`; then runs the input that waits.
    void idle(std::chrono::milliseconds most);

private:
    struct OwnProcedure;
    struct Frame {
        std::u16string name;
        std::unique_ptr<platform::HostWindow> frame;
        std::unique_ptr<platform::HostWindow> view;
    };
    std::int64_t ownProcedure(platform::HostWindow& window, const platform::Message& message);
    std::u16string titleFor(const lisp::CadSession* session) const;

    std::unique_ptr<platform::MessageQueue> ownQueue_;
    platform::MessageQueue* queue_ = nullptr;
    platform::HostDesktop desktop_;
    HostIdentity identity_;
    std::unique_ptr<platform::HostWindow> main_;
    std::map<const lisp::CadSession*, Frame> frames_;
    std::deque<std::string> waitingInput_;
    bool typing_ = false;
};

} // namespace cadhost::sdk

/*
 * Publishes the host's windows and turns text sent to the main window into typed input. Messages
 * reach ownProcedure, which queues the text in waitingInput_; runWaitingInput then feeds it to the
 * current document when the host is not busy. idle pumps the queue while another procedure sits
 * over the main window's own. Frames are kept by session address, so documentClosed must be called
 * before a session's address can be used again.
 */
#include "HostWindowSet.h"

#include "LispCadSession.h"
#include "LispTypedInput.h"
#include "SdkHost.h"
#include "SdkText.h"

#include <filesystem>
#include <stdexcept>

namespace cadhost::sdk {

namespace {

constexpr std::int64_t typedInputCode = 1;

platform::WindowAttributes attributes(const std::u16string& className, const std::u16string& title,
                                      platform::WindowHandle parent,
                                      const platform::WindowRect& rect,
                                      std::string executable = {}) {
    platform::WindowAttributes result;
    result.className = className;
    result.title = title;
    result.parent = parent;
    result.rect = rect;
    // The client area has the size of the window but its own origin: {0, 60, 1600, 960} gives {0,
    // 0, 1600, 900}.
    result.clientRect = {0, 0, rect.width(), rect.height()};
    result.executable = std::move(executable);
    return result;
}

// The executable named as if it sat beside the running program.
std::string executableBesideProgram(const std::string& name) {
    std::error_code ec;
    // On Linux this link names the running program; if it cannot be read, the bare name is used.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? name : (program.parent_path() / name).string();
}

std::string messageLine(const platform::Message& message) {
    std::string line =
        "message " + std::to_string(int(message.type)) + " " + std::to_string(message.code);
    if (message.type == platform::MessageType::CopyData) {
        line += " " + toLispText(platform::copyDataText(message.data));
    }
    return line;
}

} // namespace

// The main window's own procedure; a procedure installed over it holds it
// as the one it replaced.
struct HostWindowSet::OwnProcedure {
    // The set can be neither copied nor moved, so this pointer holds as long as the set lives. The
    // struct is a type of its own so that subclassed() can recognise it.
    HostWindowSet* set;
    std::int64_t operator()(platform::HostWindow& window, const platform::Message& message) const {
        return set->ownProcedure(window, message);
    }
};

HostWindowSet::HostWindowSet(platform::SocketWindowSystem& system, const HostIdentity& identity)
    : desktop_(system), identity_(identity) {
    queue_ = platform::MessageQueue::current();
    // A queue the thread already has is shared and not owned; only one made here is destroyed with
    // the set.
    if (!queue_) {
        ownQueue_ = std::make_unique<platform::MessageQueue>(system);
        queue_ = ownQueue_.get();
    }
    main_ = std::make_unique<platform::HostWindow>(
        desktop_, *queue_,
        attributes(u"SorvanCadMain", titleFor(nullptr), 0, {0, 0, 1600, 1000},
                   executableBesideProgram(identity_.executable)),
        OwnProcedure{this});
}

HostWindowSet::~HostWindowSet() {
    // The frames are children of the main window, so they go first.
    frames_.clear();
    main_.reset();
}

std::u16string HostWindowSet::titleFor(const lisp::CadSession* session) const {
    // A null session, or one whose windows could not be published, has no entry and gets the
    // product name alone.
    const auto frame = frames_.find(session);
    return frame == frames_.end() ? identity_.product
                                  : identity_.product + u" - [" + frame->second.name + u"]";
}

void HostWindowSet::documentOpened(lisp::CadSession& session) {
    Frame frame;
    frame.name = toSdkText(session.drawing().variables().text("DWGNAME"));
    try {
        // Both windows are built in a local Frame, so if the view fails, the frame window already
        // made is destroyed on return. An entry in frames_ thus has both windows, and viewWindow
        // and frameWindow rely on that.
        frame.frame = std::make_unique<platform::HostWindow>(
            desktop_, *queue_,
            attributes(u"SorvanCadFrame", frame.name, main_->handle(), {0, 60, 1600, 960}));
        frame.view = std::make_unique<platform::HostWindow>(
            desktop_, *queue_,
            attributes(u"SorvanCadView", u"", frame.frame->handle(), {4, 90, 1596, 956}));
    } catch (const std::runtime_error&) {
        // A drawing whose windows cannot be published has none; the host
        // works on without them.
        return;
    }
    frames_[&session] = std::move(frame);
}

void HostWindowSet::documentClosed(const lisp::CadSession& session) {
    frames_.erase(&session);
}

void HostWindowSet::currentChanged(const lisp::CadSession* session) {
    // The name comes from frames_, so documentOpened must come first for it to appear in the
    // title.
    main_->window().setTitle(titleFor(session));
}

platform::WindowHandle HostWindowSet::viewWindow(const lisp::CadSession& session) const {
    const auto frame = frames_.find(&session);
    return frame == frames_.end() ? 0 : frame->second.view->handle();
}

platform::WindowHandle HostWindowSet::frameWindow(const lisp::CadSession& session) const {
    const auto frame = frames_.find(&session);
    return frame == frames_.end() ? 0 : frame->second.frame->handle();
}

bool HostWindowSet::subclassed() {
    // The current procedure is read by swapping it out and back in.
    platform::WindowProcedure current = main_->replaceProcedure({});
    // target() answers null for any other callable, so a procedure that merely forwards to the own
    // one still counts as installed over it.
    const bool own = current.target<OwnProcedure>() != nullptr;
    main_->replaceProcedure(std::move(current));
    return !own;
}

std::int64_t HostWindowSet::ownProcedure(platform::HostWindow& window,
                                         const platform::Message& message) {
    Host& host = Host::instance();
    host.report(messageLine(message));
    if (message.type != platform::MessageType::CopyData || message.code != typedInputCode) {
        return window.defaultProcedure(message);
    }
    // Text goes through the queue even when it could run at once, which keeps it behind earlier
    // input. The sender gets 1 whether the text has run or still waits.
    waitingInput_.push_back(toLispText(platform::copyDataText(message.data)));
    runWaitingInput();
    return 1;
}

void HostWindowSet::runWaitingInput() {
    Host& host = Host::instance();
    // typing_ stops a nested call, made while typed input runs, from starting the next text in the
    // middle of the current one.
    if (typing_ || host.currentCall()) {
        return;
    }
    typing_ = true;
    // The current document is looked up again each round, since the text just run may have changed
    // it. Without a document the rest stays queued.
    while (!waitingInput_.empty() && host.currentDocument()) {
        // The text is taken off the queue before it runs, because running it may add more.
        const std::string text = std::move(waitingInput_.front());
        waitingInput_.pop_front();
        lisp::runTypedInput(*host.currentDocument(), text);
    }
    typing_ = false;
}

void HostWindowSet::idle(std::chrono::milliseconds most) {
    const auto deadline = std::chrono::steady_clock::now() + most;
    runWaitingInput();
    while (subclassed()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0)) {
            break;
        }
        // Short slices let the loop notice soon that the procedure is gone. With 120 ms allowed
        // and each slice used in full, the waits are at most 50, 50 and 20 ms.
        queue_->pumpFor(std::min(left, std::chrono::milliseconds(50)));
        runWaitingInput();
    }
}

} // namespace cadhost::sdk

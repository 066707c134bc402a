#pragma once

#include "UnixSocket.h"
#include "WindowDirectory.h"
#include "WindowSystem.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

// The real window system: windows published in a per-user folder, messages
// over Unix-domain sockets (wire format in MessageWire.h). A receiver takes
// messages only from processes of the same user. A send to a window of the
// calling thread calls its handler directly; while a send waits for its
// answer, the calling thread's own queue keeps delivering, so two windows
// that send to each other never deadlock.
class SocketWindowSystem final : public WindowSystem {
public:
    // `folder` is made (mode 0700) when missing.
    explicit SocketWindowSystem(std::filesystem::path folder);

    // The folder "sorvan-windows" in the runtime folder.
    static std::filesystem::path defaultFolder();

    const WindowDirectory& directory() const { return directory_; }

    std::optional<WindowInfo> windowInfo(WindowHandle window) const override;
    std::vector<WindowHandle> topLevelWindows() const override;
    SendResult send(const Message& message) override;

private:
    // The entry when its owner process still runs.
    std::optional<WindowEntry> runningEntry(WindowHandle window) const;
    // The entry when, in addition, the owner's socket answers.
    std::optional<WindowEntry> liveEntry(WindowHandle window) const;
    bool answers(const WindowEntry& entry) const;
    // Connects to the owner of the window, through the socket a former send
    // found when it still answers; else through the directory, which drops
    // the entries of owners that no longer run. -1 when nobody answers.
    int connectToOwner(WindowHandle window, std::chrono::milliseconds timeout, bool& throughCache);
    std::shared_ptr<const unixsocket::Address> cachedSocket(WindowHandle window);
    void cacheSocket(WindowHandle window, std::filesystem::path socket);
    void forgetSocket(WindowHandle window);

    WindowDirectory directory_;
    // The socket of each window sent to, as the directory last gave it.
    std::mutex socketsMutex_;
    std::unordered_map<WindowHandle, std::shared_ptr<const unixsocket::Address>> sockets_;
};

// The process's real window system on the default folder (what windowSystem()
// gives unless a test replaced it); queues of the program's threads use it.
SocketWindowSystem& socketWindowSystem();

} // namespace platform

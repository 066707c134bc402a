#pragma once

#include "Clock.h"
#include "WindowTypes.h"

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>

namespace platform {

class SocketWindowSystem;
class Window;

// The message queue of one thread (the Windows thread message queue): the
// socket on which the thread's windows receive messages from other
// processes, and the delivery of each message to its window's handler on this
// thread. Messages are delivered only while the thread pumps: explicitly
// (pump, pumpFor), through an event loop watching eventDescriptor(), or while
// a send of this thread waits for its answer. At most one queue per thread.
class MessageQueue {
public:
    // Throws std::runtime_error when the socket cannot be made, and
    // std::logic_error when the thread has a queue already. The clock times
    // out connections that never complete their request.
    explicit MessageQueue(SocketWindowSystem& system, const Clock& clock = systemClock());
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The queue of the calling thread; nullptr when it has none.
    static MessageQueue* current();
    // True when a queue of this process receives on that socket.
    static bool isLocalSocket(const std::string& socketName);

    SocketWindowSystem& system() const { return system_; }
    const std::string& socketName() const { return socketName_; }
    // Readable while messages wait (for poll or an event loop).
    int eventDescriptor() const { return epoll_; }

    // At most this many connections wait for the rest of their request; a
    // further one makes the oldest give way.
    static constexpr std::size_t maxUnfinishedConnections = 64;
    // A connection whose request is still incomplete after this long is closed.
    static constexpr std::chrono::seconds unfinishedTimeout{2};

    // Handles every message waiting now, without blocking; the number handled.
    int pump();
    // Waits at most `timeout` for a first message, then handles what waits.
    int pumpFor(std::chrono::milliseconds timeout);

    // The window of this queue with that handle; nullptr when it is not one.
    Window* findWindow(WindowHandle handle) const;

private:
    friend class Window;
    void add(Window& window);
    void removeWindow(WindowHandle handle);

    struct Connection {
        std::string received;
        Clock::TimePoint opened;
    };
    // Handles the events that wait, the first one awaited for at most
    // firstWait milliseconds.
    int handleEvents(int firstWait);
    // Accepts one waiting connection and answers its request at once when it
    // is whole already; false when the process is out of descriptors (or
    // memory), so that accepting waits for the next round.
    bool acceptConnection(int& handled);
    // Reads what the sender wrote so far into `received` and answers the
    // request once it is whole. True when the connection is done with
    // (answered or dropped, and closed); a watched one then leaves the watch
    // list and the waiting connections before its handler runs.
    bool serve(int fd, std::string& received, bool watched, int& handled);
    // Closes a connection, taking it off the watch list when it is watched.
    void drop(int fd, bool watched);
    void closeTimedOut();
    void closeOldest();
    void close(int fd);

    SocketWindowSystem& system_;
    const Clock& clock_;
    std::string socketName_;
    int listener_ = -1;
    int epoll_ = -1;
    uid_t user_; // whose processes may send to this queue
    std::map<int, Connection> connections_;
    std::map<WindowHandle, Window*> windows_;
};

} // namespace platform

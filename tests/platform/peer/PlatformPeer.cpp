// The other process of the platform tests. Modes:
//   serve FOLDER TITLE       publish a window and answer messages (codes below)
//   exit N                   end with exit code N
//   sleep MS                 sleep, then end with 0
//   raw-send-as UID SOCKET HANDLE
//                            as user UID, send one request straight to a socket;
//                            ends with 0 when it was dropped unanswered, 1 when
//                            answered, 2 when the connection failed
#include "MessageQueue.h"
#include "MessageWire.h"
#include "SocketWindowSystem.h"
#include "UnixSocket.h"
#include "Window.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// Codes the serving window understands.
enum PeerCode : std::int64_t {
    Echo = 1,         // answers the text's length
    StartStorm = 2,   // send the number in the text of code-5 messages to the sender
    StormCount = 3,   // answers how many code-5 messages arrived
    AskBack = 4,      // sends code 7 to the sender first; answers its result + 1000
    StormMessage = 5, // counted
    Hang = 6,         // sleeps the number of milliseconds in the text before answering
    StormDone = 8,    // sent to the storm's target at the end: the code is 8, the data
                      // the number of sends that were delivered
    Quit = 99,        // answers, then ends
};

std::string textOf(const Message& message) {
    std::string text;
    for (char16_t unit : copyDataText(message.data))
        text.push_back(static_cast<char>(unit));
    return text;
}

int serve(const std::string& folder, const std::string& title) {
    SocketWindowSystem system(folder);
    MessageQueue queue(system);
    bool quit = false;
    int stormLeft = 0;
    WindowHandle stormTarget = 0;
    int received = 0;
    WindowAttributes attributes;
    attributes.className = u"PeerWindow";
    attributes.title = std::u16string(title.begin(), title.end());
    Window window(queue, attributes, [&](const Message& message) -> std::int64_t {
        switch (message.code) {
        case Echo:
            return static_cast<std::int64_t>(copyDataText(message.data).size());
        case StartStorm:
            stormLeft = std::stoi(textOf(message));
            stormTarget = message.sender;
            return 0;
        case StormCount:
            return received;
        case AskBack:
            return system.sendText(message.sender, 0, 7, u"back").result + 1000;
        case StormMessage:
            return ++received;
        case Hang:
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(textOf(message))));
            return 0;
        case Quit:
            quit = true;
            return 0;
        default:
            return -1;
        }
    });
    while (!quit) {
        queue.pumpFor(std::chrono::milliseconds(20));
        if (stormLeft > 0) {
            int delivered = 0;
            for (; stormLeft > 0; --stormLeft)
                delivered +=
                    system.sendText(stormTarget, window.handle(), StormMessage, u"x").sent();
            const std::string count = std::to_string(delivered);
            system.sendText(stormTarget, window.handle(), StormDone,
                            std::u16string(count.begin(), count.end()));
        }
    }
    return 0;
}

int rawSendAs(uid_t user, const std::string& socketPath, WindowHandle handle) {
    if (::setgid(user) != 0 || ::setuid(user) != 0)
        return 3;
    const int fd = unixsocket::connectTo(socketPath, std::chrono::milliseconds(2000));
    if (fd < 0)
        return 2;
    Message message;
    message.target = handle;
    message.code = Echo;
    message.data = copyDataBytes(u"intruder");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    unixsocket::writeAll(fd, wire::encodeRequest(message), deadline);
    char reply[wire::replySize];
    const ssize_t count = ::recv(fd, reply, sizeof(reply), MSG_WAITALL);
    ::close(fd);
    return count == static_cast<ssize_t>(sizeof(reply)) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve" && argc == 4)
        return serve(argv[2], argv[3]);
    if (mode == "exit" && argc == 3)
        return std::atoi(argv[2]);
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (mode == "raw-send-as" && argc == 5)
        return rawSendAs(static_cast<uid_t>(std::atoi(argv[2])), argv[3], std::stoull(argv[4]));
    return 64;
}

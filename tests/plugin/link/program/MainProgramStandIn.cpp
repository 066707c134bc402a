// The main program as the link's process-level tests need it: reads its mode
// and the CAD main window's handle from its command line as the main program
// does, publishes a window of its own and sends the CAD main window what the
// mode asks:
//
//   main_program_stand_in QDR HANDLE    102 (its window), 100 "(InsProfile)",
//                                       105 "EnableWindow"; ends with 3
//   main_program_stand_in PRV HANDLE TEXT
//                                       1 TEXT (typed into the host), then
//                                       110; ends with 0
//
// Ends with 1 when a message is not delivered, 64 for bad arguments.
#include "MessageQueue.h"
#include "SocketWindowSystem.h"
#include "Utf8.h"
#include "Window.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Send {
    std::int64_t code;
    std::u16string text;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 64;
    }
    const std::string mode = argv[1];
    const platform::WindowHandle cad = std::strtoull(argv[2], nullptr, 10);
    std::vector<Send> sends;
    int exitCode = 0;
    if (mode == "QDR") {
        sends = {{102, u""}, {100, u"(InsProfile)"}, {105, u"EnableWindow"}};
        exitCode = 3;
    } else if (mode == "PRV" && argc >= 4) {
        sends = {{1, platform::utf8ToUtf16(argv[3])}, {110, u""}};
    } else {
        return 64;
    }

    platform::SocketWindowSystem& system = platform::socketWindowSystem();
    platform::MessageQueue queue(system);
    platform::WindowAttributes attributes;
    attributes.className = u"TFormMain";
    attributes.title = u"Sorvan";
    attributes.rect = {100, 100, 500, 400};
    attributes.clientRect = {0, 0, 400, 300};
    const platform::Window window(queue, attributes);
    for (const Send& send : sends) {
        if (!system.sendText(cad, window.handle(), send.code, send.text).sent()) {
            return 1;
        }
    }
    return exitCode;
}

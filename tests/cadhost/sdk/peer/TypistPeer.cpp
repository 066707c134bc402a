// The other process of the host's window tests: sends copy-data texts to a
// window, as the main program types into the CAD host.
//
//   sdk_typist_peer FOLDER WINDOW CODE TEXT [CODE TEXT]...
//
// sends each TEXT with its CODE to WINDOW in the window folder FOLDER, in
// order; ends with 0 when every one was delivered, 1 otherwise, 64 for bad
// arguments.
#include "SocketWindowSystem.h"
#include "Utf8.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5 || argc % 2 == 0)
        return 64;
    platform::SocketWindowSystem system{std::filesystem::path(argv[1])};
    const platform::WindowHandle window = std::strtoull(argv[2], nullptr, 10);
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::int64_t code = std::strtoll(argv[i], nullptr, 10);
        if (!system.sendText(window, 0, code, platform::utf8ToUtf16(argv[i + 1])).sent())
            return 1;
    }
    return 0;
}

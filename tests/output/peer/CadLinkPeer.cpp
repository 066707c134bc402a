// The other process of the CAD link's end-to-end test: a recording CAD main
// window and a profile preview window of another program instance.
//
//   cadlink_peer FOLDER TITLE RECORDS
//
// publishes both windows in the window folder FOLDER, the CAD window with the
// title TITLE, and records every message they receive. A copy-data message
// with the code 999 to the CAD window ends it; the records are then written to
// the file RECORDS, one line per message:
//   WINDOW CODE SENDER DATA
// with WINDOW "cad" or "preview" and DATA the bytes in hexadecimal ("-" for
// none). After a minute without that message it ends with code 2.
#include "AtomicFile.h"
#include "MessageQueue.h"
#include "RecordingCadWindow.h"
#include "SocketWindowSystem.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace platform;

namespace {

constexpr std::int64_t QuitCode = 999;

std::u16string fromLatin1(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string recordLines(const char* name, const RecordingCadWindow& window, bool withQuit) {
    std::string lines;
    const auto& records = window.records();
    const std::size_t count = withQuit ? records.size() : records.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const RecordingCadWindow::Record& record = records[i];
        lines += std::string(name) + " " + std::to_string(record.code) + " " +
                 std::to_string(record.sender) + " ";
        if (record.data.empty())
            lines += "-";
        for (const std::uint8_t byte : record.data) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", byte);
            lines += hex;
        }
        lines += "\n";
    }
    return lines;
}

bool quitReceived(const RecordingCadWindow& cad) {
    return !cad.records().empty() && cad.records().back().code == QuitCode;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 64;
    SocketWindowSystem system{std::filesystem::path(argv[1])};
    MessageQueue queue(system);
    RecordingCadWindow cad(queue, fromLatin1(argv[2]));
    RecordingCadWindow preview(queue, u"Profile preview", u"TFormPrevProf");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!quitReceived(cad)) {
        if (std::chrono::steady_clock::now() > deadline)
            return 2;
        queue.pumpFor(std::chrono::milliseconds(20));
    }
    const std::string lines =
        recordLines("cad", cad, false) + recordLines("preview", preview, true);
    return replaceFileContent(argv[3], lines) ? 0 : 1;
}

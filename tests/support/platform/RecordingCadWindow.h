#pragma once

#include "Window.h"

#include <string>
#include <vector>

namespace platform {

class MessageQueue;

// A stand-in for the CAD main window in tests: a published window that
// records every message in order and answers as the plug-in's window
// procedure does (copy data 0; requests carried out, 1).
class RecordingCadWindow {
public:
    struct Record {
        MessageType type = MessageType::CopyData;
        std::int64_t code = 0;
        WindowHandle sender = 0;
        std::vector<std::uint8_t> data;
        std::u16string text; // the data read as the plug-in reads a text
        WindowHandle other = 0;
    };

    explicit RecordingCadWindow(MessageQueue& queue,
                                const std::u16string& title = u"AutoCAD 2024 - [Drawing1.dwg]",
                                const std::u16string& className = u"CadMainWindow");

    WindowHandle handle() const { return window_.handle(); }
    Window& window() { return window_; }
    const std::vector<Record>& records() const { return records_; }
    void clear() { records_.clear(); }

private:
    std::int64_t record(const Message& message);

    std::vector<Record> records_;
    Window window_;
};

} // namespace platform

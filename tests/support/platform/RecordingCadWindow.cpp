/*
 * Publishes a window on a message queue and turns each message it receives into a stored record,
 * which tests read back in order of arrival.
 */
#include "RecordingCadWindow.h"

#include "WindowSystem.h"

namespace platform {

namespace {

WindowAttributes cadAttributes(const std::u16string& title, const std::u16string& className) {
    WindowAttributes attributes;
    attributes.title = title;
    attributes.className = className;
    // 1280 by 800 outside, 1264 by 792 inside.
    attributes.rect = {100, 50, 1380, 850};
    attributes.clientRect = {0, 0, 1264, 792};
    return attributes;
}

} // namespace

// The callback holds this object's address, so the object must stay where it was built. records_
// is declared before window_, so it exists before a message can arrive.
RecordingCadWindow::RecordingCadWindow(MessageQueue& queue, const std::u16string& title,
                                       const std::u16string& className)
    : window_(queue, cadAttributes(title, className),
              [this](const Message& message) { return record(message); }) {}

std::int64_t RecordingCadWindow::record(const Message& message) {
    Record entry;
    entry.type = message.type;
    entry.code = message.code;
    entry.sender = message.sender;
    entry.data = message.data;
    entry.text = message.type == MessageType::CopyData ? copyDataText(message.data) : u"";
    entry.other = message.other;
    records_.push_back(std::move(entry));
    return message.type == MessageType::CopyData ? 0 : 1;
}

} // namespace platform

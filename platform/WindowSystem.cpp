/*
 * Builds the convenience calls of a window system on its three virtual ones, and chooses the
 * system that the process uses. Queries reduce to windowInfo, the search adds topLevelWindows, and
 * the sending helpers fill a Message and pass it to send. The replacement pointer and the send
 * time-out are process-wide atomics, so threads may read and set them without a lock. Text travels
 * as UTF-16 bytes that copyDataBytes writes and copyDataText reads back.
 */
#include "WindowSystem.h"

#include "SocketWindowSystem.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// A static inside a function is set up on first use, so static initialisers in other files can
// already call this.
std::atomic<WindowSystem*>& replacementSystem() {
    static std::atomic<WindowSystem*> replacement{nullptr};
    return replacement;
}

std::atomic<std::int64_t>& timeoutMilliseconds() {
    static std::atomic<std::int64_t> timeout{10000};
    return timeout;
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// This and the queries below ask windowInfo anew at each call; values that must belong to the same
// moment should come from one WindowInfo.
std::u16string WindowSystem::title(WindowHandle window) const {
    const auto info = windowInfo(window);
    return info ? info->title : std::u16string();
}

std::u16string WindowSystem::className(WindowHandle window) const {
    const auto info = windowInfo(window);
    return info ? info->className : std::u16string();
}

int WindowSystem::processId(WindowHandle window) const {
    const auto info = windowInfo(window);
    return info ? info->processId : 0;
}

bool WindowSystem::isVisible(WindowHandle window) const {
    const auto info = windowInfo(window);
    return info && info->visible;
}

bool WindowSystem::isEnabled(WindowHandle window) const {
    const auto info = windowInfo(window);
    return info && info->enabled;
}

std::optional<WindowRect> WindowSystem::rect(WindowHandle window) const {
    const auto info = windowInfo(window);
    if (!info)
        return std::nullopt;
    return info->rect;
}

WindowHandle WindowSystem::findWindow(std::u16string_view titlePart,
                                      std::string_view executableName) const {
    for (WindowHandle window : topLevelWindows()) {
        const auto info = windowInfo(window);
        // A window can vanish after the listing, hence the check of info. An empty title part is
        // found in any title.
        if (info && info->visible && info->title.find(titlePart) != std::u16string::npos &&
            (executableName.empty() || fileNameOf(info->executable) == executableName))
            return window;
    }
    return 0;
}

SendResult WindowSystem::sendCopyData(WindowHandle target, WindowHandle sender, std::int64_t code,
                                      std::vector<std::uint8_t> data) {
    Message message;
    message.type = MessageType::CopyData;
    message.target = target;
    message.sender = sender;
    message.code = code;
    message.data = std::move(data);
    return send(message);
}

SendResult WindowSystem::sendText(WindowHandle target, WindowHandle sender, std::int64_t code,
                                  std::u16string_view text) {
    // Tested before the bytes are built. 255 units pass and become 512 bytes with the zero unit;
    // 256 do not.
    if (text.size() > maxCopyDataTextUnits)
        return {SendStatus::TooLong, 0};
    return sendCopyData(target, sender, code, copyDataBytes(text));
}

SendResult WindowSystem::request(WindowHandle target, MessageType type, WindowHandle other,
                                 WindowHandle sender) {
    Message message;
    message.type = type;
    message.target = target;
    message.sender = sender;
    message.other = other;
    return send(message);
}

std::vector<std::uint8_t> copyDataBytes(std::u16string_view text) {
    // Sized at once (the terminating zero included), then filled.
    std::vector<std::uint8_t> bytes((text.size() + 1) * 2);
    if constexpr (std::endian::native == std::endian::little) {
        // The units' own bytes are already in the wire's order.
        if (!text.empty())
            std::memcpy(bytes.data(), text.data(), text.size() * 2);
    } else {
        // Low byte first: 0x20AC becomes 0xAC 0x20.
        for (std::size_t i = 0; i < text.size(); ++i) {
            bytes[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
        }
    }
    return bytes;
}

std::u16string copyDataText(const std::vector<std::uint8_t>& data) {
    // At most 510 bytes are read, an even count, so the cut never splits a unit.
    const std::size_t usable = std::min(data.size(), maxCopyDataTextUnits * 2);
    std::u16string text;
    for (std::size_t i = 0; i < usable; i += 2) {
        // An odd last byte gets a zero high half, so 0x41 alone reads as A.
        const int high = i + 1 < usable ? data[i + 1] : 0;
        const auto unit = static_cast<char16_t>(data[i] | high << 8);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

WindowSystem& windowSystem() {
    // Loaded once, so the pointer tested is the pointer used even if another thread changes it in
    // between.
    if (WindowSystem* replacement = replacementSystem().load())
        return *replacement;
    return socketWindowSystem();
}

void setWindowSystem(WindowSystem* replacement) {
    replacementSystem().store(replacement);
}

std::chrono::milliseconds sendTimeout() {
    return std::chrono::milliseconds(timeoutMilliseconds().load());
}

void setSendTimeout(std::chrono::milliseconds timeout) {
    timeoutMilliseconds().store(timeout.count());
}

} // namespace platform

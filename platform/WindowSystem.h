#pragma once

#include "WindowTypes.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The windows of all the user's processes and the messages between them
// (EnumWindows, IsWindow, GetWindowText, GetClassName,
// GetWindowThreadProcessId, IsWindowVisible, IsWindowEnabled, GetWindowRect,
// SendMessage). Queries read what each process published; what changes a
// window of another process is a request message that its owner handles.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // What the window's owner published; none when it is no window.
    virtual std::optional<WindowInfo> windowInfo(WindowHandle window) const = 0;
    // The top-level windows, newest first.
    virtual std::vector<WindowHandle> topLevelWindows() const = 0;
    // Sends synchronously: returns once the receiver has handled the message,
    // with its result, or at once with NoWindow when the target is no window.
    virtual SendResult send(const Message& message) = 0;

    bool isWindow(WindowHandle window) const { return windowInfo(window).has_value(); }
    // The title (GetWindowText); empty for no window.
    std::u16string title(WindowHandle window) const;
    std::u16string className(WindowHandle window) const;
    // 0 for no window.
    int processId(WindowHandle window) const;
    bool isVisible(WindowHandle window) const;
    bool isEnabled(WindowHandle window) const;
    std::optional<WindowRect> rect(WindowHandle window) const;

    // The first visible top-level window (newest first) whose title contains
    // `titlePart` and whose executable's file name equals `executableName`
    // (both compared exactly; an empty part matches any); 0 when none.
    WindowHandle findWindow(std::u16string_view titlePart, std::string_view executableName) const;

    // WM_COPYDATA with raw bytes (cbData = data.size()).
    SendResult sendCopyData(WindowHandle target, WindowHandle sender, std::int64_t code,
                            std::vector<std::uint8_t> data);
    // WM_COPYDATA with a text: its UTF-16 units and the terminating zero. A text
    // of more than maxCopyDataTextUnits units is refused (TooLong), as the
    // receiving plug-in's buffer holds no more.
    SendResult sendText(WindowHandle target, WindowHandle sender, std::int64_t code,
                        std::u16string_view text);
    // A request (Restore, Activate, BringToFront, PlaceBelow); result 1 when done.
    SendResult request(WindowHandle target, MessageType type, WindowHandle other = 0,
                       WindowHandle sender = 0);
};

inline constexpr std::size_t maxCopyDataTextUnits = 255;

// The bytes of a copy-data text: the UTF-16 units (little endian) and a zero unit.
std::vector<std::uint8_t> copyDataBytes(std::u16string_view text);
// A received copy-data text as the plug-in reads it: the bytes copied into a
// zeroed buffer of 256 units (more are cut so that a zero stays), the text
// ending at the first zero unit.
std::u16string copyDataText(const std::vector<std::uint8_t>& data);

// The window system of this process: the real one on the user's runtime
// folder unless a test set another (nullptr restores it). A system set must
// outlive its use.
WindowSystem& windowSystem();
void setWindowSystem(WindowSystem* replacement);

// How long a send waits for the receiver's answer before it gives up
// (a setting; 10 seconds unless changed).
std::chrono::milliseconds sendTimeout();
void setSendTimeout(std::chrono::milliseconds timeout);

} // namespace platform

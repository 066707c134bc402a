#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A window handle (HWND): 0 is no window; real handles are below 2^32, so the
// plug-in can write one as a 32-bit unsigned number and the main program
// read it as a 64-bit one.
using WindowHandle = std::uint64_t;

// A screen rectangle (RECT): right and bottom lie just outside.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};

// What a process publishes about each of its windows.
struct WindowInfo {
    WindowHandle handle = 0;
    WindowHandle parent = 0; // 0 for a top-level window
    std::u16string title;
    std::u16string className;
    int processId = 0;
    std::string executable; // the owner's executable, full path
    bool visible = true;
    bool enabled = true;
    WindowRect rect;       // window rectangle on the screen
    WindowRect clientRect; // client area, in client coordinates (left and top 0)
};

enum class MessageType : std::uint16_t {
    // WM_COPYDATA: a code (dwData), the sender (wParam) and raw bytes (cbData, lpData).
    CopyData = 1,
    // Requests that change a window of the receiver; the owner may refuse (result 0).
    Restore = 2,      // restore a minimised window (placement to normal)
    Activate = 3,     // make it the foreground window and activate it
    BringToFront = 4, // top of the Z order
    PlaceBelow = 5,   // directly below `other` in the Z order, not activated
    // Delivered only inside the owning process (WM_ACTIVATEAPP): code 1 when the
    // application becomes active, 0 when it loses activation.
    ActivateApp = 100,
};

struct Message {
    MessageType type = MessageType::CopyData;
    WindowHandle target = 0;
    WindowHandle sender = 0;
    std::int64_t code = 0;          // CopyData: dwData (a 32-bit code widened with its sign)
    std::vector<std::uint8_t> data; // CopyData: the bytes; their count is cbData
    WindowHandle other = 0;         // PlaceBelow: the window to go below
};

enum class SendStatus {
    Delivered, // the receiver handled the message; `result` is its answer
    NoWindow,  // the target is no window (never existed, closed, or its process is gone)
    TimedOut,  // the receiver did not answer within the send time-out
    Dropped,   // the receiver dropped the message (peer of another user, broken connection)
    TooLong,   // refused by the sender: the text or the data exceeds its bound
};

struct SendResult {
    SendStatus status = SendStatus::NoWindow;
    std::int64_t result = 0;

    bool sent() const { return status == SendStatus::Delivered; }
};

} // namespace platform

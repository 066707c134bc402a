#pragma once

#include "WindowTypes.h"

#include <QString>
#include <cstdint>
#include <optional>

// What the main program sends to the CAD main window (and the reload notice
// to its own preview windows): a copy-data message whose code is one of these.
enum CadLinkCode : std::int32_t {
    LinkCommandText = 1,      // a queued command line, run as typed input
    LinkReply = 100,          // the mode's result
    LinkMainWindow = 102,     // the announcing form's window takes the foreground
    LinkEnableCad = 105,      // "EnableWindow": the CAD main window is usable again
    LinkReleaseNesting = 110, // "EnableMessages": the preview lets go of the CAD window
    LinkRedraw = 111,         // "RedrawWin"
    LinkEndWait = 113,        // the CAD host's wait for the program ends
    LinkReloadConfig = 10001, // to other preview windows: read the configuration again
};

// The most UTF-16 units a text may have: the receiver's buffer holds 256
// units with the terminating zero.
inline constexpr qsizetype CadLinkMaxTextUnits = 255;

// The message carrying `text` with `code` from `sender` to `target`: its data
// are the text's UTF-16 units and a terminating zero unit, (length + 1) × 2
// bytes. None for a text longer than CadLinkMaxTextUnits, which is refused
// rather than cut, since a cut path or command would run something else.
std::optional<platform::Message> CadLinkMessage(platform::WindowHandle target,
                                                platform::WindowHandle sender, std::int32_t code,
                                                const QString& text);
// The reload notice: code LinkReloadConfig and a single zero byte.
platform::Message CadLinkReloadMessage(platform::WindowHandle target,
                                       platform::WindowHandle sender);

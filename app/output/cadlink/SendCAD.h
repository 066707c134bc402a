#pragma once

#include "Clock.h"
#include "WindowTypes.h"

#include <QString>
#include <cstdint>

// The main program's side of the link to the CAD host: the CAD main window,
// the messages sent to it, and the reload notice among open preview windows.
// The command queue is TSendCadCmd (SendCADQueue.h).

class TSendCadCmd;

// The command line's text that named the CAD main window, unchanged.
extern QString CadMainWndText;
// The CAD main window parsed from that text; 0 when there was none or it was
// no unsigned decimal number.
extern platform::WindowHandle CadMainWnd;
// The CAD main window found by FindCadWindow; 0 until a search found one.
extern platform::WindowHandle CadFoundWnd;
// The program's one shared command queue (the preview form's), or none.
extern TSendCadCmd* SendCadCmd;
// The confirmations that the configuration commands of TSendCadCmd wait for.
extern bool CfgSaveDone;
extern bool CfgLoadDone;
extern bool CfgAbort;

// The whole text as an unsigned 64-bit decimal number; 0 otherwise.
platform::WindowHandle CadHandleFromParam(const QString& text);
// Keeps the text and parses it into CadMainWnd.
void SetCadHandleFromParam(const QString& text);
// Sets the start point on which forms centre to the centre of the CAD main
// window when that window exists and is visible; clears it otherwise.
void StoreCadWindowCenter();
// The found CAD window when it is a window, else the one from the command
// line when it is a window, else 0.
platform::WindowHandle GetCadWindow();
// The CAD main window by title and executable, `exclude` left out; 0 when
// none matches.
platform::WindowHandle FindCadWindow(platform::WindowHandle exclude);

// Sends `text` with `code` to `target` synchronously, `sender` as the sending
// window; after a command line (code 1) waits 250 ms on the clock. Nothing
// happens when the target is no window. A text of more than 255 UTF-16 units
// is refused and logged, as is a send that the target did not answer.
void SendCopyDataText(const QString& text, std::int32_t code, platform::WindowHandle target,
                      platform::WindowHandle sender,
                      platform::Clock& clock = platform::systemClock());
// Sends to the CAD main window of the command line, as the main form (or the
// application when there is no main form); nothing when there is none.
void SendCadMessage(const QString& text, std::int32_t code);

// Places the CAD main window directly below the main form, without
// activating it, and brings the active form to the front when it is not the
// main form.
void KeepAboveCadWindow();

// True when a profile preview window of any of the program's processes exists.
bool PrevProfWindowExists();
// Tells every profile preview window but `sender` to read the configuration
// again.
void BroadcastPrevProfReload(platform::WindowHandle sender);

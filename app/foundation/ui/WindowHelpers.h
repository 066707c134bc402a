#pragma once

#include "Monitors.h"

#include <QString>
#include <QStringList>

#include "Process.h"
#include "WindowTypes.h"

using platform::WindowHandle;

// Windows of any process, through the platform's window system.

// The first visible top-level window, other than `skip`, whose upper-cased
// title contains titles[i] and whose process's upper-cased executable name
// equals exes[i], for some i; 0 when none, or when the lists differ in length
// or are empty.
WindowHandle FindWindowByTitleAndExe(WindowHandle skip, const QStringList& titles,
                                     const QStringList& exes);
// The last visible top-level window of the class (case-sensitive) whose
// upper-cased title contains the upper-cased title part (any title for an
// empty part); 0 when none.
WindowHandle FindWindowByClassAndTitle(const QString& className, const QString& titlePart);

// The window's title, at most 256 characters; empty for no window.
QString GetWindowCaption(WindowHandle window);
// The id of the window's process; 0 for no window.
int GetWindowProcessId(WindowHandle window);
// The executable file name (without folder) of the process; empty when there
// is no such process.
QString GetProcessExeName(int processId);
// The monitor nearest to the window; the primary one when it is no window.
MonitorInfo GetMonitorOfWindow(WindowHandle window);

// Asks the window's owner to restore it when it is minimised.
void RestoreMinimizedWindow(WindowHandle window);
// Asks the window's owner to make it the foreground window, on top and active.
void ActivateWindow(WindowHandle window);

// The main form's button on the taskbar: hidden by the window manager's
// skip-taskbar state on X11; nothing happens elsewhere. Failures are shown in
// an error box.
void HideTaskbarButton();
void ShowTaskbarButton();

// Starts the program's own executable with the parameters and ends the application.
void RestartApplication(const QString& parameters,
                        platform::ProcessLauncher& launcher = platform::processLauncher());

// "Orvane." + the application's name + "." + text + ".V" + number: the
// identity under which the desktop groups the program's windows. Setting it
// makes it the desktop file name and, on X11, the window class of every
// top-level window, those shown later included.
QString AppUserModelID(const QString& text, int number);
void SetProcessAppUserModelID(const QString& text, int number);

#pragma once

#include <QString>

class QWidget;

// Sets or clears the window manager's skip-taskbar state of the window on
// X11; does nothing on other platforms. Returns the error text of a failure,
// empty on success.
QString SetSkipTaskbar(QWidget& window, bool skip);

// Sets the class part of the window's WM_CLASS on X11, the name under which
// the desktop groups windows (the instance part is kept); does nothing on
// other platforms. Returns the error text of a failure, empty on success.
QString SetWindowClass(QWidget& window, const QString& className);

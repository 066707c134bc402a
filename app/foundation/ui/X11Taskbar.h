#pragma once

#include <QString>

class QWidget;

// Sets or clears the window manager's skip-taskbar state of the window on
// X11; does nothing on other platforms. Returns the error text of a failure,
// empty on success.
QString SetSkipTaskbar(QWidget& window, bool skip);

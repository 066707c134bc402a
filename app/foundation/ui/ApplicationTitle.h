#pragma once

#include <QString>

// The application's title: the caption of the program's own message boxes
// and of its taskbar entry. It is the program's name until a form makes its
// caption the title. Kept apart from Qt's display name, which Qt would append
// to every window's title.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

#pragma once

#include <QString>

// Files, folders and addresses handed to the desktop's program for them
// (DocumentOpener); when nothing can be started, the user is told so, with
// the name of what was to be opened, so that it can be opened by hand.

// The language line of that message; "..." is the file, folder or address.
inline constexpr int LangLineNotOpened = 694;
QString NotOpenedText(const QString& target);

// Opens target; when that fails, shows NotOpenedText as an error. True when
// the desktop started its program.
bool OpenOrSayWhyNot(const QString& target);

#pragma once

#include <QString>

// The program's web and e-mail addresses: each has a built-in default that an
// optional addresses file beside the program (an ini file) can replace.

// Indexes of GetWebAdr.
inline constexpr quint8 WebAdrSupportMail = 7;
inline constexpr quint8 WebAdrWebPageOrvane = 8;
inline constexpr quint8 WebAdrWebPagePrgAll = 9;
inline constexpr quint8 WebAdrWhatsNewUrlFile = 14;

// Sets the addresses file and its section (both empty until set).
void SetWebAdrFile(const QString& fileName, const QString& section);
// The address of the index: the file's key when the file exists and holds it,
// else the built-in default; empty for an index without an address.
QString GetWebAdr(quint8 index);
// The text after the first "://" without leading and trailing blanks; an
// address without "://" unchanged.
QString RemoveUrlScheme(const QString& address);
// The address without a leading "mailto:"; any other address unchanged.
QString RemoveMailtoPrefix(const QString& address);

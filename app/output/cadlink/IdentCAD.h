#pragma once

#include "WindowTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Which CAD host the program works with and, for AutoCAD, which release.

// The kinds of CAD host (`CadKind`).
inline constexpr std::uint8_t CadKindAutoCad = 0;
inline constexpr std::uint8_t CadKindBricsCad = 1;
inline constexpr std::uint8_t CadKindZwCad = 2;
inline constexpr std::uint8_t CadKindGstarCad = 3;
inline constexpr std::uint8_t CadKindUnidentified = 4;

// The kind of the CAD host; unidentified until the start-up or an
// identification sets it.
extern std::uint8_t CadKind;
// The version number of the CAD host; 0 for none. AutoCAD releases carry the
// numbers of the title table (250000 for 2025 down to 200000 for 2015).
extern std::int32_t CadVersion;

// The names by which a CAD main window is searched, the first four indexed by
// kind, and the executables that run them, paired by position.
extern const QStringList CadNames;
extern const QStringList CadExeNames;

// The kind as the start-up reads it from its argument: an integer from 0 to 4,
// unidentified for any other text.
std::uint8_t CadKindFromParam(const QString& text);
// The version as the start-up reads it from its argument: 0 for a text that is
// no integer.
std::int32_t CadVersionFromParam(const QString& text);

// The kind read from the window's title; unidentified for no window. A title
// beginning with "Autodesk" sets CadVersion from the title table when no
// version is known yet.
std::uint8_t GetCadTypeFromWindow(platform::WindowHandle window);
// The kind of the CAD host: from the window's title (0: the CAD main window
// found by search, the program's application window excluded), else from the
// keys the CAD hosts create in the current user's registry. May set
// CadVersion; leaves CadKind to the caller.
std::uint8_t IdentifyCad(platform::WindowHandle window);
// True when the window's rectangle must be narrowed by its invisible border
// before a form is placed over it.
bool UseCadClientBorderFix(platform::WindowHandle window);

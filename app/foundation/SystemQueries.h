#pragma once

#include <QString>

// What the program asks the system about itself and about the user: the
// program-wide number format, the user's locale separators and special
// folders, administrator rights, the program's version and bitness.
//
// Facts that belong to another operating system read as "absent" here: there
// is no Windows version (0), no NT platform and no taskbar grouping value.

// True when the program runs as a 64-bit process.
inline constexpr bool Is64BitProgram = sizeof(void*) == 8;

// False: the system is not Windows NT.
bool IsWindowsNT();
// The Windows version as major * 1000 + minor * 100; 0 (no Windows version).
int GetWindowsVersion();
// GetWindowsVersion() > 6099.
bool IsWindows7OrLater();
// True when the program runs with the effective user id 0 (root).
bool IsUserAdministrator();

// Folder numbers of GetSpecialFolder, as the callers pass them.
enum SpecialFolder : int {
    SpecialFolderDesktop = 0,
    SpecialFolderDocuments = 5,
    SpecialFolderMusic = 13,
    SpecialFolderVideos = 14,
    SpecialFolderDesktopDirectory = 16,
    SpecialFolderFonts = 20,
    SpecialFolderAppData = 26,
    SpecialFolderLocalAppData = 28,
    SpecialFolderInternetCache = 32,
    SpecialFolderPictures = 39,
    SpecialFolderProfile = 40,
};

// The user's folder of that number with a trailing "/"; empty for an unknown
// number or when the system names no such folder.
QString GetSpecialFolder(int folder);
// The user's Downloads folder with a trailing "/"; empty when there is none.
QString GetDownloadsFolder();

// The user's locale separators: thousands (a blank when the locale has none)
// and decimal ("." when it has none).
void GetLocaleSeparators(QString& thousands, QString& decimal);
// The first characters of GetLocaleSeparators.
void GetLocaleSeparatorChars(QChar& thousands, QChar& decimal);
// The program's number format: decimal separator ".", no thousands separator.
void SetPointDecimalSeparator();
// SetPointDecimalSeparator; then, when useLocale, the separators of the
// user's locale.
void SetFormatSeparators(bool useLocale);

// The system the program runs on, "64-bit Linux" or "32-bit Linux" by
// Is64BitProgram.
QString GetWindowsBitsText();
// The program's version as "major.minor".
QString GetExeVersionShort();
// The program's version as "major.minor.release.build".
QString GetExeVersionFull();

// 255: the system keeps no taskbar grouping value.
int GetTaskbarGlomLevel();
// GetTaskbarGlomLevel() == 0.
bool IsTaskbarAlwaysCombined();

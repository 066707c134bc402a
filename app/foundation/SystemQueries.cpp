/*
 * Answers questions about the machine, the user and the build from Qt, the effective user id and
 * compile-time constants, and sets the separators of NumberFormat. Folder lookups pass through one
 * helper that adds the trailing slash, and both version texts are cut from one normalised list of
 * parts. Windows-only questions get fixed answers, from which the derived yes/no answers follow.
 */
#include "SystemQueries.h"

#include "FctStrNumbers.h"
#include "NumberFormat.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>

#include <unistd.h>

#ifndef SORVAN_VERSION
#error "SORVAN_VERSION must name the program's version"
#endif

namespace {

// An empty path stays empty, because adding the slash would turn "no such folder" into the root
// folder. cleanPath leaves "/" for the root, so the endsWith test avoids "//".
QString withTrailingDelimiter(const QString& folder) {
    if (folder.isEmpty()) {
        return folder;
    }
    const QString native = QDir::cleanPath(folder);
    return native.endsWith(u'/') ? native : native + u'/';
}

QString standardFolder(QStandardPaths::StandardLocation location) {
    return withTrailingDelimiter(QStandardPaths::writableLocation(location));
}

// The build's version completed to four numeric parts; missing parts are 0.
QStringList versionParts() {
    QStringList parts = QStringLiteral(SORVAN_VERSION).split(u'.');
    // resize cuts surplus parts and adds empty ones, so "2.5" becomes "2", "5", "", "" and leaves
    // the loop as 2, 5, 0, 0.
    parts.resize(4);
    for (QString& part : parts) {
        part = QString::number(TextToIntRange(part, 0, 65535, 0));
    }
    return parts;
}

} // namespace

bool IsWindowsNT() {
    return false;
}

int GetWindowsVersion() {
    return 0;
}

bool IsWindows7OrLater() {
    // Windows 7 is version 6.1, thus 6100 in this scheme; the fixed 0 makes the answer false.
    return GetWindowsVersion() > 6099;
}

bool IsUserAdministrator() {
    return geteuid() == 0;
}

QString GetSpecialFolder(int folder) {
    switch (folder) {
    case SpecialFolderDesktop:
    case SpecialFolderDesktopDirectory:
        return standardFolder(QStandardPaths::DesktopLocation);
    case SpecialFolderDocuments:
        return standardFolder(QStandardPaths::DocumentsLocation);
    case SpecialFolderMusic:
        return standardFolder(QStandardPaths::MusicLocation);
    case SpecialFolderVideos:
        return standardFolder(QStandardPaths::MoviesLocation);
    case SpecialFolderFonts:
        return standardFolder(QStandardPaths::FontsLocation);
    case SpecialFolderAppData:
        return standardFolder(QStandardPaths::GenericConfigLocation);
    case SpecialFolderLocalAppData:
        return standardFolder(QStandardPaths::GenericDataLocation);
    case SpecialFolderInternetCache:
        return standardFolder(QStandardPaths::GenericCacheLocation);
    case SpecialFolderPictures:
        return standardFolder(QStandardPaths::PicturesLocation);
    case SpecialFolderProfile:
        return standardFolder(QStandardPaths::HomeLocation);
    default:
        return QString();
    }
}

QString GetDownloadsFolder() {
    return standardFolder(QStandardPaths::DownloadLocation);
}

void GetLocaleSeparators(QString& thousands, QString& decimal) {
    const QLocale locale;
    thousands = locale.groupSeparator();
    decimal = locale.decimalPoint();
    if (thousands.isEmpty()) {
        thousands = QStringLiteral(" ");
    }
    if (decimal.isEmpty()) {
        decimal = QStringLiteral(".");
    }
}

void GetLocaleSeparatorChars(QChar& thousands, QChar& decimal) {
    QString thousandsText, decimalText;
    GetLocaleSeparators(thousandsText, decimalText);
    // front() needs a non-empty string, which the fallbacks in GetLocaleSeparators guarantee.
    thousands = thousandsText.front();
    decimal = decimalText.front();
}

void SetPointDecimalSeparator() {
    NumberFormat::setSeparators(u'.', QChar());
}

void SetFormatSeparators(bool useLocale) {
    // The point format is set first, so a call with useLocale false also resets separators left by
    // an earlier call.
    SetPointDecimalSeparator();
    if (useLocale) {
        QChar thousands, decimal;
        GetLocaleSeparatorChars(thousands, decimal);
        // setSeparators takes the decimal separator first, the reverse of GetLocaleSeparatorChars.
        NumberFormat::setSeparators(decimal, thousands);
    }
}

QString GetWindowsBitsText() {
    static const QString text =
        Is64BitProgram ? QStringLiteral("64-bit Linux") : QStringLiteral("32-bit Linux");
    return text;
}

QString GetExeVersionShort() {
    static const QString text = versionParts().mid(0, 2).join(u'.');
    return text;
}

QString GetExeVersionFull() {
    static const QString text = versionParts().join(u'.');
    return text;
}

int GetTaskbarGlomLevel() {
    return 255;
}

bool IsTaskbarAlwaysCombined() {
    return GetTaskbarGlomLevel() == 0;
}

/*
 * Works out which CAD host is in use, first from a window's title and, when that gives no kind,
 * from keys in the current user's registry. IdentifyCad searches for a window when it is given
 * none, asks GetCadTypeFromWindow for the kind and falls back on kindFromRegistry. Both routes can
 * fill CadVersion for AutoCAD as a side effect, but only while it is 0, so a version that is
 * already known stays. No function here assigns CadKind; the caller has to store the returned
 * kind.
 */
#include "IdentCAD.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "ProgramWindows.h"
#include "Registry.h"
#include "WindowHelpers.h"
#include "WindowSystem.h"

#include <array>
#include <string_view>

std::uint8_t CadKind = CadKindUnidentified;
std::int32_t CadVersion = 0;

const QStringList CadNames{QStringLiteral("AutoCAD"),  QStringLiteral("BricsCAD"),
                           QStringLiteral("ZwCAD"),    QStringLiteral("GstarCAD"),
                           QStringLiteral("Civil 3D"), QStringLiteral("Revit")};
const QStringList CadExeNames{QStringLiteral("acad.exe"),  QStringLiteral("bricscad.exe"),
                              QStringLiteral("ZWCAD.exe"), QStringLiteral("gcad.exe"),
                              QStringLiteral("acad.exe"),  QStringLiteral("acad.exe")};

namespace {

struct TitleVersion {
    const char* titlePart;
    std::int32_t version;
};

// Tested in this order; the first part that the upper-cased title contains wins.
constexpr std::array<TitleVersion, 10> AutoCadTitles{{
    {"AUTOCAD 2025", 250000},
    {"AUTOCAD 2024", 240300},
    {"AUTOCAD 2023", 240200},
    {"AUTOCAD 2022", 240100},
    {"AUTOCAD 2021", 240000},
    {"AUTOCAD 2020", 230100},
    {"AUTOCAD 2019", 230000},
    {"AUTOCAD 2018", 220000},
    {"AUTOCAD 2017", 210000},
    {"AUTOCAD 2015", 200000},
}};

struct TitlePrefix {
    const char* prefix;
    std::uint8_t kind;
};

constexpr std::array<TitlePrefix, 4> KindPrefixes{{
    {"AutoCAD", CadKindAutoCad},
    {"BricsCAD", CadKindBricsCad},
    {"ZwCAD", CadKindZwCad},
    {"GstarCAD", CadKindGstarCad},
}};

struct ReleaseKey {
    std::u16string_view key;
    std::int32_t version;
};

// Parent of the release keys below. Its presence alone settles the kind, even when none of the
// listed releases is found and the version stays 0.
constexpr std::u16string_view AutoCadKey = u"\\Software\\Autodesk\\AutoCAD";

// Newest first. Each release gets the number the title table gives it; the
// releases older than the table's oldest get its oldest number, so that every
// version held is one the command texts understand.
constexpr std::array<ReleaseKey, 10> AutoCadReleaseKeys{{
    {u"\\Software\\Autodesk\\AutoCAD\\R25.0", 250000},
    {u"\\Software\\Autodesk\\AutoCAD\\R24.0", 240000},
    {u"\\Software\\Autodesk\\AutoCAD\\R23.0", 230000},
    {u"\\Software\\Autodesk\\AutoCAD\\R22.0", 220000},
    {u"\\Software\\Autodesk\\AutoCAD\\R21.0", 210000},
    {u"\\Software\\Autodesk\\AutoCAD\\R20.0", 200000},
    {u"\\Software\\Autodesk\\AutoCAD\\R19.0", 200000},
    {u"\\Software\\Autodesk\\AutoCAD\\R18.0", 200000},
    {u"\\Software\\Autodesk\\AutoCAD\\R17.0", 200000},
    {u"\\Software\\Autodesk\\AutoCAD\\R15.0", 200000},
}};

struct HostKey {
    std::u16string_view key;
    std::uint8_t kind;
};

constexpr std::array<HostKey, 3> OtherHostKeys{{
    {u"\\Software\\Bricsys\\BricsCAD", CadKindBricsCad},
    {u"\\Software\\ZWSOFT\\ZWCAD", CadKindZwCad},
    {u"\\Software\\Gstarsoft\\GstarCAD", CadKindGstarCad},
}};

bool keyExists(std::u16string_view key) {
    return platform::registry().keyExists(platform::RegistryRoot::CurrentUser, key);
}

// "AUTODESK AUTOCAD 2021 - [PLAN.DWG]" gives 240000. A title that matches no row leaves CadVersion
// as it was.
void setVersionFromTitle(const QString& upperTitle) {
    for (const TitleVersion& row : AutoCadTitles) {
        if (ContainsTextEx(QLatin1String(row.titlePart), upperTitle, false, false)) {
            CadVersion = row.version;
            return;
        }
    }
}

// With several releases present the newest wins: keys for R24.0 and R21.0 together give 240000.
// Without a listed key CadVersion stays unchanged.
void setVersionFromRegistry() {
    for (const ReleaseKey& release : AutoCadReleaseKeys) {
        if (keyExists(release.key)) {
            CadVersion = release.version;
            return;
        }
    }
}

// AutoCAD is tested before the other hosts, so it wins on a machine that holds keys of several. A
// key tells only that a host has been there, not that it is running, which is why the window's
// title is asked first.
std::uint8_t kindFromRegistry() {
    if (keyExists(AutoCadKey)) {
        if (CadVersion == 0)
            setVersionFromRegistry();
        return CadKindAutoCad;
    }
    for (const HostKey& host : OtherHostKeys) {
        if (keyExists(host.key))
            return host.kind;
    }
    return CadKindUnidentified;
}

} // namespace

// The range check relies on AutoCAD having the lowest kind number and unidentified the highest. A
// new kind has to fit between them, or its number would be turned into unidentified here.
std::uint8_t CadKindFromParam(const QString& text) {
    return static_cast<std::uint8_t>(
        TextToIntRange(text, CadKindAutoCad, CadKindUnidentified, CadKindUnidentified));
}

// The fallback 0 also means that no version is known, so after an unreadable text a later
// identification may still fill the version in.
std::int32_t CadVersionFromParam(const QString& text) {
    return TextToIntDef(text, 0);
}

std::uint8_t GetCadTypeFromWindow(platform::WindowHandle window) {
    if (window == 0 || !platform::windowSystem().isWindow(window))
        return CadKindUnidentified;
    // Upper-cased because the parts in the version table are upper case.
    const QString title = GetWindowCaption(window).toUpper();
    if (StartsWithText(QStringLiteral("Autodesk"), title, true)) {
        if (CadVersion == 0)
            setVersionFromTitle(title);
        return CadKindAutoCad;
    }
    // A title that begins with the product name itself gives the kind only; CadVersion is not
    // touched on this path.
    for (const TitlePrefix& row : KindPrefixes) {
        if (StartsWithText(QLatin1String(row.prefix), title, true))
            return row.kind;
    }
    // These products count as AutoCAD wherever their name stands in the title, and they too leave
    // CadVersion alone.
    if (ContainsTextEx(QStringLiteral("Civil 3D"), title, true, false) ||
        ContainsTextEx(QStringLiteral("Revit"), title, true, false))
        return CadKindAutoCad;
    return CadKindUnidentified;
}

std::uint8_t IdentifyCad(platform::WindowHandle window) {
    if (window == 0)
        window = FindWindowByTitleAndExe(ApplicationWindow(), CadNames, CadExeNames);
    // A search without a match leaves the window at 0, which comes back as unidentified and so
    // leads on to the registry.
    const std::uint8_t kind = GetCadTypeFromWindow(window);
    return kind != CadKindUnidentified ? kind : kindFromRegistry();
}

// Asking for the kind can set CadVersion as a side effect, although the answer itself depends on
// the title alone.
bool UseCadClientBorderFix(platform::WindowHandle window) {
    switch (GetCadTypeFromWindow(window)) {
    case CadKindAutoCad: {
        const QString title = GetWindowCaption(window);
        // The separator after the year ties the match to the release in the title, so a drawing
        // called "Plan 2018.dwg" does not count. Other AutoCAD titles give false, while the other
        // identified hosts need the correction whatever their release.
        for (const char* year : {"2017 - ", "2018 - ", "2019 - ", "2020 - ", "2021 - "}) {
            if (title.contains(QLatin1String(year)))
                return true;
        }
        return false;
    }
    case CadKindUnidentified:
        return false;
    default:
        return true;
    }
}

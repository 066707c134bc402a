/*
 * Checks how the running CAD program is told from a window title, from registry keys and from
 * start-up arguments, and when its release number becomes known. The window and registry tests
 * work on fakes, so a test adds a window or key first and then asks for the kind. The kind comes
 * back as the return value, while the release goes into the global CadVersion, which is filled
 * only while it is 0. Tables that expect a release therefore set CadVersion anew for each row.
 */
#include "CadLinkFixture.h"
#include "FakeRegistry.h"

namespace {

using IdentCADTest = CadLinkTest;

// One title with the value CadVersion holds before the call and the one expected after it; equal
// nonzero values show that a known release is kept.
struct TitleCase {
    std::u16string title;
    std::int32_t versionBefore;
    std::uint8_t kind;
    std::int32_t versionAfter;
};

} // namespace

// The kind and the release follow separate rules: a title can give AutoCAD and still leave the
// version at 0. Position matters for BricsCAD, which counts at the start of a title but not at its
// end, whereas Civil 3D and Revit are found at the end and in any letter case.
TEST_F(IdentCADTest, KindAndVersionFromTheWindowTitle) {
    const TitleCase cases[] = {
        {u"Autodesk AutoCAD 2024 - [Drawing1.dwg]", 0, CadKindAutoCad, 240300},
        {u"Autodesk AutoCAD 2024 - [Drawing1.dwg]", 230000, CadKindAutoCad, 230000},
        {u"Autodesk AutoCAD 2025 - [Road.dwg]", 0, CadKindAutoCad, 250000},
        {u"autodesk autocad 2021 - [Road.dwg]", 0, CadKindAutoCad, 240000},
        {u"Autodesk AutoCAD 2020 - [Road.dwg]", 0, CadKindAutoCad, 230100},
        {u"Autodesk AutoCAD 2015 - [Road.dwg]", 0, CadKindAutoCad, 200000},
        // No row for these releases: the version stays unknown.
        {u"Autodesk AutoCAD 2016 - [Road.dwg]", 0, CadKindAutoCad, 0},
        {u"Autodesk AutoCAD 2026 - [Road.dwg]", 0, CadKindAutoCad, 0},
        // Only titles that begin with "Autodesk" give a version.
        {u"AutoCAD 2016 - [Drawing1.dwg]", 0, CadKindAutoCad, 0},
        {u"AutoCAD 2024 - [Drawing1.dwg]", 0, CadKindAutoCad, 0},
        {u"BricsCAD V24 - [Drawing1.dwg]", 0, CadKindBricsCad, 0},
        {u"ZWCAD 2024 - [Drawing1.dwg]", 0, CadKindZwCad, 0},
        {u"GstarCAD 2023 - [Drawing1.dwg]", 0, CadKindGstarCad, 0},
        {u"Drawing1.dwg - BricsCAD", 0, CadKindUnidentified, 0},
        {u"Corridor - Civil 3D 2024", 0, CadKindAutoCad, 0},
        {u"CORRIDOR - CIVIL 3D 2024", 0, CadKindAutoCad, 0},
        {u"Model.rvt - revit 2023", 0, CadKindAutoCad, 0},
        {u"Drawing1.dwg - BricsCAD - Civil 3D", 0, CadKindAutoCad, 0},
        {u"Notes - Editor", 0, CadKindUnidentified, 0},
        {u"", 0, CadKindUnidentified, 0},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.title).toStdString());
        // Without this, the 240300 from the first row would stay and hide what later titles give.
        CadVersion = c.versionBefore;
        const platform::WindowHandle window = addWindow(c.title);
        EXPECT_EQ(GetCadTypeFromWindow(window), c.kind);
        EXPECT_EQ(CadVersion, c.versionAfter);
        windows.removeWindow(window);
    }
}

// Handle 0 and the handle of a window already removed must both give no kind and leave the version
// alone, although the removed window had a title that would match.
TEST_F(IdentCADTest, NoWindowIsUnidentified) {
    const platform::WindowHandle gone = addWindow(u"Autodesk AutoCAD 2024 - [Drawing1.dwg]");
    windows.removeWindow(gone);
    EXPECT_EQ(GetCadTypeFromWindow(0), CadKindUnidentified);
    EXPECT_EQ(GetCadTypeFromWindow(gone), CadKindUnidentified);
    EXPECT_EQ(CadVersion, 0);
}

// The release decides only for AutoCAD: 2019 and 2017 need the fix, 2021 and 2022 do not. The 2017
// title lacks "Autodesk", so this answer cannot depend on the version such a title leaves at 0.
TEST_F(IdentCADTest, BorderFixByKindAndAutoCadRelease) {
    const std::pair<std::u16string, bool> cases[] = {
        {u"Autodesk AutoCAD 2022 - [Drawing1.dwg]", false},
        {u"Autodesk AutoCAD 2019 - [Drawing1.dwg]", true},
        {u"AutoCAD 2017 - [Drawing1.dwg]", true},
        {u"Autodesk AutoCAD 2021 [Drawing1.dwg]", false},
        {u"GstarCAD 2023 - [Drawing1.dwg]", true},
        {u"BricsCAD V24 - [Drawing1.dwg]", true},
        {u"Notes - Editor", false},
    };
    for (const auto& [title, fix] : cases) {
        SCOPED_TRACE(QString::fromStdU16String(title).toStdString());
        EXPECT_EQ(UseCadClientBorderFix(addWindow(title)), fix);
    }
    EXPECT_FALSE(UseCadClientBorderFix(0));
}

TEST_F(IdentCADTest, IdentifyTakesTheTitleBeforeTheRegistry) {
    registry.addKey(platform::RegistryRoot::CurrentUser, u"\\Software\\Bricsys\\BricsCAD");
    EXPECT_EQ(IdentifyCad(addWindow(u"ZWCAD 2024 - [Drawing1.dwg]")), CadKindZwCad);
    // This title names no CAD program, so the registry key added above decides.
    EXPECT_EQ(IdentifyCad(addWindow(u"Notes - Editor")), CadKindBricsCad);
    // The caller stores the kind.
    EXPECT_EQ(CadKind, CadKindUnidentified);
}

// The open window is not searched for: with handle 0 and no key added, nothing is left to go by.
TEST_F(IdentCADTest, NothingToIdentifyIsUnidentified) {
    addWindow(u"Notes - Editor");
    EXPECT_EQ(IdentifyCad(0), CadKindUnidentified);
    EXPECT_EQ(CadVersion, 0);
}

// With several release keys the highest wins, so R24.0 beside R25.0 gives 250000. The bare product
// key gives the kind alone, and between products AutoCAD comes before BricsCAD, and BricsCAD
// before ZWCAD.
TEST_F(IdentCADTest, IdentifyFromRegistryKeys) {
    struct RegistryCase {
        std::vector<std::u16string> keys;
        std::int32_t versionBefore;
        std::uint8_t kind;
        std::int32_t versionAfter;
    };
    const std::u16string acad = u"\\Software\\Autodesk\\AutoCAD";
    const RegistryCase cases[] = {
        {{acad + u"\\R24.0", acad + u"\\R25.0"}, 0, CadKindAutoCad, 250000},
        {{acad + u"\\R24.0"}, 0, CadKindAutoCad, 240000},
        {{acad + u"\\R23.0"}, 0, CadKindAutoCad, 230000},
        {{acad + u"\\R22.0"}, 0, CadKindAutoCad, 220000},
        {{acad + u"\\R21.0"}, 0, CadKindAutoCad, 210000},
        {{acad + u"\\R20.0"}, 0, CadKindAutoCad, 200000},
        // Older releases get the oldest number the program knows.
        {{acad + u"\\R19.0"}, 0, CadKindAutoCad, 200000},
        {{acad + u"\\R15.0"}, 0, CadKindAutoCad, 200000},
        {{acad}, 0, CadKindAutoCad, 0},
        {{acad + u"\\R24.0"}, 230100, CadKindAutoCad, 230100},
        {{acad, u"\\Software\\Bricsys\\BricsCAD"}, 0, CadKindAutoCad, 0},
        {{u"\\Software\\Bricsys\\BricsCAD", u"\\Software\\ZWSOFT\\ZWCAD"}, 0, CadKindBricsCad, 0},
        {{u"\\Software\\ZWSOFT\\ZWCAD"}, 0, CadKindZwCad, 0},
        {{u"\\Software\\Gstarsoft\\GstarCAD"}, 0, CadKindGstarCad, 0},
        {{u"\\Software\\Autodesk\\Revit"}, 0, CadKindUnidentified, 0},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.keys.front()).toStdString());
        // A new registry for each row keeps the keys of earlier rows from matching.
        platform::FakeRegistry keys;
        for (const std::u16string& key : c.keys)
            keys.addKey(platform::RegistryRoot::CurrentUser, key);
        platform::setRegistry(&keys);
        CadVersion = c.versionBefore;
        EXPECT_EQ(IdentifyCad(0), c.kind);
        EXPECT_EQ(CadVersion, c.versionAfter);
        // The fixture's registry must be back before keys goes out of scope, or the global pointer
        // would dangle.
        platform::setRegistry(&registry);
    }
}

// Text that is not a whole number of a known kind gives the unidentified kind, and a version that
// is not a number gives 0.
TEST_F(IdentCADTest, KindAndVersionFromTheStartUpArguments) {
    EXPECT_EQ(CadKindFromParam(QStringLiteral("0")), CadKindAutoCad);
    EXPECT_EQ(CadKindFromParam(QStringLiteral("3")), CadKindGstarCad);
    for (const char* text : {"5", "-1", "x", "", "1.0"})
        EXPECT_EQ(CadKindFromParam(QLatin1String(text)), CadKindUnidentified) << text;
    EXPECT_EQ(CadVersionFromParam(QStringLiteral("240300")), 240300);
    EXPECT_EQ(CadVersionFromParam(QStringLiteral("R24")), 0);
}

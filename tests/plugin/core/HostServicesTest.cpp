// The host's small services: posted input, picture files, version ranges.
#include "HostServices.h"
#include "CoreTestDrawing.h"
#include "PluginState.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace sorvan::plugin;

// Checks small host services by their return codes and visible effects: posted text is confirmed
// by evaluating the variables it sets, picture lookup by real files on a support path, and the
// rest by fixed values. Most calls return 1 or 0 for success, and the window queries must give
// fallback values when the host has no screen.
class HostServicesTest : public CoreTestDrawing {};

TEST_F(HostServicesTest, PostedTextRunsAsTypedInput) {
    EXPECT_EQ(PostCommandText(u""), 0);
    // The trailing space acts as Enter on the command line.
    EXPECT_EQ(PostCommandText(u"(setq posted 7) "), 1);
    EXPECT_EQ(eval("posted"), "7");
    // Cut after 255 units: what follows them never runs.
    const std::u16string longText =
        u"(setq posted 8)" + std::u16string(240, u' ') + u"(setq tail 1) ";
    // The first expression has 15 units and the padding 240, so the cut falls exactly before the
    // second expression. The call still returns 1.
    EXPECT_EQ(PostCommandText(longText), 1);
    EXPECT_EQ(eval("posted"), "8");
    EXPECT_EQ(eval("tail"), "nil");
}

TEST_F(HostServicesTest, PictureFilesByNameOrByTheirExtensions) {
    TempFolder folder;
    // Makes the folder part of the search, since the cases give bare file names.
    host().currentDocument()->addSupportPath(folder.path().string());
    std::ofstream(folder / "logo.png") << "png";
    std::ofstream(folder / "logo.gif") << "gif";
    std::ofstream(folder / "map.tif") << "tif";
    struct Case {
        const char* name;
        std::u16string given;
        int found;
        std::u16string file;
    };
    // Both logo.png and logo.gif exist, so the two logo cases also fix the order: png wins.
    const Case cases[] = {
        {"as named", u"map.tif", 1, u"map.tif"},
        {"first extension that exists", u"logo.emf", 1, u"logo.png"},
        {"without extension", u"logo", 1, u"logo.png"},
        {"nothing found", u"plan.bmp", 0, u"plan.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string path;
        EXPECT_EQ(FindPictureFile(c.given, path), c.found);
        EXPECT_TRUE(path.ends_with(c.file));
        if (c.found == 0) {
            // When nothing is found the given name comes back unchanged.
            EXPECT_EQ(path, c.given);
        }
    }
}

TEST_F(HostServicesTest, VersionRangeAndWindowsWithoutScreen) {
    // Both ends of range 0 are inclusive: 210000 and 230100 are in, one less and one more are out.
    EXPECT_EQ(IsVersionInRange(0, 209999), 0);
    EXPECT_EQ(IsVersionInRange(0, 210000), 1);
    EXPECT_EQ(IsVersionInRange(0, 230100), 1);
    EXPECT_EQ(IsVersionInRange(0, 230101), 0);
    EXPECT_EQ(IsVersionInRange(1, 0), 1);
    // The host shows no windows here.
    EXPECT_EQ(CadMainWindowText(), u"0");
    EXPECT_EQ(MonitorWorkArea(adsw_acadMainWnd()).width(), 0);
    // Without DPI information the result falls back to 96.
    host().dpiAvailable = false;
    EXPECT_EQ(WindowDpi(adsw_acadMainWnd()), 96);
    host().dpiAvailable = true;
}

} // namespace

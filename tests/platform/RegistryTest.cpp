/*
 * Checks registry lookups against the default registry(), which has no keys on Linux, and against
 * a FakeRegistry filled by hand, which setRegistry puts in its place.
 */
#include "Registry.h"
#include "FakeRegistry.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Registry, LinuxHasNoKeys) {
    EXPECT_FALSE(registry().keyExists(RegistryRoot::CurrentUser, u"\\Software\\Autodesk\\AutoCAD"));
    EXPECT_FALSE(registry().readInteger(
        RegistryRoot::CurrentUser,
        u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", u"TaskbarGlomLevel"));
}

TEST(Registry, FakeKeysExistWithTheirParentsWhateverTheCase) {
    FakeRegistry fake;
    fake.addKey(RegistryRoot::CurrentUser, u"\\Software\\Autodesk\\AutoCAD\\R24.0");
    fake.setInteger(RegistryRoot::CurrentUser, u"Software\\Explorer", u"TaskbarGlomLevel", 0);
    fake.setString(RegistryRoot::LocalMachine, u"SYSTEM\\Env", u"Path", u"C:\\Windows;");

    EXPECT_TRUE(fake.keyExists(RegistryRoot::CurrentUser, u"\\SOFTWARE\\autodesk\\AutoCAD"));
    // Differs from the added key in case, in the missing leading backslash and in the trailing
    // one; none of these matters.
    EXPECT_TRUE(fake.keyExists(RegistryRoot::CurrentUser, u"Software\\Autodesk\\AutoCAD\\r24.0\\"));
    EXPECT_FALSE(
        fake.keyExists(RegistryRoot::CurrentUser, u"\\Software\\Autodesk\\AutoCAD\\R25.0"));
    // Keys match by whole path components: Auto is only the beginning of Autodesk.
    EXPECT_FALSE(fake.keyExists(RegistryRoot::CurrentUser, u"\\Software\\Auto"));
    EXPECT_FALSE(fake.keyExists(RegistryRoot::LocalMachine, u"\\Software\\Autodesk"));
    EXPECT_EQ(
        fake.readInteger(RegistryRoot::CurrentUser, u"\\software\\explorer", u"taskbarglomlevel"),
        0);
    // The value exists, but as an integer, so reading it as a string gives nothing.
    EXPECT_FALSE(
        fake.readString(RegistryRoot::CurrentUser, u"Software\\Explorer", u"TaskbarGlomLevel"));
    EXPECT_EQ(fake.readString(RegistryRoot::LocalMachine, u"SYSTEM\\ENV", u"PATH"),
              u"C:\\Windows;");

    setRegistry(&fake);
    EXPECT_TRUE(registry().keyExists(RegistryRoot::CurrentUser, u"\\Software\\Autodesk"));
    // Null brings back the registry without keys, before the local fake goes out of scope.
    setRegistry(nullptr);
    EXPECT_FALSE(registry().keyExists(RegistryRoot::CurrentUser, u"\\Software\\Autodesk"));
}

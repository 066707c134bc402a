#include "SystemSearchPath.h"
#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace platform;

namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace

TEST(SystemSearchPath, AddsTheFolderOnceAndOnlyForAnAdministrator) {
    TempFolder root;
    const auto program = root / "opt" / "sorvan";
    const auto environment = root / "environment.d";
    std::filesystem::create_directories(program);

    EXPECT_EQ(addFolderToSystemSearchPath(program, environment, false),
              SearchPathResult::NotAdministrator);
    EXPECT_FALSE(std::filesystem::exists(environment));

    EXPECT_EQ(addFolderToSystemSearchPath(program, environment, true), SearchPathResult::Added);
    const auto file = environment / searchPathFileName;
    EXPECT_NE(readText(file).find("\nPATH=${PATH}:" + program.string() + "\n"), std::string::npos);

    // Listed already, also when asked with a final "/".
    EXPECT_EQ(addFolderToSystemSearchPath(program.string() + "/", environment, true),
              SearchPathResult::AlreadyListed);

    // A second folder is appended to the same file.
    const auto other = root / "other";
    std::filesystem::create_directories(other);
    EXPECT_EQ(addFolderToSystemSearchPath(other, environment, true), SearchPathResult::Added);
    const std::string text = readText(file);
    EXPECT_NE(text.find(program.string() + "\n"), std::string::npos);
    EXPECT_NE(text.find("PATH=${PATH}:" + other.string() + "\n"), std::string::npos);
}

TEST(SystemSearchPath, FolderListedByAnotherFileOrUnusableIsLeftAlone) {
    TempFolder root;
    const auto program = root / "sorvan";
    const auto environment = root / "environment.d";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(environment);
    std::ofstream(environment / "50-local.conf")
        << "PATH=\"/usr/local/bin:" << program.string() << "/\"\n";
    EXPECT_EQ(addFolderToSystemSearchPath(program, environment, true),
              SearchPathResult::AlreadyListed);
    EXPECT_FALSE(std::filesystem::exists(environment / searchPathFileName));

    EXPECT_EQ(addFolderToSystemSearchPath(root / "missing", environment, true),
              SearchPathResult::FolderMissing);
    const auto odd = root / "a:b";
    std::filesystem::create_directories(odd);
    EXPECT_EQ(addFolderToSystemSearchPath(odd, environment, true),
              SearchPathResult::UnusableFolder);
}

// A fixture whose host shows its windows on a window system of its own, in a
// fresh folder removed after each test; the host's log lines collect in log_.
#pragma once

#include "SdkTestHost.h"
#include "SocketWindowSystem.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

class SdkWindowsTestHost : public SdkTestHost {
protected:
    void SetUp() override {
        platform::setWindowSystem(&system_);
        std::string error;
        ASSERT_TRUE(host().openWindows(system_, error)) << error;
        host().log = [this](const std::string& line) { log_ += line + "\n"; };
    }
    void TearDown() override {
        SdkTestHost::TearDown();
        host().closeWindows();
        platform::setWindowSystem(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static platform::HostWindow& mainWindow() { return host().windows()->mainWindow(); }

    std::filesystem::path folder_ = freshFolder();
    platform::SocketWindowSystem system_{folder_ / "windows"};
    std::string log_;

private:
    static std::filesystem::path freshFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvan-sdkwin-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }
};

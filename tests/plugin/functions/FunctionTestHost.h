// A fixture for the plug-in's LISP functions: a new drawing in the process's
// host whose support path holds a fresh folder, and the plug-in's AutoCAD
// build loaded into it. Unloading at the end frees the plug-in's state.
#pragma once

#include "SdkTestHost.h"
#include "TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

class FunctionTestHost : public SdkTestHost {
protected:
    void SetUp() override {
        host().openDocument().addSupportPath(folder.path().string());
        load(std::string(PLUGIN_DIR) + "/SRNal64.dll");
    }

    // A path as a LISP string.
    static std::string quoted(const std::filesystem::path& path) {
        return "\"" + path.string() + "\"";
    }
    std::string inFolder(const std::string& name) const { return quoted(folder / name); }

    // Makes an entity from its groups; fails the test when the drawing refuses.
    static void make(const std::string& groups) {
        ASSERT_NE(eval("(entmake '(" + groups + "))"), "nil") << groups;
    }

    // Keeps what the host reports (message boxes, meter steps) in hostLog.
    void recordHostLog() {
        host().log = [this](const std::string& line) { hostLog.push_back(line); };
    }

    TempFolder folder;
    std::vector<std::string> hostLog;
};

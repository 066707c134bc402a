// A plug-in library loaded into the host: its family, read from the entry
// point it exports, the version its version export answers, and its entry
// point.
#pragma once

#include "CadSdk.h"

#include <memory>
#include <string>

namespace cadhost::sdk {

enum class HostFamily { AutoCad, BricsCad, GstarCad, ZwCad };

const char* familyName(HostFamily family);

class PluginModule {
public:
    // Opens the library and reads its exports; nothing and the reason in
    // error when it is no plug-in of a known family.
    static std::unique_ptr<PluginModule> open(const std::string& path, std::string& error);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    const std::string& path() const { return path_; }
    // The file's name without its folder.
    std::string fileName() const;
    HostFamily family() const { return family_; }
    // The version export's answer: a hexadecimal word ("0x180000"), or the
    // four numbers of a BricsCAD module ("22.4.0.0").
    const std::string& version() const { return version_; }

    int send(int message, void* packet) { return entry_(message, packet); }
    // The application id the host passes with kInitAppMsg and kUnloadAppMsg.
    void* appId() { return this; }

    // Set by the plug-in's initialisation through the SDK.
    bool unlocked = false;
    bool documentAware = false;

private:
    PluginModule() = default;

    void* handle_ = nullptr;
    std::string path_;
    HostFamily family_ = HostFamily::AutoCad;
    std::string version_;
    SdkEntryPoint entry_ = nullptr;
};

} // namespace cadhost::sdk

/*
 * Loads a plug-in library and works out its host family from the entry point it exports. open()
 * tries the known export pairs, asks the plug-in for its version, then looks for the extra module
 * exports that turn an AutoCAD match into a BricsCAD one. The library stays loaded as long as the
 * PluginModule lives, so the entry point must not be called after that.
 */
#include "PluginModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

namespace cadhost::sdk {

const char* familyName(HostFamily family) {
    switch (family) {
    case HostFamily::AutoCad:
        return "AutoCAD";
    case HostFamily::BricsCad:
        return "BricsCAD";
    case HostFamily::GstarCad:
        return "GstarCAD";
    case HostFamily::ZwCad:
        return "ZWCAD";
    }
    return "";
}

namespace {

std::string hexWord(unsigned word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", word);
    return text;
}

// Entry point and version export of each family; a BricsCAD module has the
// AutoCAD names plus its module glue.
struct FamilyExports {
    HostFamily family;
    const char* entry;
    const char* version;
};
// The first entry point found decides the family, so the order matters for a library that exports
// several.
constexpr FamilyExports familyExports[] = {
    {HostFamily::GstarCad, "gcrxEntryPoint", "gcrxGetApiVersion"},
    {HostFamily::ZwCad, "zcrxEntryPoint", "zcrxGetApiVersion"},
    {HostFamily::AutoCad, "acrxEntryPoint", "acrxGetApiVersion"},
};

} // namespace

std::unique_ptr<PluginModule> PluginModule::open(const std::string& path, std::string& error) {
    // RTLD_NOW makes unresolved functions fail here and not at a later call; RTLD_LOCAL keeps the
    // plug-in's symbols from resolving those of libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = path + ": cannot be loaded: " + (reason ? reason : "unknown reason");
        return nullptr;
    }
    // The module takes the handle before any check, so each early return below also closes the
    // library.
    std::unique_ptr<PluginModule> module(new PluginModule);
    module->handle_ = handle;
    module->path_ = path;
    for (const FamilyExports& exports : familyExports) {
        void* entry = dlsym(handle, exports.entry);
        if (!entry) {
            continue;
        }
        void* version = dlsym(handle, exports.version);
        if (!version) {
            error = path + ": " + exports.entry + " without " + exports.version;
            return nullptr;
        }
        module->entry_ = reinterpret_cast<SdkEntryPoint>(entry);
        module->family_ = exports.family;
        module->version_ = hexWord(reinterpret_cast<unsigned (*)()>(version)());
        break;
    }
    if (!module->entry_) {
        error = path + ": no entry point of a known host family";
        return nullptr;
    }
    void* createModule = dlsym(handle, "odrxCreateModuleObject");
    if (module->family_ == HostFamily::AutoCad && createModule) {
        void* moduleVersion = dlsym(handle, "odrxGetAPIVersion");
        // The module object is created before the version is asked for; a null object fails the
        // load.
        if (!moduleVersion || !reinterpret_cast<void* (*)()>(createModule)()) {
            error = path + ": BricsCAD module without its module object or version";
            return nullptr;
        }
        int numbers[4] = {};
        reinterpret_cast<void (*)(int*, int*, int*, int*)>(moduleVersion)(&numbers[0], &numbers[1],
                                                                          &numbers[2], &numbers[3]);
        module->family_ = HostFamily::BricsCad;
        // Replaces the hexadecimal word from the first version export.
        module->version_ = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                           std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
    }
    return module;
}

PluginModule::~PluginModule() {
    if (handle_) {
        // Unloading unmaps the plug-in's code, so no pointer into it may be used afterwards.
        dlclose(handle_);
    }
}

std::string PluginModule::fileName() const {
    return std::filesystem::path(path_).filename().string();
}

} // namespace cadhost::sdk

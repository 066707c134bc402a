// Entry glue of the GstarCAD builds: the entry point, and the version word,
// which is the host SDK library's own answer.
#include "CSRNapp.h"

#include <dlfcn.h>

namespace {

// A function of this module, to tell its own definitions from the host's.
void ownModuleAnchor() {}

} // namespace

extern "C" {

int gcrxEntryPoint(int message, void* packet) {
    return sorvan::plugin::pluginEntryPoint(message, packet);
}

unsigned gcrxGetApiVersion() {
    // The definition in the process's global scope is the host's (the
    // plug-in is loaded privately); 0 when there is only this one.
    using Version = unsigned (*)();
    const auto host = reinterpret_cast<Version>(dlsym(RTLD_DEFAULT, "gcrxGetApiVersion"));
    Dl_info hostModule{};
    Dl_info ownModule{};
    if (!host || !dladdr(reinterpret_cast<void*>(host), &hostModule) ||
        !dladdr(reinterpret_cast<void*>(&ownModuleAnchor), &ownModule) ||
        hostModule.dli_fbase == ownModule.dli_fbase) {
        return 0;
    }
    return host();
}

} // extern "C"

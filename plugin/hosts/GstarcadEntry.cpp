// Entry glue of the GstarCAD builds: the entry point, and the version word,
// which is the host SDK library's own answer.
#include "CSRNapp.h"

#include <dlfcn.h>

extern "C" {

int gcrxEntryPoint(int message, void* packet) {
    return sorvan::plugin::pluginEntryPoint(message, packet);
}

unsigned gcrxGetApiVersion() {
    // The first definition in the process's global scope is the host's: the
    // plug-in itself is loaded after it and privately.
    using Version = unsigned (*)();
    const auto host = reinterpret_cast<Version>(dlsym(RTLD_DEFAULT, "gcrxGetApiVersion"));
    return host && host != &gcrxGetApiVersion ? host() : 0;
}

} // extern "C"

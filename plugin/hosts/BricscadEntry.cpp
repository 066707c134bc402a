// Entry glue of the BricsCAD builds: the AutoCAD-named entry point and
// version word, and the module glue of the BricsCAD SDK: one module object,
// made on first request, and the SDK's version numbers
// (PLUGIN_MODULE_VERSION_MAJOR and _MINOR, then 0, 0).
#include "CSRNapp.h"

namespace {

struct ModuleObject {
    int major = PLUGIN_MODULE_VERSION_MAJOR;
};

} // namespace

extern "C" {

int acrxEntryPoint(int message, void* packet) {
    return sorvan::plugin::pluginEntryPoint(message, packet);
}

unsigned acrxGetApiVersion() {
    return PLUGIN_API_VERSION;
}

void* odrxCreateModuleObject() {
    static ModuleObject module;
    return &module;
}

void odrxGetAPIVersion(int* major, int* minor, int* micro, int* build) {
    *major = PLUGIN_MODULE_VERSION_MAJOR;
    *minor = PLUGIN_MODULE_VERSION_MINOR;
    *micro = 0;
    *build = 0;
}

} // extern "C"

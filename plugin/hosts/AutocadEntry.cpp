// Entry glue of the AutoCAD builds: the entry point and the SDK version word
// of the target release (PLUGIN_API_VERSION).
#include "CSRNapp.h"

extern "C" {

int acrxEntryPoint(int message, void* packet) {
    return sorvan::plugin::pluginEntryPoint(message, packet);
}

unsigned acrxGetApiVersion() {
    return PLUGIN_API_VERSION;
}

} // extern "C"

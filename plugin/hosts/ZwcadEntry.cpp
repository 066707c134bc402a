// Entry glue of the ZWCAD builds: the entry point and a fixed version word
// (PLUGIN_API_VERSION).
#include "CSRNapp.h"

extern "C" {

int zcrxEntryPoint(int message, void* packet) {
    return sorvan::plugin::pluginEntryPoint(message, packet);
}

unsigned zcrxGetApiVersion() {
    return PLUGIN_API_VERSION;
}

} // extern "C"

// The SDK's probe plug-in as the tests use it: each call of its LISP
// functions goes to the handler set here (nullptr: none).
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

inline void setProbeHandler(void (*handler)()) {
    void* probe = dlopen(SDK_PROBE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(probe, nullptr);
    reinterpret_cast<void (*)(void (*)())>(dlsym(probe, "sdkProbeSetHandler"))(handler);
    dlclose(probe);
}

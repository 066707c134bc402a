// A plug-in for the SDK's tests: defines "probe" (code 0) and "probe-b"
// (code 7) in every drawing and passes each call to the handler a test sets.
#include "ArxApplication.h"
#include "MessageQueue.h"
#include "SdkDesktop.h"

namespace {

void (*handler)() = nullptr;

class ProbeApp : public AcRxArxApp {
public:
    SdkAppResult On_kLoadDwgMsg(void*) override {
        acedDefun(u"probe", 0);
        acedDefun(u"probe-b", 7);
        return kRetOK;
    }
    SdkAppResult On_kUnloadDwgMsg(void*) override {
        acedUndef(u"probe", 0);
        acedUndef(u"probe-b", 7);
        return kRetOK;
    }
    SdkAppResult On_kInvkSubrMsg(void*) override {
        if (handler) {
            handler();
        }
        return kRetOK;
    }
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) void sdkProbeSetHandler(void (*h)()) {
    handler = h;
}

// The process state the plug-in's own code reaches: the thread's queue, the
// window system and the host's desktop.
__attribute__((visibility("default"))) void
sdkProbeProcessState(const void** queue, const void** system, const void** desktop) {
    *queue = platform::MessageQueue::current();
    *system = &platform::windowSystem();
    *desktop = sdkDesktop();
}

__attribute__((visibility("default"))) int acrxEntryPoint(int message, void* packet) {
    static ProbeApp app;
#ifdef PROBE_FAILING_INIT
    if (message == kInitAppMsg) {
        return kRetError;
    }
#endif
    return dispatchAppMessage(app, message, packet);
}

#ifndef PROBE_WITHOUT_VERSION
__attribute__((visibility("default"))) unsigned acrxGetApiVersion() {
    return 0x180000;
}
#endif

} // extern "C"

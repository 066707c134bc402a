/*
 * Ties the host's messages to the module's setup and teardown, where order matters. The plug-in
 * state is reset before the Initialised hooks run, and the main program link is released before
 * that state is destroyed.
 */
#include "CSRNapp.h"

#include "LispCallScope.h"
#include "LispFunctionTable.h"
#include "MainProgramSession.h"
#include "ModuleState.h"
#include "PluginState.h"

namespace sorvan::plugin {

SdkAppResult CSRNapp::On_kInitAppMsg(void* appId) {
    const SdkAppResult result = AcRxArxApp::On_kInitAppMsg(appId);
    resetPluginState();
    runModuleHooks(ModuleEvent::Initialised);
    return result;
}

SdkAppResult CSRNapp::On_kUnloadAppMsg(void* appId) {
    ReleaseMainProgramLink();
    destroyPluginState();
    return AcRxArxApp::On_kUnloadAppMsg(appId);
}

SdkAppResult CSRNapp::On_kLoadDwgMsg(void*) {
    defineLispFunctions();
    runModuleHooks(ModuleEvent::DrawingLoaded);
    return kRetOK;
}

SdkAppResult CSRNapp::On_kUnloadDwgMsg(void*) {
    undefineLispFunctions();
    runModuleHooks(ModuleEvent::DrawingUnloaded);
    return kRetOK;
}

SdkAppResult CSRNapp::On_kInvkSubrMsg(void*) {
    BeginLispCall();
    dispatchLispFunction();
    EndLispCall();
    // The host gets kRetOK whatever the handler answered.
    return kRetOK;
}

int pluginEntryPoint(int message, void* packet) {
    // Built on the first message and shared by all later ones.
    static CSRNapp application;
    return dispatchAppMessage(application, message, packet);
}

} // namespace sorvan::plugin

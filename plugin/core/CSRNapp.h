// The plug-in's application object: initialisation makes a fresh module state
// and runs the reset hooks, unloading frees the state,
// each drawing load defines the LISP functions and clears the drawing state,
// each drawing unload undefines them and clears it again, and a LISP call is
// dispatched by its function code.
#pragma once

#include "ArxApplication.h"

namespace sorvan::plugin {

class CSRNapp : public AcRxArxApp {
public:
    SdkAppResult On_kInitAppMsg(void* appId) override;
    SdkAppResult On_kUnloadAppMsg(void* appId) override;
    SdkAppResult On_kLoadDwgMsg(void* drawing) override;
    SdkAppResult On_kUnloadDwgMsg(void* drawing) override;
    SdkAppResult On_kInvkSubrMsg(void* drawing) override;
};

// The one application object; every family's entry point passes its
// messages here.
int pluginEntryPoint(int message, void* packet);

} // namespace sorvan::plugin

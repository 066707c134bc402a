// The SDK's application framework: a plug-in derives its application class
// from AcRxArxApp and overrides the handlers of the host messages it cares
// about; the others report success. The plug-in's entry point passes every
// message to dispatchAppMessage.
#pragma once

#include "CadSdk.h"

class AcRxDbxApp {
public:
    virtual ~AcRxDbxApp() = default;

    // Handlers in the framework's slot order.
    // The default initialisation declares the module unloadable and able to
    // work with several open drawings.
    virtual SdkAppResult On_kInitAppMsg(void* appId) {
        acrxDynamicLinkerUnlockApplication(appId);
        acrxRegisterAppMDIAware(appId);
        return kRetOK;
    }
    virtual SdkAppResult On_kUnloadAppMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kLoadDwgMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kUnloadDwgMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kInvkSubrMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kCfgMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kEndMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kQuitMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kSaveMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kDependencyMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kNoDependencyMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kOleUnloadMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kPreQuitMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kInitDialogMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kEndDialogMsg(void*) { return kRetOK; }
    virtual SdkAppResult On_kNullMsg(void*) { return kRetOK; }
};

class AcRxArxApp : public AcRxDbxApp {};

// Calls the handler of a host message; a message the framework does not
// know reports success without a call.
inline SdkAppResult dispatchAppMessage(AcRxDbxApp& app, int message, void* packet) {
    switch (message) {
    case kInitAppMsg:
        return app.On_kInitAppMsg(packet);
    case kUnloadAppMsg:
        return app.On_kUnloadAppMsg(packet);
    case kLoadDwgMsg:
        return app.On_kLoadDwgMsg(packet);
    case kUnloadDwgMsg:
        return app.On_kUnloadDwgMsg(packet);
    case kInvkSubrMsg:
        return app.On_kInvkSubrMsg(packet);
    case kCfgMsg:
        return app.On_kCfgMsg(packet);
    case kEndMsg:
        return app.On_kEndMsg(packet);
    case kQuitMsg:
        return app.On_kQuitMsg(packet);
    case kSaveMsg:
        return app.On_kSaveMsg(packet);
    case kDependencyMsg:
        return app.On_kDependencyMsg(packet);
    case kNoDependencyMsg:
        return app.On_kNoDependencyMsg(packet);
    case kOleUnloadMsg:
        return app.On_kOleUnloadMsg(packet);
    case kPreQuitMsg:
        return app.On_kPreQuitMsg(packet);
    case kInitDialogMsg:
        return app.On_kInitDialogMsg(packet);
    case kEndDialogMsg:
        return app.On_kEndDialogMsg(packet);
    case kNullMsg:
        return app.On_kNullMsg(packet);
    default:
        return kRetOK;
    }
}

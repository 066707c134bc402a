// The SDK's calls for LISP functions of plug-ins and their results.
#include "CadSdk.h"
#include "SdkHost.h"
#include "SdkText.h"
#include "SdkValues.h"

#include "PluginModule.h"

using cadhost::sdk::Host;

namespace {

// Sets the result of the call being served; RTERROR outside a call.
int setResult(cadhost::lisp::Value value) {
    Host::Call* call = Host::instance().currentCall();
    // With nested calls this is the innermost one. Each later result replaces the one before, so
    // the last acedRet call decides.
    if (!call) {
        return RTERROR;
    }
    call->result = std::move(value);
    return RTNORM;
}

} // namespace

extern "C" {

int acrxDynamicLinkerUnlockApplication(void* appId) {
    // The id has to be that of the plug-in the host is messaging. With no plug-in being messaged,
    // or with another one's id, nothing changes and the answer is 0.
    cadhost::sdk::PluginModule* module = Host::instance().messagedModule();
    if (!module || module->appId() != appId) {
        return 0;
    }
    module->unlocked = true;
    return 1;
}

int acrxRegisterAppMDIAware(void* appId) {
    cadhost::sdk::PluginModule* module = Host::instance().messagedModule();
    if (!module || module->appId() != appId) {
        return 0;
    }
    module->documentAware = true;
    return 1;
}

unsigned gcrxGetApiVersion() {
    return 0x190000;
}

int acedDefun(const char16_t* name, short code) {
    // Null is tested first because the name is turned into a std::u16string, which cannot be built
    // from a null pointer.
    return name && Host::instance().defineFunction(name, code) ? RTNORM : RTERROR;
}

int acedUndef(const char16_t* name, short code) {
    return name && Host::instance().undefineFunction(name, code) ? RTNORM : RTERROR;
}

int acedGetFunCode() {
    const Host::Call* call = Host::instance().currentCall();
    return call ? int(call->code) : int(RTERROR);
}

ResultBuffer* acedGetArgs() {
    const Host::Call* call = Host::instance().currentCall();
    // The list is only lent: the Call keeps ownership, so a plug-in must not pass it to acutRelRb
    // or use it after the call ends.
    return call ? call->arguments.get() : nullptr;
}

int acedRetT() {
    const Host::Call* call = Host::instance().currentCall();
    // T comes from the interpreter of the call, so the call is needed here before setResult looks
    // it up again.
    return call ? setResult(call->interpreter->t()) : RTERROR;
}

int acedRetNil() {
    return setResult(cadhost::lisp::Value());
}

int acedRetInt(int value) {
    return setResult(cadhost::lisp::Value::integer(value));
}

int acedRetReal(double value) {
    return setResult(cadhost::lisp::Value::real(value));
}

int acedRetStr(const char16_t* text) {
    return setResult(cadhost::lisp::Value::string(cadhost::sdk::toLispText(text ? text : u"")));
}

int acedRetName(const SdkName name, int type) {
    // Wrapped in a temporary buffer so that itemValue converts it just as it converts a name
    // inside a list.
    ResultBuffer item{nullptr, short(type), {}};
    item.value.name[0] = name[0];
    item.value.name[1] = name[1];
    Host& host = Host::instance();
    const Host::Call* call = host.currentCall();
    // The test uses the full int, not the narrowed item type, so a value that matches only in its
    // low 16 bits is refused.
    if (!call || (type != RTENAME && type != RTPICKS)) {
        return RTERROR;
    }
    const auto value = cadhost::sdk::itemValue(item, *call->interpreter, host);
    // A selection set the host no longer knows converts to nothing; the function then returns nil,
    // still with RTNORM.
    return setResult(value.value_or(cadhost::lisp::Value()));
}

int acedRetList(const ResultBuffer* list) {
    Host& host = Host::instance();
    const Host::Call* call = host.currentCall();
    if (!call) {
        return RTERROR;
    }
    const auto value = cadhost::sdk::listValue(list, *call->interpreter, host);
    // An ill-formed list likewise becomes a nil result with RTNORM; RTERROR is kept for use
    // outside a call.
    return setResult(value.value_or(cadhost::lisp::Value()));
}

} // extern "C"

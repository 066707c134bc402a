/*
 * Passes each help request to one replaceable handler, kept in a static that is built on first
 * use.
 */
#include "ApplicationHelp.h"

namespace {

HelpContextHandler& handler() {
    static HelpContextHandler installed;
    return installed;
}

} // namespace

void SetHelpContextHandler(HelpContextHandler h) {
    handler() = std::move(h);
}

void ApplicationHelpContext(int helpContext, const QString& helpFile) {
    if (handler())
        handler()(helpContext, helpFile);
}

/*
 * Routes numbered messages to one process-wide hook, built on first use, and writes them to the
 * log while it is empty.
 */
#include "EngineMessages.h"

#include <QDebug>

#include <utility>

namespace {

TEngineMessageHook& Hook() {
    static TEngineMessageHook hook;
    return hook;
}

} // namespace

void SetEngineMessageHook(TEngineMessageHook AHook) {
    Hook() = std::move(AHook);
}

void ShowEngineErrNr(int Nr, const QString& AdTxt) {
    if (Hook())
        Hook()(Nr, AdTxt);
    else
        qWarning().noquote() << "Message" << Nr << AdTxt;
}

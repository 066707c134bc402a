/*
 * Runs pending Qt events of every kind, so handlers can re-enter callers.
 */
#include "MessagePumping.h"

#include <QCoreApplication>

void PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

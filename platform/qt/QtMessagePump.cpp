/*
 * Ties a message queue to Qt's event loop: whenever the queue's descriptor becomes readable, its
 * pump runs.
 */
#include "QtMessagePump.h"

#include "MessageQueue.h"

namespace platform {

QtMessagePump::QtMessagePump(MessageQueue& queue, QObject* parent)
    : QObject(parent), queue_(queue), notifier_(queue.eventDescriptor(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { queue_.pump(); });
}

} // namespace platform

#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace platform {

class MessageQueue;

// Delivers the messages of a thread's queue through the Qt event loop: each
// time messages wait, the queue is pumped on the thread that runs the loop.
// Create it on the queue's thread; it must not outlive the queue.
class QtMessagePump : public QObject {
    Q_OBJECT

public:
    explicit QtMessagePump(MessageQueue& queue, QObject* parent = nullptr);

private:
    MessageQueue& queue_;
    QSocketNotifier notifier_;
};

} // namespace platform

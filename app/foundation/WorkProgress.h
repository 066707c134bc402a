#pragma once

#include <QtGlobal>

// The progress of one long operation and the request to stop it: the one
// interface that the lists, the engine and the exports report to. Whoever
// runs the operation passes one in (null: nothing is shown and nothing
// cancels); the operation calls it on the thread it runs on.
class WorkProgress {
public:
    // The operation starts with steps counted steps to follow (0: not counted).
    virtual void start(qint64 steps) = 0;
    // One more step done.
    virtual void step() = 0;
    // The operation ended, done or stopped.
    virtual void finish() = 0;
    // True once stopping was asked; an implementation that is cancelled from
    // another thread keeps the flag atomic. The operation checks it between
    // steps and leaves its data as it was (a list unchanged, a file whole).
    virtual bool cancelled() const { return false; }
    // A wait that shows no counted steps begins or ends (the hourglass).
    virtual void setBusy(bool busy) { Q_UNUSED(busy); }

protected:
    ~WorkProgress() = default;
};

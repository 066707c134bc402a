/*
 * Gives threads turns on a file through one process-wide table from absolute file name to holding
 * thread and depth. The constructor waits for a free or own entry and the destructor gives it
 * back; callers must check Held, since a timed-out instance holds nothing.
 */
#include "SettingsFileTurn.h"

#include <QFileInfo>
#include <QHash>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct TurnHolder {
    std::thread::id thread;
    int depth = 0;
};

struct Turns {
    std::mutex mutex;
    std::condition_variable released;
    QHash<QString, TurnHolder> holders;
};

Turns& turns() {
    static Turns all;
    return all;
}

} // namespace

SettingsFileTurn::SettingsFileTurn(const QString& fileName, std::chrono::milliseconds wait)
    : FKey(fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath()) {
    Turns& all = turns();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(all.mutex);
    FHeld = all.released.wait_for(lock, wait, [&] {
        const auto holder = all.holders.constFind(FKey);
        return holder == all.holders.constEnd() || holder->thread == self;
    });
    if (!FHeld)
        return;
    TurnHolder& holder = all.holders[FKey];
    holder.thread = self;
    ++holder.depth;
}

SettingsFileTurn::~SettingsFileTurn() {
    if (!FHeld)
        return;
    Turns& all = turns();
    {
        const std::lock_guard lock(all.mutex);
        const auto holder = all.holders.find(FKey);
        // Nested instances count down: with depth 2 the inner one leaves 1 and keeps the turn, the
        // outer one reaches 0 and frees it.
        if (--holder->depth > 0)
            return;
        all.holders.erase(holder);
    }
    // Waiters for different files share this one condition, so waking a single thread could pick
    // one whose file is still taken.
    all.released.notify_all();
}

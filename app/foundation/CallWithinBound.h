#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// Runs a call that may block for a long time (a query of a server) on a thread
// of its own and waits for its answer at most `bound`. Nothing when it did not
// answer in time, or when no thread could be started: the caller then takes
// the service for silent. A call that did not answer is left to finish on its
// own: its thread is detached, owns everything it touches (the call and its
// answer's slot), and nobody joins it, so neither the caller nor the end of the
// process waits for it. So the call may still run while the program ends: it
// must touch nothing that the end takes down (Qt's application and its
// plug-ins), only plain data and libraries of its own.
template <typename T>
std::optional<T> CallWithinBound(std::function<T()> call, std::chrono::milliseconds bound) {
    struct Slot {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<T> answer;
    };
    const auto slot = std::make_shared<Slot>();
    try {
        std::thread([slot, call = std::move(call)] {
            T answer = call();
            const std::lock_guard lock(slot->mutex);
            slot->answer = std::move(answer);
            slot->answered.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::unique_lock lock(slot->mutex);
    if (!slot->answered.wait_for(lock, bound, [&] { return slot->answer.has_value(); }))
        return std::nullopt;
    return std::move(slot->answer);
}

/*
 * Spreads work over threads and waits for all of it before returning or throwing. RunInChunks
 * computes the bounds and passes one index per chunk to RunInParallel, which keeps index 0 for the
 * calling thread.
 */
#include "ChunkedWork.h"

#include <UsableCpus.h>

#include <exception>
#include <system_error>
#include <thread>

void RunInParallel(std::size_t Count, const std::function<void(std::size_t)>& Work) {
    // One slot per index lets the threads record failures without a lock.
    std::vector<std::exception_ptr> Errors(Count);
    const auto Guarded = [&](std::size_t i) {
        try {
            Work(i);
        } catch (...) {
            Errors[i] = std::current_exception();
        }
    };
    std::vector<std::thread> Threads;
    Threads.reserve(Count);
    for (std::size_t i = 1; i < Count; ++i) {
        try {
            Threads.emplace_back(Guarded, i);
        } catch (const std::system_error&) {
            // No thread to be had: this part runs on the caller's.
            Guarded(i);
        }
    }
    if (Count > 0)
        Guarded(0);
    for (std::thread& Thread : Threads)
        Thread.join();
    // Runs after the joins, as destroying a joinable thread ends the program; the failure with the
    // lowest index wins.
    for (const std::exception_ptr& Error : Errors)
        if (Error)
            std::rethrow_exception(Error);
}

std::vector<std::size_t> RunInChunks(std::size_t Count, std::size_t MinChunk,
                                     const std::function<void(std::size_t, std::size_t)>& Work) {
    const std::size_t Threads = platform::usableCpuCount();
    const std::size_t Chunks =
        std::clamp<std::size_t>(Count / std::max<std::size_t>(MinChunk, 1), 1, Threads);
    std::vector<std::size_t> Bounds(Chunks + 1);
    // 10 items in 3 chunks give the bounds 0, 3, 6 and 10. With no items, Work still runs once, on
    // (0, 0).
    for (std::size_t i = 0; i <= Chunks; ++i)
        Bounds[i] = Count * i / Chunks;
    RunInParallel(Chunks, [&](std::size_t i) { Work(Bounds[i], Bounds[i + 1]); });
    return Bounds;
}

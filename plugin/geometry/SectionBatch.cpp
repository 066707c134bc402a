/*
 * Cuts a batch of sections in parallel. The calling thread and its helpers take indices from one
 * atomic counter, each computes with its own cutter, and the result is written into the section of
 * that index, so input order is kept without locks.
 */
#include "SectionBatch.h"

#include <UsableCpus.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace sorvan::plugin {

SectionBatchCutter::SectionBatchCutter(CSurface& surface, unsigned threads) : surface_(surface) {
    const unsigned count = threads > 0 ? threads : platform::usableCpuCount();
    for (unsigned t = 0; t < count; ++t)
        cutters_.push_back(std::make_unique<SectionCutter>(surface));
}

SectionBatchCutter::~SectionBatchCutter() = default;

void SectionBatchCutter::Cut(std::vector<BatchSection>& sections, int locate) {
    // Done before any thread starts, because the cutters read the shared index without building
    // it.
    surface_.PrepareSearch();
    if (sections.empty())
        return;
    std::atomic<std::size_t> next{0};
    const auto work = [&](SectionCutter& cutter) {
        for (std::size_t i = next++; i < sections.size(); i = next++) {
            BatchSection& section = sections[i];
            section.chains = cutter.Compute(section.cutLine, locate, section.location);
        }
    };
    // The calling thread cuts too; no more threads than sections.
    const std::size_t helpers = std::min<std::size_t>(cutters_.size(), sections.size()) - 1;
    // One slot per thread, 0 for the caller, so no two threads write the same one.
    std::vector<std::exception_ptr> failures(helpers + 1);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (std::size_t t = 1; t <= helpers; ++t)
            threads.emplace_back([&, t] {
                // An exception that left the thread's function would end the process.
                try {
                    work(*cutters_[t]);
                } catch (...) {
                    failures[t] = std::current_exception();
                    next = sections.size(); // the others stop at their next section
                }
            });
        work(*cutters_[0]);
    } catch (...) {
        // A thread that fails to start also lands here; those already running must still be joined
        // before their objects are destroyed.
        failures[0] = std::current_exception();
        next = sections.size();
    }
    for (std::thread& thread : threads)
        thread.join();
    // When several threads failed, the lowest slot is the one thrown.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace sorvan::plugin

/*
 * Draws numbered parts on worker threads and hands them to the calling thread strictly in order.
 * The parts live in a ring of slots, part k in slot k % FWindow. A worker claims the next number,
 * draws into its slot without the lock and marks it Done; the caller waits for that part, takes it
 * and releases the slot, which lets a later part in. One mutex guards the counters and the Done
 * flags, and two condition variables signal drawn and freed slots.
 */
#include "LspPartsInOrder.h"

#include "DrawProfModule.h"
#include "FisLsp.h"

#include <FixedNotation.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Parts drawn ahead of the one being taken, per thread.
constexpr int PartsAheadPerThread = 4;

struct Part {
    TLspContainer Lines;
    bool Drew = false;
    bool Done = false;
    int NonFinite = 0;
    std::exception_ptr Error;
};

class PartsInOrder {
public:
    // With 2 threads the window is 8 slots. The split list is looked up here because this runs on
    // the calling thread. Draw is kept by reference and must outlive the object.
    PartsInOrder(int Count, unsigned Threads, const std::function<bool(int, TLspContainer&)>& Draw)
        : FCount(Count), FWindow(int(Threads) * PartsAheadPerThread), FParts(std::size_t(FWindow)),
          FDraw(Draw), FSplitList(LstDrawProfSplit() != nullptr) {
        // Reserving first keeps emplace_back from reallocating while threads already run.
        FThreads.reserve(Threads);
        try {
            for (unsigned t = 0; t < Threads; ++t)
                FThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: those started draw every part.
        }
    }
    bool HasThreads() const { return !FThreads.empty(); }
    ~PartsInOrder() { Stop(); }
    PartsInOrder(const PartsInOrder&) = delete;
    PartsInOrder& operator=(const PartsInOrder&) = delete;

    // Part k once drawn; its lines are the caller's until Release(k).
    Part& Wait(int k) {
        Part& part = FParts[std::size_t(k % FWindow)];
        std::unique_lock lock(FMutex);
        FDrawn.wait(lock, [&] { return part.Done; });
        return part;
    }

    void Release(int k) {
        Part& part = FParts[std::size_t(k % FWindow)];
        {
            // Done must be false before FTaken grows, since that lets part k + FWindow into this
            // slot. Lines stays as Take left it.
            const std::lock_guard lock(FMutex);
            part.Done = false;
            part.Error = nullptr;
            ++FTaken;
        }
        FFreed.notify_all();
    }

private:
    void Work() {
        const bool ownsSplitList = FSplitList && AcquireLstDrawProfSplit();
        for (;;) {
            int k = 0;
            {
                std::unique_lock lock(FMutex);
                // With a window of 8, part 8 waits until part 0 is released, so two parts never
                // share a slot.
                FFreed.wait(lock,
                            [&] { return FStop || FNext >= FCount || FNext < FTaken + FWindow; });
                if (FStop || FNext >= FCount)
                    break;
                k = FNext++;
            }
            Part& part = FParts[std::size_t(k % FWindow)];
            const int nonFinite = NonFiniteNumberTexts();
            try {
                part.Drew = FDraw(k, part.Lines);
            } catch (...) {
                // An exception leaving a thread function would end the program, so it travels to
                // the caller in the slot.
                part.Error = std::current_exception();
            }
            part.NonFinite = NonFiniteNumberTexts() - nonFinite;
            {
                const std::lock_guard lock(FMutex);
                part.Done = true;
            }
            FDrawn.notify_all();
        }
        if (ownsSplitList)
            ReleaseLstDrawProfSplit();
    }

    void Stop() {
        {
            const std::lock_guard lock(FMutex);
            FStop = true;
        }
        FFreed.notify_all();
        for (std::thread& thread : FThreads)
            thread.join();
        FThreads.clear();
    }

    const int FCount;
    const int FWindow;
    std::vector<Part> FParts;
    const std::function<bool(int, TLspContainer&)>& FDraw;
    const bool FSplitList;
    std::mutex FMutex;
    std::condition_variable FDrawn;
    std::condition_variable FFreed;
    int FNext = 0;  // the next part to draw
    int FTaken = 0; // parts taken
    bool FStop = false;
    std::vector<std::thread> FThreads;
};

} // namespace

void DrawLspPartsInOrder(int Count, unsigned Threads,
                         const std::function<bool(int, TLspContainer&)>& Draw,
                         const std::function<void(int, TLspContainer&, bool)>& Take) {
    PartsInOrder parts(Count, Threads, Draw);
    // Also covers Threads = 0, where the ring has no slots. Draw then counts its non-finite
    // numbers on this thread directly.
    if (!parts.HasThreads()) {
        TLspContainer lines;
        for (int k = 0; k < Count; ++k) {
            const bool drew = Draw(k, lines);
            Take(k, lines, drew);
        }
        return;
    }
    for (int k = 0; k < Count; ++k) {
        Part& part = parts.Wait(k);
        if (part.Error)
            std::rethrow_exception(part.Error);
        AddNonFiniteNumberTexts(part.NonFinite);
        Take(k, part.Lines, part.Drew);
        parts.Release(k);
    }
}

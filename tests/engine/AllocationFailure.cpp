/*
 * Replaces the global operator new with one that throws while a flag is set and otherwise forwards
 * to the next definition in load order.
 */
#include "AllocationFailure.h"

#include <dlfcn.h>

#include <cstdlib>
#include <new>

namespace {

// Kept per thread, so other threads go on allocating.
thread_local bool failing = false;

using OperatorNew = void* (*)(std::size_t);

// The operator new this program's one replaces: the sanitizer's or the
// standard library's.
OperatorNew NextOperatorNew() {
    static const OperatorNew next = [] {
        // The mangled name of operator new(unsigned long).
        void* symbol = dlsym(RTLD_NEXT, "_Znwm");
        if (!symbol)
            std::abort();
        return reinterpret_cast<OperatorNew>(symbol);
    }();
    return next;
}

} // namespace

ScopedAllocationFailure::ScopedAllocationFailure() {
    // Done first, so that the lookup never starts while allocations fail.
    NextOperatorNew();
    failing = true;
}

ScopedAllocationFailure::~ScopedAllocationFailure() {
    failing = false;
}

void* operator new(std::size_t size) {
    if (failing)
        throw std::bad_alloc();
    return NextOperatorNew()(size);
}

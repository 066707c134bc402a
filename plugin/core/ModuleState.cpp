/*
 * Keeps two callback lists in function-local statics, made on first use, so registration works
 * even during static initialisation. A hook must not add to the list being run: growing it would
 * invalidate the loop's iterators.
 */
#include "ModuleState.h"

#include <vector>

namespace sorvan::plugin {

namespace {

std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::vector<std::function<void()>>& clearHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

} // namespace

void addResetHook(std::function<void()> hook) {
    resetHooks().push_back(std::move(hook));
}

void addClearHook(std::function<void()> hook) {
    clearHooks().push_back(std::move(hook));
}

void runModuleHooks(ModuleEvent event) {
    for (const auto& hook : event == ModuleEvent::Initialised ? resetHooks() : clearHooks()) {
        hook();
    }
}

} // namespace sorvan::plugin

/*
 * Hands out the registry that queries go to: an atomic pointer, loaded afresh on each call,
 * selects the replacement, and null falls back to one shared empty registry.
 */
#include "Registry.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<const Registry*>& replacementRegistry() {
    static std::atomic<const Registry*> replacement{nullptr};
    return replacement;
}

} // namespace

const Registry& registry() {
    static const EmptyRegistry linuxRegistry;
    const Registry* replacement = replacementRegistry().load();
    return replacement ? *replacement : linuxRegistry;
}

void setRegistry(const Registry* replacement) {
    replacementRegistry().store(replacement);
}

} // namespace platform

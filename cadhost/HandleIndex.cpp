#include "HandleIndex.h"

#include "Drawing.h"

namespace cadhost {

namespace {

// At most three slots in four are used, so that a search ends soon.
std::size_t capacityFor(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity / 4 * 3 < count)
        capacity *= 2;
    return capacity;
}

// Runs of 64 consecutive handles (those a drawing hands out one after
// another) go to 64 consecutive slots, so that adding them touches memory in
// order; the runs themselves are spread by Fibonacci hashing, so that handles
// a stride apart do not pile up.
std::size_t hashOf(Handle handle, std::size_t capacity) {
    const auto run = static_cast<std::size_t>(((handle >> 6) * 0x9E3779B97F4A7C15ull) >> 32);
    return ((run << 6) | (handle & 63)) & (capacity - 1);
}

} // namespace

void HandleIndex::reserve(std::size_t count, const Objects& objects) {
    if (capacityFor(count) > slots_.size())
        grow(capacityFor(count), objects);
}

std::size_t HandleIndex::slotOf(Handle handle, const Objects& objects) const {
    const std::size_t mask = slots_.size() - 1;
    const auto bits = static_cast<std::uint32_t>(handle);
    for (std::size_t i = hashOf(handle, slots_.size());; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.name == 0 || (slot.handleBits == bits && objects[slot.name - 1].handle == handle))
            return i;
    }
}

// Whether one more handle would fill more than three slots in four (the
// slots are none or a power of two, as capacityFor gives them).
bool HandleIndex::fullForOneMore() const {
    return slots_.size() / 4 * 3 < count_ + 1;
}

void HandleIndex::insert(Handle handle, EntityName name, const Objects& objects) {
    if (fullForOneMore())
        grow(capacityFor(count_ + 1), objects);
    Slot& slot = slots_[slotOf(handle, objects)];
    if (slot.name == 0)
        ++count_;
    slot = {name.id(), static_cast<std::uint32_t>(handle)};
}

bool HandleIndex::insertNew(Handle handle, EntityName name, const Objects& objects) {
    if (fullForOneMore())
        grow(capacityFor(count_ + 1), objects);
    Slot& slot = slots_[slotOf(handle, objects)];
    if (slot.name != 0)
        return false;
    ++count_;
    slot = {name.id(), static_cast<std::uint32_t>(handle)};
    return true;
}

EntityName HandleIndex::find(Handle handle, const Objects& objects) const {
    if (slots_.empty())
        return {};
    return EntityName(slots_[slotOf(handle, objects)].name);
}

void HandleIndex::grow(std::size_t capacity, const Objects& objects) {
    std::vector<Slot, platform::LargeBlockAllocator<Slot>> old(capacity);
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.name != 0)
            slots_[slotOf(objects[slot.name - 1].handle, objects)] = slot;
}

} // namespace cadhost

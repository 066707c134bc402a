#include "HandleIndex.h"

#include "Drawing.h"

#include <algorithm>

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

void HandleIndex::reserve(std::size_t count) {
    ascending_.reserve(count);
}

std::size_t HandleIndex::ascendingPlace(Handle handle, const Objects& objects) const {
    const auto at = std::partition_point(
        ascending_.begin(), ascending_.end(),
        [&objects, handle](std::uint32_t name) { return objects[name - 1].handle < handle; });
    return std::size_t(at - ascending_.begin());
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
    return slots_.size() / 4 * 3 < inTable_ + 1;
}

void HandleIndex::add(Handle handle, EntityName name, const Objects& objects) {
    ++count_;
    if (ascending_.empty() || handle > objects[ascending_.back() - 1].handle) {
        ascending_.push_back(name.id());
        return;
    }
    if (fullForOneMore())
        grow(capacityFor(inTable_ + 1), objects);
    slots_[slotOf(handle, objects)] = {name.id(), static_cast<std::uint32_t>(handle)};
    ++inTable_;
    largestInTable_ = std::max(largestInTable_, handle);
}

void HandleIndex::insert(Handle handle, EntityName name, const Objects& objects) {
    if (const std::size_t place = ascendingPlace(handle, objects);
        place < ascending_.size() && objects[ascending_[place] - 1].handle == handle) {
        ascending_[place] = name.id();
        return;
    }
    if (!slots_.empty())
        if (Slot& slot = slots_[slotOf(handle, objects)]; slot.name != 0) {
            slot.name = name.id();
            return;
        }
    add(handle, name, objects);
}

bool HandleIndex::insertNew(Handle handle, EntityName name, const Objects& objects) {
    // A handle above all others is known new at once: most of a file's are.
    if (contains(handle, objects))
        return false;
    add(handle, name, objects);
    return true;
}

EntityName HandleIndex::find(Handle handle, const Objects& objects) const {
    if (!ascending_.empty() && handle >= objects[ascending_.front() - 1].handle &&
        handle <= objects[ascending_.back() - 1].handle) {
        const std::size_t place = ascendingPlace(handle, objects);
        if (objects[ascending_[place] - 1].handle == handle)
            return EntityName(ascending_[place]);
    }
    if (slots_.empty() || handle > largestInTable_)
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

#pragma once

#include "EntityName.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <LargeBlock.h>

namespace cadhost {

struct StoredObject;

// The objects of a drawing by handle: an open-addressing table of object
// names, eight bytes a slot, that reads the handles themselves from the
// drawing's objects (the slot keeps only their low 32 bits, to pass over most
// other handles without reading the object).
class HandleIndex {
public:
    using Objects = std::vector<StoredObject, platform::LargeBlockAllocator<StoredObject>>;

    // Room for that many handles in all without growing.
    void reserve(std::size_t count, const Objects& objects);
    // Names the object by the handle it holds (replacing an earlier name).
    void insert(Handle handle, EntityName name, const Objects& objects);
    // Names the object by the handle unless another object holds it; false
    // then, and the index is as it was.
    bool insertNew(Handle handle, EntityName name, const Objects& objects);
    // The object with the handle, or null.
    EntityName find(Handle handle, const Objects& objects) const;
    bool contains(Handle handle, const Objects& objects) const {
        return static_cast<bool>(find(handle, objects));
    }
    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::uint32_t name = 0; // 0 for an empty slot
        std::uint32_t handleBits = 0;
    };
    // The slot of the handle, or the empty slot where it would go.
    std::size_t slotOf(Handle handle, const Objects& objects) const;
    void grow(std::size_t capacity, const Objects& objects);
    bool fullForOneMore() const;

    std::vector<Slot, platform::LargeBlockAllocator<Slot>> slots_;
    std::size_t count_ = 0;
};

} // namespace cadhost

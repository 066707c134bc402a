#pragma once

#include "EntityName.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <LargeBlock.h>

namespace cadhost {

struct StoredObject;

// The objects of a drawing by handle. Handles that come in ascending order
// (those of a file, mostly, and those a drawing hands out) are kept as a
// list of object names, four bytes each, searched by halves; the others in
// an open-addressing table of object names, eight bytes a slot. Both read
// the handles themselves from the drawing's objects (a slot keeps only
// their low 32 bits, to pass over most other handles without reading the
// object).
class HandleIndex {
public:
    using Objects = std::vector<StoredObject, platform::LargeBlockAllocator<StoredObject>>;

    // Room for that many handles in all, when they come in ascending order,
    // without growing.
    void reserve(std::size_t count);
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
    // The place of the handle in the ascending list, or its end.
    std::size_t ascendingPlace(Handle handle, const Objects& objects) const;
    // Adds a handle that is in neither part.
    void add(Handle handle, EntityName name, const Objects& objects);

    struct Slot {
        std::uint32_t name = 0; // 0 for an empty slot
        std::uint32_t handleBits = 0;
    };
    // The slot of the handle, or the empty slot where it would go.
    std::size_t slotOf(Handle handle, const Objects& objects) const;
    void grow(std::size_t capacity, const Objects& objects);
    bool fullForOneMore() const;

    std::vector<Slot, platform::LargeBlockAllocator<Slot>> slots_;
    std::size_t inTable_ = 0;
    Handle largestInTable_ = 0;
    // Names by strictly ascending handle; a handle is in one part only.
    std::vector<std::uint32_t, platform::LargeBlockAllocator<std::uint32_t>> ascending_;
    std::size_t count_ = 0;
};

} // namespace cadhost

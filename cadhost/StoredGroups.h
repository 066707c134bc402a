#pragma once

#include "Group.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <LargeBlock.h>

namespace cadhost {

// The groups of a stored object, packed one after another into bytes that a
// GroupArena owns: each group is its code (13 bits), the index of its value
// type and the value's bytes (a text as its length and its UTF-8 bytes).
// Values are decoded when read, exactly as they were stored. A view: it stays
// valid as long as the arena that made it.
class StoredGroups {
public:
    // Reads the groups one by one, each decoded into a Group.
    class Iterator {
    public:
        using value_type = Group;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        Iterator() = default;
        Group operator*() const;
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

        // The code of the group, without decoding its value.
        int code() const;
        // The value when it is a text, as a view of the stored bytes.
        std::optional<std::string_view> text() const;

    private:
        friend class StoredGroups;
        explicit Iterator(const unsigned char* at) : at_(at) {}
        const unsigned char* at_ = nullptr;
    };

    StoredGroups() = default;

    Iterator begin() const { return Iterator(bytes_); }
    Iterator end() const { return Iterator(bytes_ + length_); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The groups as a list.
    GroupList list() const;
    operator GroupList() const { return list(); }

    // The first group with the code, or end().
    Iterator find(int code) const;

private:
    friend class GroupArena;
    const unsigned char* bytes_ = nullptr;
    std::uint32_t length_ = 0;
    std::uint32_t count_ = 0;
};

// Readers of the first group with the code, accepting what the list readers
// of Group.h accept; a text is a view of the stored bytes.
std::optional<Group> findGroup(const StoredGroups& groups, int code);
std::optional<std::int32_t> findInteger(const StoredGroups& groups, int code);
std::optional<double> findReal(const StoredGroups& groups, int code);
std::optional<Point3> findPoint(const StoredGroups& groups, int code);
std::optional<std::string_view> findString(const StoredGroups& groups, int code);

// The bytes of a drawing's stored groups: blocks filled from start to end,
// never moved nor changed once written, so that what they hold stays where it
// is while the arena lives. Groups stored again (an object changed) go to the
// end; their old bytes stay unused until the arena goes. A copy shares the
// blocks written so far (the groups of a copied drawing stay valid) and
// writes into blocks of its own.
class GroupArena {
public:
    GroupArena() = default;
    GroupArena(const GroupArena& other) : blocks_(other.blocks_) {}
    GroupArena& operator=(const GroupArena& other) {
        if (this != &other)
            *this = GroupArena(other);
        return *this;
    }
    GroupArena(GroupArena&&) noexcept = default;
    GroupArena& operator=(GroupArena&&) noexcept = default;

    // Packs the groups; their codes must lie from -4096 to 4095 (all DXF
    // codes do).
    StoredGroups store(const GroupList& groups);

private:
    unsigned char* room(std::size_t bytes);

    std::vector<std::shared_ptr<const unsigned char[]>> blocks_;
    unsigned char* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextBlock_ = 0;
};

} // namespace cadhost

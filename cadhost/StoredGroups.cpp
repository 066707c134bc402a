/*
 * Packs lists of groups into arena bytes and decodes them again on reading. GroupArena::store
 * measures a list with valueBytes, takes that much from room and writes the groups with put, each
 * starting where the last one ended. Reading goes the other way: an Iterator points at a group's
 * head, and withValue decodes the value behind it and finds the next group. There is no index, so
 * lookups walk from the first group. The measuring, writing and reading code must agree byte for
 * byte on the layout.
 */
#include "StoredGroups.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <variant>

namespace cadhost {

namespace {

// A group's head, 16 bits: its code above the index of its value type in
// Value (three bits).
constexpr std::size_t HeadBytes = 2;
constexpr int TypeBits = 3;
// Three bits hold the indexes 0 to 7. A further value type would need a wider field, which shrinks
// the range of codes, and a further case in withValue.
static_assert(std::variant_size_v<Value> <= (1 << TypeBits));

// Code 8 with type index 2 gives 8 * 8 + 2 = 66. A negative code keeps its low 13 bits in two's
// complement.
std::uint16_t headOf(const Group& group) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(group.code) << TypeBits |
                                      group.value.index());
}

// The signed cast makes the shift carry the sign down, so negative codes come back: -3 with type
// index 2 is stored as 0xFFEA, which reads as -22 and shifts to -3.
int codeOf(std::uint16_t head) {
    return static_cast<std::int16_t>(head) >> TypeBits;
}

unsigned typeOf(std::uint16_t head) {
    return head & ((1u << TypeBits) - 1);
}

// Groups are packed without padding, so a value may start at any address; memcpy reads it without
// needing alignment.
template <typename T> T load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A text's length: seven bits a byte, the lowest first, the top bit set on
// every byte but the last.
std::size_t lengthBytes(std::size_t length) {
    // Starts at one because a length of 0 still takes a byte. Lengths up to 127 take one byte, 128
    // to 16383 take two.
    std::size_t bytes = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++bytes;
    }
    return bytes;
}

// Writes exactly lengthBytes(length) bytes. For 300 these are 0xAC (the low seven bits, 44, with
// the top bit set) and then 0x02.
unsigned char* putLength(unsigned char* at, std::size_t length) {
    while (length >= 0x80) {
        *at++ = static_cast<unsigned char>(length | 0x80);
        length >>= 7;
    }
    *at++ = static_cast<unsigned char>(length);
    return at;
}

const unsigned char* takeLength(const unsigned char* at, std::size_t& length) {
    length = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        // The first byte gives the lowest bits: 0xAC and 0x02 yield 44 + (2 << 7) = 300.
        length |= std::size_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return at;
    }
}

// Must count exactly the bytes that put writes after the head, since store reserves space by this
// sum and put checks no bounds.
std::size_t valueBytes(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, std::string>)
                return lengthBytes(v.size()) + v.size();
            else if constexpr (std::is_same_v<T, EntityName>)
                return sizeof(std::uint32_t);
            else
                return sizeof(T);
        },
        value);
}

// Returns the position just past the group, where store writes the next one.
unsigned char* put(unsigned char* at, const Group& group) {
    const std::uint16_t head = headOf(group);
    std::memcpy(at, &head, sizeof head);
    at += HeadBytes;
    return std::visit(
        [at](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return at;
            } else if constexpr (std::is_same_v<T, std::string>) {
                unsigned char* text = putLength(at, v.size());
                std::memcpy(text, v.data(), v.size());
                return text + v.size();
            } else if constexpr (std::is_same_v<T, EntityName>) {
                // Only the id is stored; valueAt builds the name again from it.
                const std::uint32_t id = v.id();
                std::memcpy(at, &id, sizeof id);
                return at + sizeof id;
            } else {
                std::memcpy(at, &v, sizeof v);
                return at + sizeof v;
            }
        },
        group.value);
}

// The value's bytes start after the head; `end` is set past them.
template <std::size_t Index> auto valueAt(const unsigned char* at, const unsigned char*& end) {
    using T = std::variant_alternative_t<Index, Value>;
    if constexpr (std::is_same_v<T, std::monostate>) {
        end = at;
        return T{};
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::size_t length = 0;
        const unsigned char* text = takeLength(at, length);
        end = text + length;
        // The view points into the arena, so reading a text copies nothing.
        return std::string_view(reinterpret_cast<const char*>(text), length);
    } else if constexpr (std::is_same_v<T, EntityName>) {
        end = at + sizeof(std::uint32_t);
        return EntityName(load<std::uint32_t>(at));
    } else {
        end = at + sizeof(T);
        return load<T>(at);
    }
}

// Calls f with the value of the group at `at` (a text as a string_view);
// returns the start of the next group.
template <typename F> const unsigned char* withValue(const unsigned char* at, F&& f) {
    const unsigned char* end = nullptr;
    const unsigned char* value = at + HeadBytes;
    // Turns the stored index into a compile-time one, so f must accept each of the value types.
    // The default case is index 0.
    switch (typeOf(load<std::uint16_t>(at))) {
    case 1:
        f(valueAt<1>(value, end));
        break;
    case 2:
        f(valueAt<2>(value, end));
        break;
    case 3:
        f(valueAt<3>(value, end));
        break;
    case 4:
        f(valueAt<4>(value, end));
        break;
    case 5:
        f(valueAt<5>(value, end));
        break;
    case 6:
        f(valueAt<6>(value, end));
        break;
    case 7:
        f(valueAt<7>(value, end));
        break;
    default:
        f(valueAt<0>(value, end));
        break;
    }
    return end;
}

// Passing over a text reads only its length, not its characters.
const unsigned char* skip(const unsigned char* at) {
    return withValue(at, [](const auto&) {});
}

} // namespace

// The resulting Group owns its value: a text is copied out of the arena, because Value holds a
// std::string and not a view.
Group StoredGroups::Iterator::operator*() const {
    Group group;
    group.code = code();
    withValue(at_, [&group](const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string_view>)
            group.value = std::string(value);
        else
            group.value = value;
    });
    return group;
}

// Must not be called at end(), where there is no head to read.
StoredGroups::Iterator& StoredGroups::Iterator::operator++() {
    at_ = skip(at_);
    return *this;
}

int StoredGroups::Iterator::code() const {
    return codeOf(load<std::uint16_t>(at_));
}

std::optional<std::string_view> StoredGroups::Iterator::text() const {
    std::optional<std::string_view> text;
    withValue(at_, [&text](const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string_view>)
            text = value;
    });
    return text;
}

GroupList StoredGroups::list() const {
    GroupList groups;
    groups.reserve(count_);
    for (Iterator it = begin(); it != end(); ++it)
        groups.push_back(*it);
    return groups;
}

// Compares heads only, so values are skipped and not copied. With repeated codes the first group
// wins.
StoredGroups::Iterator StoredGroups::find(int code) const {
    Iterator it = begin();
    while (it != end() && it.code() != code)
        ++it;
    return it;
}

std::optional<Group> findGroup(const StoredGroups& groups, int code) {
    const auto it = groups.find(code);
    return it == groups.end() ? std::nullopt : std::optional<Group>(*it);
}

std::optional<std::int32_t> findInteger(const StoredGroups& groups, int code) {
    const auto group = findGroup(groups, code);
    return group ? integerValue(group->value) : std::nullopt;
}

std::optional<double> findReal(const StoredGroups& groups, int code) {
    const auto group = findGroup(groups, code);
    return group ? realValue(group->value) : std::nullopt;
}

std::optional<Point3> findPoint(const StoredGroups& groups, int code) {
    const auto group = findGroup(groups, code);
    return group ? pointValue(group->value) : std::nullopt;
}

// Reads the text in place, without the copy findGroup would make. A first group that is not a text
// gives nothing, even if a later one with the code is.
std::optional<std::string_view> findString(const StoredGroups& groups, int code) {
    const auto it = groups.find(code);
    return it == groups.end() ? std::nullopt : it.text();
}

StoredGroups GroupArena::store(const GroupList& groups) {
    std::size_t length = 0;
    // Measured before writing so that the whole list lands in one block, as a view needs
    // contiguous bytes. A group of code 8 with the text "0" takes 2 + 1 + 1 = 4 bytes.
    for (const Group& group : groups)
        length += HeadBytes + valueBytes(group.value);
    StoredGroups stored;
    // An empty list takes no room; its view has null bytes, and begin() equals end().
    if (groups.empty())
        return stored;
    unsigned char* at = room(length);
    stored.bytes_ = at;
    stored.length_ = static_cast<std::uint32_t>(length);
    stored.count_ = static_cast<std::uint32_t>(groups.size());
    for (const Group& group : groups)
        at = put(at, group);
    return stored;
}

unsigned char* GroupArena::room(std::size_t bytes) {
    // Blocks double from 4 KiB, so that a small drawing stays small, up to
    // one huge page.
    constexpr std::size_t FirstBlock = 4096;
    constexpr std::size_t LargestBlock = std::size_t(2) << 20;
    // When the list does not fit, the rest of the current block is left unused. A new or copied
    // arena has left_ at 0, so its first list opens a block here and a copy never writes into a
    // shared one.
    if (bytes > left_) {
        // A list larger than the planned block gets a block of exactly its own size. nextBlock_ is
        // 0 at first, so FirstBlock serves as the floor: successive blocks are 4096, 8192, 16384
        // bytes and so on.
        const std::size_t size = std::max(bytes, std::max(nextBlock_, FirstBlock));
        nextBlock_ = std::min(LargestBlock, std::max(nextBlock_, FirstBlock) * 2);
        platform::LargeArray<unsigned char> block =
            platform::allocateLargeArray<unsigned char>(size);
        // Taken before the move below, which gives up the array to the shared owner.
        free_ = block.get();
        blocks_.emplace_back(std::move(block));
        left_ = size;
    }
    unsigned char* at = free_;
    free_ += bytes;
    left_ -= bytes;
    return at;
}

} // namespace cadhost

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cadhost {

// Names one object of a drawing (entity or table record) for the length of a
// session, like the hosts' entity names. A default-constructed name is null.
class EntityName {
public:
    constexpr EntityName() = default;
    constexpr explicit EntityName(std::uint32_t id) : id_(id) {}

    constexpr std::uint32_t id() const { return id_; }
    constexpr explicit operator bool() const { return id_ != 0; }
    friend constexpr bool operator==(EntityName, EntityName) = default;

private:
    std::uint32_t id_ = 0;
};

// The permanent identifier of an object, saved with the drawing and written as
// hexadecimal text (group 5).
using Handle = std::uint64_t;

// Upper-case hexadecimal without leading zeros ("1A3").
std::string formatHandle(Handle handle);

// Reads 1 to 16 hexadecimal digits (either case); nothing for anything else
// and for the null handle 0.
std::optional<Handle> parseHandle(std::string_view text);

} // namespace cadhost

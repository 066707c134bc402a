/*
 * Serves registry reads out of memory: a test fills the tables through the setters, and code that
 * takes a Registry reads them back through the overrides.
 */
#pragma once

#include "Registry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A registry from a table, for tests. A key exists with every key above it.
class FakeRegistry final : public Registry {
public:
    void addKey(RegistryRoot root, std::u16string_view key);
    // Creates the key if needed and replaces a string already set under that name.
    void setString(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                   std::u16string_view value);
    void setInteger(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                    std::int64_t value);

    bool keyExists(RegistryRoot root, std::u16string_view key) const override;
    std::optional<std::u16string> readString(RegistryRoot root, std::u16string_view key,
                                             std::u16string_view name) const override;
    // Empty when no integer was set, even if a string has the same key and name.
    std::optional<std::int64_t> readInteger(RegistryRoot root, std::u16string_view key,
                                            std::u16string_view name) const override;

private:
    using ValueKey = std::pair<std::u16string, std::u16string>; // normalised key, name
    // Holds the ancestors too, so keyExists is a single lookup.
    std::set<std::pair<RegistryRoot, std::u16string>> keys_;
    std::map<std::pair<RegistryRoot, ValueKey>, std::u16string> strings_;
    std::map<std::pair<RegistryRoot, ValueKey>, std::int64_t> integers_;
};

} // namespace platform

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Read-only access to the Windows registry as the program queries it. Key
// paths use "\" between keys (a leading "\" is ignored); key and value names
// compare without regard to ASCII case, as the registry does.
class Registry {
public:
    virtual ~Registry() = default;
    virtual bool keyExists(RegistryRoot root, std::u16string_view key) const = 0;
    virtual std::optional<std::u16string> readString(RegistryRoot root, std::u16string_view key,
                                                     std::u16string_view name) const = 0;
    virtual std::optional<std::int64_t> readInteger(RegistryRoot root, std::u16string_view key,
                                                    std::u16string_view name) const = 0;
};

// The Linux registry: it has no keys, so every query finds nothing.
class EmptyRegistry final : public Registry {
public:
    bool keyExists(RegistryRoot, std::u16string_view) const override { return false; }
    std::optional<std::u16string> readString(RegistryRoot, std::u16string_view,
                                             std::u16string_view) const override {
        return std::nullopt;
    }
    std::optional<std::int64_t> readInteger(RegistryRoot, std::u16string_view,
                                            std::u16string_view) const override {
        return std::nullopt;
    }
};

// A registry from a table, for tests. A key exists with every key above it.
class FakeRegistry final : public Registry {
public:
    void addKey(RegistryRoot root, std::u16string_view key);
    void setString(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                   std::u16string_view value);
    void setInteger(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                    std::int64_t value);

    bool keyExists(RegistryRoot root, std::u16string_view key) const override;
    std::optional<std::u16string> readString(RegistryRoot root, std::u16string_view key,
                                             std::u16string_view name) const override;
    std::optional<std::int64_t> readInteger(RegistryRoot root, std::u16string_view key,
                                            std::u16string_view name) const override;

private:
    using ValueKey = std::pair<std::u16string, std::u16string>; // normalised key, name
    std::set<std::pair<RegistryRoot, std::u16string>> keys_;
    std::map<std::pair<RegistryRoot, ValueKey>, std::u16string> strings_;
    std::map<std::pair<RegistryRoot, ValueKey>, std::int64_t> integers_;
};

// The registry the program reads: the Linux one unless a test set another
// (nullptr restores it). The registry set must outlive its use.
const Registry& registry();
void setRegistry(const Registry* replacement);

} // namespace platform

#pragma once

#include <cstdint>
#include <optional>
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

// The registry the program reads: the Linux one unless a test set another
// (nullptr restores it). The registry set must outlive its use.
const Registry& registry();
void setRegistry(const Registry* replacement);

} // namespace platform

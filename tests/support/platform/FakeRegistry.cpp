/*
 * Keeps keys and values in ordered tables under one normalised spelling, so a lookup finds an
 * entry whatever the ASCII case or surplus backslashes it was written with. Writing a value first
 * adds its key and the keys above it, and the readers then look up the same normalised pair.
 * Strings and integers live in separate tables, so a read finds only a value written with the
 * matching type.
 */
#include "FakeRegistry.h"

namespace platform {

namespace {

// Upper-case ASCII, no leading or trailing "\", single "\" between keys.
std::u16string normalise(std::u16string_view key) {
    std::u16string result;
    for (char16_t unit : key) {
        if (unit == u'\\') {
            // Drops a leading or repeated separator: "\Software\\Acme\" becomes "SOFTWARE\ACME",
            // its last backslash removed after the loop.
            if (!result.empty() && result.back() != u'\\')
                result.push_back(u'\\');
            continue;
        }
        result.push_back(unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit);
    }
    if (!result.empty() && result.back() == u'\\')
        result.pop_back();
    return result;
}

} // namespace

void FakeRegistry::addKey(RegistryRoot root, std::u16string_view key) {
    std::u16string path = normalise(key);
    // Cuts the path at its last backslash each round: "A\B\C" stores itself, "A\B" and "A". An
    // empty key stores nothing, so keyExists is false for it.
    while (!path.empty()) {
        keys_.insert({root, path});
        const auto slash = path.rfind(u'\\');
        path.resize(slash == std::u16string::npos ? 0 : slash);
    }
}

void FakeRegistry::setString(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                             std::u16string_view value) {
    addKey(root, key);
    strings_[{root, {normalise(key), normalise(name)}}] = std::u16string(value);
}

void FakeRegistry::setInteger(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                              std::int64_t value) {
    addKey(root, key);
    integers_[{root, {normalise(key), normalise(name)}}] = value;
}

bool FakeRegistry::keyExists(RegistryRoot root, std::u16string_view key) const {
    return keys_.contains({root, normalise(key)});
}

std::optional<std::u16string> FakeRegistry::readString(RegistryRoot root, std::u16string_view key,
                                                       std::u16string_view name) const {
    const auto found = strings_.find({root, {normalise(key), normalise(name)}});
    if (found == strings_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::int64_t> FakeRegistry::readInteger(RegistryRoot root, std::u16string_view key,
                                                      std::u16string_view name) const {
    const auto found = integers_.find({root, {normalise(key), normalise(name)}});
    if (found == integers_.end())
        return std::nullopt;
    return found->second;
}

} // namespace platform

/*
 * Adds up the lengths first, so that the joined text reserves its storage once and appending does
 * not reallocate.
 */
#include "WideJoin.h"

namespace sorvan::plugin {

std::u16string WideConcat(std::initializer_list<std::u16string_view> parts) {
    std::size_t length = 0;
    for (const auto part : parts)
        length += part.size();
    std::u16string joined;
    joined.reserve(length);
    for (const auto part : parts)
        joined += part;
    return joined;
}

} // namespace sorvan::plugin

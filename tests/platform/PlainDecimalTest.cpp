#include "PlainDecimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

// A decimal read here reads as from_chars reads it, bit for bit and to the
// same end; any other text is left to from_chars, its value untouched.
TEST(PlainDecimal, ReadsAsFromCharsOrLeavesItToFromChars) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"1723.458", true},
        {"-0", true},
        {"5.", true},
        {".5", true},
        {"-.5", true},
        {"12;3", true},
        {"9007199254740992", true},      // 2^53
        {"9007199254740993", false},     // beyond it the digits round
        {"4308656.462953460875", false}, // whose quotient would round twice
        {"18446744073709551621", false}, // 20 digits, which would wrap to 5
        {"0.1234567890123456789", false},
        {"1e5", false},
        {"1.5E-3", false},
        {"2e", false},
        {"", false},
        {"-", false},
        {".", false},
        {"-.", false},
        {"+1", false},
        {"inf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* first = c.text;
        const char* last = first + std::strlen(first);
        double value = -7;
        const char* end = platform::readPlainDecimal(first, last, value);
        EXPECT_EQ(end != nullptr, c.plain);
        // The same text in UTF-16 units reads the same, to the same place.
        const std::u16string units(first, last);
        double unitsValue = -7;
        const char16_t* unitsEnd =
            platform::readPlainDecimal(units.data(), units.data() + units.size(), unitsValue);
        EXPECT_EQ(unitsEnd ? unitsEnd - units.data() : -1, end ? end - first : -1);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(unitsValue), std::bit_cast<std::uint64_t>(value));
        if (end == nullptr) {
            EXPECT_EQ(value, -7);
            continue;
        }
        double expected = 0;
        const std::from_chars_result read = std::from_chars(first, last, expected);
        EXPECT_EQ(end, read.ptr);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected));
    }
}

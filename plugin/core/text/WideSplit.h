#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

// Exactly `count` fields of the text cut at the separator: field 1 is the text
// before the first separator, field k the text between separators k - 1 and k.
// Fields beyond `count` are dropped; missing fields are empty. Fields may be of
// any length.
std::vector<std::u16string> WideSplitFields(std::u16string_view text, char16_t separator,
                                            std::size_t count);

// The same into output texts, which may alias the input text.
void WideSplit2(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2);
void WideSplit3(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3);
void WideSplit4(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3, std::u16string& out4);
void WideSplit5(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3, std::u16string& out4,
                std::u16string& out5);
void WideSplit6(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3, std::u16string& out4,
                std::u16string& out5, std::u16string& out6);
void WideSplit8(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3, std::u16string& out4,
                std::u16string& out5, std::u16string& out6, std::u16string& out7,
                std::u16string& out8);

// The text before the first separator, the whole text when there is none.
std::u16string WideFirstField(std::u16string_view text, char16_t separator);

} // namespace sorvan::plugin

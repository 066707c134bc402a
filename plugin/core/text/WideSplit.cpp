/*
 * Cuts a text at a separator into a fixed number of fields. The numbered functions pass the
 * addresses of their outputs to one helper, which has WideSplitFields cut as many fields as there
 * are outputs and then moves them out in order. Each output is therefore overwritten, with an
 * empty text where the field is missing.
 */
#include "WideSplit.h"

#include <initializer_list>

namespace sorvan::plugin {

namespace {

// The fields are cut before any output is written, so an output may be the
// text itself.
void splitInto(std::u16string_view text, char16_t separator,
               std::initializer_list<std::u16string*> outputs) {
    // Asking for exactly as many fields as outputs keeps the iterator below within the vector.
    auto fields = WideSplitFields(text, separator, outputs.size());
    auto field = fields.begin();
    for (auto* output : outputs)
        *output = std::move(*field++);
}

} // namespace

std::vector<std::u16string> WideSplitFields(std::u16string_view text, char16_t separator,
                                            std::size_t count) {
    // All fields start out empty, so leaving the loop early needs no filling up: "a,,c" cut into 4
    // gives "a", "", "c", "".
    std::vector<std::u16string> fields(count);
    std::size_t start = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const auto end = text.find(separator, start);
        // npos as the length takes the rest of the text, which makes the last field.
        fields[k] = text.substr(start, end == std::u16string_view::npos ? end : end - start);
        if (end == std::u16string_view::npos)
            break;
        // After a separator at the very end, start equals the length; find then reports npos and
        // substr gives an empty field, both without an error.
        start = end + 1;
    }
    return fields;
}

void WideSplit2(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2) {
    // With two outputs, "a,b,c" gives "a" and "b"; the last field is not joined with what follows
    // it.
    splitInto(text, separator, {&out1, &out2});
}

void WideSplit3(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3) {
    splitInto(text, separator, {&out1, &out2, &out3});
}

void WideSplit4(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3, std::u16string& out4) {
    splitInto(text, separator, {&out1, &out2, &out3, &out4});
}

void WideSplit5(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3, std::u16string& out4,
                std::u16string& out5) {
    splitInto(text, separator, {&out1, &out2, &out3, &out4, &out5});
}

void WideSplit6(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3, std::u16string& out4,
                std::u16string& out5, std::u16string& out6) {
    splitInto(text, separator, {&out1, &out2, &out3, &out4, &out5, &out6});
}

void WideSplit8(std::u16string_view text, char16_t separator, std::u16string& out1,
                std::u16string& out2, std::u16string& out3, std::u16string& out4,
                std::u16string& out5, std::u16string& out6, std::u16string& out7,
                std::u16string& out8) {
    splitInto(text, separator, {&out1, &out2, &out3, &out4, &out5, &out6, &out7, &out8});
}

std::u16string WideFirstField(std::u16string_view text, char16_t separator) {
    // Without a separator find returns npos, and substr then takes everything.
    return std::u16string(text.substr(0, text.find(separator)));
}

} // namespace sorvan::plugin

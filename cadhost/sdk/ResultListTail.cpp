/*
 * Appends buffers to a list in constant time through a tail pointer, and copies UTF-16 texts into
 * new zero-ended arrays for buffers to own.
 */
#include "ResultListTail.h"

#include <cstring>

namespace cadhost::sdk {

ResultBuffer& ResultListTail::add(int type) {
    ResultBuffer* item = acutNewRb(type);
    if (tail_) {
        tail_->next = item;
    } else {
        head_.reset(item);
    }
    tail_ = item;
    return *item;
}

char16_t* newSdkText(std::u16string_view text) {
    char16_t* copy = new char16_t[text.size() + 1]{};
    std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    return copy;
}

} // namespace cadhost::sdk

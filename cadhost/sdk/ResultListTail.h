// Building a result-buffer list from its head: each added buffer goes at the
// end; the texts the buffers own are copied with newSdkText.
#pragma once

#include "CadSdk.h"

#include <string_view>

namespace cadhost::sdk {

class ResultListTail {
public:
    ResultBuffer& add(int type);
    ResultList take() {
        tail_ = nullptr;
        return std::move(head_);
    }

private:
    ResultList head_;
    ResultBuffer* tail_ = nullptr;
};

// A zero-ended copy that a buffer owns (freed by acutRelRb).
char16_t* newSdkText(std::u16string_view text);

} // namespace cadhost::sdk

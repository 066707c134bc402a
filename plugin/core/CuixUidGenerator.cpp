#include "CuixUidGenerator.h"

#include "WideNumber.h"

namespace sorvan::plugin {

int CuixUidGenerator::nextRandom() {
    state_ = state_ * 214013u + 2531011u;
    return int((state_ >> 16) & 0x7FFFu);
}

std::u16string CuixUidGenerator::nextUid() {
    // Of the 10^6 UIDs, one given before is taken only once a million draws
    // found no other.
    constexpr int maxDraws = 1000000;
    for (int draw = 1;; ++draw) {
        const int first = nextRandom() % 1000 + 1000;
        const int second = nextRandom() % 1000 + 5000;
        std::u16string uid = u"ID_RBN_" + IntToWideString(first) + u"_" + IntToWideString(second);
        if (given_.insert(uid).second || draw >= maxDraws) {
            return uid;
        }
    }
}

void CuixUidGenerator::reset() {
    state_ = 1;
    given_.clear();
}

} // namespace sorvan::plugin

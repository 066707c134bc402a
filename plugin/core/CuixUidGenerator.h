// The random element UIDs of the menu package: the C run-time library's
// unseeded pseudo-random sequence, so that the same build gives the same
// UIDs; a UID already given by the generator is drawn again.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace sorvan::plugin {

class CuixUidGenerator {
public:
    // The sequence's next value, 0 to 32767.
    int nextRandom();
    // "ID_RBN_" with a number from 1000 to 1999, "_" and one from 5000 to
    // 5999, none given before.
    std::u16string nextUid();
    // Back to the sequence's start with no UID given.
    void reset();

private:
    std::uint32_t state_ = 1;
    std::set<std::u16string> given_;
};

} // namespace sorvan::plugin

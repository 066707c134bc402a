/*
 * Sorts a group code into the kind of value its node holds by testing inclusive ranges, with Other
 * for any code that none of them covers.
 */
#include "GroupKinds.h"

namespace sorvan::plugin {

namespace {

bool in(int code, int first, int last) {
    return code >= first && code <= last;
}

} // namespace

GroupKind groupKind(int code) {
    if (in(code, 0, 9) || in(code, 100, 102) || code == 105 || in(code, 300, 329) ||
        in(code, 390, 399) || in(code, 410, 419) || in(code, 430, 439) || in(code, 470, 481) ||
        in(code, 999, 1009)) {
        return GroupKind::Text;
    }
    // A point node holds all three coordinates under its first code, so 10 is a Point while 20 and
    // 30 fall under Real.
    if (in(code, 10, 18) || in(code, 110, 112) || code == 210 || in(code, 1010, 1013)) {
        return GroupKind::Point;
    }
    if (in(code, 19, 59) || in(code, 113, 149) || in(code, 211, 239) || in(code, 460, 469) ||
        in(code, 1014, 1059)) {
        return GroupKind::Real;
    }
    if (in(code, 60, 79) || in(code, 170, 179) || in(code, 270, 289) || in(code, 370, 389) ||
        in(code, 400, 409) || in(code, 1060, 1070)) {
        return GroupKind::Short;
    }
    // 1071 is Long although its neighbours 1060 to 1070 are Short.
    if (in(code, 90, 99) || in(code, 420, 429) || in(code, 440, 459) || code == 1071) {
        return GroupKind::Long;
    }
    return GroupKind::Other;
}

} // namespace sorvan::plugin

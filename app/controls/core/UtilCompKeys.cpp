/*
 * Tests single typed characters for the number and yes/no edits; the position in the text is not
 * considered, so a second point passes too.
 */
#include "UtilCompKeys.h"

namespace {

bool IsDigitKey(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

bool IsSignOrExponentKey(QChar ch) {
    return ch == u'+' || ch == u'-' || ch == u'E' || ch == u'e';
}

} // namespace

bool IsControlKeyChar(QChar Ch) {
    return Ch.unicode() < 32 && Ch != u'\r';
}

bool IsRealKeyChar(QChar Ch) {
    return IsDigitKey(Ch) || IsSignOrExponentKey(Ch) || Ch == u'.' || IsControlKeyChar(Ch);
}

bool IsIntegerKeyChar(QChar Ch) {
    return IsDigitKey(Ch) || IsSignOrExponentKey(Ch) || IsControlKeyChar(Ch);
}

bool IsHexKeyChar(QChar Ch) {
    return IsDigitKey(Ch) || (Ch >= u'A' && Ch <= u'F') || (Ch >= u'a' && Ch <= u'f') ||
           Ch == u'$' || Ch == u'+' || Ch == u'-' || Ch == u'x' || IsControlKeyChar(Ch);
}

bool IsYesNoKeyChar(QChar Ch) {
    // Control codes are listed singly here, so tab (9) and escape (27) are refused, though the
    // other tests admit them.
    switch (Ch.unicode()) {
    case 3:
    case 8:
    case 10:
    case 13:
    case 22:
    case 24:
    case u'N':
    case u'Y':
    case u'n':
    case u'y':
        return true;
    default:
        return false;
    }
}

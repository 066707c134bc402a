#pragma once

#include <QString>

// The text with the letters a to z in upper case; every other character kept,
// as Windows compares file names and extensions.
inline QString AsciiUpperCase(QString text) {
    for (QChar& ch : text) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - u'a' + u'A');
    }
    return text;
}

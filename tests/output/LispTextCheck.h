#pragma once

#include "FisLsp.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Reads LISP text the way the drawing program's reader splits it: strings (a
// backslash escapes the next character) and parentheses outside them.
struct LispScan {
    // Every open parenthesis closed, none closed too early, no string left open.
    bool balanced = true;
    // The string literals in order, with \\ and \" read as one character.
    QStringList strings;
    // The text outside the string literals.
    QString code;
};

inline LispScan ScanLisp(const QString& text) {
    LispScan scan;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            QString value;
            ++i;
            while (i < text.size() && text[i] != u'"') {
                if (text[i] == u'\\' && i + 1 < text.size()) {
                    const QChar next = text[i + 1];
                    if (next != u'\\' && next != u'"') {
                        value += u'\\';
                    }
                    value += next;
                    i += 2;
                } else {
                    value += text[i++];
                }
            }
            if (i >= text.size()) {
                scan.balanced = false;
                return scan;
            }
            scan.strings.append(value);
            continue;
        }
        scan.code += c;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth < 0) {
                scan.balanced = false;
                return scan;
            }
        }
    }
    scan.balanced = depth == 0;
    return scan;
}

// Text from a UTF-8 literal; raw literals keep the LISP texts readable.
inline QString L(const char* text) {
    return QString::fromUtf8(text);
}

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The lines of a LISP program in the order they run.
inline QStringList Lines(const TLspContainer& lsp) {
    QStringList lines;
    for (int i = 0; i < lsp.CountLines(); ++i) {
        lines.append(lsp.ItemLsp(i));
    }
    return lines;
}

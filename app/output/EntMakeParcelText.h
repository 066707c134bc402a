#pragma once

#include "AsciiCase.h"
#include "EntMakeValues.h"

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>

// A LISP text with its markers (such as @APP) replaced by their values in one
// pass, so that a value never has its own text taken for a marker.
inline QString FillLisp(QStringView text,
                        std::initializer_list<std::pair<QStringView, QString>> values) {
    QString filled;
    filled.reserve(text.size() + 64);
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto& [marker, value] : values) {
            if (text.sliced(i).startsWith(marker)) {
                filled += value;
                i += marker.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            filled += text[i++];
        }
    }
    return filled;
}

// The registered application of the parcel data as a LISP string, in capitals.
inline QString LspAppName(const QString& regAppName) {
    return LspString(AsciiUpperCase(regAppName));
}

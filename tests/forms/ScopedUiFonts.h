#pragma once

#include "FisLmbFonts.h"
#include "LangSetup.h"

#include <QByteArray>
#include <QString>

// The program's UI fonts read from a font file's "Others" section for the
// life of the object; the default fonts and no density afterwards.
class ScopedUiFonts {
public:
    explicit ScopedUiFonts(const QByteArray& others) { read("[Others]\n" + others); }
    ~ScopedUiFonts() {
        read("[Others]\n");
        ProgIniFonts().SetPixelsPerInch(0);
    }
    ScopedUiFonts(const ScopedUiFonts&) = delete;
    ScopedUiFonts& operator=(const ScopedUiFonts&) = delete;

private:
    static void read(const QByteArray& bytes) {
        ProgIniFonts().ReadAsocFontNamesFromBytes(bytes, QStringLiteral("English.lng"));
    }
};

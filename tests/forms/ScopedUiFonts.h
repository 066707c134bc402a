#pragma once

#include "FisLmbFonts.h"
#include "LangSetup.h"
#include "Monitors.h"
#include "TestMonitors.h"

#include <QByteArray>
#include <QString>

// The program's UI fonts read from a font file's "Others" section for the
// life of the object; the default fonts and no density afterwards. Both are
// read on a wide desktop, which keeps the sizes as written: make it before
// any fake monitors of the test.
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
        const FakeMonitorSet wide({MonitorWithPanel({0, 0, 1920, 1080}, 96, true)});
        ProgIniFonts().ReadAsocFontNamesFromBytes(bytes, QStringLiteral("English.lng"));
    }
};

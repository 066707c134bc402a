/*
 * Feeds arbitrary bytes to the font settings reader through a temporary file and aborts when a
 * font size breaks the small-desktop limit. The file is removed before the sizes are checked.
 */
#include "FontFileFuzzTarget.h"

#include "FisLmbFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

QString fontFile() {
    // The process id keeps fuzzers running side by side from overwriting each other's input.
    return QDir::tempPath() + QStringLiteral("/sorvan-font-fuzz-") +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".afl");
}

bool smallDesktop() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // all_of is true for an empty list, so a run without screens counts as small and the sizes are
    // checked.
    return std::all_of(screens.begin(), screens.end(),
                       [](const QScreen* screen) { return screen->geometry().width() <= 1366; });
}

} // namespace

int FuzzFontFile(const std::uint8_t* data, std::size_t size) {
    static const QString fileName = fontFile();
    {
        // The block closes the file, which flushes the buffered bytes before fonts reads it by
        // name.
        QFile file(fileName);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TIniFonts fonts;
    fonts.ReadAsocFontNamesFromFile(fileName, QStringLiteral("/program/English.lng"));
    QFile::remove(fileName);
    if (smallDesktop()) {
        for (const int fontSize :
             {fonts.WinFontSize(), fonts.OptFontSize(), fonts.TabHeadSize(), fonts.TabFontSize(),
              fonts.DBGFontSize(), fonts.RapFontSize(), fonts.AboutFontSize()})
            check(fontSize <= 8);
    }
    return 0;
}

/*
 * Parses the same bytes twice: TIniFonts gives the sizes to check, and a plain MemIniFile tells
 * whether a usable section exists. The sizes are held to 8 only when it does and the screens are
 * at most 1366 wide. A QGuiApplication has to exist before the first input, because the screens
 * are asked for through it.
 */
#include "FontFileFuzzTarget.h"

#include "FisLmbFonts.h"
#include "FuzzCheck.h"
#include "MemIniFile.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

bool smallDesktop() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With no screens all_of gives true, so the desktop counts as small.
    return std::all_of(screens.begin(), screens.end(),
                       [](const QScreen* screen) { return screen->geometry().width() <= 1366; });
}

} // namespace

void FuzzFontFileInit(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
}

int FuzzFontFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TIniFonts fonts;
    fonts.ReadAsocFontNamesFromBytes(bytes, QStringLiteral("/program/English.lng"));
    // Without the language's section or "Others" the sizes stay as they were.
    MemIniFile ini{QString()};
    ini.LoadFromBytes(bytes);
    const bool read = ini.SectionExists(QStringLiteral("English.lng")) ||
                      ini.SectionExists(QStringLiteral("Others"));
    if (read && smallDesktop()) {
        for (const int fontSize :
             {fonts.WinFontSize(), fonts.OptFontSize(), fonts.TabHeadSize(), fonts.TabFontSize(),
              fonts.DBGFontSize(), fonts.RapFontSize(), fonts.AboutFontSize()})
            FuzzCheck(fontSize <= 8);
    }
    return 0;
}

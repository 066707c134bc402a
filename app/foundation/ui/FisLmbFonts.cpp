/*
 * Holds the fonts of the current language and hands them to the screen fonts, to the shared texts
 * of several dialogs and to single QFont objects. Both public read methods end in
 * readAsocFontNames, which only fills the fields; SetFontInUsualForms must run afterwards for the
 * screen and the dialogs to take the new values. From construction to destruction the object's
 * handlers sit on the menu and hint fonts and point back to it. Because each object saves the
 * handlers it finds and puts them back, overlapping objects must end in the reverse order of their
 * creation.
 */
#include "FisLmbFonts.h"

#include "FisUtil.h"
#include "FrmMsgCont.h"
#include "LangSharedTexts.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "ScreenFonts.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

const QString OthersSection = QStringLiteral("Others");
// Desktops up to this width get small fonts.
constexpr int SmallDesktopWidth = 1366;
constexpr int SmallDesktopFontSize = 8;

// Measures from the leftmost to the rightmost monitor edge, so two monitors of 1280 side by side
// count as 2560. Without monitors right stays below left and the result is 0, which the caller
// treats as a small desktop.
int desktopWidth() {
    int left = INT_MAX;
    int right = INT_MIN;
    for (const MonitorInfo& monitor : Monitors::all()) {
        left = std::min(left, monitor.bounds.left);
        right = std::max(right, monitor.bounds.right);
    }
    return right > left ? right - left : 0;
}

} // namespace

TIniFonts::TIniFonts()
    : FSaveScreenMenuFontOnChange(Screen::MenuFont().OnChange),
      FSaveScreenHintFontOnChange(Screen::HintFont().OnChange) {
    // The initialisers have saved the earlier handlers by now; installing ours any sooner would
    // lose them.
    SetEventChangeScreenFonts();
}

// The installed handlers capture this object, so they must be off the screen fonts before it goes.
TIniFonts::~TIniFonts() {
    Screen::MenuFont().OnChange = std::move(FSaveScreenMenuFontOnChange);
    Screen::HintFont().OnChange = std::move(FSaveScreenHintFontOnChange);
}

void TIniFonts::ReadAsocFontNamesFromFile(const QString& aflFileName, const QString& lngFileName) {
    if (FileExistsEx(aflFileName))
        readAsocFontNames(TIniFis(aflFileName, true), lngFileName);
}

void TIniFonts::ReadAsocFontNamesFromBytes(const QByteArray& aflBytes, const QString& lngFileName) {
    MemIniFile ini{QString()};
    ini.LoadFromBytes(aflBytes);
    readAsocFontNames(ini, lngFileName);
}

// The section is looked up by the bare file name, without its folder. If neither it nor the
// fallback section exists, every field keeps its value.
void TIniFonts::readAsocFontNames(const MemIniFile& ini, const QString& lngFileName) {
    QString section = QFileInfo(lngFileName).fileName();
    if (!ini.SectionExists(section))
        section = OthersSection;
    if (!ini.SectionExists(section))
        return;
    const auto text = [&](const char* key, const QString& def) {
        return ini.ReadString(section, QLatin1String(key), def);
    };
    const auto number = [&](const char* key, int def) {
        return ini.ReadInteger(section, QLatin1String(key), def);
    };
    // A key absent from the section gets the default given here, not the value held so far, so
    // nothing of a language read earlier survives a new read.
    FWinFontName = text("WinFontName", QStringLiteral("MS Reference Sans Serif"));
    FWinFontSize = number("WinFontSize", 10);
    FOptFontSize = number("OptFontSize", 9);
    FDBWFontSize = number("DBWFontSize", 8);
    FTabFontName = text("TabFontName", QStringLiteral("MS Reference Sans Serif"));
    FTabHeadSize = number("TabHeadSize", 10);
    FTabFontSize = number("TabFontSize", 9);
    FDBGFontName = text("DBGFontName", QStringLiteral("MS Reference Sans Serif"));
    FDBGFontSize = number("DBGFontSize", 8);
    FRapFontName = text("RapFontName", QStringLiteral("Courier New"));
    FRapFontSize = number("RapFontSize", 9);
    FFooterFontName = text("FooterFontName", QStringLiteral("Times New Roman"));
    FAboutFontName = text("AboutFontName", QStringLiteral("MS Sans Serif"));
    FAboutFontSize = number("AboutFontSize", 9);
    // The sizes are only ever lowered: 10 becomes 8, while 7 stays 7.
    if (desktopWidth() <= SmallDesktopWidth) {
        for (int* size : {&FWinFontSize, &FOptFontSize, &FTabHeadSize, &FTabFontSize, &FDBGFontSize,
                          &FRapFontSize, &FAboutFontSize})
            *size = std::min(*size, SmallDesktopFontSize);
    }
}

// The hint font takes the window font's name but the smaller option size field, as the
// find-and-replace dialog does. The fields are copied, so a later read needs another call.
void TIniFonts::SetFontInUsualForms() const {
    Screen::MenuFont().setName(FWinFontName);
    Screen::MenuFont().setSize(FWinFontSize);
    Screen::MessageFont().setName(FWinFontName);
    Screen::MessageFont().setSize(FWinFontSize);
    Screen::HintFont().setName(FWinFontName);
    Screen::HintFont().setSize(FOptFontSize);

    TAboutBoxTexts& about = AboutBoxTexts();
    about.fontName = FAboutFontName;
    about.fontSize = FAboutFontSize;
    about.secondFontName = FWinFontName;

    TMsgContShared& optionDialog = MsgContShared();
    optionDialog.fontName = FWinFontName;
    optionDialog.fontSize = FWinFontSize;

    TFindReplaceTexts& findReplace = FindReplaceTexts();
    findReplace.fontName = FWinFontName;
    findReplace.fontSize = FOptFontSize;

    TMsgDlgTexts& messages = MsgDlgTexts();
    messages.inputFontName = FWinFontName;
    messages.inputFontSize = FWinFontSize;
}

// The handler reads FWinFontName when it runs, so it follows a name read after it was installed.
// It restores the name alone; a changed size is left as it is.
std::function<void()> TIniFonts::keepNameHandler(bool menuFont) const {
    return [this, menuFont] {
        TScreenFont& font = menuFont ? Screen::MenuFont() : Screen::HintFont();
        // Setting the name is itself a change of the font; the comparison ends the matter there
        // instead of letting the handler call itself again and again.
        if (font.name() != FWinFontName)
            font.setName(FWinFontName);
    };
}

// Calling this again is harmless to the saved handlers, since only the constructor fills them.
void TIniFonts::SetEventChangeScreenFonts() {
    Screen::MenuFont().OnChange = keepNameHandler(true);
    Screen::HintFont().OnChange = keepNameHandler(false);
}

void TIniFonts::setFontTo(QFont& font, const QString& name, int size) const {
    if (name.isEmpty() || size <= 0)
        return;
    font.setFamily(name);
    // A point is 1/72 inch, so size 10 at 96 pixels per inch gives 13 pixels (13.33 rounded). The
    // lower bound of 1 is there because Qt refuses a pixel size of 0.
    if (FPixelsPerInch > 0)
        font.setPixelSize(std::max(1, MulDiv(size, FPixelsPerInch, 72)));
    else
        font.setPointSize(size);
}

void TIniFonts::SetFontToWin(QFont& font) const {
    setFontTo(font, FWinFontName, FWinFontSize);
}

void TIniFonts::SetFontToOpt(QFont& font) const {
    setFontTo(font, FWinFontName, FOptFontSize);
}

// There is no font name of its own for this size; it goes with the window font.
void TIniFonts::SetFontToDBW(QFont& font) const {
    setFontTo(font, FWinFontName, FDBWFontSize);
}

void TIniFonts::SetFontToTab(QFont& font) const {
    setFontTo(font, FTabFontName, FTabFontSize);
}

void TIniFonts::SetFontToGrid(QFont& font) const {
    setFontTo(font, FTabFontName, FTabFontSize);
}

void TIniFonts::SetFontToDBG(QFont& font) const {
    setFontTo(font, FDBGFontName, FDBGFontSize);
}

void TIniFonts::SetFontToRap(QFont& font) const {
    setFontTo(font, FRapFontName, FRapFontSize);
}

// The heading size reaches a grid only through here; SetFontToTab and SetFontToGrid use the cell
// size.
void TIniFonts::SetXStringGridFonts(TGridFontTarget& grid, bool sameTextToHead) const {
    grid.SetFontInGrid(FTabFontName, FTabFontSize, sameTextToHead ? FTabFontSize : FTabHeadSize, 0);
}

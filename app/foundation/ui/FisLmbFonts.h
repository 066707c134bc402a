#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <functional>

class MemIniFile;

// What SetXStringGridFonts needs of a data grid: its SetFontInGrid, which sets
// the font of cells, headings and editors and the row heights (nothing for an
// empty name or a size of 0).
class TGridFontTarget {
public:
    virtual void SetFontInGrid(const QString& fontName, int rowFontSize, int headerFontSize,
                               int extraRowHeight) = 0;

protected:
    TGridFontTarget() = default;
    TGridFontTarget(const TGridFontTarget&) = default;
    TGridFontTarget& operator=(const TGridFontTarget&) = default;
    ~TGridFontTarget() = default;
};

// The fonts of the program's windows, tables and reports for the current
// language, read from the font file (a settings file ".afl" with one section
// per language file, named by the language file's name, and a fallback
// section "Others"). It keeps the screen's menu and hint fonts on its window
// font while it lives, and hands its fonts to the forms.
class TIniFonts {
public:
    TIniFonts();
    // Puts the screen fonts' earlier change handlers back.
    virtual ~TIniFonts();
    TIniFonts(const TIniFonts&) = delete;
    TIniFonts& operator=(const TIniFonts&) = delete;

    const QString& WinFontName() const { return FWinFontName; }
    int WinFontSize() const { return FWinFontSize; }
    int OptFontSize() const { return FOptFontSize; }
    const QString& TabFontName() const { return FTabFontName; }
    int TabHeadSize() const { return FTabHeadSize; }
    int TabFontSize() const { return FTabFontSize; }
    int DBGFontSize() const { return FDBGFontSize; }
    const QString& RapFontName() const { return FRapFontName; }
    int RapFontSize() const { return FRapFontSize; }
    const QString& FooterFontName() const { return FFooterFontName; }
    const QString& AboutFontName() const { return FAboutFontName; }
    int AboutFontSize() const { return FAboutFontSize; }
    // The pixel density that the SetFontTo operations give their fonts; 0
    // leaves a font's sizes in points.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }

    // Reads the fonts of the language file's section (or of "Others") from
    // the font file; nothing changes without the file or either section. On
    // a desktop at most 1366 pixels wide every size above 8 becomes 8, except
    // the DBW size.
    void ReadAsocFontNamesFromFile(const QString& aflFileName, const QString& lngFileName);
    // The same from a font file's bytes held in memory.
    void ReadAsocFontNamesFromBytes(const QByteArray& aflBytes, const QString& lngFileName);
    // Gives the screen's menu, message and hint fonts and the shared fonts of
    // the about box, the option dialog, the find-and-replace dialog and the
    // input dialog their values.
    void SetFontInUsualForms() const;
    // Makes the screen's menu and hint fonts take the window font's name back
    // whenever their name changes to another.
    void SetEventChangeScreenFonts();
    // fontSize, or 8 when it is below 8.
    static int SetWinFontSize(int fontSize) { return fontSize > 7 ? fontSize : 8; }

    // Each gives the font a name and a size, or leaves it unchanged when the
    // name is empty or the size not above 0.
    void SetFontToWin(QFont& font) const;
    void SetFontToOpt(QFont& font) const;
    void SetFontToDBW(QFont& font) const;
    void SetFontToTab(QFont& font) const;
    void SetFontToGrid(QFont& font) const;
    void SetFontToDBG(QFont& font) const;
    void SetFontToRap(QFont& font) const;
    // The table font at the cell size, the heading size (the cell size with
    // sameTextToHead) and no extra row height.
    void SetXStringGridFonts(TGridFontTarget& grid, bool sameTextToHead) const;

private:
    void readAsocFontNames(const MemIniFile& ini, const QString& lngFileName);
    void setFontTo(QFont& font, const QString& name, int size) const;
    // The handler that keeps a screen font on the window font's name.
    std::function<void()> keepNameHandler(bool menuFont) const;

    QString FWinFontName = QStringLiteral("MS Reference Sans Serif");
    QString FTabFontName = QStringLiteral("MS Reference Sans Serif");
    QString FDBGFontName = QStringLiteral("MS Reference Sans Serif");
    QString FRapFontName = QStringLiteral("Courier New");
    QString FFooterFontName = QStringLiteral("Times New Roman");
    QString FAboutFontName = QStringLiteral("MS Sans Serif");
    int FWinFontSize = 10;
    int FOptFontSize = 9;
    int FDBWFontSize = 8;
    int FTabHeadSize = 10;
    int FTabFontSize = 9;
    int FDBGFontSize = 8;
    int FRapFontSize = 9;
    int FAboutFontSize = 9;
    int FPixelsPerInch = 0;
    std::function<void()> FSaveScreenMenuFontOnChange;
    std::function<void()> FSaveScreenHintFontOnChange;
};

#pragma once

#include "SystemFonts.h"

#include <QList>
#include <QString>
#include <QStringList>

// The catalogue of fonts that drawing and preview texts can use: the faces
// installed on the system plus the CAD host's stroke (SHX) fonts found in its
// font folder. Each entry knows its display name, its file, the face that draws
// it on screen, its family and its kind.

// The kind follows the file extension: ".TTF", ".FON", ".SHX", anything else.
enum TFontType : int { ftOther = 0, ftFON = 1, ftTTF = 2, ftSHX = 3 };

struct TFontRec {
    QString FontName; // display name: a face name, or an SHX file name with extension
    QString FontFile; // file name without folder
    QString FontDraw; // the face that draws the font on screen
    QString FontFamy; // family name, the first sort key
    TFontType FontType = ftOther;
};

class TFontLst {
public:
    TFontLst() = default;

    // One display name per entry, in entry order, as RefreshFontNames built it.
    const QStringList& FontNames() const { return FFontNames; }
    bool FontLoaded() const { return FFontLoaded; }
    const QString& DefaultFontName() const { return FDefaultFontName; }
    void SetDefaultFontName(const QString& name) { FDefaultFontName = name; }

    const QList<TFontRec>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }

    // Loads the installed faces, the aliases of FontSubstitutes.h that are not
    // installed themselves, and the SHX files of cadFontFolder (may be empty);
    // then sorts and names the entries. Only the first call on a catalogue
    // loads; later calls do nothing, whatever their arguments. keepOnlyTTF
    // keeps ".ttf" files only; keepOnlyUnicode keeps the faces with Unicode
    // glyphs instead. Display names are cut to maxLenName characters when it is
    // above 0.
    void LoadFonts(const QString& cadFontFolder, bool keepOnlyTTF, bool keepOnlyUnicode,
                   int maxLenName);
    // LoadFonts from the given installed faces (sorted by face name).
    void LoadFontsFrom(const QList<TInstalledFont>& installed, const QString& cadFontFolder,
                       bool keepOnlyTTF, bool keepOnlyUnicode, int maxLenName);
    // Appends the entries of a loaded catalogue that pass the filters: with
    // keepOnlyTTF those of ".ttf" files; with keepOnlyUnicode (instead) the
    // non-SHX entries whose face has Unicode glyphs. Neither empties nor sorts
    // this catalogue; marks it loaded once it has entries.
    void CopyFrom(const TFontLst& source, bool keepOnlyTTF, bool keepOnlyUnicode, int maxLenName);
    // Orders the entries by family, then name, without regard to case in the
    // user's collation; empties FontNames, which callers rebuild.
    void Sort();
    // Frees every entry; FontNames and FontLoaded stay as they are.
    void Clear() { FItems.clear(); }

    bool FindFont(const QString& fontName) const { return IndexOfFontName(fontName) >= 0; }
    // The entry for a name: the name itself; for an SHX name also with or
    // without the prefix "IC-" and without the extension; else the default
    // font. -1 only when the default font is missing too.
    int SelectFont(const QString& fontName) const;
    // FontNames[SelectFont(fontName)], or the default font name.
    QString SearchFont(const QString& fontName) const;
    // The entry of a "name;file" text: by its name, else by its file.
    int IndexOfFontNameAndFile(const QString& nameAndFile) const;

    // Fields of entry `index`; out of range: empty, empty, the default font
    // name and ftOther.
    QString GetSelectedFontName(int index) const;
    QString GetSelectedFontFile(int index) const;
    QString GetSelectedFontDraw(int index) const;
    TFontType GetSelectedFontType(int index) const;
    // "NAME;FILE" in upper case, the form in which configurations store a
    // font; empty when out of range.
    QString GetSelectedFontNameAndFontFile(int index) const;
    QString GetSelectedFontNameAndFontFile(const QString& fontName) const;

    // The name of a "name;file" text, trimmed, without its file extension.
    static QString GetFontNameFromNameAndFile(const QString& nameAndFile);
    // The kind from the file of a "name;file" text; ftOther without a file.
    static TFontType GetFontTypeFromNameAndFile(const QString& nameAndFile);
    static TFontType GetFontTypeFromFile(const QString& fontFile);

    void AddFont(const QString& name, const QString& file, const QString& draw,
                 const QString& family, TFontType type);
    void AddFontRec(const TFontRec& rec) { FItems.append(rec); }
    // The first entry of that name, without regard to case; -1 when none.
    int IndexOfFontName(const QString& fontName) const;
    // The first entry whose file name (without folder) equals that of fontFile,
    // without regard to case; -1 when none.
    int IndexOfFontFile(const QString& fontFile) const;
    // Rebuilds FontNames; with maxLenName > 0 every name is first cut to that
    // length in its entry.
    void RefreshFontNames(int maxLenName);

private:
    bool validIndex(int index) const { return index >= 0 && index < FItems.size(); }
    int indexWithOtherPrefix(const QString& upperName) const;
    void addAliases(const QList<TInstalledFont>& installed);
    void addShxFonts(const QString& cadFontFolder);

    QList<TFontRec> FItems;
    QStringList FFontNames;
    bool FFontLoaded = false;
    QString FDefaultFontName = QStringLiteral("ARIAL");
};

// The program-wide catalogue, alive from start to end.
TFontLst& FontCatalogue();

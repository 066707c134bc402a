#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// The table of CAD layers on which the program draws, its layer file (".lay"),
// the rules for layer names, and CAD colour indexes as screen colours and
// texts.
//
// Layer file: one layer per line, six fields joined by ",": category, used,
// name, colour, on, plotted ("LONG_PLAN,Y,PROFILES,3,Y,Y"). Flags are "Y" or
// "N"; the colour is a CAD colour index 1 ... 255. A line whose first
// non-blank character is ";" is a comment; empty lines are skipped. The file
// is written as UTF-16 LE with a byte-order mark and CR LF and read by its
// byte-order mark (ANSI without one). Bad values take their fallbacks (colour
// 7, category "OTHER", replaced name characters) and are never reported.

// One layer.
struct LayRec {
    QString Aloc;      // the category: one of LayCategories in capitals, or "OTHER"
    bool Util = false; // the layer is used
    QString Nume;      // the layer name, as NormalizeLayerName leaves it
    int LCul = 7;      // the colour, a CAD colour index 1 ... 255
    bool OnOff = false;
    bool PrnOnOff = false; // the layer is plotted

    bool operator==(const LayRec&) const = default;
};

// The categories a layer can have; any other text becomes "OTHER".
extern const QStringList LayCategories;

// The program's layer table. Entries 0 ... PointLayerCount - 1 are always the
// point layers (category "PCT"); the other layers follow in file order. Used
// on the user-interface thread only.
extern QList<LayRec> LayLst;
// True once LoadLayFile has built the table in this run; only
// CopyLayFileRange (or the caller) sets it back to false.
extern bool LayLoaded;

inline constexpr int PointLayerCount = 6;
// The colour index that stands for a missing or bad colour.
inline constexpr int LayDefaultColor = 7;
// The lines of the language file that hold the default layer table.
inline constexpr int LayLangFirstLine = 657;
inline constexpr int LayLangLineCount = 14;

// Builds the table once per run: the point layers of DefPointLayers, then the
// layers of the file when it exists (the first six "PCT" lines replace the
// point layers in order, later ones are dropped; other layers are appended).
// Does nothing while LayLoaded is true. Returns LayLoaded: false only when the
// file exists but cannot be read; the table is then unchanged.
bool LoadLayFile(const QString& fileName);
// Writes the table, replacing the file. Nothing happens for an empty name.
// False, after the cannot-save message, when the file could not be written;
// the table is unchanged either way.
bool SaveLayFile(const QString& fileName);
// Builds the table as LoadLayFile does from lines first ... first + count - 1
// of source (from the point layers alone when first < 0 or the range does not
// lie within the file), saves it to dest and sets LayLoaded to false, so that
// the next LoadLayFile reads a file again. Nothing happens when source does
// not exist. False when source cannot be read (nothing changes then) or dest
// cannot be written.
bool CopyLayFileRange(const QString& source, const QString& dest, int first, int count);
// The name is not empty and names an existing file.
bool LayFileExists(const QString& fileName);

// The name of the first layer after the point layers whose category equals
// category exactly; empty when there is none.
QString GetLayCategoryName(const QString& category);
// The screen colour of that layer's colour index; that of index 7 when there
// is none.
std::uint32_t GetLayCategoryColor(const QString& category);

// The text in capitals (letters a to z) when it is one of LayCategories, else
// "OTHER".
QString NormalizeLayCategory(const QString& text);

// The longest layer name the program writes, in UTF-16 units.
inline constexpr int MaxLayerNameLength = 31;

// A name every CAD host accepts as a layer name: blanks removed at both ends,
// the characters layer names cannot hold replaced by look-alikes, then cut to
// MaxLayerNameLength units (never between the two halves of a surrogate pair).
QString NormalizeLayerName(const QString& text);

// The screen colour of a CAD colour index as 0x00BBGGRR (red + 256 x green +
// 65536 x blue), from the CAD colour palette with index 7 as black. Indexes
// outside 1 ... 255 give the colour of index 7.
std::uint32_t AciToColor(int index);
// "red", "yellow", "green", "cyan", "blue", "magenta", "white" for 1 ... 7,
// the decimal number for 8 ... 255, "white" for anything else.
QString AciToText(int index);

// Conversions of the layer file and the layer editor. A text reads as true
// when its first character is "Y" or "y".
QString LayBoolToYesNo(bool value); // "Yes" or "No"
QString LayBoolToYN(bool value);    // "Y" or "N"
QString LayPrnOnOffToYN(bool value);
bool LayYesNoToBool(const QString& text);
bool LayYNToBool(const QString& text);
bool LayPrnOnOffFromYN(const QString& text);
// The colour in decimal; LayDefaultColor's text when outside 1 ... 255.
QString LayColorToText(int color);
// An integer 1 ... 255; LayDefaultColor for anything else.
int LayColorFromText(const QString& text);

#pragma once

#include "FileReadResult.h"

#include <QByteArray>
#include <QByteArrayView>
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

inline constexpr int PointLayerCount = 6;
// The colour index that stands for a missing or bad colour.
inline constexpr int LayDefaultColor = 7;
// The lines of the language file that hold the default layer table.
inline constexpr int LayLangFirstLine = 657;
inline constexpr int LayLangLineCount = 14;

// A layer table. A plain value: whoever loads it owns it. Entries
// 0 ... PointLayerCount - 1 are always the point layers (category "PCT"); the
// other layers follow in file order.
class TLayTable {
public:
    QList<LayRec> Lst;
    // True once the table was built; only CopyLayFileRange (or the owner) sets
    // it back to false.
    bool Loaded = false;

    // Builds the table once: the point layers of DefPointLayers, then the
    // layers of the file when it exists (the first six "PCT" lines replace the
    // point layers in order, later ones are dropped; other layers are
    // appended). Does nothing while Loaded is true. Returns Loaded: false only
    // when the file exists but cannot be read; the table is then unchanged.
    bool LoadLayFile(const QString& fileName);
    // LoadLayFile as the readers' shared result: Read (also for no file or a
    // table already built) or Unreadable with the system's cause (also for a
    // folder or a pipe at the name).
    FileReadResult ReadLayFile(const QString& fileName);
    // Builds the table from a layer file's bytes held in memory, as
    // LoadLayFile builds it from the file, whether Loaded or not.
    void LoadLayBytes(QByteArrayView bytes);
    // The same from a layer file's lines.
    void LoadLayLines(const QStringList& lines);
    // Builds the table from lines first ... first + count - 1 of a file's
    // bytes (from the point layers alone when first < 0 or the range does not
    // lie within them); Loaded is left as it was.
    void LoadLayRange(QByteArrayView bytes, int first, int count);
    // The bytes SaveLayFile writes.
    QByteArray LayFileBytes() const;
    // Writes the table, replacing the file. Nothing happens for an empty
    // name. False, after the cannot-save message, when the file could not be
    // written; the table is unchanged either way.
    bool SaveLayFile(const QString& fileName) const;
    // LoadLayRange over the lines of source, saved to dest; Loaded becomes
    // false, so that the next LoadLayFile reads a file again. Nothing happens
    // when source does not exist. False when source cannot be read (nothing
    // changes then) or dest cannot be written.
    bool CopyLayFileRange(const QString& source, const QString& dest, int first, int count);

    // The name of the first layer after the point layers whose category
    // equals category exactly; empty when there is none.
    QString GetLayCategoryName(const QString& category) const;
    // The screen colour of that layer's colour index; that of index 7 when
    // there is none.
    std::uint32_t GetLayCategoryColor(const QString& category) const;

private:
    const LayRec* FindCategoryLayer(const QString& category) const;
};

// The program's layer table, used on the user-interface thread only. LayLst
// and LayLoaded are its entries and its flag; the functions below work on it.
extern TLayTable LayTable;
extern QList<LayRec>& LayLst;
extern bool& LayLoaded;

bool LoadLayFile(const QString& fileName);
bool SaveLayFile(const QString& fileName);
bool CopyLayFileRange(const QString& source, const QString& dest, int first, int count);
QString GetLayCategoryName(const QString& category);
std::uint32_t GetLayCategoryColor(const QString& category);

// The name is not empty and names an existing file.
bool LayFileExists(const QString& fileName);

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

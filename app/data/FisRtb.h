#pragma once

#include "FileReadResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The catalogue of bands that a profile table can show under a profile: per
// band its caption in two languages and how the vertical lines at the stations
// are drawn in it; and its band-table file (".rtb").
//
// Bands 0 ... 11 are the predefined bands of the profile table, in a fixed
// order (8 ... 11 exist only in longitudinal profiles); bands from 12 on are
// added by the user. Cross-section tables use the catalogue without bands
// 8 ... 11.
//
// Band-table file: one band per line in index order, "caption 1;caption 2;
// kind", the kind a TLinMode value. Written as UTF-16 LE with a byte-order mark
// and CR LF, read by its byte-order mark (ANSI without one). A caption cannot
// hold ";": the rest would be read as the next field.

// How the vertical lines at the stations are drawn in a band.
enum TLinMode : int {
    lmNoLines = 0,   // no lines
    lmSmallEnds = 1, // short ends
    lmMedEnds = 2,   // medium ends
    lmFull = 3,      // lines over the whole band
};

// The number of predefined bands; a loaded table has at least as many.
inline constexpr int RubFixedCount = 12;
// The lines of the language file that hold the default catalogue.
inline constexpr int RubLangFirstLine = 671;
inline constexpr int RubLangLineCount = 21;

// One item of a band list: the caption and the colour the list shows it in.
struct RubListItem {
    QString Caption;
    int Color = 0;

    bool operator==(const RubListItem&) const = default;
};
using TRubList = QList<RubListItem>;

// A band table: three parallel lists of equal length, one entry per band. A
// plain value: whoever loads it owns it.
class TRtbTable {
public:
    QStringList Lmb1; // the caption in language 1
    QStringList Lmb2; // the caption in language 2
    QList<int> Tlin;  // the stored line kind, 0 ... 3

    // Replaces the table by the file's bands, extended by empty bands of kind
    // 0 to RubFixedCount entries (a missing file gives RubFixedCount empty
    // bands). False when the file exists but cannot be read; the table is
    // then unchanged.
    bool LoadRubFile(const QString& fileName);
    // LoadRubFile as the readers' shared result: Read (also for no file) or
    // Unreadable with the system's cause (also for a folder or a pipe at the
    // name).
    FileReadResult ReadRubFile(const QString& fileName);
    // The same from a band-table file's bytes held in memory.
    void LoadRubBytes(QByteArrayView bytes);
    // The same from a band-table file's lines.
    void LoadRubLines(const QStringList& lines);
    // The bytes SaveRubFile writes.
    QByteArray RubFileBytes() const;
    // Writes the table, every entry with its stored kind, replacing the file.
    // Nothing happens for an empty name. False, after the cannot-save
    // message, when the file could not be written.
    bool SaveRubFile(const QString& fileName) const;
    // Sets the table's length to count (existing entries are kept, new ones
    // are empty); then, when first >= 0 and lines first ... first + count - 1
    // all lie in the file, entry k takes the two captions of line first + k
    // (split at ";") with kind 0. False when the file exists but cannot be
    // read.
    bool LoadRubRangeFromFile(const QString& fileName, int first, int count);
    // The same over a file's bytes held in memory.
    void LoadRubRangeFromBytes(QByteArrayView bytes, int first, int count);
    // When source exists: LoadRubRangeFromFile(source, first, count), then
    // SaveRubFile(dest). False when source cannot be read or dest written.
    bool CopyRubFileRange(const QString& source, const QString& dest, int first, int count);
    // Empties both captions and sets kind 0 in every entry, keeping their
    // number.
    void ClearRubTexts();

    // Mode 0 the caption in language 1, 1 in language 2, 2 both joined by
    // " / " (empty when both are empty), blanks removed at both ends; empty
    // for any other mode and for an index outside the table.
    QString GetRubCaption(int index, int mode) const;
    QString GetRubCaptionByIndex(int index, int mode) const;
    // The line kind of a band: fixed for the predefined bands, stored for the
    // added ones; 0 outside the table.
    int GetRubLineKind(int index) const;
    // Fills list with every band's caption (GetRubCaption(i, mode)),
    // colorFixed attached to the predefined bands and colorAdded to the
    // others.
    void FillRubListPL(TRubList& list, int mode, int colorFixed, int colorAdded) const;
    // The same for cross sections: bands 8 ... 11 are left out.
    void FillRubListPT(TRubList& list, int mode, int colorFixed, int colorAdded) const;
    // The full index of a cross-section index (index + 4 above 7); index
    // itself when isFull. -1 for a negative index, an empty table or a result
    // beyond the table.
    int GetRubIndexFromPT(int index, bool isFull) const;
    // The cross-section index of a full index (index - 4 above 11); index
    // itself when isFull. -1 for bands 8 ... 11, a negative index or an empty
    // table.
    int GetRubIndexToPT(int index, bool isFull) const;

private:
    void SetRubCount(qsizetype count);
    QStringList RubFileLines() const;
    void LoadRubRange(const QStringList& lines, int first, int count);
    bool InRubTable(int index) const;
};

// The program's band table, used on the user-interface thread only. RtbLmb1,
// RtbLmb2 and RtbTlin are its lists; the functions below work on it.
extern TRtbTable RtbTable;
extern QStringList& RtbLmb1;
extern QStringList& RtbLmb2;
extern QList<int>& RtbTlin;

bool LoadRubFile(const QString& fileName);
bool SaveRubFile(const QString& fileName);
bool LoadRubRangeFromFile(const QString& fileName, int first, int count);
bool CopyRubFileRange(const QString& source, const QString& dest, int first, int count);
void ClearRubTexts();
QString GetRubCaption(int index, int mode);
QString GetRubCaptionByIndex(int index, int mode);
int GetRubLineKind(int index);
void FillRubListPL(TRubList& list, int mode, int colorFixed, int colorAdded);
void FillRubListPT(TRubList& list, int mode, int colorFixed, int colorAdded);
int GetRubIndexFromPT(int index, bool isFull);
int GetRubIndexToPT(int index, bool isFull);

// True when no line of the file holds anything but blanks or a lone ";" (also
// for a missing, empty or unreadable file): the file holds no band names.
bool TestRubFileFormat(const QString& fileName);
// The same for a file's bytes held in memory.
bool TestRubBytesFormat(QByteArrayView bytes);
// The fixed line kind of a predefined band; 0 for a negative index, def for
// an added band.
int GetRubFixedLineKind(int index, int def);

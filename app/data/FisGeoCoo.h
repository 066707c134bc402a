#pragma once

#include "FctConv.h"
#include "FisCoo.h"

#include <TextFile.h>

#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <string>
#include <vector>

// One point in geographic coordinates, or an information line kept in its
// place among the points.
struct TRecGeoCoo {
    QString DP;     // point name
    double Phi = 0; // latitude in decimal degrees
    double Lam = 0; // longitude in decimal degrees
    double He = 0;  // height
    QString Cod;    // code text
    bool codIsInfoLine = false;
    QString InfoLine; // the information line's text

    bool operator==(const TRecGeoCoo&) const = default;
};

// Every field zero, empty or false.
void ClearRecGeoCoo(TRecGeoCoo& rec);

// The list of points in latitude, longitude and height, and the reader and
// writer of their text files: delimited (with a chosen separator), blank- and
// tab-separated columns. The angles are written in the format of the shared
// AngleConv, the heights with a private coordinate converter. Load and save
// report progress through OnProgress on the calling thread and stop early
// when Terminated is set from another thread.
class TGeoCoo : public TListProgress {
public:
    // Sets the program's number format and ClearZeros and WriteGrdDec of the
    // shared AngleConv (the angle format of the whole program). A null chDesp
    // gives a blank separator. invPL: the longitude stands before the
    // latitude in a line.
    TGeoCoo(const QString& fileName, bool writeGrdDec, QChar chDesp, bool isCsv, bool invPL,
            bool clearZeros);
    virtual ~TGeoCoo() = default;
    TGeoCoo(const TGeoCoo&) = delete;
    TGeoCoo& operator=(const TGeoCoo&) = delete;

    virtual int GetSize() const;
    // 0 or less empties the list; a larger size keeps the records and adds
    // cleared ones.
    virtual void SetSize(int size);
    int Size() const { return GetSize(); }
    void setSize(int size) { SetSize(size); }
    // The index must lie in 0 .. Size() - 1 (std::out_of_range otherwise).
    TRecGeoCoo GetE(int i) const;
    void SetE(int i, const TRecGeoCoo& rec);

    // Loaded, NoFileName (the name is blank), FileMissing or NothingLoaded.
    // Lines that do not parse are dropped, or kept as
    // information records with RecordInfoLine. The list is replaced once the
    // file has lines; a load cancelled through Terminated leaves it as it was
    // and gives NothingLoaded. Throws FileReadError when the file exists but
    // cannot be read.
    TCooLoadResult Load();
    // Load as the readers' shared result, which also tells an unreadable file
    // (code NothingLoaded); throws nothing.
    FileReadResult ReadFile();
    // Load's result as its message number.
    int LoadFromFile() { return int(Load()); }
    // Load over a file's bytes held in memory (no name needed).
    TCooLoadResult LoadFromBytes(QByteArrayView bytes);
    // Writes the list in its layout through a temporary file, in
    // DefaultEncoding or the encoding given. Nothing is written for an empty
    // list or a blank file name (true). False, after the cannot-save message,
    // when the file could not be written; false, leaving the file as it was,
    // when cancelled through Terminated.
    bool SaveToFile();
    bool SaveToFile(platform::TextEncoding encoding);
    // The bytes SaveToFile writes in the encoding; false when cancelled
    // through Terminated.
    bool FileBytes(platform::TextEncoding encoding, std::string& bytes);
    // The line of point i; with padName the name fills a 40-character column
    // (a longer name is kept whole).
    QString GetLinGeoCoo(int i, bool padName) const;

    const QString& FileName() const { return FFileName; }
    void setFileName(const QString& fileName) { FFileName = fileName; }
    platform::TextEncoding DefaultEncoding() const { return FDefaultEncoding; }
    bool RecordInfoLine() const { return FRecordInfoLine; }
    void setRecordInfoLine(bool value) { FRecordInfoLine = value; }
    bool WriteCota() const { return FWriteCota; }
    void setWriteCota(bool value) { FWriteCota = value; }

private:
    TCooLoadResult LoadLines(const QStringList& lines, platform::TextEncoding encoding);
    QString FFileName;
    platform::TextEncoding FDefaultEncoding = platform::TextEncoding::Utf16LE;
    QChar FChDesp;
    bool FIsCsv;
    bool FInvPL;
    bool FRecordInfoLine = false;
    bool FWriteCota = true;
    TCoordConv FCoordConv; // the heights' format
    std::vector<TRecGeoCoo> E;
};

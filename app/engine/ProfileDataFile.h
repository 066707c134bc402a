#pragma once

#include "StationName.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The data part of the exchange file "Entities.lsp", which the CAD plug-in
// writes for the profile job: UTF-16 LE text with a byte-order mark, one value
// per line, CR LF after every line.
//
//   "SORVAN_V9"
//   "VAR_CFG" and the 16 job values (only when there are profiles)
//   per profile: "PROFILE", its header lines, its station rows, "END"
//
// The reader takes any byte-order mark (ANSI without one) and CR LF, LF or
// CR; lines count as they stand and a line past the end is empty. Reals read
// as TextToReal reads them (0 for anything else or beyond 1.6e306), flags by
// their first character ("1" true, anything else false), integers within the
// field's range, else its default.

// The job values of the "VAR_CFG" block, in file order.
struct ProfileDataJobValues {
    bool IsDrawPages = false;
    int TipSelProf = 2; // 0 longitudinal only, 1 cross sections only, 2 all
    double PinsX = 0;
    double PinsY = 0;
    QString AllValidBlkDecliv;
    QString AllValidBlkCartPL;
    QString AllValidBlkCartPT;
    QString FontCapTabPL; // each font: name ";" font file
    QString FontDateTabPL;
    QString FontMarkPL;
    QString FontCapTabPT;
    QString FontDateTabPT;
    QString TipLinSectProfPL;
    QString TipLinSectProfPT;
    QString TipLinCnxProfPT;
    double AllGenLTscale = 0;

    bool operator==(const ProfileDataJobValues&) const = default;
};

// One station row: 8 lines in a longitudinal profile (Z, Dnext, PtName,
// PtCod, NrSect, IsObj, NrObj, ObjLevel), 5 in a cross section (Z, Dnext,
// PtName, PtCod, IsPntCnx). What a kind has no line for stays empty.
struct ProfileDataRow {
    double Z = 0;
    double Dnext = 0;
    TStationName PtName;
    QString PtCod;
    QString NrSect;
    bool IsObj = false;
    QString NrObj;
    double ObjLevel = 0; // absolute level of the object's top
    bool IsPntCnx = false;

    bool operator==(const ProfileDataRow&) const = default;
};

// One "PROFILE" block as read. Header lines by position: Hnd, the kind
// ("1" longitudinal), NrProfil, KMM; then for a longitudinal profile the
// distance mode (not read), IsDrawObj and the Zref line; for a cross section
// HndPL1, HndPL2, IsConectedPT, the axis station's index (not read) and the
// Zref line. Rows follow until a line "END" or the end of the file. A line
// "END" inside a row ends the block at once, with the rows before it (the
// cut row is never built). When a line "END" stands between blocks further
// on, the cut came from a text of the block that held line breaks or was
// "END", and that line is the end the block was written with: the lines up to
// it are the block's rest, one error, and nothing in them is taken for a
// block of its own.
struct ProfileDataBlock {
    QString Hnd;
    bool IsProfLong = false;
    QString NrProfil;
    double KMM = 0;
    bool IsDrawObj = false;
    QString HndPL1;
    QString HndPL2;
    bool IsConectedPT = false;
    // A Zref line that is not empty gives a reference level: the line
    // without blanks at both ends, read as a real.
    bool HasZref = false;
    QString StrZref;
    double Zref = 0;
    std::vector<ProfileDataRow> Rows;
    bool EndReached = false; // the block's "END" line was read

    bool operator==(const ProfileDataBlock&) const = default;
};

// Works on the blocks of one stretch of a large file on a thread of its own,
// while other stretches are read on other threads; what it made of each block
// is handed on on the reading thread, in file order. The reading thread
// creates it and destroys it (also when its blocks are not taken: the reading
// found the stretch to start inside a block, and reads it again).
class TProfileDataStretch {
public:
    virtual ~TProfileDataStretch() = default;
    // On the stretch's thread: every block of the stretch in file order, as
    // TProfileDataReceiver::Block takes them; the block is reused.
    virtual void Block(const ProfileDataBlock& Block) = 0;
    // On the stretch's thread, after its last block.
    virtual void Finish() {}
    // On the reading thread, once for each block in turn: what the block
    // made is handed on, as Block would have done at once.
    virtual void TakeNext() = 0;
};

// Takes what the reader finds, in file order.
class TProfileDataReceiver {
public:
    virtual ~TProfileDataReceiver() = default;
    // Only for a file with a "VAR_CFG" block.
    virtual void JobValues(const ProfileDataJobValues& Values) = 0;
    // Every block, whether it reached its "END" (also one inside a row) or
    // not; the block is reused for the next one.
    virtual void Block(const ProfileDataBlock& Block) = 0;
    // A block whose rest did not parse and was passed over, by the number of
    // its "PROFILE" line (counted from 1); the block itself, up to its cut
    // row, went to Block before.
    virtual void BadBlock(int Line) { static_cast<void>(Line); }
    // A stretch for the blocks of one part of a large file, when the
    // receiver's blocks may be worked on on several threads at once (after
    // JobValues); none, the default, when each must go to Block in turn.
    virtual std::unique_ptr<TProfileDataStretch> NewStretch() { return nullptr; }
};

enum class ProfileDataResult {
    Missing,     // no such file: nothing read
    Empty,       // no lines at all: nothing read
    WrongHeader, // the first line is not "SORVAN_V9": nothing read
    TooLarge,    // more than MaxProfileDataBytes: nothing read
    Read,        // the job values and blocks went to the receiver
};

inline constexpr char16_t ProfileDataHeader[] = u"SORVAN_V9";
// The largest exchange file that is read, far above any job's: a million
// stations take some 150 MB.
inline constexpr qint64 MaxProfileDataBytes = qint64(512) << 20;

// The file a read took, by device and inode, to tell it from a file put in
// its place afterwards.
struct ProfileDataFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    bool operator==(const ProfileDataFileId&) const = default;
};

// Reads the exchange file. Line 2 is always taken; only when it is "VAR_CFG"
// do the next 16 lines give the job values. From there on every line but
// "PROFILE" is skipped, and each "PROFILE" starts a block. The file itself is
// left as it is; a file that exists but cannot be read throws FileReadError,
// as does anything there that is no regular file (a folder, a FIFO, a
// device), which is never waited for. Id, when given, receives the identity
// of the file opened.
ProfileDataResult ReadProfileDataFile(const QString& FileName, TProfileDataReceiver& Receiver,
                                      ProfileDataFileId* Id = nullptr);
// The same over the bytes of a file.
ProfileDataResult ReadProfileData(QByteArrayView Bytes, TProfileDataReceiver& Receiver);

#pragma once

#include "ProfileDataFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <TextFile.h>

#include <vector>

// The exchange file's data part as the CAD plug-in writes it: reals with
// "%0.13g", integers and flags with "%d", texts as they are; the file as
// UTF-16 LE with a byte-order mark and CR LF after every line. Tests build
// the lines, change them where a case needs it, and write them.

// A real as the plug-in writes it.
QString ExchangeReal(double value);

// The lines of one block: "PROFILE", the header of its kind, its rows and
// "END". A longitudinal profile's distance mode is written 0; a cross
// section's axis index is that of its first connection row (-1 when none).
QStringList ExchangeBlockLines(const ProfileDataBlock& block);

// The header, then, when there are blocks, "VAR_CFG" with the job values and
// every block.
QStringList ExchangeFileLines(const ProfileDataJobValues& job,
                              const std::vector<ProfileDataBlock>& blocks);

// The bytes of a file of those lines: the encoding's byte-order mark, each
// line followed by CR LF.
QByteArray ExchangeFileBytes(const QStringList& lines,
                             platform::TextEncoding encoding = platform::TextEncoding::Utf16LE);

// Writes the file; false when it cannot be written.
bool WriteExchangeFile(const QString& fileName, const QStringList& lines,
                       platform::TextEncoding encoding = platform::TextEncoding::Utf16LE);

// A station row: level, distance to the next and name (UTF-8).
inline ProfileDataRow ExchangeRow(double Z, double Dnext, const char* Name) {
    ProfileDataRow row;
    row.Z = Z;
    row.Dnext = Dnext;
    row.PtName = QString::fromUtf8(Name);
    return row;
}

// A longitudinal profile and a cross section with a few stations each, every
// header value set, for tests that need plausible data.
ProfileDataBlock SampleLongBlock();
ProfileDataBlock SampleCrossBlock();
ProfileDataJobValues SampleJobValues();
// Every font Arial and every profile line type CONTINUOUS: text styles and a
// line type that a drawing of the stand-in host has.
void UseArialAndContinuous(ProfileDataJobValues& job);

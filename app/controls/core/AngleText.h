#pragma once

#include <QChar>
#include <QString>

// Angles in cell texts: decimal degrees or degrees, minutes and seconds, with
// or without a hemisphere letter. ChGrd, ChMin and ChSec are the degree,
// minute and second signs of the cell format (by default "°", "'" and the
// double quote); a null sign stands for none. Values are decimal degrees.
//
// IsAngleMarkChar and HasNoAngleMarks are overloads of FctConv's (point
// files), which take the signs of the user's angle settings instead.

// The signs, "°", "º", "˚", "d", "o", the apostrophe, "’", the double quote,
// "”", "_" and "~".
bool IsAngleMarkChar(QChar Ch, QChar ChGrd, QChar ChMin, QChar ChSec);
// Angle marks, blank, "+", "-", ".", the digits, the hemisphere letters E, N,
// S, W in either case, and the control characters below 32 except carriage
// return.
bool IsAngleKeyChar(QChar Ch, QChar ChGrd, QChar ChMin, QChar ChSec);
// True when no character of the text is an angle mark (also for an empty text).
bool HasNoAngleMarks(const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec);

// The angle of a text. A hemisphere letter in front or behind (S and W
// negative) is taken off when the text has two characters or more. A text
// without marks is one real number: on failure Err is the 1-based position
// where reading stopped. Otherwise the marks separate whole degrees, whole
// minutes and real seconds (minutes and seconds may be left out and are not
// limited to 59); a "-" on the degrees makes the angle negative; on failure Err
// is 1. The result is Default whenever Err is not 0.
double ParseAngleText(const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec, double Default,
                      int& Err);
// The validity code of the angle against [MinAng, MaxAng] (ends closer than
// the real range tolerance: no range).
int GetAngleValidity(const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec, double MinAng,
                     double MaxAng);
// The angle when it is readable and within the range, else Default.
double TextToAngleInRange(const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec, double MinAng,
                          double MaxAng, double Default);
// Degrees, two-digit minutes and seconds with Decimals decimals (trailing
// zeros removed down to one when ClearZeros; a single digit before the point
// gets a "0" in front). Seconds that would show as 60 carry into the minutes
// and the degrees. UsePlusMinus: "-" in front of a negative angle; otherwise
// SignMinus or SignPlus at the end. Null signs are left out.
QString FormatAngleDMS(double Value, bool UsePlusMinus, QChar ChGrd, QChar ChMin, QChar ChSec,
                       QChar SignPlus, QChar SignMinus, int Decimals, bool ClearZeros);

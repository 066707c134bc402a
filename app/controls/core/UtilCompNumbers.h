#pragma once

#include "FctStrEdit.h"
#include "FctStrNumbers.h"

#include <QString>

#include <cstdint>

// Numbers in cell and edit texts: validity codes, conversions with a range and
// a fallback, hexadecimal texts and fixed formatting. Every routine takes any
// text and never fails.
//
// Reading is that of the program (FctStrNumbers.h): leading blanks, an optional
// sign, at least one digit and nothing after the number, "." as the only
// decimal point whatever the locale. Integers also take hexadecimal digits
// after "$", "0x", "0X", "x" or "X". Writing uses the program's number format.
//
// A validity code is 0 for a value within the range, 1 for a text that is no
// value of the kind and 2 for a value outside the range. Real ranges whose ends
// differ by less than RealRangeTolerance are no range: every value passes.
// Integer bounds are 64-bit so that callers may pass bounds such as
// INT32_MAX + 1 without wrapping.

inline constexpr double RealRangeTolerance = 3e-12;

// True when [Min, Max] is no range (its ends differ by less than the tolerance).
bool IsNoRealRange(double Min, double Max);

int GetRealValidity(const QString& Text, double Min, double Max);
// The trimmed text as a 64-bit integer against [Min, Max].
int GetIntValidity(const QString& Text, std::int64_t Min, std::int64_t Max);
// The text as by ParseHexText (digits trimmed, 32-bit); no range when Max − Min,
// taken with 32-bit wrap-around, is 0 or less.
int GetHexValidity(const QString& Text, std::int64_t Min, std::int64_t Max);
// 0 for an integer from 1 to 255 or exactly one of CadColorNames, else 1.
int GetCadColorValidity(const QString& Text);

// The text (not trimmed) as a 32-bit integer; Default when it is none or lies
// outside [Min, Max].
std::int32_t TextToIntInRange(const QString& Text, std::int64_t Min, std::int64_t Max,
                              std::int32_t Default);
// The text as by ParseHexText (digits not trimmed, 64-bit); Default when it is
// none; the value when Max = Min or Min <= value <= Max, else Default.
std::int64_t HexTextToIntInRange(const QString& Text, std::int64_t Min, std::int64_t Max,
                                 std::int64_t Default);
// The same without a range; 0 when the text is none.
std::int64_t HexTextToInt(const QString& Text);
// The text (not trimmed) as a real; Default when it is none or lies outside
// the range.
double TextToRealInRange(const QString& Text, double Min, double Max, double Default);

// A hexadecimal text: StripHexPrefix; a leading "-" taken off and remembered;
// the rest, trimmed of blanks when trimDigits, read as hexadecimal digits (at
// least one, nothing else) into a 32-bit signed value, or a 64-bit one when
// wide; negated when the "-" was there. value is written only on success.
bool ParseHexText(const QString& Text, bool trimDigits, bool wide, std::int64_t& value);

namespace UtilComp {
// The text as a real; 0 when it is none (unlike FctStrNumbers' TextToReal,
// which also gives 0 beyond ±1.6E306).
double TextToReal(const QString& Text);
} // namespace UtilComp

// |A − B| < Tolerance.
bool IsNearlyEqual(double A, double B, double Tolerance);
int GreaterInt(int A, int B);

// Keeps "+", ",", "-", ".", the digits, "E", "e" and the en dash; "," becomes
// "." and the en dash "-".
QString FilterRealText(const QString& Text);
// A leading "-" is set aside and put back at the end, a leading "+" dropped;
// then a leading "0x", "0X" or "0$", or else "$", is removed.
QString StripHexPrefix(const QString& Text);
// StripHexPrefix, then only "$", "+", "-", hexadecimal digits and "x" kept.
QString FilterHexText(const QString& Text);
// For a text that holds "." and is longer than one character and ends in "0":
// the trailing "0" of the decimals removed and then a "." left last ("2.500"
// → "2.5", "3.000" → "3"); a text with an exponent is left as it is.
// TrimTrailingZeros (FctStrNumbers.h) keeps one decimal instead.
QString ClearTrailingZeros(const QString& Text);
// Fixed notation with Decimals decimals; Width > 1 pads with blanks in front,
// Width 0 applies TrimTrailingZeros, Width 1 leaves the text as it is.
QString FormatRealFixed(double Value, int Width, int Decimals);
// The decimal text with "0" in front up to Width characters.
QString IntToZeroPaddedText(std::int64_t Value, int Width);

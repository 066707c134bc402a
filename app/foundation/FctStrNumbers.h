#pragma once

#include <QString>
#include <QStringView>

// Numbers to text and text to numbers.
//
// Writing uses the program-wide number format (NumberFormat): its decimal
// separator and, for grouped notation, its thousands separator. Values are
// expanded to 18 significant digits and rounded half away from zero at the last
// digit written; at most 16 significant digits are written, further places are
// "0". Infinity and not-a-number are written "INF", "-INF" and "NAN".
//
// Reading never uses the number format: leading blanks, an optional sign, then
// the number up to the very end of the text, "." as the only decimal point.
// Integers may also be hexadecimal after "$", "x", "X", "0x" or "0X".

// Number to text

// Fixed notation with `decimals` decimals. width > 1: blanks in front up to
// width (never cut); width 0: trailing zeros removed (TrimTrailingZeros);
// width 1 or negative: unchanged. Integer parts of more than 16 digits are
// written in general notation.
QString FloatToTextFixed(double value, int width, int decimals);
QString FloatToTextDec(double value, int decimals);
// grouped: fixed notation with thousands separators; else FloatToTextDec.
QString FloatToTextNum(double value, int decimals, bool grouped);
// fixed: FloatToTextNum; else grouped notation with 16 decimals, trailing zeros
// trimmed down to `decimals`.
QString FloatToTextNumAuto(double value, int decimals, bool grouped, bool fixed);
// General notation: at most 16 significant digits, no trailing zeros, fixed
// form for 1E-4 <= |value| < 1E16 and 0, else scientific (‘1.5E-5’).
QString FloatToTextGen(double value);
QString FloatToTextTrimmed(double value, int decimals, int minDecimals, bool trim);
// Fixed notation padded with "0" between the sign and the digits.
QString FloatToTextZeroPad(double value, int width, int decimals);
// FloatToTextFixed without a final separator + "0" (‘12.0’ gives ‘12’).
QString FloatToTextNoDotZero(double value, int width, int decimals);
// "0.0" for exactly 0, whatever the separator; else FloatToTextGen.
QString FloatToTextZero(double value);
// Trailing "0" removed after the decimal separator, never the first decimal.
QString TrimTrailingZeros(const QString& text);
// As TrimTrailingZeros, keeping at least max(minDecimals, 1) decimals.
QString TrimTrailingZerosMin(const QString& text, int minDecimals);
// TrimTrailingZerosMin of a text in place: the part of it that is kept.
QStringView FixedTextTrimmed(QStringView text, int minDecimals);
QString IntToText(qint64 value);
QString IntToTextPad(qint64 value, int width);
// "0" characters put in front of the whole text.
QString IntToTextZeroPad(qint64 value, int width);
QString BoolToTextOf(bool value, const QString& falseText, const QString& trueText, bool lower);
QString BoolToDigit(bool value);

// Text to number

// A real as the program reads it: leading blanks, an optional sign, digits
// with an optional fraction after "." and an optional exponent, nothing after
// them, and a finite value. value is written only on success.
bool ParseRealText(QStringView text, double& value);
// An integer as the program reads it: leading blanks, an optional sign, then
// decimal digits or hexadecimal digits after "$", "x", "X", "0x" or "0X",
// nothing after them, within the 64-bit range. value is written only on
// success.
bool ParseIntText(QStringView text, qint64& value);
bool IsRealTextInRange(const QString& text, double min, double max, bool trimFirst);
bool IsIntTextInRange(const QString& text, int min, int max, bool trimFirst);
int TextToIntRange(const QString& text, int min, int max, int def);
// The same for a part of a text, which is not copied.
int TextToIntRangeView(QStringView text, int min, int max, int def);
// TextToIntRange(text, -2147483647, 2147483647, def).
int TextToIntDef(const QString& text, int def);
int TextToInt(const QString& text);
// 0 when the text is no 64-bit integer.
qint64 TextToInt64(const QString& text);
double TextToRealRange(const QString& text, double min, double max, double def);
double TextToRealDef(const QString& text, double def);
// TextToRealRange(text, -1.6E306, 1.6E306, 0).
double TextToReal(const QString& text);
// The same for a part of a text, which is not copied.
double TextToRealView(QStringView text);
// "0" first: false; "1" first: true; anything else: def.
bool TextToBool(const QString& text, bool def);
// ‘a.b.c.d’ as a * 10^9 + b * 10^6 + c * 10^3 + d.
qint64 VersionToNumber(const QString& text);
// TextToReal * 1000 rounded half to even; 0 for a bad text and for a value
// beyond the 64-bit range.
qint64 TextToMilli(const QString& text);

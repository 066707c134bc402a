#pragma once

#include "FctStrEdit.h"
#include "FctStrTypes.h"

#include <QByteArray>
#include <QChar>
#include <QString>

// Clean-up, searches and normalisers of cell and edit texts. A "blank" is the
// space character only. CountChar, RemoveChar and ReplaceChar are those of
// FctStrEdit.h.

// Leading and trailing blanks removed (tabs stay).
QString TrimBlanks(const QString& Text);
// Only the decimal digits (any script) kept.
QString KeepDigitsOnly(const QString& Text);
// Non-overlapping occurrences of SubText, 0 for an empty SubText.
int CountSubText(const QString& SubText, const QString& Text);
// The text before the first Sep; the whole text when Sep does not occur or is
// empty.
QString TextBeforeSep(const QString& Text, const QString& Sep);
// The text before the earliest of the word separators " ", ",", ";" and CR LF
// that occurs before the last position; the whole text when there is none.
QString FirstWord(const QString& Text);
bool HasDecimalPoint(const QString& Text);
bool CharInText(QChar Ch, const QString& Text);
// Some element equals Text (case-sensitive).
bool TextInArray(const TStringsArray& Values, const QString& Text);
// "A"–"Z" to lower case, every other character unchanged.
QChar LowerCaseAsciiChar(QChar Ch);

// A colour name is kept; else the text as an integer from 1 to 255 (7 when it
// is none): 1–7 give the colour name, 8–255 the number. So "Red" gives
// "white".
QString NormalizeCadColorText(const QString& Text);
// "Y" for "Y", "N" for any other text.
QString NormalizeYesNoText(const QString& Text);
// A CAD layer name: trimmed, the characters a layer name cannot hold replaced
// by look-alikes, cut to 31 characters.
QString MakeLayerNameText(const QString& Text);
// A point code: trimmed; ";", "," and "*" become "-"; tab, line feed and
// carriage return removed; blanks become "-".
QString MakePointCodeText(const QString& Text);
// US-ASCII for accent-blind search: the comma-below letters Ș ș Ț ț become
// S s T t; any other letter becomes its canonical base letter when that is
// ASCII; every other character (a surrogate pair counting as one) becomes "?".
QByteArray FoldToAscii(const QString& Text);

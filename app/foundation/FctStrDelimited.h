#pragma once

#include "FctStrTypes.h"

#include <QString>

// Delimited lines (CSV and the like) and quoting.

// sep = preferred when the line holds it, else ";" or "," when present;
// otherwise sep = preferred and the result is false.
bool DetectListSeparator(const QString& line, QChar preferred, QChar& sep);
// Splits line at sep into items and returns their number. A separator between
// a pair of double quotes belongs to the field; each field loses its enclosing
// quotes. A trailing separator adds no empty item, two adjacent ones give an
// empty item. An empty line gives 0 and leaves items as they were.
int SplitDelimitedLine(const QString& line, QChar sep, TStringsArray& items);
// The text between two double quotes.
QString QuoteText(const QString& text);
// The text without its enclosing double quotes, when it has both.
QString UnquoteText(const QString& text);
// Every item followed by sep; dropLast removes the final character.
QString JoinTexts(QChar sep, const TStringsArray& items, bool dropLast);

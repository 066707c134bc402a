#pragma once

#include "FctStrTypes.h"

#include <QChar>
#include <QString>

// Splitting texts into lines, fields and name parts, and joining fields.
// Results are out arguments; each may be the same string as the text.

// A header caption over two lines: the trimmed text split at the blank
// nearest its middle, looked for (1-based) at h, h + 1, h − 1, h + 2, h − 2, …
// with h = length / 2. Without a blank Line1 is the whole text, Line2 empty.
void SplitTextInTwo(const QString& Text, QString& Line1, QString& Line2);
// The same with the first blank nearest a third of the length; the rest goes
// through SplitTextInTwo.
void SplitTextInThree(const QString& Text, QString& Line1, QString& Line2, QString& Line3);
// Field1 the text before the first Sep, Field2 the text up to the next Sep (or
// the end); not trimmed.
void SplitFirstTwoFields(const QString& Text, QChar Sep, QString& Field1, QString& Field2);
// The first three Sep-separated fields, each trimmed; missing ones are empty.
void SplitFirstThreeFields(const QString& Text, QChar Sep, QString& Field1, QString& Field2,
                           QString& Field3);
// A point name such as "PT12A" as prefix "PT", number "12" and suffix "A"
// around its last run of digits; a text without digits is all prefix.
void SplitNameNumber(const QString& Text, QString& Prefix, QString& Number, QString& Suffix);
// Text in double quotes when it contains Sep.
QString QuoteIfContains(const QString& Text, QChar Sep);
// One leading and one trailing double quote removed, each when present.
QString StripQuotes(const QString& Text);
// The Sep-separated fields of a text, each through StripQuotes; their count.
// Quotes do not protect a Sep inside a field, so JoinTextFields and this
// routine are no round trip for fields holding Sep (no caller needs one). An
// empty text gives 0 and leaves Fields as it is.
int SplitTextFields(const QString& Text, QChar Sep, TStringsArray& Fields);
// Each field through QuoteIfContains, joined with Sep.
QString JoinTextFields(QChar Sep, const TStringsArray& Fields);

#pragma once

#include <QList>
#include <QString>

// Small text operations. Positions count UTF-16 units from 1; 0 means "not
// found". A "blank" is the space character only: tabs and other white space
// are never trimmed. Case folding is ASCII-only except in UpperCaseText.
// Every operation returns a new text and leaves its arguments unchanged, unless
// it has out arguments.

// Characters
bool IsCharInArray(QChar ch, const QList<QChar>& chars);
int CountChar(const QString& text, QChar ch);
QChar GetFirstChar(const QString& text, QChar def);
QChar GetFirstCharDef(const QString& text, QChar def);
QChar GetLastChar(const QString& text, QChar def);
// Upper case by the user's locale, for all letters.
QString UpperCaseText(const QString& text);
// True for the reserved point-code names (case-sensitive).
bool IsGroupCodeName(const QString& name);

// Trimming and removing
QString TrimSpaces(const QString& text);
// The same for a view, without copying: leading and trailing blanks (not tabs).
QStringView TrimSpacesView(QStringView text);
QString RemoveChar(const QString& text, QChar ch);
// The first count characters of text, a character being a code point: a
// surrogate pair counts once and is never split.
QString FirstCharacters(const QString& text, qsizetype count);
// The number of characters (code points) of text.
qsizetype CharacterCount(QStringView text);
QString DeleteFirstChar(const QString& text);
QString DeleteLastChar(const QString& text);
QString DeleteFirstCharIf(const QString& text, QChar ch);
QString DeleteLastCharIf(const QString& text, QChar ch);
// Trimmed; ";", "," and "*" become "-"; tab, LF and CR removed; blanks become "-".
QString MakeSafeName(const QString& text);
// Every line break (platform::isLineBreak: CR, LF, NEL, LS, ...) as a blank:
// a text written into one line of a file (a point name or code) stays one
// line. The one rule of every writer of points.
QString OneLineText(const QString& text);

// Replacing (case-sensitive)
QString ReplaceChar(const QString& text, QChar oldCh, QChar newCh);
QString ReplaceCharByText(const QString& text, QChar ch, const QString& newText);
// ReplaceCharByText for each pair in turn, each on the previous result.
QString ReplaceCharsByTexts(const QString& text, QChar ch1, QChar ch2, QChar ch3,
                            const QString& new1, const QString& new2, const QString& new3);
// oldCh replaced at the positions from..to; nothing unless 1 <= from <= to <= length.
QString ReplaceCharInRange(const QString& text, int from, int to, QChar oldCh, QChar newCh);
// Every non-overlapping occurrence, left to right; an empty oldText changes nothing.
QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText);
QString ReplaceFirst(const QString& text, const QString& oldText, const QString& newText);
QString SubstituteFirst(const QString& text, const QString& oldText, const QString& newText);
// The last of the non-overlapping occurrences found from the left.
QString ReplaceLast(const QString& text, const QString& oldText, const QString& newText);
// The characters in reverse order (a surrogate pair stays one character).
QString ReverseText(const QString& text);

// Searching
// With ignoreDiacritics both texts are compared in their diacritics-free form,
// with ignoreCase folded to ASCII upper case. False and pos 0 for an empty text.
bool FindTextEx(const QString& subText, const QString& text, bool ignoreCase, bool ignoreDiacritics,
                int& pos);
bool ContainsTextEx(const QString& subText, const QString& text, bool ignoreCase,
                    bool ignoreDiacritics);
// False for an empty prefix or a text shorter than it.
bool StartsWithText(const QString& prefix, const QString& text, bool ignoreCase);
// len: number of ch in mask; pos: where a run of len consecutive ch begins, 0
// when the ch characters do not stand together.
void FindMaskField(const QString& mask, QChar ch, int& pos, int& len);

// Parts of a text
QString TextBefore(const QString& text, const QString& sub);
QString TextBeforeChar(const QString& text, QChar ch);
QString TextAfter(const QString& text, const QString& sub);
QString TextAfterChar(const QString& text, QChar ch);
QString TextAfterOpt(const QString& text, const QString& sub, bool trim);

// The first N fields of text separated by sep, each trimmed of blanks; fields
// beyond the N-th are ignored, missing fields are empty.
void SplitText2(const QString& text, QChar sep, QString& part1, QString& part2);
void SplitText3(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3);
void SplitText4(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3,
                QString& part4);
void SplitText5(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3,
                QString& part4, QString& part5);
void SplitText6(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3,
                QString& part4, QString& part5, QString& part6);
void SplitText7(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3,
                QString& part4, QString& part5, QString& part6, QString& part7);

// Splits the trimmed text around its last run of decimal digits: ‘A1B2X’ gives
// ‘A1B’, ‘2’, ‘X’; a text without digits is all prefix.
void SplitTextNumber(const QString& text, QString& prefix, QString& number, QString& suffix);
// The same as views into text, without copying.
void SplitTextNumberView(QStringView text, QStringView& prefix, QStringView& number,
                         QStringView& suffix);
// Prefix + (number + delta) + suffix; the trimmed text when it has no number.
QString IncTextNumber(const QString& text, int delta);
// The number of SplitTextNumber as an integer; 0 when there is none.
int GetTextNumber(const QString& text);
// The trimmed text split at the blank nearest its middle.
void SplitTextInHalf(const QString& text, QString& line1, QString& line2);

// Filling to a width
QString PadRightTo(const QString& text, int len);
QString PadLeftTo(const QString& text, int len);
QString BlanksLike(const QString& text);

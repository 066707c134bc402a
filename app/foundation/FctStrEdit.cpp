/*
 * Edits and takes apart short texts: trimming, replacing, searching, splitting at separators and
 * counting up a number inside a text. The functions keep no state of their own; results come back
 * as new strings or through reference outputs. The SplitText2 to SplitText7 functions share
 * splitFields, the number functions build on SplitTextNumberView, and trimming rests on
 * TrimSpacesView, which knows only the space character. Positions passed as int count from 1, and
 * a search reports 0 for not found.
 */
#include "FctStrEdit.h"

#include "FctStrNumbers.h"
#include "TextEncoding.h"

#include <LineBreaks.h>

#include <QLocale>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const QChar blank(u' ');

// Keeps the length of the text, so a position found in the result also holds in the original.
// Letters outside a to z stay as they are.
QString asciiUpper(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    return text;
}

// Fills the given outputs with the first fields of text; see SplitText2.
void splitFields(const QString& text, QChar sep, std::initializer_list<QString*> parts) {
    // The added separator closes the last field, so the search in the loop always finds an end.
    const QString line = text + sep; // a copy: an output may alias text
    for (QString* part : parts) {
        part->clear();
    }
    qsizetype start = 0;
    // With ";" as separator, "a; b" split into three outputs gives "a", "b" and an empty text;
    // "a;b;c" split into two gives "a" and "b", and the rest is dropped.
    for (QString* part : parts) {
        if (start >= line.size()) {
            break;
        }
        const qsizetype end = line.indexOf(sep, start);
        *part = TrimSpaces(line.mid(start, end - start));
        start = end + 1;
    }
}

// The units of the character at text[at]: 2 for a whole surrogate pair.
qsizetype CharacterUnits(QStringView text, qsizetype at) {
    // A lone half of a pair counts as one unit, so loops that step by this value always move on
    // and never pass the end.
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2
                                                                                               : 1;
}

} // namespace

bool IsCharInArray(QChar ch, const QList<QChar>& chars) {
    return chars.contains(ch);
}

int CountChar(const QString& text, QChar ch) {
    return static_cast<int>(text.count(ch));
}

QChar GetFirstChar(const QString& text, QChar def) {
    return text.isEmpty() ? def : text.front();
}

QChar GetFirstCharDef(const QString& text, QChar def) {
    return GetFirstChar(text, def);
}

QChar GetLastChar(const QString& text, QChar def) {
    return text.isEmpty() ? def : text.back();
}

QString UpperCaseText(const QString& text) {
    // Follows the default locale, so the result can differ between systems, unlike asciiUpper,
    // which the searches use.
    return QLocale().toUpper(text);
}

bool IsGroupCodeName(const QString& name) {
    // An exact comparison: case and surrounding blanks count.
    return name == u"PLACES_NAME" || name == u"ENT_POLYGON" || name == u"ENT_PATHLIN" ||
           name == u"ENT_GRP_PTS";
}

// The result points into the caller's text and is valid only while that text lives unchanged. Tabs
// and line breaks are not trimmed.
QStringView TrimSpacesView(QStringView text) {
    while (!text.isEmpty() && text.front() == blank)
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == blank)
        text.chop(1);
    return text;
}

QString TrimSpaces(const QString& text) {
    const QStringView trimmed = TrimSpacesView(text);
    // An untrimmed text is handed back as it is, sharing its data instead of allocating a new
    // string.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QString FirstCharacters(const QString& text, qsizetype count) {
    qsizetype end = 0;
    // Steps by whole characters, so the cut never splits a surrogate pair: a letter followed by a
    // pair is kept whole, all three units, for a count of 2. A count of 0 or less gives an empty
    // text.
    for (; end < text.size() && count > 0; --count)
        end += CharacterUnits(text, end);
    return end == text.size() ? text : text.left(end);
}

qsizetype CharacterCount(QStringView text) {
    // Differs from size() when the text holds surrogate pairs: a letter followed by a pair has
    // size 3 but count 2.
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); at += CharacterUnits(text, at))
        ++count;
    return count;
}

QString RemoveChar(const QString& text, QChar ch) {
    return QString(text).remove(ch);
}

QString DeleteFirstChar(const QString& text) {
    return text.mid(1);
}

QString DeleteLastChar(const QString& text) {
    // For an empty text the length is -1, which left() takes as the whole text, so the result is
    // empty too.
    return text.left(text.size() - 1);
}

QString DeleteFirstCharIf(const QString& text, QChar ch) {
    return !text.isEmpty() && text.front() == ch ? DeleteFirstChar(text) : text;
}

QString DeleteLastCharIf(const QString& text, QChar ch) {
    return !text.isEmpty() && text.back() == ch ? DeleteLastChar(text) : text;
}

QString MakeSafeName(const QString& text) {
    // Trimming comes first so that outer blanks vanish instead of turning into dashes. Inside,
    // each character is replaced on its own: " a, b " gives "a--b".
    QString name = TrimSpaces(text);
    for (QChar& c : name) {
        if (c == u';' || c == u',' || c == u'*' || c == blank) {
            c = u'-';
        }
    }
    name.removeIf([](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; });
    return name;
}

QString OneLineText(const QString& text) {
    const auto breaksLine = [](QChar c) { return platform::isLineBreak(c.unicode()); };
    // The common case without a break returns the text itself and makes no copy.
    if (std::none_of(text.begin(), text.end(), breaksLine))
        return text;
    QString line = text;
    // One blank for each breaking character, so the length and all positions stay the same.
    std::replace_if(line.begin(), line.end(), breaksLine, blank);
    return line;
}

QString ReplaceChar(const QString& text, QChar oldCh, QChar newCh) {
    return QString(text).replace(oldCh, newCh);
}

QString ReplaceCharByText(const QString& text, QChar ch, const QString& newText) {
    return QString(text).replace(ch, newText);
}

QString ReplaceCharsByTexts(const QString& text, QChar ch1, QChar ch2, QChar ch3,
                            const QString& new1, const QString& new2, const QString& new3) {
    // The replacements run one after the other, so text put in for ch1 is searched again for ch2
    // and ch3: with a to "b" and then b to "c", an "a" ends up as "c". Callers must choose the
    // order with that in mind.
    return ReplaceCharByText(ReplaceCharByText(ReplaceCharByText(text, ch1, new1), ch2, new2), ch3,
                             new3);
}

QString ReplaceCharInRange(const QString& text, int from, int to, QChar oldCh, QChar newCh) {
    // The range is 1-based and includes both ends. One that does not fit leaves the text unchanged
    // instead of being clipped; with 1 to 3, turning commas into semicolons makes "a;b,c" of
    // "a,b,c".
    if (from < 1 || from > to || to > text.size()) {
        return text;
    }
    QString result = text;
    for (int i = from - 1; i < to; ++i) {
        if (result[i] == oldCh) {
            result[i] = newCh;
        }
    }
    return result;
}

QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText) {
    // Qt's replace would otherwise match an empty text at every position and insert newText there.
    if (oldText.isEmpty()) {
        return text;
    }
    return QString(text).replace(oldText, newText);
}

QString ReplaceFirst(const QString& text, const QString& oldText, const QString& newText) {
    // An empty oldText would be found at position 0 and newText put in front, so it counts as not
    // found.
    const qsizetype at = oldText.isEmpty() ? -1 : text.indexOf(oldText);
    if (at < 0) {
        return text;
    }
    return QString(text).replace(at, oldText.size(), newText);
}

QString SubstituteFirst(const QString& text, const QString& oldText, const QString& newText) {
    return ReplaceFirst(text, oldText, newText);
}

QString ReplaceLast(const QString& text, const QString& oldText, const QString& newText) {
    if (oldText.isEmpty()) {
        return text;
    }
    // Walks from the front over matches that do not overlap: in "aaa" the last "aa" is the one at
    // index 0, where a search from the end would give index 1.
    qsizetype last = -1;
    for (qsizetype at = text.indexOf(oldText); at >= 0;
         at = text.indexOf(oldText, at + oldText.size())) {
        last = at;
    }
    if (last < 0) {
        return text;
    }
    return QString(text).replace(last, oldText.size(), newText);
}

QString ReverseText(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        // A surrogate pair is copied in its own order, since its halves form no character when
        // swapped. The extra step back passes over the half already copied.
        if (i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) {
            result += text[i - 1];
            result += text[i];
            --i;
        } else {
            result += text[i];
        }
    }
    return result;
}

bool FindTextEx(const QString& subText, const QString& text, bool ignoreCase, bool ignoreDiacritics,
                int& pos) {
    pos = 0;
    if (subText.isEmpty() || text.isEmpty()) {
        return false;
    }
    qsizetype at = -1;
    if (ignoreDiacritics) {
        QByteArray sub = TextToAsciiAnsi(subText);
        QByteArray whole = TextToAsciiAnsi(text);
        if (ignoreCase) {
            sub = sub.toUpper();
            whole = whole.toUpper();
        }
        // This position counts bytes of the converted text, so it fits the original only where the
        // conversion gives one byte per unit.
        at = whole.indexOf(sub);
    } else if (ignoreCase) {
        // Only a to z are matched regardless of case; an accented letter must have the same case
        // in both texts.
        at = asciiUpper(text).indexOf(asciiUpper(subText));
    } else {
        at = text.indexOf(subText);
    }
    // A failed search leaves at at -1, which becomes the 0 that means not found.
    pos = static_cast<int>(at + 1);
    return at >= 0;
}

bool ContainsTextEx(const QString& subText, const QString& text, bool ignoreCase,
                    bool ignoreDiacritics) {
    int pos = 0;
    return FindTextEx(subText, text, ignoreCase, ignoreDiacritics, pos);
}

bool StartsWithText(const QString& prefix, const QString& text, bool ignoreCase) {
    // An empty prefix is no match here, whereas QString::startsWith would accept it.
    if (prefix.isEmpty() || text.size() < prefix.size()) {
        return false;
    }
    const QString head = text.left(prefix.size());
    return ignoreCase ? asciiUpper(head) == asciiUpper(prefix) : head == prefix;
}

void FindMaskField(const QString& mask, QChar ch, int& pos, int& len) {
    // The length counts every ch in the mask, but the position needs them in one unbroken run: for
    // '#', "AB##C" gives position 3 and length 2, while "#A#" gives position 0 and length 2.
    len = CountChar(mask, ch);
    pos = len > 0 ? static_cast<int>(mask.indexOf(QString(len, ch)) + 1) : 0;
}

QString TextBefore(const QString& text, const QString& sub) {
    const qsizetype at = sub.isEmpty() ? -1 : text.indexOf(sub);
    return at < 0 ? text : text.left(at);
}

QString TextBeforeChar(const QString& text, QChar ch) {
    return TrimSpaces(TextBefore(text, QString(ch)));
}

QString TextAfter(const QString& text, const QString& sub) {
    const qsizetype at = sub.isEmpty() ? -1 : text.indexOf(sub);
    // Without a match the result is empty, while TextBefore returns the whole text, so a text
    // lacking the separator reads as a first part with nothing after it.
    return at < 0 ? QString() : text.mid(at + sub.size());
}

QString TextAfterChar(const QString& text, QChar ch) {
    return TrimSpaces(TextAfter(text, QString(ch)));
}

QString TextAfterOpt(const QString& text, const QString& sub, bool trim) {
    const QString after = TextAfter(text, sub);
    return trim ? TrimSpaces(after) : after;
}

void SplitText2(const QString& text, QChar sep, QString& part1, QString& part2) {
    splitFields(text, sep, {&part1, &part2});
}

void SplitText3(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3) {
    splitFields(text, sep, {&part1, &part2, &part3});
}

void SplitText4(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3,
                QString& part4) {
    splitFields(text, sep, {&part1, &part2, &part3, &part4});
}

void SplitText5(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3,
                QString& part4, QString& part5) {
    splitFields(text, sep, {&part1, &part2, &part3, &part4, &part5});
}

void SplitText6(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3,
                QString& part4, QString& part5, QString& part6) {
    splitFields(text, sep, {&part1, &part2, &part3, &part4, &part5, &part6});
}

void SplitText7(const QString& text, QChar sep, QString& part1, QString& part2, QString& part3,
                QString& part4, QString& part5, QString& part6, QString& part7) {
    splitFields(text, sep, {&part1, &part2, &part3, &part4, &part5, &part6, &part7});
}

// Finds the last run of digits by walking back from the end: "A1 B22c" gives "A1 B", "22" and "c".
// The three views point into text, so it must outlive them.
void SplitTextNumberView(QStringView text, QStringView& prefix, QStringView& number,
                         QStringView& suffix) {
    const QStringView trimmed = TrimSpacesView(text);
    qsizetype end = trimmed.size();
    while (end > 0 && !trimmed[end - 1].isDigit()) {
        --end;
    }
    qsizetype start = end;
    while (start > 0 && trimmed[start - 1].isDigit()) {
        --start;
    }
    prefix = TrimSpacesView(trimmed.left(start));
    number = trimmed.mid(start, end - start);
    suffix = trimmed.mid(end);
    // Without a digit both walks end at the start and the whole text lands in suffix; it is moved
    // so that such a text comes back as the prefix.
    if (prefix.isEmpty() && number.isEmpty()) {
        std::swap(prefix, suffix);
    }
}

void SplitTextNumber(const QString& text, QString& prefix, QString& number, QString& suffix) {
    const QString source = text; // a copy: an output may alias text
    QStringView prefixView, numberView, suffixView;
    SplitTextNumberView(source, prefixView, numberView, suffixView);
    prefix = prefixView.toString();
    number = numberView.toString();
    suffix = suffixView.toString();
}

QString IncTextNumber(const QString& text, int delta) {
    QString prefix, number, suffix;
    SplitTextNumber(text, prefix, number, suffix);
    // Nothing to count: the text comes back trimmed and delta has no effect.
    if (number.isEmpty()) {
        return prefix + suffix;
    }
    // Summed in 64 bits: a number at the end of the integer range counts on
    // instead of wrapping round to a negative one.
    const qint64 next = static_cast<qint64>(TextToInt(number)) + delta;
    // The number is written afresh without padding, and blanks trimmed off the prefix do not
    // return: "P 12" plus 1 gives "P13".
    return prefix + QString::number(next) + suffix;
}

int GetTextNumber(const QString& text) {
    QString prefix, number, suffix;
    SplitTextNumber(text, prefix, number, suffix);
    // For a text without digits the result is what TextToInt gives for an empty text.
    return TextToInt(number);
}

void SplitTextInHalf(const QString& text, QString& line1, QString& line2) {
    const QString trimmed = TrimSpaces(text); // a copy: an output may alias text
    // This result stands when no blank is found: everything on the first line and the second
    // empty.
    line1 = trimmed;
    line2.clear();
    if (trimmed.size() < 2) {
        return;
    }
    const qsizetype half = trimmed.size() / 2;
    // Candidates by 1-based position: half, half + 1, half - 1, half + 2, ...
    for (qsizetype step = 0; step < half; ++step) {
        // The blank nearest the middle wins and is itself dropped. "ab cd efgh" has 10 characters,
        // so position 5 is tried first, then 6, which is blank: "ab cd" and "efgh".
        for (const qsizetype position : {half - step, half + 1 + step}) {
            if (position >= 1 && position <= trimmed.size() && trimmed[position - 1] == blank) {
                line1 = trimmed.left(position - 1);
                line2 = trimmed.mid(position);
                return;
            }
        }
    }
}

QString PadRightTo(const QString& text, int len) {
    if (len <= 0) {
        return QString();
    }
    // The last argument cuts a longer text, so the result has exactly len units.
    return text.leftJustified(len, blank, true);
}

QString PadLeftTo(const QString& text, int len) {
    // Caught here because left() takes a negative length as the whole text.
    if (len <= 0) {
        return QString();
    }
    // A longer text keeps its beginning, not its end: "12345" at length 3 gives "123".
    return text.rightJustified(len, blank).left(len);
}

QString BlanksLike(const QString& text) {
    // Counts UTF-16 units, so a surrogate pair becomes two blanks.
    return QString(text.size(), blank);
}

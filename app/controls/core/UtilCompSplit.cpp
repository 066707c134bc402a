/*
 * Cuts captions, separated lists and point names into parts and joins fields again. The three-line
 * caption split makes its first cut at the blank NearestBlank finds and passes the rest to the
 * two-line split. Field routines append a closing separator where needed, so that the last field
 * ends like the others.
 */
#include "UtilCompSplit.h"

#include "FctStrEdit.h"

#include <algorithm>

namespace {

// The 0-based index of the blank nearest the 1-based position `middle`,
// looked for at middle, middle + 1, middle − 1, middle + 2, …; −1 when none.
qsizetype NearestBlank(const QString& text, qsizetype middle) {
    const qsizetype size = text.size();
    // The distance to the farther end, so the search covers the whole text: size 10 and middle 3
    // give 7, which reaches position 10; positions below 1 on the way are skipped by the bounds
    // test.
    const qsizetype reach = std::max(middle, size - middle);
    for (qsizetype distance = 0; distance <= reach; ++distance) {
        for (const qsizetype position : {middle + distance, middle - distance}) {
            if (position >= 1 && position <= size && text[position - 1] == u' ')
                return position - 1;
            if (distance == 0)
                break;
        }
    }
    return -1;
}

} // namespace

void SplitTextInTwo(const QString& Text, QString& Line1, QString& Line2) {
    SplitTextInHalf(Text, Line1, Line2);
}

void SplitTextInThree(const QString& Text, QString& Line1, QString& Line2, QString& Line3) {
    // A copy of its own, so writing Line1 leaves the rest intact even when Line1 is Text.
    const QString trimmed = TrimSpaces(Text);
    const qsizetype blank = NearestBlank(trimmed, trimmed.size() / 3);
    if (blank < 0) {
        Line1 = trimmed;
        Line2.clear();
        Line3.clear();
        return;
    }
    Line1 = trimmed.left(blank);
    SplitTextInTwo(trimmed.mid(blank + 1), Line2, Line3);
}

void SplitFirstTwoFields(const QString& Text, QChar Sep, QString& Field1, QString& Field2) {
    // The added Sep makes the first search succeed: "A" becomes "A;" and gives "A" and, with no
    // second Sep, an empty Field2.
    const QString text = Text + Sep;
    const qsizetype first = text.indexOf(Sep);
    const qsizetype second = text.indexOf(Sep, first + 1);
    Field1 = text.left(first);
    Field2 = second < 0 ? QString() : text.mid(first + 1, second - first - 1);
}

void SplitFirstThreeFields(const QString& Text, QChar Sep, QString& Field1, QString& Field2,
                           QString& Field3) {
    SplitText3(Text, Sep, Field1, Field2, Field3);
}

void SplitNameNumber(const QString& Text, QString& Prefix, QString& Number, QString& Suffix) {
    SplitTextNumber(Text, Prefix, Number, Suffix);
}

QString QuoteIfContains(const QString& Text, QChar Sep) {
    return Text.contains(Sep) ? u'"' + Text + u'"' : Text;
}

QString StripQuotes(const QString& Text) {
    QStringView rest(Text);
    if (rest.startsWith(u'"'))
        rest = rest.mid(1);
    if (rest.endsWith(u'"'))
        rest.chop(1);
    return rest.toString();
}

int SplitTextFields(const QString& Text, QChar Sep, TStringsArray& Fields) {
    if (Text.isEmpty())
        return 0;
    // A Sep at the end closes the last field and opens no further one: "a;b" and "a;b;" both give
    // 2 fields, ";" gives one empty field.
    const QString text = Text.endsWith(Sep) ? Text : Text + Sep;
    TStringsArray fields;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(Sep); end >= 0; end = text.indexOf(Sep, start)) {
        fields.append(StripQuotes(text.mid(start, end - start)));
        start = end + 1;
    }
    Fields = fields;
    return int(fields.size());
}

QString JoinTextFields(QChar Sep, const TStringsArray& Fields) {
    QString text;
    for (qsizetype i = 0; i < Fields.size(); ++i) {
        if (i > 0)
            text += Sep;
        text += QuoteIfContains(Fields[i], Sep);
    }
    return text;
}

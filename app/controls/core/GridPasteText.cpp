/*
 * Turns clipboard text into rows of fields and cells back into clipboard text. A text with a tab,
 * while tabs delimit, goes through SplitTabText, where quotes can hold tabs and line breaks. Any
 * other is cut into lines first, then each line into fields, and the quotes are taken off last.
 * QuoteClipboardCell is the counterpart that adds quotes, so its rules and those of the splitters
 * must change together. The functions keep no state between calls, but the views that the line
 * splitters return are valid only while the source text lives.
 */
#include "GridPasteText.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

bool IsLineBreak(QChar Ch) {
    return Ch == u'\r' || Ch == u'\n';
}

// An enabled delimiter that a double quote protects.
bool HasQuotableDelimiter(QStringView Text, const TPasteDelimiters& Delimiters) {
    return (Delimiters.Space && Text.contains(u' ')) ||
           (Delimiters.Comma && Text.contains(Delimiters.ListSeparator));
}

} // namespace

QList<QStringView> SplitClipboardLines(QStringView Text) {
    QList<QStringView> Lines;
    qsizetype Start = 0;
    const qsizetype Size = Text.size();
    while (Start < Size) {
        qsizetype End = Start;
        while (End < Size && !IsLineBreak(Text[End]))
            ++End;
        Lines.append(Text.sliced(Start, End - Start));
        // CR LF is one break: without this step the LF would start an extra empty line.
        if (End < Size && Text[End] == u'\r' && End + 1 < Size && Text[End + 1] == u'\n')
            ++End;
        Start = End + 1;
    }
    return Lines;
}

int SplitPasteLine(QStringView Line, const TPasteDelimiters& Delimiters, int MaxFields,
                   QList<QStringView>& Fields) {
    Fields.clear();
    int Count = 0;
    bool OutsideQuotes = true;
    qsizetype Start = 0;
    const auto EndField = [&](qsizetype End) {
        // Fields past MaxFields are still counted, so the caller can tell how many the line has.
        // Start must move on for them as well.
        if (Count < MaxFields)
            Fields.append(Line.sliced(Start, End - Start));
        ++Count;
        Start = End + 1;
    };
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar Ch = Line[i];
        // A doubled quote flips the flag twice and so changes nothing. The quotes stay in the
        // field: a,"b,c" with the comma enabled gives a and "b,c", which UnquotePasteField strips
        // later.
        if (Ch == u'"')
            OutsideQuotes = !OutsideQuotes;
        // The tab test stands outside the quote test, so a tab ends a field even between quotes.
        if ((Delimiters.Tab && Ch == u'\t') ||
            (OutsideQuotes && ((Delimiters.Comma && Ch == Delimiters.ListSeparator) ||
                               (Delimiters.Space && Ch == u' '))))
            EndField(i);
    }
    // The last field has no delimiter after it, and this call also gives an empty line its single
    // field.
    EndField(Line.size());
    return Count;
}

namespace {

bool EndsTabField(QStringView Text, qsizetype At) {
    return At >= Text.size() || Text[At] == u'\t' || IsLineBreak(Text[At]);
}

// The quoted field whose opening quote stands at Start: its text, and in End
// the position after its closing quote; false when no quote closes it.
bool ReadQuotedField(QStringView Text, qsizetype Start, QString& Field, qsizetype& End) {
    // On failure Field may hold part of the text while End is untouched, so the caller must
    // replace Field and can scan on from End.
    Field.clear();
    for (qsizetype i = Start + 1; i < Text.size(); ++i) {
        if (Text[i] != u'"') {
            Field += Text[i];
            continue;
        }
        // This test comes before the one for a doubled quote, and it also covers the end of the
        // text, so reading Text[i + 1] below stays in range.
        if (EndsTabField(Text, i + 1)) {
            End = i + 1;
            return true;
        }
        // A doubled quote is one; one before the field's end closes it too.
        if (Text[i + 1] == u'"') {
            Field += u'"';
            ++i;
            // For "30"" at the end of a field, the first quote after 30 is kept as the seconds
            // sign and the second closes the field, giving 30".
            if (EndsTabField(Text, i + 1)) {
                End = i + 1;
                return true;
            }
            continue;
        }
        Field += u'"';
    }
    return false;
}

QList<QStringList> SplitLines(const QList<QStringView>& Lines, const TPasteDelimiters& Delimiters) {
    QList<QStringList> Rows;
    Rows.reserve(Lines.size());
    QList<QStringView> Fields;
    for (const QStringView Line : Lines) {
        // No field limit applies here, so PasteBlock sees the surplus fields and can count them as
        // dropped.
        SplitPasteLine(Line, Delimiters, std::numeric_limits<int>::max(), Fields);
        QStringList Row;
        Row.reserve(Fields.size());
        for (const QStringView Field : Fields)
            Row.append(UnquotePasteField(Field, Delimiters));
        Rows.append(std::move(Row));
    }
    return Rows;
}

} // namespace

QList<QStringList> SplitTabText(QStringView Text) {
    QList<QStringList> Rows;
    if (Text.isEmpty())
        return Rows;
    QStringList Row;
    qsizetype i = 0;
    const qsizetype Size = Text.size();
    // Each pass reads one field. After a tab the loop goes round again even at the end of the
    // text, so "a" followed by a tab gives two fields, the second empty.
    for (;;) {
        QString Field;
        qsizetype End = i;
        if (i < Size && Text[i] == u'"' && ReadQuotedField(Text, i, Field, End)) {
            i = End;
        } else {
            // End still equals i here, so a field whose quote never closes is read again as plain
            // text with its opening quote.
            while (!EndsTabField(Text, End))
                ++End;
            Field = Text.sliced(i, End - i).toString();
            i = End;
        }
        Row.append(std::move(Field));
        if (i < Size && Text[i] == u'\t') {
            ++i;
            continue;
        }
        Rows.append(std::exchange(Row, QStringList()));
        if (i >= Size)
            break;
        if (Text[i] == u'\r' && i + 1 < Size && Text[i + 1] == u'\n')
            ++i;
        if (++i >= Size)
            break;
    }
    return Rows;
}

QList<QStringList> SplitPasteText(QStringView Text, const TPasteDelimiters& Delimiters) {
    if (Delimiters.Tab && Text.contains(u'\t'))
        return SplitTabText(Text);
    return SplitLines(SplitClipboardLines(Text), Delimiters);
}

QList<QStringList> SplitPasteLines(const QStringList& Lines, const TPasteDelimiters& Delimiters) {
    // One tab in any line switches all lines to splitting at tabs only, as in a text pasted whole;
    // a comma in a line without tabs then splits nothing.
    const bool HasTab = std::any_of(Lines.begin(), Lines.end(),
                                    [](const QString& Line) { return Line.contains(u'\t'); });
    if (!Delimiters.Tab || !HasTab)
        return SplitLines(QList<QStringView>(Lines.begin(), Lines.end()), Delimiters);
    // Each given line is one row, even where a quote is left open.
    QList<QStringList> Rows;
    Rows.reserve(Lines.size());
    for (const QString& Line : Lines) {
        // A line that itself holds line breaks comes back as several rows, which are joined again
        // so that rows and given lines match one to one.
        QList<QStringList> Split = SplitTabText(Line);
        QStringList Row;
        for (QStringList& Part : Split)
            Row.append(std::move(Part));
        // SplitTabText gives no row for an empty line, so one empty field is put in to keep the
        // row.
        Rows.append(Row.isEmpty() ? QStringList{QString()} : std::move(Row));
    }
    return Rows;
}

QString UnquotePasteField(QStringView Field, const TPasteDelimiters& Delimiters) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Quotes around a field without an enabled delimiter belong to the text and stay.
    if (Field.size() < 2 || !Field.startsWith(u'"') || !Field.endsWith(u'"') ||
        !HasQuotableDelimiter(Field, Delimiters))
        return Field.toString();
    QString Text = Field.sliced(1, Field.size() - 2).toString();
    Text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return Text;
}

bool HasAngleMarks(const QString& Text) {
    static const QString Marks[] = {QStringLiteral("\u00B0"), QStringLiteral("'"),
                                    QStringLiteral("\"N"),    QStringLiteral("\"S"),
                                    QStringLiteral("\"E"),    QStringLiteral("\"W")};
    for (const QString& Mark : Marks)
        if (Text.contains(Mark))
            return true;
    return false;
}

QString QuoteClipboardCell(const QString& Text, const TPasteDelimiters& Delimiters,
                           bool KeepSingleQuotes, bool TabText) {
    const bool SplitInTabText = TabText && (Text.startsWith(u'"') || Text.contains(u'\t') ||
                                            Text.contains(u'\r') || Text.contains(u'\n'));
    if (!SplitInTabText && !HasQuotableDelimiter(Text, Delimiters))
        return Text;
    // With the space enabled, 5" tall becomes "5"" tall", and UnquotePasteField turns it back into
    // the same text.
    QString Inside = Text;
    if (!KeepSingleQuotes)
        Inside.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + Inside + u'"';
}

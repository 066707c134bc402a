#include "GridPasteText.h"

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
        if (Count < MaxFields)
            Fields.append(Line.sliced(Start, End - Start));
        ++Count;
        Start = End + 1;
    };
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar Ch = Line[i];
        if (Ch == u'"')
            OutsideQuotes = !OutsideQuotes;
        if ((Delimiters.Tab && Ch == u'\t') ||
            (OutsideQuotes && ((Delimiters.Comma && Ch == Delimiters.ListSeparator) ||
                               (Delimiters.Space && Ch == u' '))))
            EndField(i);
    }
    EndField(Line.size());
    return Count;
}

QString UnquotePasteField(QStringView Field, const TPasteDelimiters& Delimiters) {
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
                           bool KeepSingleQuotes) {
    if (!HasQuotableDelimiter(Text, Delimiters))
        return Text;
    QString Inside = Text;
    if (!KeepSingleQuotes)
        Inside.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + Inside + u'"';
}

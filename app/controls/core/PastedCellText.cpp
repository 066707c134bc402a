#include "PastedCellText.h"

#include "UtilCompNumbers.h"

namespace {

QString WithoutControlCharacters(const QString& Text) {
    QString Result;
    Result.reserve(Text.size());
    for (const QChar Ch : Text)
        if (Ch.category() != QChar::Other_Control)
            Result.append(Ch);
    return Result;
}

// Blanks trimmed, each pair of blanks one blank (one pass), a hemisphere
// letter followed by a blank given a comma, then the first three blanks the
// degree, minute and second signs, and the unit after the last blank its own
// sign ("45 30 20.5" ends with the second sign).
QString AngleFromBlanks(const QString& Text, const TCellFormat& Format) {
    QString Result = Text;
    while (Result.startsWith(u' '))
        Result.remove(0, 1);
    while (Result.endsWith(u' '))
        Result.chop(1);
    Result.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (Result.size() >= 2 && Result[1] == u' ' &&
        QStringLiteral("ENSW").contains(Result[0].toUpper()))
        Result[1] = u',';
    const QChar Signs[] = {Format.AngCharGrd, Format.AngCharMin, Format.AngCharSec};
    qsizetype From = 0;
    int Placed = 0;
    for (; Placed < 3; ++Placed) {
        const qsizetype Blank = Result.indexOf(u' ', From);
        if (Blank < 0)
            break;
        Result[Blank] = Signs[Placed];
        From = Blank + 1;
    }
    // The part after the last blank is the next unit: it takes its sign.
    if (Placed > 0 && Placed < 3 && !Signs[Placed].isNull() && From < Result.size())
        Result += Signs[Placed];
    return Result;
}

} // namespace

QString CleanPastedCellText(const QString& Text, const TCellFormat& Format) {
    const QString Clean = WithoutControlCharacters(Text);
    switch (Format.CellType) {
    case ctReal:
    case ctInteger:
        return FilterRealText(Clean);
    case ctHexa:
        return FilterHexText(Clean);
    case ctAngle:
        return AngleFromBlanks(Clean, Format);
    default:
        return Clean;
    }
}

/*
 * Writes points as XML and holds the content-kind texts that reader and writer share. The calls
 * must come in order: NewXmlPointDoc opens the root, WriteXmlPointsHeader adds its attributes and
 * unlocks point output, the points follow, and Finish closes the document and reports errors.
 * Points sent before a valid header are dropped silently.
 */
#include "UtilXml.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "NumberFormat.h"

// The position is the kind number, which the reader and writer branch on, so the order must not
// change. The texts themselves are written to files and matched again on reading.
const std::array<QString, PointsContentKindCount> PointsContainTexts{
    QStringLiteral("name,\u03C6,\u03BB"),
    QStringLiteral("name,\u03C6,\u03BB,code"),
    QStringLiteral("name,\u03C6,\u03BB,h,code"),
    QStringLiteral("name,N,E,code"),
    QStringLiteral("name,E,N,code"),
    QStringLiteral("name,N,E,H,code"),
    QStringLiteral("name,E,N,H,code"),
    QStringLiteral("name,X,Y,Z,code"),
};

namespace {

QString WithPoint(const QString& number) {
    QString text = number;
    // Numbers in the file use a point whatever the user's decimal separator; a decimal comma would
    // split one number into two fields.
    return text.replace(NumberFormat::decimalSeparator(), u'.');
}

QString NumberText(double value, int decimals) {
    return WithPoint(decimals < 0 ? FloatToTextZero(value) : FloatToTextDec(value, decimals));
}

QString QuotedIfComma(const QString& text) {
    // The quotes keep a comma in the text from being taken as a field separator: A,1 is written as
    // "A,1".
    return text.contains(u',') ? u'"' + text + u'"' : text;
}

QString WithoutControlChars(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    // XML 1.0 allows no characters below 32 other than these three, so any other would make the
    // file unreadable to a parser.
    for (QChar ch : text)
        if (ch.unicode() >= 32 || ch == u'\t' || ch == u'\n' || ch == u'\r')
            clean.append(ch);
    return clean;
}

bool IsValidKind(int kind) {
    return kind >= 0 && kind < PointsContentKindCount;
}

} // namespace

int XmlKindFromText(const QString& text) {
    for (int kind = 0; kind < PointsContentKindCount; ++kind) {
        const QString& known = PointsContainTexts[size_t(kind)];
        // Equal lengths are needed before the loop below, which uses one index for both texts.
        if (known.size() != text.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < text.size() && same; ++i) {
            auto fold = [](QChar ch) {
                // Only A to Z are folded; the Greek letters in the known texts must match exactly.
                return (ch >= u'A' && ch <= u'Z') ? QChar(ch.unicode() + 32) : ch;
            };
            same = fold(text[i]) == fold(known[i]);
        }
        if (same)
            return kind;
    }
    return 7;
}

TXmlPointWriter::TXmlPointWriter(QIODevice* device) : FWriter(device) {
    FWriter.setAutoFormatting(true);
}

void TXmlPointWriter::NewXmlPointDoc(const QString& rootName, const QString& version) {
    FWriter.writeStartDocument(QStringLiteral("1.0"));
    FWriter.writeStartElement(rootName);
    FWriter.writeAttribute(QStringLiteral("version"), version);
}

void TXmlPointWriter::WriteXmlPointsHeader(int kind, const QString& systemName, TPlainUnits units) {
    // With an invalid kind FPointsNode stays as it was, so on a new document the points that
    // follow are ignored.
    if (!IsValidKind(kind))
        return;
    FWriter.writeAttribute(QStringLiteral("points_contain"), PointsContainTexts[size_t(kind)]);
    FWriter.writeAttribute(QStringLiteral("system_name"), systemName);
    // Kinds 0 and 1 hold no lengths and so get no unit. The reader here takes the unit from
    // length_units and does not use scale_to_meter.
    if (kind >= 2) {
        const TPlainUnitItem& unit = PlainUnitTable[size_t(units)];
        FWriter.writeAttribute(QStringLiteral("length_units"), unit.id);
        FWriter.writeAttribute(QStringLiteral("scale_to_meter"),
                               WithPoint(FloatToTextZero(unit.Scale)));
    }
    FPointsNode = true;
}

void TXmlPointWriter::WriteXmlPoint(int kind, const QString& name, double a, double b, double h,
                                    const QString& code, int decAB, int decH) {
    if (!FPointsNode)
        return;
    QString text = QuotedIfComma(OneLineText(name)) + u',' + NumberText(a, decAB) + u',' +
                   NumberText(b, decAB);
    // Kinds 2, 5, 6 and 7 carry a height. So kind 0 gives name,a,b, kind 3 gives name,a,b,code and
    // kind 5 gives name,a,b,h,code, matching the parsers chosen in ReadXmlPoint.
    if (kind == 2 || kind >= 5)
        text += u',' + NumberText(h, decH);
    if (kind != 0)
        text += u',' + QuotedIfComma(OneLineText(code));
    AddXmlPointNode(QStringLiteral("pnt"), text);
}

void TXmlPointWriter::WriteXmlPointText(int, const QString& text) {
    // The text is taken as a finished line: nothing is quoted, so commas in it act as separators.
    AddXmlPointNode(QStringLiteral("pnt"), OneLineText(text));
}

void TXmlPointWriter::AddXmlPointNode(const QString& elementName, const QString& text) {
    const QString clean = WithoutControlChars(text);
    // Emptiness is tested after the cleaning, so a text made only of removed characters writes no
    // element.
    if (!FPointsNode || clean.isEmpty())
        return;
    FWriter.writeTextElement(elementName, clean);
}

bool TXmlPointWriter::Finish() {
    // Also closes the elements still open, the root among them.
    FWriter.writeEndDocument();
    return !FWriter.hasError();
}

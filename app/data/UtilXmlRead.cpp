/*
 * Loads an XML point document into memory and then hands out its points by index. Load keeps the
 * root's attributes and a flat list of the root's children; the root tests and OpenXmlPoints work
 * on these. OpenXmlPoints must succeed after each Load before points can be read, since it settles
 * the content kind, the file's unit and the factor that ReadXmlPoint applies.
 */
#include "UtilXml.h"

#include "FctConv.h"
#include "FctStrNumbers.h"

#include <QXmlStreamReader>

namespace {

// A reader wanting kind 0 or 1 accepts every geographic kind, and one wanting 3 to 6 accepts each
// of those four, with or without height and in either axis order. Kinds 2 and 7 fit only
// themselves.
bool KindsFit(int wanted, int found) {
    if (wanted == 0 || wanted == 1)
        return found >= 0 && found <= 2;
    if (wanted >= 3 && wanted <= 6)
        return found >= 3 && found <= 6;
    return wanted == found;
}

// A last field enclosed in double quotes (a code holding ",") is taken out of
// the line before it is split, so that it comes back whole and unquoted.
bool TakeQuotedLastField(QString& line, QString& field) {
    if (line.size() < 2 || !line.endsWith(u'"'))
        return false;
    // The search starts just before the closing quote, so it finds the opening one. That must
    // directly follow a comma, or the quotes do not enclose a whole field.
    const qsizetype open = line.lastIndexOf(u'"', line.size() - 2);
    if (open < 1 || line[open - 1] != u',')
        return false;
    field = line.mid(open + 1, line.size() - open - 2);
    // The "-" holds the field's place, so the number of fields stays the same: P1,1,2,"a,b"
    // becomes P1,1,2,- with a,b in field.
    line = line.left(open) + u'-';
    return true;
}

} // namespace

bool TXmlPointReader::Load(QIODevice* device) {
    // FLoaded falls first and rises only at the end, so after a failed Load the root tests and
    // OpenXmlPoints refuse to work on leftovers.
    FLoaded = false;
    FErrorLine = 0;
    FRootName.clear();
    FRootAttributes.clear();
    FChildren.clear();
    FPointsNode = false;
    QXmlStreamReader xml(device);
    // A child of the root collects the text of everything inside it. The
    // tokens are walked in one loop, whatever the nesting.
    int depth = 0;
    Child child{false, QString()};
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > MaxDepth) {
                // Raising the error makes the check after the loop treat the document as failed,
                // just like malformed XML.
                xml.raiseError(QStringLiteral("Elements nested too deeply"));
                break;
            }
            if (depth == 1) {
                FRootName = xml.name().toString();
                FRootAttributes = xml.attributes();
            } else if (depth == 2) {
                child = {xml.name() == QLatin1String("pnt"), QString()};
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Depth is still that of the element being closed, so this is the end of a direct
            // child of the root. Its text is complete only now.
            if (depth == 2)
                FChildren.append(child);
            --depth;
        } else if (depth >= 2 && (token == QXmlStreamReader::Characters ||
                                  token == QXmlStreamReader::EntityReference)) {
            child.text += xml.text();
        } else if (depth == 1 && (token == QXmlStreamReader::Comment ||
                                  token == QXmlStreamReader::ProcessingInstruction ||
                                  (token == QXmlStreamReader::Characters && !xml.isWhitespace()))) {
            // Comments, processing instructions and stray text directly under the root take an
            // index of their own as entries that are no "pnt". The count from OpenXmlPoints
            // includes them, so a caller must go on past an index that yields no point.
            FChildren.append({false, QString()});
        }
    }
    if (xml.hasError() || FRootName.isEmpty()) {
        FErrorLine = xml.lineNumber();
        FRootName.clear();
        FChildren.clear();
        return false;
    }
    FLoaded = true;
    return true;
}

bool TXmlPointReader::TestXmlRoot(const QString& rootName, const QString& minVer,
                                  const QString& maxVer) const {
    qint64 ver = 0;
    return TestXmlRootVer(rootName, minVer, maxVer, ver);
}

bool TXmlPointReader::TestXmlRootVer(const QString& rootName, const QString& minVer,
                                     const QString& maxVer, qint64& ver) const {
    ver = 0;
    if (!FLoaded || FRootName != rootName ||
        !FRootAttributes.hasAttribute(QStringLiteral("version")))
        return false;
    // From here on ver keeps the version found, even when the range test below fails; 1.2 is held
    // as 1200.
    ver = TextToMilli(FRootAttributes.value(QStringLiteral("version")).toString());
    const qint64 maxMilli = TextToMilli(maxVer);
    // An upper limit that converts to 0 or less means there is no upper limit.
    return ver > 0 && ver >= TextToMilli(minVer) && (maxMilli <= 0 || ver <= maxMilli);
}

bool TXmlPointReader::OpenXmlPoints(int wantedKind, TPlainUnits readerUnits, int& count,
                                    bool& incompatible) {
    count = 0;
    incompatible = false;
    FKind = 7;
    FFileUnits = puMeter;
    FUnitFactor = 1;
    FPointsNode = false;
    if (!FLoaded || !FRootAttributes.hasAttribute(QStringLiteral("points_contain")))
        return false;
    FKind = XmlKindFromText(FRootAttributes.value(QStringLiteral("points_contain")).toString());
    // The incompatible flag tells a points file of the wrong kind from a document that is no
    // points file; both return false.
    if (!KindsFit(wantedKind, FKind)) {
        incompatible = true;
        return false;
    }
    if (FRootAttributes.hasAttribute(QStringLiteral("length_units"))) {
        FFileUnits =
            FindPlainUnit(FRootAttributes.value(QStringLiteral("length_units")).toString());
        // The result can be ignored because equal units set the factor to 1. For a file in km and
        // a reader in m it is 1000, so 1.5 is later read as 1500.
        GetPlainUnitFactor(FFileUnits, readerUnits, FUnitFactor);
    }
    FPointsNode = true;
    count = int(FChildren.size());
    return true;
}

bool TXmlPointReader::ReadXmlPointText(int index, QString& text) const {
    if (!FPointsNode || index < 0 || index >= FChildren.size() || !FChildren[index].isPnt)
        return false;
    text = FChildren[index].text;
    return true;
}

// Pass the same readerUnits as to OpenXmlPoints: the factor was worked out there, and here the
// unit only decides whether to apply it. The values a and b are not swapped between north-east and
// east-north kinds; XmlPointsKind tells which order the file has.
bool TXmlPointReader::ReadXmlPoint(TPlainUnits readerUnits, int index, QString& name, double& a,
                                   double& b, double& h, QString& code) const {
    name.clear();
    code.clear();
    a = b = h = 0;
    QString line;
    if (!ReadXmlPointText(index, line))
        return false;
    QString quotedCode;
    // Kind 0 has no code field, so a quote at the end of its line is left alone.
    const bool hasQuotedCode = FKind != 0 && TakeQuotedLastField(line, quotedCode);
    const bool scale = readerUnits != FFileUnits;
    bool ok = false;
    switch (FKind) {
    case 0:
        ok = ParseDelimPointLine3(line, u',', name, a, b);
        break;
    case 1:
    case 3:
    case 4:
        ok = ParseDelimPointLine4(line, u',', name, a, b, code, false);
        // In kind 1, a and b are geographic coordinates, not lengths, so they are never scaled.
        if (ok && scale && FKind != 1) {
            a *= FUnitFactor;
            b *= FUnitFactor;
        }
        break;
    case 2:
    case 5:
    case 6:
    case 7:
        ok = ParseDelimPointLine(line, u',', name, a, b, h, code, false);
        if (ok && scale) {
            h *= FUnitFactor;
            // For kind 2 only the height is a length; a and b are latitude and longitude.
            if (FKind != 2) {
                a *= FUnitFactor;
                b *= FUnitFactor;
            }
        }
        break;
    default:
        break;
    }
    // Clears the outputs again, so that a line that failed midway leaves no partial values behind.
    if (!ok) {
        name.clear();
        code.clear();
        a = b = h = 0;
        return false;
    }
    // Replaces the "-" that stood in for the quoted code while the line was parsed.
    if (hasQuotedCode)
        code = quotedCode;
    return true;
}

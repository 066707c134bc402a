/*
 * Passes arbitrary bytes straight to the XML point reader, the instrument line converter and the
 * angle and point-line parsers, and traps when a result breaks a rule. Each target first turns the
 * bytes into a Qt buffer or string. InstallFuzzInstrument replaces the shared InstrList, which has
 * to happen before the converter for format 0 is created.
 */
#include "SurveyTextFuzzTargets.h"

#include "FctConv.h"
#include "FisInstr.h"
#include "UtilXml.h"

#include <QBuffer>

#include <cmath>

namespace {

void Check(bool rule) {
    if (!rule)
        __builtin_trap();
}

QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace

int FuzzXmlPoints(const std::uint8_t* data, std::size_t size) {
    QBuffer buffer;
    buffer.setData(Bytes(data, size));
    buffer.open(QIODevice::ReadOnly);
    TXmlPointReader reader;
    const bool loaded = reader.Load(&buffer);
    qint64 ver = 0;
    if (reader.TestXmlRootVer(QStringLiteral("points"), QString(), QStringLiteral("1.0"), ver))
        Check(loaded && ver > 0 && ver <= 1000);
    // The kinds are tried even after a failed load, so opening must then fail in an orderly way.
    // Since count starts at -1, an open that leaves it unset traps.
    for (int wanted = 0; wanted < PointsContentKindCount; ++wanted) {
        int count = -1;
        bool incompatible = false;
        const bool open = reader.OpenXmlPoints(wanted, puMeter, count, incompatible);
        Check(open ? count >= 0 && !incompatible : count == 0);
        Check(std::isfinite(reader.XmlUnitFactor()) && reader.XmlUnitFactor() > 0);
        // Steps one past both ends: for a count of 2 the indices -1, 0, 1 and 2 are read.
        for (int index = -1; index <= count; ++index) {
            QString name, code;
            // The values start at 1 so that a failed read passes only if it has set them to 0.
            double a = 1, b = 1, h = 1;
            if (!reader.ReadXmlPoint(puMeter, index, name, a, b, h, code))
                Check(name.isEmpty() && code.isEmpty() && a == 0 && b == 0 && h == 0);
            else
                Check(!name.isEmpty());
        }
    }
    return 0;
}

void InstallFuzzInstrument(std::string_view formatLine, std::uint8_t flags) {
    InstrRec rec;
    rec.FormatData = QString::fromLatin1(formatLine);
    rec.Supress0 = (flags & 1) != 0;
    rec.AcceptAlphaChar = (flags & 2) != 0;
    if (rec.FormatData.contains(u'|')) {
        // The mask is taken first because the next line cuts it off FormatData. "F|M|X" gives mask
        // "M" and format "F"; the rest is dropped.
        rec.TextMask1 = rec.FormatData.section(u'|', 1, 1);
        rec.FormatData = rec.FormatData.section(u'|', 0, 0);
    }
    InstrList() = {rec};
}

int FuzzInstrLines(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromLatin1(Bytes(data, size));
    const qsizetype split = text.indexOf(u'\n');
    // Latin-1 makes one character of each byte, so the position found in text is also a byte
    // offset into data.
    InstallFuzzInstrument(std::string_view(reinterpret_cast<const char*>(data),
                                           split < 0 ? size : std::size_t(split)),
                          size > 0 ? data[0] : 0);
    std::unique_ptr<TTradCoo> conv = TTradCoo::Create(0);
    if (!conv)
        return 0;
    const QString received = split < 0 ? QString() : text.mid(split + 1);
    for (QChar ch : received) {
        if (!conv->AddCh(ch))
            continue;
        for (int lin = -1; lin <= conv->GetCountLinMax(); ++lin) {
            bool errNoSpace = false;
            const QString line = conv->GetLinCooTx(lin, errNoSpace);
            Check(!errNoSpace || line.isEmpty());
        }
    }
    return 0;
}

int FuzzAngleTexts(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(Bytes(data, size));
    int er = 0;
    const double angle = TextToAngle(text, 7, er);
    // 7 is the fallback that must come back on an error. A text read without error may give
    // infinity but not NaN.
    Check(er != 0 ? angle == 7 : !std::isnan(angle));
    QString name, code;
    double a = 0, b = 0, h = 0;
    // The parsers' results are not compared; these calls only have to get through any text without
    // a crash.
    for (bool reserved : {false, true}) {
        ParseBlankPointLine(text, name, a, b, h, code, reserved);
        ParseDelimPointLine(text, u';', name, a, b, h, code, reserved);
        ParseBlankGeoLine(text, name, a, b, h, code, reserved, reserved);
        ParseDelimGeoLine(text, u',', name, a, b, h, code, reserved, reserved);
    }
    // Beyond this range the round trip could not be held to 1e-6: neighbouring doubles lie about
    // 1.2e-7 apart near 1e9, but 1.9e-6 apart near 1e10.
    if (er == 0 && std::isfinite(angle) && std::fabs(angle) < 1e9) {
        const QString written = AngleConv().GetValueDMS(angle, true, true);
        const double back = TextToAngle(written, 7, er);
        Check(er == 0 && std::fabs(back - angle) < 1e-6);
    }
    return 0;
}

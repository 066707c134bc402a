#include "FontMeasure.h"

#include "SystemFonts.h"
#include "TextEncoding.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// Texts are measured at a character height of 72 pixels, without hinting, so
// that widths follow the font's design.
constexpr int measureHeight = 72;
// Longest face name that font selection takes.
constexpr int maxFaceLength = 31;

QRawFont rawFontOfFace(const QString& face, int pixelSize) {
    QFont font = FontOfFace(face);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
}

struct VerticalMetrics {
    double ascent;
    double descent;
};

// The typographic ascent and descent of the font's OS/2 table; a quarter of the
// height below and the rest above the baseline for fonts without one.
VerticalMetrics typographicMetrics(const QRawFont& font) {
    const QByteArray os2 = font.fontTable("OS/2");
    constexpr int typoAscenderOffset = 68;
    constexpr int typoDescenderOffset = 70;
    if (os2.size() < typoDescenderOffset + 2 || font.unitsPerEm() <= 0)
        return {measureHeight * 0.75, measureHeight * 0.25};
    const auto value = [&](int offset) {
        return qFromBigEndian<qint16>(os2.constData() + offset) * font.pixelSize() /
               font.unitsPerEm();
    };
    return {value(typoAscenderOffset), std::abs(value(typoDescenderOffset))};
}

// Left bearing, black box width and right bearing of one UTF-16 unit.
struct AbcWidths {
    double a, b, c;
};

AbcWidths abcWidths(const QRawFont& font, QChar unit) {
    quint32 glyph = 0;
    int count = 1;
    font.glyphIndexesForChars(&unit, 1, &glyph, &count);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
    const double advance = advances.isEmpty() ? 0 : advances.first().x();
    const QRectF box = font.pathForGlyph(glyph).boundingRect();
    return {box.left(), box.width(), advance - box.left() - box.width()};
}

// The measuring font of a face and what was measured with it, so that a
// text costs no font lookup: the face is looked up once per thread, each
// unit's widths and glyph once per face (units below 256, nearly all of a
// drawing's texts, in flat tables). A thread keeps at most MaxCachedFaces
// faces (all are dropped when one more comes).
struct FaceMetrics {
    QRawFont font;
    VerticalMetrics vertical{measureHeight * 0.75, measureHeight * 0.25};
    std::array<std::optional<AbcWidths>, 256> latinWidths;
    std::array<std::optional<bool>, 256> latinSupported;
    std::unordered_map<char16_t, AbcWidths> widths;
    std::unordered_map<char16_t, bool> supported;

    const AbcWidths& widthsOf(QChar unit) {
        if (unit.unicode() < latinWidths.size()) {
            std::optional<AbcWidths>& known = latinWidths[unit.unicode()];
            if (!known)
                known = abcWidths(font, unit);
            return *known;
        }
        const auto found = widths.find(unit.unicode());
        if (found != widths.end())
            return found->second;
        return widths.emplace(unit.unicode(), abcWidths(font, unit)).first->second;
    }
    bool supports(QChar unit) {
        if (unit.unicode() < latinSupported.size()) {
            std::optional<bool>& known = latinSupported[unit.unicode()];
            if (!known)
                known = font.supportsCharacter(unit);
            return *known;
        }
        const auto found = supported.find(unit.unicode());
        if (found != supported.end())
            return found->second;
        return supported.emplace(unit.unicode(), font.supportsCharacter(unit)).first->second;
    }
};
constexpr std::size_t MaxCachedFaces = 64;

FaceMetrics& faceMetrics(QStringView face) {
    thread_local std::unordered_map<QString, std::unique_ptr<FaceMetrics>> faces;
    // A drawing measures text after text in a few faces: those used last
    // are found without a copy of the name or a hash.
    struct Recent {
        QString face;
        FaceMetrics* metrics = nullptr;
    };
    thread_local std::array<Recent, 4> recent;
    thread_local std::size_t oldest = 0;
    for (const Recent& known : recent)
        if (known.metrics && face == known.face)
            return *known.metrics;
    const QString key = face.toString();
    auto found = faces.find(key);
    if (found == faces.end()) {
        if (faces.size() >= MaxCachedFaces) {
            faces.clear();
            recent = {};
        }
        auto metrics = std::make_unique<FaceMetrics>();
        metrics->font = rawFontOfFace(key, measureHeight);
        if (metrics->font.isValid())
            metrics->vertical = typographicMetrics(metrics->font);
        found = faces.emplace(key, std::move(metrics)).first;
    }
    recent[oldest] = {key, found->second.get()};
    oldest = (oldest + 1) % recent.size();
    return *found->second;
}

// The positions of the units of the text that the face has no glyph for;
// empty when the face cannot be queried.
QList<qsizetype> missingGlyphs(const QString& face, const QString& text) {
    if (face.isEmpty() || text.isEmpty())
        return {};
    FaceMetrics& metrics = faceMetrics(face);
    QList<qsizetype> missing;
    if (!metrics.font.isValid())
        return missing;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!metrics.supports(text[i]))
            missing.append(i);
    return missing;
}

} // namespace

int TextWidthOfFont(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

int TextWidthOfFontName(const QString& text, const QString& face, int size) {
    QFont font = FontOfFace(face);
    if (size > 0)
        font.setPointSize(size);
    return TextWidthOfFont(text, font);
}

double GetTextWidthFactor(const QString& text, const QString& face, double& firstA, double& lastC,
                          double& descent) {
    firstA = 0;
    lastC = 0;
    descent = 0;
    if (text.isEmpty())
        return 0;
    FaceMetrics& measured = faceMetrics(QStringView(face).left(maxFaceLength));
    if (!measured.font.isValid())
        return 1;
    const VerticalMetrics& metrics = measured.vertical;
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const AbcWidths abc = measured.widthsOf(text[i]);
        sum += std::abs(abc.a) + abc.b + std::abs(abc.c);
        if (i == 0) {
            firstA = std::abs(abc.a);
            sum -= firstA;
        }
        if (i == text.size() - 1) {
            lastC = std::abs(abc.c);
            sum -= lastC;
        }
    }
    const double ascent = metrics.ascent > 0 ? metrics.ascent : measureHeight;
    firstA /= ascent;
    lastC /= ascent;
    descent = metrics.descent / ascent;
    return sum > 0 ? sum / ascent : 1;
}

double GetTextWidthFactorScaled(const QString& text, double height, double widthFactor,
                                const QString& face, double& firstA, double& lastC,
                                double& descent) {
    const double factor = GetTextWidthFactor(text, face, firstA, lastC, descent);
    firstA *= height * widthFactor;
    lastC *= height * widthFactor;
    descent *= height;
    return factor * height * widthFactor;
}

double GetTextWidthScaled(const QString& text, double height, double widthFactor,
                          const QString& face) {
    double firstA = 0;
    double lastC = 0;
    double descent = 0;
    return GetTextWidthFactorScaled(text, height, widthFactor, face, firstA, lastC, descent);
}

int GetDCFontAscent(const QPainter* painter) {
    if (!painter || !painter->isActive())
        return 0;
    return painter->fontMetrics().ascent();
}

bool FontLacksGlyphs(const QString& face, const QString& text) {
    return !missingGlyphs(face, text).isEmpty();
}

QString ReplaceMissingGlyphs(const QString& face, const QString& text) {
    const QList<qsizetype> missing = missingGlyphs(face, text);
    if (missing.isEmpty())
        return text;
    const QByteArray ascii = TextToAsciiAnsi(text);
    QString replaced = text;
    for (qsizetype i : missing)
        replaced[i] = QLatin1Char(ascii[i]);
    return replaced;
}

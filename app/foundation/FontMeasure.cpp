#include "FontMeasure.h"

#include "SystemFonts.h"
#include "TextEncoding.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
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

// What one unit adds to a text's width: its bearings as absolute values and
// the sum of both with its black box.
struct UnitWidths {
    double firstA = 0;
    double total = 0;
    double lastC = 0;
    bool known = false;
};

UnitWidths unitWidths(const QRawFont& font, QChar unit) {
    const AbcWidths abc = abcWidths(font, unit);
    return {std::abs(abc.a), std::abs(abc.a) + abc.b + std::abs(abc.c), std::abs(abc.c), true};
}

enum class Support : std::uint8_t { Unknown, Shown, Missing };

constexpr char16_t firstPrintable = 32;
constexpr char16_t lastPrintable = 126;

// True when every unit is printable ASCII; without an early exit, so that
// the loop goes several units at a time.
bool isPrintableAscii(QStringView text) {
    const char16_t* units = text.utf16();
    unsigned outside = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        outside |= unsigned(char16_t(units[i] - firstPrintable)) > lastPrintable - firstPrintable;
    return outside == 0;
}

// What measuring in a face finds, the same on every thread: each unit's
// glyph and support are looked up in a font once for the whole program, not
// once for each thread that measures in the face. The first thread to open
// the face finds its validity and vertical metrics.
struct SharedFace {
    std::mutex lock;
    bool opened = false;
    bool valid = false;
    VerticalMetrics vertical{measureHeight * 0.75, measureHeight * 0.25};
    bool showsPrintableAscii = false;
    std::unordered_map<char16_t, UnitWidths> widths;
    std::unordered_map<char16_t, bool> supported;
};

// The shared measurements of each face looked up, by the name it was looked
// up with. When more than MaxSharedFaces names come, all are let go: the
// threads that hold one keep it, later lookups start anew.
std::shared_ptr<SharedFace> sharedFaceOf(const QString& name) {
    constexpr std::size_t MaxSharedFaces = 64;
    static std::mutex lock;
    static std::unordered_map<QString, std::shared_ptr<SharedFace>> faces;
    const std::lock_guard guard(lock);
    auto found = faces.find(name);
    if (found == faces.end()) {
        if (faces.size() >= MaxSharedFaces)
            faces.clear();
        found = faces.emplace(name, std::make_shared<SharedFace>()).first;
    }
    return found->second;
}

// The measuring font of a face and what was measured with it, so that a
// text costs no font lookup: the face is looked up once per thread, each
// unit's widths and glyph once per face (units below 256, nearly all of a
// drawing's texts, in flat tables of the thread). The thread's own font is
// opened only when the shared measurements lack something. A thread keeps at
// most MaxCachedFaces faces (all are dropped when one more comes).
struct FaceMetrics {
    QString name;
    std::shared_ptr<SharedFace> shared;
    std::optional<QRawFont> ownFont;
    bool valid = false; // the font's validity
    VerticalMetrics vertical{measureHeight * 0.75, measureHeight * 0.25};
    std::array<UnitWidths, 256> latinWidths;
    // The totals of latinWidths, NaN while a unit is not known: summed
    // without a test per unit.
    std::array<double, 256> latinTotals = [] {
        std::array<double, 256> totals;
        totals.fill(std::numeric_limits<double>::quiet_NaN());
        return totals;
    }();
    std::array<Support, 256> latinSupport{};
    // Known once the face is open: its font shows every printable ASCII unit.
    bool showsPrintableAscii = false;
    std::unordered_map<char16_t, UnitWidths> widths;
    std::unordered_map<char16_t, bool> supported;

    explicit FaceMetrics(const QString& Name) : name(Name), shared(sharedFaceOf(Name)) {
        const std::lock_guard guard(shared->lock);
        if (!shared->opened) {
            shared->valid = font().isValid();
            if (shared->valid) {
                shared->vertical = typographicMetrics(font());
                shared->showsPrintableAscii = true;
                for (char16_t unit = firstPrintable; unit <= lastPrintable; ++unit)
                    shared->showsPrintableAscii =
                        supportsLocked(QChar(unit)) && shared->showsPrintableAscii;
            }
            shared->opened = true;
        }
        valid = shared->valid;
        vertical = shared->vertical;
        showsPrintableAscii = shared->showsPrintableAscii;
    }

    const QRawFont& font() {
        if (!ownFont)
            ownFont = rawFontOfFace(name, measureHeight);
        return *ownFont;
    }
    // The shared measurements, with the lock held.
    UnitWidths widthsLocked(QChar unit) {
        const auto found = shared->widths.find(unit.unicode());
        if (found != shared->widths.end())
            return found->second;
        return shared->widths.emplace(unit.unicode(), unitWidths(font(), unit)).first->second;
    }
    bool supportsLocked(QChar unit) {
        const auto found = shared->supported.find(unit.unicode());
        if (found != shared->supported.end())
            return found->second;
        return shared->supported.emplace(unit.unicode(), font().supportsCharacter(unit))
            .first->second;
    }
    // Out of line, so that the lookups in the thread's tables stay small
    // where they are used.
    [[gnu::noinline]] UnitWidths sharedWidths(QChar unit) {
        const std::lock_guard guard(shared->lock);
        return widthsLocked(unit);
    }
    [[gnu::noinline]] bool sharedSupports(QChar unit) {
        const std::lock_guard guard(shared->lock);
        return supportsLocked(unit);
    }

    const UnitWidths& widthsOf(QChar unit) {
        if (unit.unicode() < latinWidths.size()) {
            UnitWidths& known = latinWidths[unit.unicode()];
            if (!known.known) {
                known = sharedWidths(unit);
                latinTotals[unit.unicode()] = known.total;
            }
            return known;
        }
        const auto found = widths.find(unit.unicode());
        if (found != widths.end())
            return found->second;
        return widths.emplace(unit.unicode(), sharedWidths(unit)).first->second;
    }
    bool supports(QChar unit) {
        if (unit.unicode() < latinSupport.size()) {
            Support& known = latinSupport[unit.unicode()];
            if (known == Support::Unknown)
                known = sharedSupports(unit) ? Support::Shown : Support::Missing;
            return known == Support::Shown;
        }
        const auto found = supported.find(unit.unicode());
        if (found != supported.end())
            return found->second;
        return supported.emplace(unit.unicode(), sharedSupports(unit)).first->second;
    }
    // Sum plus the totals of the units from `from` up to `to`, added in
    // order. When every one is below 256 and known, the flat table gives
    // them without a test per unit.
    double addTotals(QStringView text, qsizetype from, qsizetype to, double sum) {
        const char16_t* units = text.utf16();
        unsigned outside = 0;
        double quick = sum;
        for (qsizetype i = from; i < to; ++i) {
            outside |= units[i];
            quick += latinTotals[units[i] & 0xFF];
        }
        if (outside < latinTotals.size() && !std::isnan(quick))
            return quick;
        for (qsizetype i = from; i < to; ++i)
            sum += widthsOf(QChar(units[i])).total;
        return sum;
    }
    // The position of the first unit from `from` on that the font cannot
    // show; the text's size when it shows them all.
    qsizetype firstMissing(QStringView text, qsizetype from) {
        if (showsPrintableAscii && isPrintableAscii(text.sliced(from)))
            return text.size();
        return firstMissingUnit(text, from);
    }
    // firstMissing unit by unit.
    [[gnu::noinline]] qsizetype firstMissingUnit(QStringView text, qsizetype from) {
        for (qsizetype i = from; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            if (unit < latinSupport.size() && latinSupport[unit] == Support::Shown)
                continue;
            if (!supports(text[i]))
                return i;
        }
        return text.size();
    }
};
constexpr std::size_t MaxCachedFaces = 64;

// A copy of the text that holds its own counted buffer: the caller's buffer
// shared when it has one, else the units copied (literals and raw data).
QString countedCopy(const QString& text) {
    return text.isSharedWith(text) ? text : QString(text.constData(), text.size());
}

// The two faces a thread measured in last (a text is measured in its face
// on screen and checked in its CAD face), found before the others without a
// loop or a guard: their units are those of names FaceCache holds counted,
// which no other name shares while they are held. FaceCache lets both go
// before it lets any name go.
struct LastFace {
    const QChar* units = nullptr;
    qsizetype length = -1;
    FaceMetrics* metrics = nullptr;
};
[[gnu::tls_model("initial-exec")]] constinit thread_local std::array<LastFace, 2> lastFaces;

// The faces a thread measured in. A drawing measures text after text in a
// few faces, mostly passed as the same strings: those used last are found by
// their buffer, without a comparison of the names, a copy or a hash.
class FaceCache {
public:
    // The metrics of the face named by the first `length` units of `face`,
    // kept as the last face found.
    FaceMetrics& metricsOf(const QString& face, qsizetype length) {
        const Recent& found = recentOf(face, length);
        lastFaces[1] = lastFaces[0];
        lastFaces[0] = {found.face.constData(), found.length, found.metrics};
        return *found.metrics;
    }

private:
    // A face found lately. Its name's buffer stays counted, so that an equal
    // buffer still holds the same name.
    struct Recent {
        QString face;
        qsizetype length = 0;
        FaceMetrics* metrics = nullptr;
    };

    const Recent& recentOf(const QString& face, qsizetype length) {
        for (const Recent& known : recent_)
            if (known.metrics && known.length == length && known.face.isSharedWith(face) &&
                known.face.constData() == face.constData())
                return known;
        return lookUp(face, length);
    }

    [[gnu::noinline]] const Recent& lookUp(const QString& face, qsizetype length) {
        lastFaces = {};
        const QStringView name = QStringView(face).left(length);
        for (Recent& known : recent_)
            if (known.metrics && QStringView(known.face).left(known.length) == name) {
                known.face = countedCopy(face);
                known.length = length;
                return known;
            }
        const QString key = name.toString();
        auto found = faces_.find(key);
        if (found == faces_.end()) {
            if (faces_.size() >= MaxCachedFaces) {
                faces_.clear();
                recent_ = {};
            }
            found = faces_.emplace(key, std::make_unique<FaceMetrics>(key)).first;
        }
        Recent& added = recent_[oldest_];
        added = {countedCopy(face), length, found->second.get()};
        oldest_ = (oldest_ + 1) % recent_.size();
        return added;
    }

    std::unordered_map<QString, std::unique_ptr<FaceMetrics>> faces_;
    std::array<Recent, 4> recent_;
    std::size_t oldest_ = 0;
};

[[gnu::noinline]] FaceMetrics& cachedFaceMetrics(const QString& face, qsizetype length) {
    thread_local FaceCache cache;
    return cache.metricsOf(face, length);
}

FaceMetrics& faceMetrics(const QString& face, qsizetype length) {
    for (const LastFace& last : lastFaces)
        if (face.constData() == last.units && length == last.length)
            return *last.metrics;
    return cachedFaceMetrics(face, length);
}

// The metrics to find the glyphs of the face in; null when the face or text
// is empty or the face cannot be queried.
FaceMetrics* glyphMetrics(const QString& face, const QString& text) {
    if (face.isEmpty() || text.isEmpty())
        return nullptr;
    FaceMetrics& metrics = faceMetrics(face, face.size());
    return metrics.valid ? &metrics : nullptr;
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
    FaceMetrics& measured = faceMetrics(face, std::min(face.size(), qsizetype(maxFaceLength)));
    if (!measured.valid)
        return 1;
    const VerticalMetrics& metrics = measured.vertical;
    // Every unit's total, less the first unit's left and the last unit's
    // right bearing, each taken off right after its unit's total.
    const qsizetype last = text.size() - 1;
    const UnitWidths& first = measured.widthsOf(text[0]);
    double sum = first.total;
    firstA = first.firstA;
    sum -= firstA;
    sum = measured.addTotals(text, 1, last, sum);
    const UnitWidths& end = last > 0 ? measured.widthsOf(text[last]) : first;
    if (last > 0)
        sum += end.total;
    lastC = end.lastC;
    sum -= lastC;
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
    // The width as GetTextWidthFactorScaled gives it, without scaling the
    // bearings and descent no one asked for.
    return GetTextWidthFactor(text, face, firstA, lastC, descent) * height * widthFactor;
}

int GetDCFontAscent(const QPainter* painter) {
    if (!painter || !painter->isActive())
        return 0;
    return painter->fontMetrics().ascent();
}

bool FontLacksGlyphs(const QString& face, const QString& text) {
    FaceMetrics* metrics = glyphMetrics(face, text);
    return metrics && metrics->firstMissing(text, 0) < text.size();
}

QString ReplaceMissingGlyphs(const QString& face, const QString& text) {
    FaceMetrics* metrics = glyphMetrics(face, text);
    if (!metrics)
        return text;
    qsizetype missing = metrics->firstMissing(text, 0);
    if (missing == text.size())
        return text;
    const QByteArray ascii = TextToAsciiAnsi(text);
    QString replaced = text;
    for (; missing < text.size(); missing = metrics->firstMissing(text, missing + 1))
        replaced[missing] = QLatin1Char(ascii[missing]);
    return replaced;
}

#include "EntMakeTexts.h"

#include "Angles.h"
#include "EntMakeValues.h"
#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "LispEntityList.h"
#include "LispStringBackslashes.h"

#include <NumberFormat.h>
#include <geometry/RealMath.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr int byLayer = 256;
constexpr int pointDecimals = 9;
constexpr int angleDecimals = 15;
// The longest MTEXT value written as one LISP string.
constexpr qsizetype mtextPieceLength = 1024;

const QString crLf = QStringLiteral("\r\n");

QString Int(int value) {
    return QString::number(value);
}

// A line break written as LISP escapes becomes the MTEXT paragraph code.
QString MTextParagraphs(const QString& text) {
    return ReplaceAll(text, QStringLiteral("\\r\\n"), QStringLiteral("\\\\P"));
}

// The MTEXT value: double quotes become apostrophes, then the width and
// justification codes go in front.
QString MTextValue(const QString& txt, double widthFactor, bool justified) {
    QString value = txt;
    value.replace(u'"', u'\'');
    if (!EqualReal(widthFactor, 1, 1e-8)) {
        value = QStringLiteral("\\\\W") + FloatToTextFixed(widthFactor, 1, 2) + u';' + value;
    }
    if (justified) {
        value = QStringLiteral("\\\\pxqj;") + value;
    }
    return EvenTrailingBackslashes(value);
}

// The MTEXT groups after the layer and colour; `value` is the LISP text of
// group 1.
void AddMTextGroups(LispEntityList& list, double x, double y, double z, double height,
                    double refWidth, double angle, int attach, const QString& value,
                    const QString& styleName) {
    list.add(100, QStringLiteral("\"AcDbMText\""));
    list.addPoint(10, x, y, z, pointDecimals);
    list.addReal(40, height, pointDecimals);
    list.add(1, value);
    list.addReal(50, angle, angleDecimals);
    list.addReal(41, refWidth, pointDecimals);
    list.addString(7, styleName);
    list.addInt(71, attach);
}

// "(setq S_1 "...")" CR LF ... "(setq Txt (strcat S_1 ...))" CR LF: the value
// cut into LISP strings of at most 1024 units and joined again at run time.
QString MTextPieces(QString value) {
    QString pieces;
    QString assignment = QStringLiteral("(setq Txt (strcat");
    int k = 1;
    while (!value.isEmpty()) {
        const qsizetype length = value.size() > mtextPieceLength
                                     ? LispStringPieceLength(value, mtextPieceLength)
                                     : value.size();
        const QString name = QStringLiteral("S_") + Int(k++);
        pieces += QStringLiteral("(setq ") + name + QStringLiteral(" \"") + value.left(length) +
                  QStringLiteral("\")") + crLf;
        assignment += u' ' + name;
        value.remove(0, length);
    }
    return MTextParagraphs(pieces) + assignment + QStringLiteral("))") + crLf;
}

// The groups of a text from its angle to its horizontal justification,
// which the texts of a band or of a kind of label share: made once for a run
// of texts alike (under the same decimal separator) and copied into each.
class StyleGroups {
public:
    // The groups for these values; null for a value that is not finite,
    // which is counted where it is written, text by text.
    const LispEntityList* of(double angle, double widthFactor, const QString& styleName,
                             int alignH) {
        const auto angleBits = std::bit_cast<std::uint64_t>(angle);
        const auto widthBits = std::bit_cast<std::uint64_t>(widthFactor);
        const std::uint64_t separator =
            NumberFormat::Stored::decimalCharAbove32.load(std::memory_order_relaxed);
        if (angleBits == angle_ && widthBits == width_ && alignH == alignH_ &&
            separator == separator_ && styleName.size() == style_.size() &&
            std::equal(styleName.cbegin(), styleName.cend(), style_.cbegin())) {
            return &groups_;
        }
        return make(angle, widthFactor, styleName, alignH, separator);
    }

private:
    [[gnu::noinline]] const LispEntityList* make(double angle, double widthFactor,
                                                 const QString& styleName, int alignH,
                                                 std::uint64_t separator) {
        separator_ = 0; // no run kept
        if (!std::isfinite(angle) || !std::isfinite(widthFactor)) {
            return nullptr;
        }
        groups_.clear();
        groups_.addReal(50, angle, angleDecimals);
        groups_.addReal(41, widthFactor, pointDecimals);
        groups_.addString(7, styleName);
        groups_.addInt(72, alignH);
        angle_ = std::bit_cast<std::uint64_t>(angle);
        width_ = std::bit_cast<std::uint64_t>(widthFactor);
        alignH_ = alignH;
        // A copy of its own: the units of the name given may change.
        style_ = QString(styleName.constData(), styleName.size());
        separator_ = separator;
        return &groups_;
    }

    std::uint64_t angle_ = 0;
    std::uint64_t width_ = 0;
    int alignH_ = 0;
    std::uint64_t separator_ = 0; // 0: none kept (a separator carries keyMark)
    QString style_;
    LispEntityList groups_;
};

} // namespace

QString LspEntText(double x, double y, double z, double height, double widthFactor, double angle,
                   double abcA, double abcC, double descent, int alignH, int alignV, int cadColour,
                   const QString& txt, const QString& styleName, const QString& layer,
                   const QString& tail, bool isShxFont, const QString& varLstName) {
    LispEntityList list;
    if (!AddLspEntTextGroups(list, x, y, z, height, widthFactor, angle, abcA, abcC, descent, alignH,
                             alignV, cadColour, txt, styleName, layer, isShxFont)) {
        return {};
    }
    return list.entmakeOrAssign(varLstName, tail);
}

bool AddLspEntTextGroups(LispEntityList& list, double x, double y, double z, double height,
                         double widthFactor, double angle, double abcA, double abcC, double descent,
                         int alignH, int alignV, int cadColour, const QString& txt,
                         const QString& styleName, const QString& layer, bool isShxFont) {
    if (height <= 0 || widthFactor <= 0 || txt.isEmpty()) {
        return false;
    }
    double px = x;
    double py = y;
    if (alignH == 0) {
        px = PolarX(px, angle + pi, abcA);
        py = PolarY(py, angle + pi, abcA);
    }
    if (alignH == 2 && !isShxFont) {
        const bool romanOne = txt.endsWith(u'1') && (styleName.contains(QStringLiteral("ROMANS")) ||
                                                     styleName.contains(QStringLiteral("ROMAND")));
        const double shift = romanOne ? abcC / 4 : abcC;
        px = PolarX(px, angle, shift);
        py = PolarY(py, angle, shift);
    }
    if (alignV == 1) {
        px = PolarX(px, angle - pi / 2, descent);
        py = PolarY(py, angle - pi / 2, descent);
    }

    list.add(0, "\"TEXT\"");
    list.addLayer(layer);
    if (cadColour != byLayer) {
        list.addInt(62, cadColour);
    }
    list.addPoint(10, px, py, z, pointDecimals);
    list.addReal(40, height, pointDecimals);
    list.addEscapedString(1, txt);
    thread_local StyleGroups styleGroups;
    if (const LispEntityList* groups = styleGroups.of(angle, widthFactor, styleName, alignH)) {
        list.addGroupsOf(*groups);
    } else {
        list.addReal(50, angle, angleDecimals);
        list.addReal(41, widthFactor, pointDecimals);
        list.addString(7, styleName);
        list.addInt(72, alignH);
    }
    list.addLastPointAgain(11);
    list.addInt(73, alignV);
    return true;
}

QString LspEntMText(double x, double y, double z, double height, double widthFactor,
                    double refWidth, double angle, bool justified, int attach, int cadColour,
                    const QString& txt, const QString& styleName, const QString& layer,
                    const QString& tail) {
    if (height <= 0 || refWidth <= 0 || txt.isEmpty()) {
        return {};
    }
    const QString value = MTextValue(txt, widthFactor, justified);

    LispEntityList list;
    list.add(0, QStringLiteral("\"MTEXT\""));
    list.add(100, QStringLiteral("\"AcDbEntity\""));
    list.addLayer(layer);
    if (cadColour != byLayer) {
        list.addInt(62, cadColour);
    }
    if (value.size() < mtextPieceLength) {
        AddMTextGroups(list, x, y, z, height, refWidth, angle, attach,
                       u'"' + MTextParagraphs(value) + u'"', styleName);
        return list.entmake(tail);
    }
    AddMTextGroups(list, x, y, z, height, refWidth, angle, attach, QStringLiteral("Txt"),
                   styleName);
    return MTextPieces(value) + QStringLiteral("(entmake (list ") + list.consGroups() +
           QStringLiteral("))") + tail;
}

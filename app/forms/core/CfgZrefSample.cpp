/*
 * Computes the texts, positions and ink colours of the reference-level sample, leaving the
 * painting to the widget. The functions share no state and can be called in any order.
 */
#include "CfgZrefSample.h"

#include <DrawProfRoutines.h>
#include <MulDiv.h>

#include <algorithm>

namespace {

constexpr int DesignPpi = 96;
// The lightness of an ink on a dark background.
constexpr float InkLightnessOnDark = 0.8f;

} // namespace

// With 2 decimals, Zmin is cut to 100.987 and written 100.987000, while Zref is cut to 100.98 and
// written 100.980.
TZrefSampleTexts ZrefSampleTexts(int decimals) {
    const int n = std::clamp(decimals, 0, ZrefSampleMaxDecimals);
    return {QStringLiteral("Zmin = ") + QString::number(FloorToDec(ZrefSampleLevel, n + 1), 'f', 6),
            QStringLiteral("Zref = ") +
                QString::number(FloorToDec(ZrefSampleLevel, n), 'f', n + 1)};
}

// Design distances are scaled from 96 ppi; the height and label width are already in pixels and
// must not be.
TZrefSampleLayout ZrefSampleLayout(int pictureHeight, int zrefLabelWidth, int ppi) {
    const auto px = [ppi](int design) {
        return MulDiv(design, ppi > 0 ? ppi : DesignPpi, DesignPpi);
    };
    const int r = pictureHeight / 2 - px(4);
    TZrefSampleLayout layout;
    layout.zminAt = {px(24), px(8)};
    layout.zrefAt = {px(24), r + px(1)};
    layout.underline = {QPoint(px(20), r + px(16)), QPoint(px(14), r + px(28)),
                        QPoint(px(8), r + px(16)), QPoint(px(28) + zrefLabelWidth, r + px(16))};
    return layout;
}

// Hue and saturation survive on a dark background; only the lightness changes.
QColor ZrefSampleInk(Qt::GlobalColor ink, const QColor& background) {
    const QColor colour(ink);
    if (background.lightnessF() >= 0.5f)
        return colour;
    return QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF(), InkLightnessOnDark);
}

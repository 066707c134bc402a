/*
 * Holds three program-wide fonts, each built by its accessor, and converts point sizes to pixel
 * sizes. A setter ignores an equal value, otherwise stores the new one and then reports it, so an
 * OnChange handler already reads the new state.
 */
#include "ScreenFonts.h"

#include "Monitors.h"
#include "MulDiv.h"

#include <QApplication>
#include <QFontDatabase>

#include <algorithm>

namespace {

constexpr int DefaultScreenFontSize = 9;

TScreenFont makeDefaultFont() {
    return TScreenFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
                       DefaultScreenFontSize, Monitors::screenPixelsPerInch());
}

} // namespace

TScreenFont::TScreenFont(QString name, int size, int pixelsPerInch)
    : name_(std::move(name)), size_(size), pixelsPerInch_(pixelsPerInch) {}

void TScreenFont::setName(const QString& name) {
    if (name == name_)
        return;
    name_ = name;
    changed();
}

void TScreenFont::setSize(int size) {
    if (size == size_)
        return;
    size_ = size;
    changed();
}

void TScreenFont::setPixelsPerInch(int pixelsPerInch) {
    if (pixelsPerInch == pixelsPerInch_)
        return;
    pixelsPerInch_ = pixelsPerInch;
    changed();
}

QFont TScreenFont::font() const {
    return fontAt(pixelsPerInch_);
}

QFont TScreenFont::fontAt(int pixelsPerInch) const {
    return FontAtDensity(name_, size_, pixelsPerInch);
}

void TScreenFont::changed() {
    if (OnChange)
        OnChange();
}

namespace Screen {

// The static is built on the first call, which asks the font database and so needs the application
// object to exist. Later calls return the same font.
TScreenFont& MenuFont() {
    static TScreenFont font = makeDefaultFont();
    return font;
}

TScreenFont& MessageFont() {
    static TScreenFont font = makeDefaultFont();
    return font;
}

TScreenFont& HintFont() {
    static TScreenFont font = makeDefaultFont();
    return font;
}

} // namespace Screen

QFont FontAtDensity(const QString& family, int points, int pixelsPerInch) {
    QFont font(family);
    // 9 points give 12 pixels at 96 and 18 at 144. At least 1, because Qt rejects a pixel size of
    // 0 or less.
    font.setPixelSize(std::max(1, MulDiv(points, pixelsPerInch, 72)));
    return font;
}

QFont FormFontAtDensity(const QString& family, int points, int pixelsPerInch) {
    if (!family.isEmpty() && points > 0)
        return FontAtDensity(family, points, pixelsPerInch);
    QFont font = QApplication::font();
    // An application font already sized in pixels stays unscaled. Otherwise 10 points at 96 are
    // 13.33, which rounds to 13.
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, int(font.pointSizeF() * pixelsPerInch / 72.0 + 0.5)));
    return font;
}

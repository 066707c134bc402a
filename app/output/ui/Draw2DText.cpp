// Texts on the canvas: CAD texts fitted to their height and length, and
// labels in the control's font.
#include "ColorValues.h"
#include "Draw2D.h"
#include "Draw2DCanvasScope.h"
#include "UtilComp.h"
#include "UtilWinapi.h"

#include <geometry/CanvasMath.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// The density at which the gap between a point and its label is designed.
// Font names longer than this are cut, as the font registry stores them.
constexpr int MaxFontNameLength = 31;
// Fitting the ascent to the text height stops after this many corrections.
constexpr int MaxHeightFits = 4;
// Larger fonts are not asked of the text engine; the text is only that much
// larger than the view then.
constexpr std::int64_t MaxFontPixels = 1 << 16;

// The characters of a text, a surrogate pair kept together.
QStringList Characters(const QString& text) {
    QStringList characters;
    for (int i = 0; i < text.size(); ++i) {
        const int length =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        characters << text.mid(i, length);
        i += length - 1;
    }
    return characters;
}

// The space before a character's ink and after it, from its outline: what
// is drawn, also when the drawing is stretched. A character without ink
// (a blank) has none.
struct Bearings {
    double before = 0;
    double after = 0;
};

Bearings InkBearings(const QFont& font, const QFontMetricsF& metrics, const QString& character) {
    QPainterPath outline;
    outline.addText(0, 0, font, character);
    const QRectF ink = outline.boundingRect();
    if (ink.isEmpty())
        return {};
    return {ink.left(), metrics.horizontalAdvance(character) - ink.right()};
}

int FontPixels(std::int64_t pixels) {
    return int(std::clamp<std::int64_t>(pixels, 1, MaxFontPixels));
}

// The height of the capitals, which is what a CAD text's height measures;
// 0 when the font does not tell.
std::int64_t Ascent(const QFont& font) {
    return RoundEven(QFontMetricsF(font).capHeight());
}

} // namespace

std::optional<CadTextBox> TDraw2D::CadTextBoxOf(double X, double Y, double Htxt, double Ltxt,
                                                double Utxt, TTextAlign Align) const {
    const std::int64_t Hpix = TruncSat(Htxt * FScaleFactor);
    const std::int64_t Lpix = TruncSat(Ltxt * FScaleFactor);
    if (Hpix <= FMinPixHtxt || Lpix < 1)
        return std::nullopt;
    const CadTextBox box =
        PlaceCadText(double(World2ClientX(X)), double(World2ClientY(Y)), Hpix, Lpix, Utxt, Align);
    const ScreenRect& b = box.Bounds;
    if (std::max(b.left, 0) >= std::min(b.right, width()) ||
        std::max(b.top, 0) >= std::min(b.bottom, height()))
        return std::nullopt;
    return box;
}

void TDraw2D::DrawText(double X, double Y, double Htxt, double Ltxt, double Utxt, double otmDescent,
                       TTextAlign Align, const QString& FontName, const QString& Txt,
                       TColor TxtColor, bool Italic) {
    if (Txt.isEmpty())
        return;
    const std::optional<CadTextBox> box = CadTextBoxOf(X, Y, Htxt, Ltxt, Utxt, Align);
    if (!box)
        return;
    CanvasScope scope(*this);
    if (QPainter* canvas = scope.painter())
        DrawCadText(*canvas,
                    {X, Y, Htxt, Ltxt, Utxt, otmDescent, Align, FontName, Txt, TxtColor, Italic},
                    *box);
}

void TDraw2D::DrawCadText(QPainter& canvas, const TextRec& text, const CadTextBox& box) {
    // A font whose character height takes in the descent, then corrected
    // until its capitals are as high as the text.
    QFont font(text.FontName.left(MaxFontNameLength));
    font.setItalic(text.Italic);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferAntialias));
    // Measured as drawn: stretched and turned glyphs are not hinted.
    font.setHintingPreference(QFont::PreferNoHinting);
    std::int64_t characterHeight = TruncSat((text.Htxt + text.otmDescent) * FScaleFactor);
    font.setPixelSize(FontPixels(characterHeight));
    const auto heightError = [&] {
        const std::int64_t ascent = Ascent(font);
        return ascent > 0 ? box.Hpix - ascent : 0;
    };
    std::int64_t diff = heightError();
    for (int fit = 0; fit < MaxHeightFits && std::abs(diff) > 1; ++fit) {
        characterHeight = FontPixels(characterHeight) + diff;
        font.setPixelSize(FontPixels(characterHeight));
        diff = heightError();
    }

    // Stretched along the base line to the text's length.
    const QFontMetricsF metrics(font);
    const QStringList characters = Characters(text.Txt);
    const double firstBearing = InkBearings(font, metrics, characters.first()).before;
    const double inkWidth = metrics.horizontalAdvance(text.Txt) - firstBearing -
                            InkBearings(font, metrics, characters.last()).after;
    const double lengthPixels = text.Ltxt * FScaleFactor;
    const double kx = inkWidth < 1 ? 1 : lengthPixels / inkWidth;

    // The base line starts at P; the first character's bearing is stepped back.
    const double U = box.Angle;
    const QPointF start = MovedAlong(box.P, U + std::numbers::pi, firstBearing * kx);
    const double sx = double(TruncSat(start.x()));
    const double sy = double(TruncSat(start.y()));

    // Pixels left over after stretching are spread over the characters.
    std::int64_t rest = RoundEven(lengthPixels) - RoundEven(inkWidth * kx);
    const std::int64_t step =
        std::max<std::int64_t>(1, std::abs(rest) / std::int64_t(characters.size()));

    canvas.save();
    canvas.setFont(font);
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(ColorToQColor(Visible(text.TxtColor)));
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    const double degrees = box.Escapement / 10.0;
    double advance = 0;
    for (const QString& character : characters) {
        const QPointF at(double(TruncSat(sx + advance * std::cos(U))),
                         double(TruncSat(sy - advance * std::sin(U))));
        canvas.save();
        canvas.translate(at);
        canvas.rotate(-degrees);
        canvas.scale(kx, 1);
        canvas.drawText(QPointF(0, 0), character);
        canvas.restore();
        advance += metrics.horizontalAdvance(character) * kx;
        if (rest > 0) {
            advance += double(step);
            rest -= step;
        } else if (rest < 0) {
            advance -= double(step);
            rest += step;
        }
    }
    canvas.restore();
    FPen.reset();
}

ScreenRect TDraw2D::GetTextRect(double X, double Y, const QString& Txt) const {
    const QFontMetrics metrics(font());
    const int h = std::abs(QFontInfo(font()).pixelSize()) / 2;
    const int gap = ScalePixelsByPPI(2, DefaultPixelsPerInch, FPixelsPerInch);
    const QPoint p = ToClient(X, Y);
    const int left = p.x() + h;
    const int top = p.y() - gap - h;
    return {left, top, left + metrics.horizontalAdvance(Txt), top + metrics.height()};
}

void TDraw2D::DrawText(double X, double Y, const QString& Txt, TColor TxtColor, bool ClearBkg) {
    DrawText(X, Y, 0, Txt, TxtColor, ClearBkg);
}

void TDraw2D::DrawText(double X, double Y, double Angle, const QString& Txt, TColor TxtColor,
                       bool ClearBkg) {
    if (Txt.isEmpty())
        return;
    CanvasScope scope(*this);
    QPainter* canvas = scope.painter();
    if (!canvas)
        return;
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(Txt);
    const int ht = metrics.height();
    const int gap = ScalePixelsByPPI(2, DefaultPixelsPerInch, FPixelsPerInch);
    const QPoint p = ToClient(X, Y);
    const int left = p.x() + ht / 2;
    const int top = p.y() - gap - ht / 2;
    if (ClearBkg)
        canvas->fillRect(QRect(left, top, w, ht), ColorToQColor(FColor));
    DrawRotatedLabel(*canvas, left, top, int(RoundEven(Angle)), Txt, TxtColor);
}

void TDraw2D::DrawTextMidCentr(double X, double Y, const QString& Txt, TColor TxtColor,
                               bool ClearBkg, ScreenRect& TextRect) {
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(Txt);
    const int ht = metrics.height();
    const QPoint p = ToClient(X, Y);
    TextRect = ScreenRect::fromXYWH(p.x() - w / 2, p.y() - ht / 2, w, ht);
    if (Txt.isEmpty())
        return;
    CanvasScope scope(*this);
    QPainter* canvas = scope.painter();
    if (!canvas)
        return;
    if (ClearBkg)
        canvas->fillRect(TextRect.toQRect(), ColorToQColor(FColor));
    DrawRotatedLabel(*canvas, TextRect.left, TextRect.top, 0, Txt, TxtColor);
}

void TDraw2D::DrawTextMidCentr(double X, double Y, const QString& Txt, TColor TxtColor,
                               bool ClearBkg) {
    ScreenRect unused;
    DrawTextMidCentr(X, Y, Txt, TxtColor, ClearBkg, unused);
}

void TDraw2D::DrawTextMidCentr(double X, double Y, double Angle, const QString& Txt,
                               TColor TxtColor) {
    if (Txt.isEmpty())
        return;
    CanvasScope scope(*this);
    QPainter* canvas = scope.painter();
    if (!canvas)
        return;
    // From the centre half the height up and half the width back, along the
    // text's direction: the top left corner of the turned text.
    const QFontMetrics metrics(font());
    const double radians = Angle * std::numbers::pi / 180;
    const double up = metrics.height() / FScaleFactor / 2;
    const double back = metrics.horizontalAdvance(Txt) / FScaleFactor / 2;
    const double cornerX = X + up * std::cos(radians + std::numbers::pi / 2) +
                           back * std::cos(radians + std::numbers::pi);
    const double cornerY = Y + up * std::sin(radians + std::numbers::pi / 2) +
                           back * std::sin(radians + std::numbers::pi);
    const QPoint corner = ToClient(cornerX, cornerY);
    DrawRotatedLabel(*canvas, corner.x(), corner.y(), int(RoundEven(Angle)), Txt, TxtColor);
}

void TDraw2D::DrawRotatedLabel(QPainter& canvas, int left, int top, int Angle, const QString& Txt,
                               TColor TxtColor) {
    canvas.save();
    canvas.setFont(font());
    canvas.setPen(ColorToQColor(Visible(TxtColor)));
    canvas.setBrush(Qt::NoBrush);
    canvas.translate(left, top);
    canvas.rotate(-Angle);
    DrawTextBox(canvas, 0, 0, Txt);
    canvas.restore();
    FPen.reset();
}

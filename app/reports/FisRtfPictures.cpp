/*
 * Turns images into RTF shape groups with a hex-coded PNG inside, and draws a diagonal text
 * watermark for page headers. An image is encoded by transparentPng, cut up by hexLines and
 * wrapped by the GetStrPngImage overload that takes a list. That overload also leaves a shape
 * without picture data in FSameImgNextStr, and as long as this string is filled it is returned in
 * place of a new shape. Code that needs the full picture again must clear the string first, as the
 * watermark methods do after a header is built.
 */
#include "FisRtf.h"
#include "GreyPng.h"
#include "RtfVocabulary.h"

#include <SafeSaveFile.h>
#include <TextEncoding.h>
#include <UtilStream.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <string_view>

using namespace rtfwords;

namespace {

constexpr int HexLineLength = 128;
constexpr int WatermarkDPI = 200;

QString pictureTwips(double mm) {
    return QString::number(MMToTwips(mm));
}

// The image with every pixel of the colour made transparent, as PNG bytes.
// A picture of 16 grey levels stays one, its transparent level marked.
QByteArray transparentPng(const QImage& image, QColor transparent) {
    // The alpha bits are masked off, so pixels are compared by red, green and blue alone and a
    // half transparent pixel of that colour matches too.
    const QRgb key = transparent.rgb() & RGB_MASK;
    if (IsGrey4Image(image) && qRed(key) == qGreen(key) && qGreen(key) == qBlue(key))
        return EncodeGrey4Png(image, Grey4Level(qRed(key)));
    // In unpremultiplied 32-bit pixels the stored colour can be compared with the key directly;
    // writing 0 sets alpha to 0 as well as the colour.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save gives empty bytes instead of a partly written PNG.
    return argb.save(&buffer, "PNG") ? bytes : QByteArray();
}

// Cuts the hex text into pieces of HexLineLength characters, the last one possibly shorter: 300
// characters give lines of 128, 128 and 44. Empty hex text gives an empty list, which the callers
// take as no picture.
QStringList hexLines(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QString hex;
    StreamToHex(&buffer, hex);
    QStringList lines;
    for (qsizetype at = 0; at < hex.size(); at += HexLineLength)
        lines.append(hex.mid(at, HexLineLength));
    return lines;
}

// A watermark drawn 4-bit grey: 16 levels, white transparent.
QImage greyPalette16(const QImage& grey) {
    // Steps of 17 spread the 16 levels evenly from 0 to 255, so index 15 is exact white. The
    // watermark's text grey of 192 lies between entry 11 (187) and entry 12 (204).
    QList<QRgb> palette;
    for (int level = 0; level < 16; ++level)
        palette.append(qRgb(level * 17, level * 17, level * 17));
    // White is made transparent after the levels were chosen: a transparent
    // entry would be no match for the opaque white of the drawing.
    QImage levels = grey.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
    // Changing the table entry leaves the pixel indexes alone, so the pixels already mapped to 15
    // turn transparent together.
    levels.setColor(15, qRgba(255, 255, 255, 0));
    return levels;
}

} // namespace

// Positions and sizes are in millimetres. An empty list gives no shape even when a cached one
// exists. Otherwise a filled FSameImgNextStr is returned as it stands, with the position and flags
// of the call that built it, and the arguments of this call have no effect.
QString TRtfWriter::GetStrPngImage(const QStringList& PngHexLst, double X, double Y, double W,
                                   double H, bool AncoraColtPagina, bool IsWatermark,
                                   bool IsBehindDocument) {
    if (PngHexLst.isEmpty())
        return {};
    if (!FSameImgNextStr.isEmpty())
        return FSameImgNextStr;
    // The shape is given by its four edges, so X 10 and W 50 put the right edge at 60 mm. The
    // anchor is written twice, here as page or column and paragraph words and below as posrelh and
    // posrelv; the two must be changed together.
    const QString head =
        QLatin1String("{\\shp{\\*\\shpinst\\shpleft") + pictureTwips(X) +
        QLatin1String("\\shptop") + pictureTwips(Y) + QLatin1String("\\shpright") +
        pictureTwips(X + W) + QLatin1String("\\shpbottom") + pictureTwips(Y + H) +
        QLatin1String("\\shpfhdr0") +
        QLatin1String(AncoraColtPagina ? "\\shpbxpage" : "\\shpbxcolumn") +
        QLatin1String("\\shpbxignore") +
        QLatin1String(AncoraColtPagina ? "\\shpbypage" : "\\shpbypara") +
        QLatin1String("\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz0 ") + QLatin1String(CRLF) +
        QLatin1String("{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn "
                      "fFlipV}{\\sv 0}}");
    // Three groups are left open here for the hex lines: the property, its value and the picture.
    // The three braces in the return statement close them, while the two groups opened by head are
    // closed at the end of properties.
    QString result =
        head + QLatin1String("{\\sp{\\sn pib}{\\sv{\\pict\\pngblip") + QLatin1String(CRLF);
    for (const QString& line : PngHexLst)
        result += line + QLatin1String(CRLF);
    // The shape's properties after its picture.
    const QString properties =
        QLatin1String("{\\sp{\\sn pibFlags}{\\sv 0}}{\\sp{\\sn fRecolorFillAsPicture}{\\sv "
                      "0}}{\\sp{\\sn fUseShapeAnchor}{\\sv 0}}") +
        QLatin1String(AncoraColtPagina ? "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 1}}"
                                       : "") +
        QLatin1String("{\\sp{\\sn fLine}{\\sv 0}}") +
        QLatin1String(IsWatermark ? "{\\sp{\\sn wzName}{\\sv WordPictureWatermark2}}" : "") +
        QLatin1String("{\\sp{\\sn fBehindDocument}{\\sv ") +
        QLatin1String(IsBehindDocument ? "1" : "0") +
        QLatin1String("}}{\\sp{\\sn fLayoutInCell}{\\sv 1}}}}");
    // The picture's groups close before the properties; the cached shape has
    // no picture, so it takes the properties alone.
    FSameImgNextStr = head + QLatin1String(CRLF) + properties;
    return result + QLatin1String("}}}") + properties;
}

void TRtfWriter::AddPngImage(const QStringList& PngHexLst, double X, double Y, double W, double H,
                             bool AncoraColtPagina, bool IsWatermark, bool IsBehindDocument) {
    const QString shape =
        GetStrPngImage(PngHexLst, X, Y, W, H, AncoraColtPagina, IsWatermark, IsBehindDocument);
    if (!shape.isEmpty())
        WriteLine(shape);
}

// The size comes from the pixel count and ResDPI, not from the resolution stored in the image: 400
// pixels at 200 DPI are 2 inches, or 50.8 mm.
QString TRtfWriter::GetStrPngImage(const QImage& Png, int ResDPI, QColor TranspColor, double X,
                                   double Y, bool AncoraColtPagina, bool IsWatermark,
                                   bool IsBehindDocument) {
    if (Png.isNull() || Png.width() <= 0 || Png.height() <= 0 || ResDPI < 1)
        return {};
    const QStringList lines = hexLines(transparentPng(Png, TranspColor));
    if (lines.isEmpty())
        return {};
    const double widthMM = double(Png.width()) / ResDPI * 25.4;
    const double heightMM = double(Png.height()) / ResDPI * 25.4;
    return GetStrPngImage(lines, X, Y, widthMM, heightMM, AncoraColtPagina, IsWatermark,
                          IsBehindDocument);
}

void TRtfWriter::AddPngImage(const QImage& Png, int ResDPI, QColor TranspColor, double X, double Y,
                             bool AncoraColtPagina, bool IsWatermark, bool IsBehindDocument) {
    const QString shape = GetStrPngImage(Png, ResDPI, TranspColor, X, Y, AncoraColtPagina,
                                         IsWatermark, IsBehindDocument);
    if (!shape.isEmpty())
        WriteLine(shape);
}

// Draws the text along the rising diagonal of a square whose side is the shorter distance between
// opposite margins. Empty text or an unusable page gives a null image; text without width, or too
// long for a size of 1 point, gives a blank transparent square.
QImage WaterMarkImage(const QString& Text, const QString& FontName, const TPrnPaper& Paper) {
    if (Text.isEmpty())
        return {};
    // The margins are in the paper's own unit and the page size is in inches. A page 8.5 by 11
    // inches with 1 inch margins leaves 6.5 by 9, so the side is 6.5 inches or 1300 dots.
    const double perUnit = Paper.PageUM() == puInch ? 1 : 1 / 25.4;
    const double sideInch =
        std::min(Paper.WpagInch - perUnit * (Paper.MgChenStg + Paper.MgChenDre),
                 Paper.HpagInch - perUnit * (Paper.MgChenSus + Paper.MgChenJos));
    // A page too small (or too large to draw) gives no picture.
    const double sideDots = std::round(sideInch * WatermarkDPI);
    // Written as a negated range so that a NaN side is refused too.
    if (!(sideDots >= 1 && sideDots <= 20000))
        return {};
    const int s = int(sideDots);
    QImage grey(s, s, QImage::Format_Grayscale8);
    // The font metrics and the painter take their points-to-pixels scale from this resolution, so
    // it has to be set before either is used. The 200 DPI used for the side does not enter the
    // font size.
    grey.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    grey.setDotsPerMeterY(grey.dotsPerMeterX());
    grey.fill(Qt::white);

    QFont font(FontName);
    font.setBold(true);
    font.setPointSizeF(32);
    QSizeF extent = QFontMetricsF(font, &grey).size(Qt::TextSingleLine, Text);
    if (extent.width() <= 0)
        return greyPalette16(grey);
    // The width measured at 32 points is scaled up to the diagonal, shortened to make room for the
    // text's height. With s 1300, width 400 and height 50 this is 32 * 1250 * 1.4142 / 400, or 141
    // after rounding down.
    const double size = std::floor(32 * (s - extent.height()) * std::sqrt(2.0) / extent.width());
    if (size < 1)
        return greyPalette16(grey);
    font.setPointSizeF(std::min(size, 4000.0));
    // Measured again because the centring needs the extent at the final size, which the cap or
    // font rounding can move away from the estimate.
    extent = QFontMetricsF(font, &grey).size(Qt::TextSingleLine, Text);
    const double w = extent.width();
    const double h = extent.height();
    // From the centre, up-left by 5/8 of the height, then down-left by half
    // the width (angles counter-clockwise, y upward).
    const double x =
        s / 2.0 + h * 5 / 8 * std::cos(2.356194490192345) + w / 2 * std::cos(3.9269908169872414);
    const double y =
        s / 2.0 + h * 5 / 8 * std::sin(2.356194490192345) + w / 2 * std::sin(3.9269908169872414);
    const int px = int(std::lround(x));
    const int py = int(std::lround(y));

    QPainter painter(&grey);
    painter.setFont(font);
    painter.setPen(QColor(192, 192, 192));
    painter.setBrush(Qt::NoBrush);
    // The text's top left at (px, s - py), turned 45 degrees counter-clockwise.
    painter.translate(px, s - py);
    // The painter's y axis points down, so a negative angle turns counter-clockwise. The move
    // comes first, which makes the text's top left corner the pivot.
    painter.rotate(-45);
    // drawText places the baseline, so the ascent moves the text down from its top left corner.
    painter.drawText(QPointF(0, QFontMetricsF(font, &grey).ascent()), Text);
    // Drawing is ended before the conversion below reads the pixels.
    painter.end();
    return greyPalette16(grey);
}

bool SaveWaterMarkPng(const QString& Text, const QString& FontName, const TPrnPaper& Paper,
                      const QString& FileName) {
    const QImage image = WaterMarkImage(Text, FontName, Paper);
    if (image.isNull())
        return false;
    const QByteArray bytes = EncodeGrey4Png(image, Grey4Level(255));
    return SaveFileContent(FileName, std::string_view(bytes.constData(), bytes.size()));
}

// Builds a complete header group with the watermark shape behind the text. If no image can be made
// for the page, the group is still returned, with its paragraph but without a shape.
QString TRtfWriter::GetStrBkgWaterMarkText(THeaderType HeaderType, const QString& Text) {
    if (Text.isEmpty())
        return {};
    const QImage image = WaterMarkImage(Text, FFontTitle.Name, FPrnPaper);
    const double a = FPrnPaper.GetWchenInch();
    const double b = FPrnPaper.GetHchenInch();
    const double c = std::min(a, b);
    const QString revision = QString::number(QRandomGenerator::global()->bounded(2147483647));
    // Centres the square in the area left by the margins, relative to column and paragraph. With a
    // 6.5 and b 9 inches, X is 0 and Y is 1.25 inches or 31.75 mm.
    const QString picture =
        GetStrPngImage(image, WatermarkDPI, QColor(Qt::white), (a - c) / 2 * 25.4,
                       (b - c) / 2 * 25.4, false, true, true);
    const QLatin1StringView headerWords[] = {
        QLatin1StringView("\\header"), QLatin1StringView("\\headerl"),
        QLatin1StringView("\\headerr"), QLatin1StringView("\\headerf")};
    // The numeric value of HeaderType is the index, so the enum's order must match the array;
    // values outside 0 to 3 take the nearest end.
    const QLatin1StringView header = headerWords[std::clamp(int(HeaderType), 0, 3)];
    return QLatin1Char('{') + header +
           QLatin1String(" \\ltrpar \\pard\\plain {\\rtlch\\fcs1 \\noproof\\insrsid") + revision +
           QLatin1String(CRLF) + picture + QLatin1String("}{\\rtlch\\fcs1 \\insrsid") + revision +
           QLatin1String(" \\par }}");
}

void TRtfWriter::AddBkgWaterMarkText(const QString& Text) {
    const QString header = GetStrBkgWaterMarkText(htAllPages, Text);
    if (!header.isEmpty())
        WriteLine(header);
    // Without this the next picture would come out as the watermark's cached shape.
    FSameImgNextStr.clear();
}

// Puts the headers into a stream that is already written, before the first group that follows the
// first section's properties. Without such a place nothing changes. The insertion moves the bytes
// behind it, so it belongs outside an open table, whose FLastRowPos is an offset into the same
// stream.
void TRtfWriter::InsertBkgWaterMarkText(const QString& Text) {
    if (FStrStream.isEmpty() || Text.isEmpty())
        return;
    const QByteArray section("\\sectd ");
    const qsizetype sectd = FStrStream.indexOf(section);
    if (sectd < 0)
        return;
    const qsizetype brace = FStrStream.indexOf('{', sectd + section.size());
    if (brace < 0)
        return;
    QString headers =
        QLatin1String(CRLF) + GetStrBkgWaterMarkText(htAllPages, Text) + QLatin1String(CRLF);
    // Cleared between the two headers so that the first-page header carries its own picture data,
    // not the cached shape without it.
    FSameImgNextStr.clear();
    headers += GetStrBkgWaterMarkText(htFirstPages, Text) + QLatin1String(CRLF);
    FSameImgNextStr.clear();
    // The bytes go into the stream without WriteLine, so the text is converted here; toLatin1
    // alone would lose characters outside Latin-1.
    FStrStream.insert(brace, TextToRtfUnicode(headers).toLatin1());
}

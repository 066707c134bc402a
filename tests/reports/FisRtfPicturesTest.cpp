/*
 * Checks how TRtfWriter writes PNG pictures as shapes and how a watermark is drawn, saved and put
 * into a document. The tests compare the RTF text itself or read the picture back: PictureBytes()
 * cuts the hexadecimal digits out of a shape, then PictureOf() decodes them for pixel checks and
 * KindOf() reads the PNG header. A writer keeps its text and a picture cache between calls, so the
 * order of calls within a test matters.
 */
#include "RtfTestSupport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Only the eight signature bytes of a PNG, split over two lines. They cannot be decoded, so tests
// using them compare text alone.
const QStringList SomeHex{QStringLiteral("89504E47"), QStringLiteral("0D0A1A0A")};

// The bits a pixel and the colour type of PNG bytes (from their IHDR), and the
// value of their tRNS chunk (-1 without one).
struct PngKind {
    int bitDepth = 0;
    int colourType = -1;
    int transparent = -1;
};
PngKind KindOf(const QByteArray& png) {
    PngKind kind;
    // Signature (8 bytes), length and name of the first chunk (8) and the IHDR data (13) must be
    // there; otherwise the defaults 0, -1, -1 come back and the expectations fail.
    if (!png.startsWith("\x89PNG\r\n\x1A\n") || png.size() < 8 + 8 + 13)
        return kind;
    // IHDR starts with width and height, 4 bytes each, so the bit depth is byte 24 and the colour
    // type byte 25.
    kind.bitDepth = std::uint8_t(png[8 + 8 + 8]);
    kind.colourType = std::uint8_t(png[8 + 8 + 9]);
    // The chunk's data follows its 4-letter name. For greyscale it is one level, high byte first:
    // 00 0F gives 0 << 8 | 15 = 15.
    const qsizetype trns = png.indexOf("tRNS");
    if (trns > 0)
        kind.transparent = std::uint8_t(png[trns + 4]) << 8 | std::uint8_t(png[trns + 5]);
    return kind;
}

// The picture data of a shape as bytes.
QByteArray PictureBytes(const QString& shape) {
    // The searched text is 10 characters long, so start is the first digit. The data runs to the
    // brace that closes the picture group, and its line breaks are dropped before decoding.
    const qsizetype start = shape.indexOf(QLatin1String("\\pngblip\r\n")) + 10;
    const qsizetype end = shape.indexOf(QLatin1Char('}'), start);
    QString hex = shape.mid(start, end - start);
    hex.remove(QLatin1String("\r\n"));
    return QByteArray::fromHex(hex.toLatin1());
}

// The picture data of a shape, decoded.
QImage PictureOf(const QString& shape) {
    return QImage::fromData(PictureBytes(shape), "PNG");
}

// Looks at every second pixel of every second row, which is enough to find letters. Transparent
// pixels are skipped, since their colour is not seen, and near-white ones from 230 up do not
// count.
bool HasGreyPixels(const QImage& image) {
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qAlpha(image.pixel(x, y)) != 0 && qGray(image.pixel(x, y)) < 230)
                return true;
    return false;
}

} // namespace

TEST(FisRtfPicturesTest, ShapeAndItsCache) {
    TRtfWriter writer = ReportWriter();
    // Left, top, width and height in mm become edges in twips (1440 per inch): 10 gives 567, 10 +
    // 30 gives 2268 and 20 + 40 gives 3402.
    writer.AddPngImage(SomeHex, 10, 20, 30, 40, true, false, true);
    writer.AddPngImage(SomeHex, 50, 50, 10, 10, true, false, true);
    const QList<QByteArray> lines = RtfLines(writer.StrStream());
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0],
              "{\\shp{\\*\\shpinst\\shpleft567\\shptop1134\\shpright2268\\shpbottom3402"
              "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
              "\\shpfblwtxt0\\shpz0 ");
    EXPECT_TRUE(lines[1].endsWith("{\\sp{\\sn pib}{\\sv{\\pict\\pngblip"));
    EXPECT_EQ(lines[2], "89504E47");
    EXPECT_EQ(lines[4], "}}}{\\sp{\\sn pibFlags}{\\sv 0}}{\\sp{\\sn fRecolorFillAsPicture}{\\sv 0}}"
                        "{\\sp{\\sn fUseShapeAnchor}{\\sv 0}}{\\sp{\\sn posrelh}{\\sv 1}}"
                        "{\\sp{\\sn posrelv}{\\sv 1}}{\\sp{\\sn fLine}{\\sv 0}}"
                        "{\\sp{\\sn fBehindDocument}{\\sv 1}}{\\sp{\\sn fLayoutInCell}{\\sv 1}}}}");
    // The second picture repeats the first one's shape without picture data
    // (and without the closing braces of the data's groups).
    EXPECT_EQ(lines[5], lines[0]);
    EXPECT_EQ(lines[6], lines[1].left(lines[1].indexOf("{\\sp{\\sn pib}")));
    EXPECT_EQ("}}}" + lines[7], lines[4]);
    EXPECT_EQ(CountOf(writer.StrStream(), "pngblip"), 1);
    EXPECT_TRUE(RtfBracesBalanced(writer.StrStream()));

    // The cached shape is anchored to the page. The cache is emptied before the same digits are
    // asked for with column and paragraph anchors.
    writer.ClearPictureCache();
    EXPECT_TRUE(writer.GetStrPngImage(SomeHex, 0, 0, 1, 1, false, true, false)
                    .contains(QLatin1String("\\shpbxcolumn\\shpbxignore\\shpbypara")));
}

TEST(FisRtfPicturesTest, ImageBecomesTransparentHexadecimalLines) {
    // Wide enough for several lines of digits. The 2 rows at 96 per inch give 2 / 96 * 1440 = 30
    // twips for the bottom edge.
    QImage image(300, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(1, 1, qRgb(0, 0, 0));
    TRtfWriter writer = ReportWriter();
    const QString shape =
        writer.GetStrPngImage(image, 96, QColor(Qt::white), 0, 0, false, false, false);
    ASSERT_FALSE(shape.isEmpty());
    // 300 dots at 96 per inch: 79.375 mm.
    EXPECT_TRUE(shape.contains(QLatin1String("\\shpright4500\\shpbottom30")));
    // The data in lines of 128 digits, the last one shorter.
    const QStringList lines = shape.split(QLatin1String("\r\n"));
    const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral(".*pngblip"))) + 1;
    const qsizetype tail = lines.indexOf(QRegularExpression(QStringLiteral("^}}}.*")));
    ASSERT_GT(tail, first + 1);
    // Both sides are booleans: a line has 128 digits exactly when it is not the last one before
    // the closing braces.
    for (qsizetype i = first; i < tail; ++i)
        EXPECT_EQ(lines[i].size() == 128, i < tail - 1) << i;
    const QImage back = PictureOf(shape);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(back.pixel(1, 1), qRgba(0, 0, 0, 255));
}

TEST(FisRtfPicturesTest, NothingForMissingPictures) {
    // In turn: no digits, a null image, a resolution of 0 and an empty watermark text. Each must
    // leave the writer empty, without a half-written shape.
    TRtfWriter writer = ReportWriter();
    writer.AddPngImage(QStringList(), 0, 0, 1, 1, false, false, false);
    writer.AddPngImage(QImage(), 96, QColor(Qt::white), 0, 0, false, false, false);
    writer.AddPngImage(QImage(4, 4, QImage::Format_RGB32), 0, QColor(Qt::white), 0, 0, false, false,
                       false);
    writer.AddBkgWaterMarkText(QString());
    EXPECT_TRUE(writer.IsEmpty());
}

TEST(FisRtfPicturesTest, WatermarkPicture) {
    const TPrnPaper paper; // A4, margins 25, 10, 15 and 15 mm
    const QImage image =
        WaterMarkImage(QStringLiteral("DRAFT"), QStringLiteral("DejaVu Sans"), paper);
    // The smaller side inside the margins (175 mm) at 200 dots per inch.
    EXPECT_EQ(image.width(), 1378);
    EXPECT_EQ(image.height(), 1378);
    EXPECT_TRUE(HasGreyPixels(image));
    EXPECT_TRUE(WaterMarkImage(QString(), QStringLiteral("DejaVu Sans"), paper).isNull());

    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("mark.png"));
    ASSERT_TRUE(
        SaveWaterMarkPng(QStringLiteral("DRAFT"), QStringLiteral("DejaVu Sans"), paper, name));
    const QImage saved(name);
    EXPECT_EQ(saved.size(), image.size());
    EXPECT_TRUE(HasGreyPixels(saved));
    EXPECT_EQ(qAlpha(saved.pixel(0, 0)), 0) << "white is transparent";
    // A greyscale PNG of 4 bits a pixel whose level 15, white, is transparent;
    // the document's picture is the same.
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const PngKind kind = KindOf(file.readAll());
    EXPECT_EQ(kind.bitDepth, 4);
    EXPECT_EQ(kind.colourType, 0);
    EXPECT_EQ(kind.transparent, 15);
    TRtfWriter writer = ReportWriter();
    const QString shape =
        writer.GetStrPngImage(image, 200, QColor(Qt::white), 0, 0, false, true, true);
    const PngKind inDocument = KindOf(PictureBytes(shape));
    EXPECT_EQ(inDocument.bitDepth, 4);
    EXPECT_EQ(inDocument.colourType, 0);
    EXPECT_EQ(inDocument.transparent, 15);
    EXPECT_EQ(qAlpha(PictureOf(shape).pixel(0, 0)), 0);
    EXPECT_FALSE(SaveWaterMarkPng(QString(), QStringLiteral("DejaVu Sans"), paper,
                                  folder.filePath(QStringLiteral("none.png"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("none.png"))));
}

TEST(FisRtfPicturesTest, WatermarkInsertedIntoAWrittenDocument) {
    TRtfWriter writer = ReportWriter();
    // Without a section there is no place for the headers, so the text must stay as it was.
    writer.SetText(QStringLiteral("{\\rtf1 no section}"));
    writer.InsertBkgWaterMarkText(QStringLiteral("COPY"));
    EXPECT_EQ(writer.GetText(), QStringLiteral("{\\rtf1 no section}"));

    writer.Clear();
    writer.AddAntet(QStringLiteral("1033"));
    writer.AddFormatPage();
    writer.AddLineText(0, 0, 0, taLeftJustify, QStringLiteral("Body"), false);
    writer.AddFinalPage();
    const QByteArray before = writer.StrStream();
    writer.InsertBkgWaterMarkText(QStringLiteral("COPY"));
    const QByteArray after = writer.StrStream();
    // The ordinary header must come after the section's start and before the first page's header,
    // and both before the body text.
    const qsizetype header = after.indexOf("{\\header \\ltrpar \\pard\\plain {\\rtlch\\fcs1 "
                                           "\\noproof\\insrsid");
    const qsizetype firstPage = after.indexOf("{\\headerf \\ltrpar");
    ASSERT_GT(header, after.indexOf("\\sectd "));
    EXPECT_GT(firstPage, header);
    EXPECT_LT(firstPage, after.indexOf("{\\f3\\cgrid0 Body"));
    // Both headers hold the picture data in full; the second does not rely on the first.
    EXPECT_EQ(CountOf(after, "\\pngblip"), 2);
    EXPECT_EQ(CountOf(after, "WordPictureWatermark2"), 2);
    EXPECT_TRUE(RtfBracesBalanced(after));
    // Inserted as a whole before the first group after the section.
    const qsizetype at = header - 2;
    EXPECT_EQ(after.left(at), before.left(at));
    EXPECT_TRUE(after.endsWith(before.mid(at)));
    EXPECT_EQ(before.at(at), '{');
}

/*
 * Checks that a point or information line stays on one line when its texts contain line breaks.
 * Plane and geographic lists are filled with such texts, written to bytes in each text layout, and
 * then counted, read back or compared with the expected bytes. Reading back matters as much as
 * counting, because a stray break would turn the rest of a name or code into a point of its own.
 * All of it happens in memory, so the lists get empty file names.
 */
#include "CooListTestSupport.h"
#include "FisCoo.h"
#include "FisGeoCoo.h"
#include <TextFileTestSupport.h>

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A name and a code that would each end their line and forge a point after it.
const QString ForgedName = QStringLiteral("P2\r\nFORGED 999.000 999.000 99.000 EVIL");
// Uses a lone LF and a final lone CR, where the name above uses CR LF, so each form of line break
// is tried.
const QString ForgedCode = QStringLiteral("K1\nFORGED2 999 999 99 EVIL\r");

std::unique_ptr<TCoo> PlaneList(int tipFile, QChar sep) {
    return std::make_unique<TCoo>(QString(), sep, tipFile, 0, 3, 3, 3, 3, puMeter, false, false);
}

std::unique_ptr<TGeoCoo> GeoList(QChar sep) {
    return std::make_unique<TGeoCoo>(QString(), true, sep, sep == u';', false, true);
}

// Longitude and height are the same for all points; the tests vary only name, latitude and code.
TRecGeoCoo GeoPoint(const QString& name, double phi, const QString& code) {
    TRecGeoCoo rec;
    rec.DP = name;
    rec.Phi = phi;
    rec.Lam = 25;
    rec.He = 100;
    rec.Cod = code;
    return rec;
}

// Counts only parts between CR LF pairs, and the line end after the last point adds none. A lone
// CR or LF left in a text does not raise the count; the size after reading back covers that case.
int LineCount(const QByteArray& bytes) {
    return int(QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size());
}

// The three text layouts of a plane point list.
struct TextLayout {
    const char* what;
    int tipFile;
    QChar sep;
};
const TextLayout TextLayouts[] = {
    {"delimited", CooTipCsv, u';'},
    {"blank-separated", CooTipBlank, u' '},
    {"tab-separated", CooTipTab, u' '},
};

} // namespace

TEST(PointWritersLineBreaks, EveryWriterKeepsOnePointOnOneLine) {
    for (const TextLayout& layout : TextLayouts) {
        SCOPED_TRACE(layout.what);
        auto plane = PlaneList(layout.tipFile, layout.sep);
        // The forged name sits in the middle and the forged code at the end, so an extra line
        // could appear before a real point as well as after the last.
        Fill(*plane, {CodedPoint("P1", 1, 2, 3, "A"), CodedPoint(ForgedName, 4, 5, 6, "B"),
                      CodedPoint("P3", 7, 8, 9, ForgedCode)});
        QByteArray bytes;
        ASSERT_TRUE(plane->SaveToBytes(bytes, platform::TextEncoding::Utf8NoMark));
        EXPECT_EQ(LineCount(bytes), 3) << bytes.toStdString();
        auto back = PlaneList(layout.tipFile, layout.sep);
        ASSERT_EQ(back->LoadFromBytes(bytes), TCooLoadResult::Loaded);
        ASSERT_EQ(back->Size(), 3) << bytes.toStdString();
        // The x values 4 and 7 show that the second and third records are the real points; a
        // forged one would bring 999.
        EXPECT_EQ(back->GetE(1).x, 4);
        EXPECT_EQ(back->GetE(2).x, 7);

        // The plane list learns of tabs from its file type and is given a blank, while the
        // geographic list has no such type here and needs the tab itself as separator.
        auto geo = GeoList(layout.tipFile == CooTipTab ? QChar(u'\t') : layout.sep);
        // Makes room first, since SetE addresses existing entries.
        geo->setSize(3);
        geo->SetE(0, GeoPoint("G1", 45, "A"));
        geo->SetE(1, GeoPoint(ForgedName, 46, "B"));
        geo->SetE(2, GeoPoint("G3", 47, ForgedCode));
        std::string geoBytes;
        ASSERT_TRUE(geo->FileBytes(platform::TextEncoding::Utf8NoMark, geoBytes));
        const QByteArray geoText = QByteArray::fromStdString(geoBytes);
        EXPECT_EQ(LineCount(geoText), 3) << geoBytes;
        auto geoBack = GeoList(layout.tipFile == CooTipTab ? QChar(u'\t') : layout.sep);
        ASSERT_EQ(geoBack->LoadFromBytes(geoText), TCooLoadResult::Loaded);
        EXPECT_EQ(geoBack->Size(), 3) << geoBytes;
    }
}

TEST(PointWritersLineBreaks, TheProcessedPointsLineIsOneLine) {
    auto list = PlaneList(CooTipCsv, u';');
    Fill(*list, {CodedPoint(ForgedName, 4, 5, 6, ForgedCode)});
    // The record is a copy, so the changed fields reach the list only through SetE below.
    TRecCoo rec = list->GetE(0);
    rec.cod2 = ForgedCode;
    rec.NmBlk = QStringLiteral("BLK\r\nX");
    rec.ValAttr = QStringLiteral("V\nW");
    list->SetE(0, rec);
    const QString line = list->GetLinCooPozProcesata(0);
    EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
    // Thirteen fields mean 12 separators; none of the texts contains one, so the count shows that
    // no field was lost or split.
    EXPECT_EQ(line.split(u'|').size(), 13);
}

// An information line read from a points text file is written back as it was
// read, with the characters the blank-separated readers take for blanks or
// line breaks (tab, VT, FF, NEL, LS, PS); CR and LF, which end a line of these
// files, become blanks in one that came from elsewhere.
TEST(PointWritersLineBreaks, InformationLinesAreWrittenBackAsTheyWereRead) {
    const QString read = QStringLiteral("Survey\t2026\vnorth\f") + QChar(0x85) +
                         QStringLiteral("east") + QChar(0x2028) + QStringLiteral("south") +
                         QChar(0x2029) + QStringLiteral("west");
    const QString otherInfo = QStringLiteral("from\r\nXML\rand\nelsewhere");
    const QByteArray file = TextFileBytes({read}, platform::TextEncoding::Utf8);
    // Each CR and each LF becomes one blank, so the CR LF after "from" leaves two blanks and the
    // single breaks leave one.
    const QByteArray oneLine = TextFileBytes({read, QStringLiteral("from  XML and elsewhere")},
                                             platform::TextEncoding::Utf8);
    TRecCoo other;
    other.codIsInfoLine = true;
    other.InfoLine = otherInfo;
    other.cod1 = InfoLineCode;
    TRecGeoCoo otherGeo;
    otherGeo.codIsInfoLine = true;
    otherGeo.InfoLine = otherInfo;
    otherGeo.Cod = InfoLineCode;
    for (const TextLayout& layout : TextLayouts) {
        SCOPED_TRACE(layout.what);
        auto plane = PlaneList(layout.tipFile, layout.sep);
        // Must precede the load, or the line would not be kept as a record and the size check
        // would fail.
        plane->setRecordInfoLine(true);
        ASSERT_EQ(plane->LoadFromBytes(file), TCooLoadResult::Loaded);
        ASSERT_EQ(plane->Size(), 1);
        EXPECT_EQ(plane->GetE(0).InfoLine, read);
        // Grows the list by one while keeping the line just read, so that one save covers both
        // origins.
        plane->setSize(2);
        plane->SetE(1, other);
        QByteArray bytes;
        // The expected bytes are UTF-8 as in the file loaded, so the default encoding has to
        // follow what was read.
        ASSERT_TRUE(plane->SaveToBytes(bytes, plane->DefaultEncoding()));
        EXPECT_EQ(bytes, oneLine);

        auto geo = GeoList(layout.tipFile == CooTipTab ? QChar(u'\t') : layout.sep);
        geo->setRecordInfoLine(true);
        ASSERT_EQ(geo->LoadFromBytes(file), TCooLoadResult::Loaded);
        ASSERT_EQ(geo->Size(), 1);
        EXPECT_EQ(geo->GetE(0).InfoLine, read);
        geo->setSize(2);
        // The same record in geographic form must give the very same bytes, as an information line
        // has no coordinates or separators to write.
        geo->SetE(1, otherGeo);
        std::string geoBytes;
        ASSERT_TRUE(geo->FileBytes(geo->DefaultEncoding(), geoBytes));
        EXPECT_EQ(QByteArray::fromStdString(geoBytes), oneLine);
    }
}

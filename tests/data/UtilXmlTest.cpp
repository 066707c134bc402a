/*
 * Checks the XML point writer and reader against each other and against hand-written documents,
 * all in memory. Writing goes from the document and its header through the points to Finish;
 * reading goes from Load through OpenXmlPoints to ReadXmlPoint by index. The hand-written inputs
 * cover what the writer would not produce: other versions, foreign elements, broken markup and
 * deep nesting.
 */
#include "UtilXml.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

struct Point {
    QString name;
    double a, b, h;
    QString code;
};

// The last two arguments of WriteXmlPoint are decimals: with -1 the coordinates keep the digits
// they need, with 3 the height is written as 3.000.
QByteArray WritePoints(int kind, TPlainUnits units, const QList<Point>& points) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TXmlPointWriter writer(&buffer);
    writer.NewXmlPointDoc(QStringLiteral("points"), QStringLiteral("1.0"));
    writer.WriteXmlPointsHeader(kind, QStringLiteral("Local"), units);
    for (const Point& p : points)
        writer.WriteXmlPoint(kind, p.name, p.a, p.b, p.h, p.code, -1, 3);
    // XML 1.0 does not allow the character U+0001. The round trip expects exactly as many points
    // as it passed in, so this call must add none and must not make Finish fail.
    writer.WriteXmlPointText(kind, QStringLiteral("\x01"));
    EXPECT_TRUE(writer.Finish());
    return buffer.data();
}

// The buffer lives only as long as this call, so whatever the reader gives later comes from what
// Load has taken in. The data is set before opening because QBuffer ignores setData while it is
// open.
bool LoadBytes(TXmlPointReader& reader, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return reader.Load(&buffer);
}

TEST(UtilXmlTest, EveryKindWritesAndReadsBack) {
    // The commas inside "A,B" and "X,Y" are also the field separator and must come back as part of
    // the text. The heights fit into three decimals, so exact comparison works for 100.125 too.
    const QList<Point> points{{"P1", 45.25, 12.5, 100.125, "TREE"},
                              {"A,B", -1.5, 2.75, -3, "X,Y"},
                              {"P 3", 1e6, 2e-3, 0, "C D"}};
    for (int kind = 0; kind < PointsContentKindCount; ++kind) {
        const QByteArray bytes = WritePoints(kind, puMeter, points);
        TXmlPointReader reader;
        ASSERT_TRUE(LoadBytes(reader, bytes)) << kind;
        EXPECT_TRUE(reader.TestXmlRoot(QStringLiteral("points"), QString(), QStringLiteral("1.0")));
        int count = 0;
        // Starts as true so that the call has to clear it.
        bool incompatible = true;
        ASSERT_TRUE(reader.OpenXmlPoints(kind, puMeter, count, incompatible)) << kind;
        EXPECT_FALSE(incompatible);
        ASSERT_EQ(count, points.size()) << kind;
        for (int i = 0; i < count; ++i) {
            QString name, code;
            double a = 0, b = 0, h = 0;
            ASSERT_TRUE(reader.ReadXmlPoint(puMeter, i, name, a, b, h, code)) << kind << i;
            EXPECT_EQ(name, points[i].name);
            EXPECT_EQ(a, points[i].a);
            EXPECT_EQ(b, points[i].b);
            // Only kind 2 and the kinds from 5 up carry a height; for the others the reader gives
            // 0 although the writer was handed one.
            EXPECT_EQ(h, (kind == 2 || kind >= 5) ? points[i].h : 0) << kind;
            EXPECT_EQ(code, kind == 0 ? QString() : points[i].code) << kind;
        }
    }
}

TEST(UtilXmlTest, HeaderLayout) {
    // The values are written as passed, in the unit the header names: 1 stays 1 with km, and
    // scale_to_meter tells a reader to multiply by 1000. An empty code still leaves its comma.
    const QString text = QString::fromUtf8(WritePoints(5, puKilometer, {{"P", 1, 2, 3, ""}}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<points version=\"1.0\" points_contain=\"name,N,E,H,code\" system_name=\"Local\" "
        "length_units=\"km\" scale_to_meter=\"1000\">")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<pnt>P,1,2,3.000,</pnt>"))) << text.toStdString();
    const QString geo = QString::fromUtf8(WritePoints(0, puMeter, {}));
    EXPECT_FALSE(geo.contains(QStringLiteral("length_units")));
}

TEST(UtilXmlTest, RootVersions) {
    struct Case {
        const char* root;
        bool ok;
    };
    // A version must be a number above 0 and no higher than the supported 1.0, with a small
    // tolerance: 1.0004 passes, 1.001 does not. The root's name is compared with regard to case.
    const Case cases[] = {
        {"<points version=\"1\"/>", true},      {"<points version=\"1.0\"/>", true},
        {"<points version=\"0.5\"/>", true},    {"<points version=\"1.0004\"/>", true},
        {"<points version=\"1.001\"/>", false}, {"<points version=\"2.0\"/>", false},
        {"<points version=\"0\"/>", false},     {"<points/>", false},
        {"<points version=\"x\"/>", false},     {"<Points version=\"1\"/>", false},
    };
    for (const Case& c : cases) {
        TXmlPointReader reader;
        // All these roots load, as they are well formed; only TestXmlRoot turns a version down.
        ASSERT_TRUE(LoadBytes(reader, c.root)) << c.root;
        EXPECT_EQ(reader.TestXmlRoot(QStringLiteral("points"), QString(), QStringLiteral("1.0")),
                  c.ok)
            << c.root;
    }
}

TEST(UtilXmlTest, KindsUnitsAndBadPoints) {
    EXPECT_EQ(XmlKindFromText(QStringLiteral("NAME,N,E,H,CODE")), 5);
    EXPECT_EQ(XmlKindFromText(QStringLiteral("other")), 7);
    TXmlPointReader reader;
    ASSERT_TRUE(LoadBytes(reader, "<points version=\"1\" points_contain=\"NAME,N,E,H,CODE\" "
                                  "length_units=\"KM\"><pnt>P,1.5,2,3,C</pnt><!-- c -->"
                                  "<pnt>bad</pnt><other>Q,1,2,3,C</other></points>"));
    int count = 0;
    bool incompatible = false;
    // The file is of kind 5 and is opened as kind 6, which the reader accepts.
    ASSERT_TRUE(reader.OpenXmlPoints(6, puMeter, count, incompatible));
    // The count takes in all four children of the root, even the comment, so it is an upper bound
    // and the result of each ReadXmlPoint has to be looked at.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(reader.XmlUnitFactor(), 1000);
    QString name, code;
    double a = 0, b = 0, h = 0;
    ASSERT_TRUE(reader.ReadXmlPoint(puMeter, 0, name, a, b, h, code));
    EXPECT_EQ(a, 1500);
    EXPECT_EQ(b, 2000);
    EXPECT_EQ(h, 3000);
    // In turn: the comment, a point with too few fields, an element of another name, and indexes
    // past both ends. A failed read must also clear the values left by the point before.
    for (int index : {1, 2, 3, 4, -1}) {
        EXPECT_FALSE(reader.ReadXmlPoint(puMeter, index, name, a, b, h, code)) << index;
        EXPECT_TRUE(name.isEmpty() && code.isEmpty() && a == 0 && b == 0 && h == 0);
    }
    // Scaling is done per call from the file's unit to the one asked for: 1.5 km gave 1500 in
    // metres and gives 1.5 in kilometres.
    ASSERT_TRUE(reader.ReadXmlPoint(puKilometer, 0, name, a, b, h, code));
    EXPECT_EQ(a, 1.5);

    TXmlPointReader other;
    ASSERT_TRUE(LoadBytes(other, "<points version=\"1\" points_contain=\"x\"/>"));
    // A content text the reader does not know sets incompatible; below, a missing attribute fails
    // as well but resets the flag.
    EXPECT_FALSE(other.OpenXmlPoints(5, puMeter, count, incompatible));
    EXPECT_TRUE(incompatible);
    ASSERT_TRUE(LoadBytes(other, "<points version=\"1\"/>"));
    EXPECT_FALSE(other.OpenXmlPoints(7, puMeter, count, incompatible));
    EXPECT_FALSE(incompatible);
    EXPECT_FALSE(other.ReadXmlPoint(puMeter, 0, name, a, b, h, code));
}

// The escaped bytes are the Greek letters phi and lambda in UTF-8. The file's km applies to the
// height alone, so 2 becomes 2000 m while 45.5 and 12.25 stay as they are.
TEST(UtilXmlTest, GeographicAnglesAreNeverScaled) {
    TXmlPointReader reader;
    ASSERT_TRUE(LoadBytes(reader, "<points version=\"1\" points_contain=\"name,\xCF\x86,\xCE\xBB,"
                                  "h,code\" length_units=\"km\"><pnt>G,45.5,12.25,2,C</pnt>"
                                  "</points>"));
    int count = 0;
    bool incompatible = false;
    ASSERT_TRUE(reader.OpenXmlPoints(1, puMeter, count, incompatible));
    QString name, code;
    double lat = 0, lon = 0, h = 0;
    ASSERT_TRUE(reader.ReadXmlPoint(puMeter, 0, name, lat, lon, h, code));
    EXPECT_EQ(lat, 45.5);
    EXPECT_EQ(lon, 12.25);
    EXPECT_EQ(h, 2000);
}

TEST(UtilXmlTest, MalformedInputFails) {
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("<points version=\"1\">"),
          QByteArray("\x00\xff\xfe garbage", 12),
          QByteArray("<points version=\"1\"><pnt>a</points>"), QByteArray("just text")}) {
        TXmlPointReader reader;
        EXPECT_FALSE(LoadBytes(reader, bytes));
        // Both start with values the failed open must not leave in place of a count of 0.
        int count = 1;
        bool incompatible = true;
        EXPECT_FALSE(reader.OpenXmlPoints(7, puMeter, count, incompatible));
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(reader.TestXmlRoot(QStringLiteral("points"), QString(), QString()));
    }
}

// The root is level 1 and the point level 2, so depth - 2 nested elements reach the depth asked
// for. Nested(4) puts two inside the point, whose whole text is then "P,11,2".
QByteArray Nested(int depth) {
    QByteArray bytes("<points version=\"1.0\" points_contain=\"name,N,E,code\"><pnt>P,");
    for (int level = 2; level < depth; ++level)
        bytes += "<a>1";
    bytes += ",2";
    for (int level = 2; level < depth; ++level)
        bytes += "</a>";
    return bytes + "</pnt></points>";
}

TEST(UtilXmlTest, NestingDeeperThanTheLimitIsMalformed) {
    // The last input turns 180000 letters into 60000 open tags, far more than a reader recursing
    // without a limit could be sure to have stack for.
    const struct {
        const char* name;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"at the limit", Nested(TXmlPointReader::MaxDepth), true},
        {"one deeper", Nested(TXmlPointReader::MaxDepth + 1), false},
        {"never closed", "<p><q>" + QByteArray(60000 * 3, 'a').replace("aaa", "<a>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXmlPointReader reader;
        EXPECT_EQ(LoadBytes(reader, c.bytes), c.loads);
        int count = 0;
        bool incompatible = false;
        EXPECT_EQ(reader.OpenXmlPoints(3, puMeter, count, incompatible), c.loads);
        if (!c.loads)
            continue;
        // The texts of nested elements belong to the point.
        QString text;
        ASSERT_TRUE(reader.ReadXmlPointText(0, text));
        EXPECT_EQ(text, "P," + QString(TXmlPointReader::MaxDepth - 2, u'1') + ",2");
    }
}

} // namespace

/*
 * Checks what a point list does as a whole: writing its processed-points file, translating codes,
 * measuring its extent, removing coincident points and sorting by name. Tables of small cases pin
 * the edges; for removal and for the sort keys, seeded random data also goes through a plain,
 * slower model written here, and both results must agree exactly. The cancellation tests fix what
 * a stopped call leaves in the list. Report widths land in globals that outlive the list, and
 * MaxLenDP carries over from one call to the next.
 */
#include "FisCod.h"
#include "FisCoo.h"

#include "CooListTestSupport.h"
#include "FctStrEdit.h"
#include "FctStrMessages.h"
#include "FloatSpecials.h"
#include "NaturalOrder.h"
#include "TempProgramFolder.h"
#include <TextFileTestSupport.h>

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>

namespace {

// Fields not named here keep the defaults of TRecCoo. With on = false the record counts as already
// removed before the call under test.
TRecCoo ProcessPoint(const QString& name, double x, double y, double z, bool on = true) {
    TRecCoo rec;
    rec.dp = name;
    rec.x = x;
    rec.y = y;
    rec.z = z;
    rec.codOn = on;
    return rec;
}

// Copies the list out record by record, so that its content can be compared after the list itself
// is gone or has changed.
std::vector<TRecCoo> Records(const TCoo& list) {
    std::vector<TRecCoo> records;
    for (int i = 0; i < list.Size(); ++i)
        records.push_back(list.GetE(i));
    return records;
}

QStringList Names(const TCoo& list) {
    QStringList names;
    for (int i = 0; i < list.Size(); ++i)
        names << list.GetE(i).dp;
    return names;
}

} // namespace

// The processed-points file

TEST(FisCooProcessProcessedPointsFile, LineFieldsAndTextsWithoutTheSeparator) {
    // The fields are parted by | although the list is built with ';', and a | inside a text
    // becomes a hyphen, so that each line splits into exactly thirteen fields. The expected lines
    // carry two decimals for x and y and three for z, xs and ys.
    TCoo list(QString(), u';', CooTipCsv, 0, 2, 2, 3, 3, puMeter, false, false);
    TRecCoo plain = ProcessPoint(QStringLiteral("P1"), 1.5, -2.25, 100.125);
    plain.cod1 = QStringLiteral("AX|1");
    plain.cod2 = QStringLiteral("Axis|one");
    plain.xs = 1.25;
    plain.ys = 3;
    TRecCoo symbol = ProcessPoint(QStringLiteral("A|B 2"), 0, 0, 0);
    // This name comes out in quotes, as does the one holding the list's own ';', while P1 stays
    // bare. codSuprap turns the N of the seventh field into D.
    symbol.codSuprap = true;
    symbol.NmBlk = QStringLiteral("TREE|1");
    symbol.NmShp = QStringLiteral("S|H");
    symbol.SymbScale = 0.5;
    symbol.ValAttr = QStringLiteral("v|a");
    TRecCoo quoted = ProcessPoint(QStringLiteral("x;y"), 0, 0, 0);
    quoted.NmShp = QStringLiteral("SH");
    quoted.SymbScale = 2;
    Fill(list, {plain, symbol, quoted});
    EXPECT_EQ(list.GetLinCooPozProcesata(0),
              QStringLiteral("P1|1.50|-2.25|100.125|AX-1|Axis-one|N|1.250|3.000||||"));
    EXPECT_EQ(list.GetLinCooPozProcesata(1),
              QStringLiteral("\"A-B 2\"|0.00|0.00|0.000|||D|0.000|0.000|TREE-1|S-H|"
                             "0.500000000000000|v-a"));
    EXPECT_EQ(list.GetLinCooPozProcesata(2),
              QStringLiteral("\"x;y\"|0.00|0.00|0.000|||N|0.000|0.000||SH|2.000000000000000|"));
}

TEST(FisCooProcessProcessedPointsFile, WrittenInTheListEncodingWithProgress) {
    TempProgramFolder folder;
    TCoo list;
    ProgressLog log;
    log.Attach(list);
    EXPECT_TRUE(list.SaveToPozProcFile()); // no name: nothing happens
    // A name of blanks counts as no name: the call still returns true and reports no progress.
    list.setFileName(QStringLiteral("   "));
    EXPECT_TRUE(list.SaveToPozProcFile());
    EXPECT_TRUE(log.reports.empty());

    const QString fileName = folder.filePath(QStringLiteral("points.txt"));
    list.setFileName(fileName);
    ASSERT_TRUE(list.SaveToPozProcFile());
    // An empty list still creates the file, holding just the UTF-16LE byte order mark FF FE, and
    // reports no progress, not even a start.
    EXPECT_TRUE(log.reports.empty());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xFF\xFE"));
    file.close();

    Fill(list,
         {ProcessPoint(QStringLiteral("1"), 1, 2, 3), ProcessPoint(QStringLiteral("2"), 4, 5, 6)});
    ASSERT_TRUE(list.SaveToPozProcFile());
    EXPECT_EQ(log.reports.front().first, psStarting);
    EXPECT_TRUE(log.Ended());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              TextFileBytes({list.GetLinCooPozProcesata(0), list.GetLinCooPozProcesata(1)},
                            platform::TextEncoding::Utf16LE));
    file.close();

    // The folder "missing" does not exist, so the file cannot be created and the call must return
    // false.
    list.setFileName(folder.filePath(QStringLiteral("missing/points.txt")));
    EXPECT_FALSE(list.SaveToPozProcFile());
}

// Codes and the report maxima

TEST(FisCooProcessCodeTranslation, TranslatesCodesAndMeasuresTheReportColumns) {
    TempProgramFolder folder;
    TCodTable table;
    // Each line of the code file holds a code, its translation and its degree; AX gives Axis with
    // degree 2.
    ASSERT_EQ(table.LoadCodFile(folder.writeFile(
                  QStringLiteral("c.cod"),
                  TextFileBytes({QStringLiteral("AX=Axis=2"), QStringLiteral("K=Kerb=5")},
                                platform::TextEncoding::Utf16LE))),
              CodFileLoaded);
    struct Case {
        std::vector<TRecCoo> records;
        int nrCifXY, nrCifZ;
    };
    // The counts are the digits before the decimal point, without sign, of the largest value:
    // 512345.678 gives 6, -7000.5 gives 4 and 99.9 gives 2. A value below 1, such as 0.5, gives 0.
    // NrCifXY covers x and y together.
    const Case cases[] = {
        {{ProcessPoint(QStringLiteral("1"), 512345.678, 12, 0.5)}, 6, 0},
        {{ProcessPoint(QStringLiteral("1"), -5000, -7000.5, -12)}, 4, 2},
        {{ProcessPoint(QStringLiteral("1"), 0.5, -0.5, 99.9)}, 0, 2},
        // A coordinate that is no finite number does not count.
        {{ProcessPoint(QStringLiteral("1"), Inf, 12.5, NaN),
          ProcessPoint(QStringLiteral("2"), NaN, 3, 100)},
         2,
         3},
    };
    for (const Case& c : cases) {
        TCoo list;
        Fill(list, c.records);
        list.TradCodAndSetMinMaxChar(table);
        // The results arrive in globals, not in the list, so each call overwrites those of the
        // call before.
        EXPECT_EQ(NrCifXY, c.nrCifXY);
        EXPECT_EQ(NrCifZ, c.nrCifZ);
    }

    TCoo list;
    TRecCoo axis = ProcessPoint(QStringLiteral("P100"), 1, 1, 1);
    axis.cod1 = QStringLiteral("AX K");
    TRecCoo unknown = ProcessPoint(QStringLiteral("Q"), 1, 1, 1);
    unknown.cod1 = QStringLiteral("ZZZ");
    Fill(list, {axis, unknown});
    // MaxLenDP is raised by a call but not lowered, so the caller decides where it starts: from 9
    // it stays 9, from 0 it becomes 4, the length of P100. MaxLenCod starts afresh each time,
    // which is why the empty list below brings it to 0.
    MaxLenDP = 9;
    list.TradCodAndSetMinMaxChar(table);
    // The codes in cod1 are parted by blanks, translated one by one and joined with a hyphen. The
    // record gets degree 2, that of AX, and not the 5 of K.
    EXPECT_EQ(list.GetE(0).cod2, QStringLiteral("Axis-Kerb"));
    EXPECT_EQ(list.GetE(0).gcod, 2);
    // A code the table does not know is carried over unchanged.
    EXPECT_EQ(list.GetE(1).cod2, QStringLiteral("ZZZ"));
    EXPECT_EQ(list.GetE(1).gcod, 5); // the highest degree of the table
    EXPECT_EQ(MaxLenCod, 9);
    EXPECT_EQ(MaxLenDP, 9); // kept: longer than every name
    MaxLenDP = 0;
    list.TradCodAndSetMinMaxChar(table);
    EXPECT_EQ(MaxLenDP, 4);

    TCoo empty;
    empty.TradCodAndSetMinMaxChar(table);
    EXPECT_EQ(MaxLenCod, 0);
    EXPECT_EQ(NrCifXY, 0);
    EXPECT_EQ(MaxLenDP, 4);
    // The global outlives this test; left at 4 it would be the starting width for whatever runs
    // next in the program.
    MaxLenDP = 0;
}

TEST(FisCooProcessPointExtent, OverAllRecords) {
    TCoo list;
    // Starting from 1 shows that an empty list writes zeros into all four arguments instead of
    // leaving them as they were.
    double x0 = 1, y0 = 1, x1 = 1, y1 = 1;
    list.GetMinMax(x0, y0, x1, y1);
    EXPECT_EQ((std::vector<double>{x0, y0, x1, y1}), (std::vector<double>{0, 0, 0, 0}));
    // The extremes are spread over two records: the first gives the lowest y and the highest x,
    // the second the lowest x and the highest y. Taking any one record as the answer would fail.
    Fill(list,
         {ProcessPoint(QStringLiteral("1"), 5, -2, 0), ProcessPoint(QStringLiteral("2"), -3, 7, 0),
          ProcessPoint(QStringLiteral("3"), 4, 1, 0)});
    list.GetMinMax(x0, y0, x1, y1);
    EXPECT_EQ((std::vector<double>{x0, y0, x1, y1}), (std::vector<double>{-3, -2, 5, 7}));
}

// Coincident points

namespace {

// What one run leaves and what it reports. There is one caption for each removal, in order, so
// equal captions also mean equal numbers of removals.
struct Removal {
    std::vector<TRecCoo> kept;
    QStringList captions;
};

// Runs the list's own removal on a copy of the records. The callback must receive the address of
// the list as its sender, and its captions are gathered for comparison with the model below.
Removal RunElim(const std::vector<TRecCoo>& records, double dmin, bool testNames) {
    TCoo list;
    Fill(list, records);
    Removal result;
    list.ElimPcteComune(dmin, testNames, QStringLiteral("Removed ..."),
                        [&](const void* sender, const QString& caption) {
                            EXPECT_EQ(sender, &list);
                            result.captions << caption;
                        });
    result.kept = Records(list);
    return result;
}

// Every pair compared, in list order.
Removal QuadraticElim(std::vector<TRecCoo> records, double dmin, bool testNames) {
    // The model for ElimPcteComune: a record still on switches off each later one that lies closer
    // than dmin on all three axes, so the first of a group stays. The axes are tested separately;
    // no distance is computed.
    Removal result;
    int removed = 0;
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for an empty
    // vector.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        // A record switched off earlier removes no others. With x at 0, 0.0008 and 0.0016 and dmin
        // 0.001, the first removes the second, and the third stays since it is 0.0016 from the
        // first.
        if (!records[i].codOn)
            continue;
        for (std::size_t j = i + 1; j < records.size(); ++j) {
            const TRecCoo& a = records[i];
            TRecCoo& b = records[j];
            // The comparison is strict, so points exactly dmin apart both stay. Coordinates that
            // are not finite never match: a difference with NaN, or of two equal infinities, is
            // NaN, and every < with NaN is false.
            if (b.codOn && std::fabs(a.x - b.x) < dmin && std::fabs(a.y - b.y) < dmin &&
                std::fabs(a.z - b.z) < dmin && (!testNames || a.dp == b.dp)) {
                b.codOn = false;
                ++removed;
                result.captions << FillPlaceholder(QStringLiteral("Removed ..."),
                                                   QString::number(removed));
            }
        }
    }
    // Records that were off from the start leave the list only when this run removes something;
    // otherwise the list stays untouched, with them in it.
    if (removed > 0)
        std::erase_if(records, [](const TRecCoo& rec) { return !rec.codOn; });
    result.kept = records;
    return result;
}

// Bitwise equality, so that not-a-number coordinates compare equal.
bool SameRecords(const std::vector<TRecCoo>& a, const std::vector<TRecCoo>& b) {
    // Comparing bytes also tells 0.0 from -0.0, which == would not. Just the name, the coordinates
    // and codOn are compared.
    const auto same = [](double u, double v) { return std::memcmp(&u, &v, sizeof u) == 0; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].dp != b[i].dp || !same(a[i].x, b[i].x) || !same(a[i].y, b[i].y) ||
            !same(a[i].z, b[i].z) || a[i].codOn != b[i].codOn)
            return false;
    }
    return true;
}

// Points in clusters about a few centres, many within a few Dmin of each
// other, with few names, a few removed beforehand and a few that are not
// finite; the clusters lie about (offset, offset), where a large offset
// rounds the coordinates to steps near Dmin.
std::vector<TRecCoo> ClusteredPoints(std::mt19937& random, int count, double dmin,
                                     double offset = 0) {
    // Both ends of the range count: 1000 points share 126 centres, about eight points each.
    std::uniform_int_distribution<int> centre(0, count / 8);
    std::uniform_real_distribution<double> jitter(-2 * dmin, 2 * dmin);
    std::uniform_int_distribution<int> name(0, 3);
    std::uniform_int_distribution<int> odd(0, 99);
    // With an infinite dmin the products below would become infinite or NaN, so the centres then
    // stand 1 apart and no jitter is added.
    const double spread = std::isfinite(dmin) ? dmin * 20 : 1;
    std::vector<TRecCoo> records;
    for (int k = 0; k < count; ++k) {
        // The centres form a grid seven wide: c = 16 lies in column 2, row 2 and at height 1,
        // which for dmin 0.001 is (0.04, 0.04, 0.02) from the offset. Centres are 20 dmin apart
        // and jitter reaches 2 dmin, so without a large offset separate clusters do not touch.
        const int c = centre(random);
        const double jx = std::isfinite(dmin) ? jitter(random) : 0;
        const double jy = std::isfinite(dmin) ? jitter(random) : 0;
        TRecCoo rec =
            ProcessPoint(QString(QChar(u'A' + name(random))), offset + c % 7 * spread + jx,
                         offset + c / 7 * spread + jy, (c % 3) * spread);
        // One draw decides between four rare cases, each about one record in a hundred: removed
        // beforehand, or one coordinate that is not finite.
        const int kind = odd(random);
        rec.codOn = kind != 0;
        if (kind == 1)
            rec.x = NaN;
        if (kind == 2)
            rec.y = Inf;
        if (kind == 3)
            rec.z = -Inf;
        records.push_back(rec);
    }
    return records;
}

// Points spread thinly over a square, as in a survey, about (offset,
// offset): every fourth repeats an earlier one within 2 Dmin, often under
// its name, and chains of points about Dmin apart run along x and y; a few
// removed beforehand or not finite.
std::vector<TRecCoo> SpreadPoints(std::mt19937& random, int count, double dmin, double offset = 0) {
    // The square grows with the number of points: 2000 points with dmin 0.001 are spread over a
    // side of 60, which leaves chance neighbours rare. Heights cover a hundredth of that.
    std::uniform_real_distribution<double> place(0, count * dmin * 30);
    std::uniform_real_distribution<double> jitter(-2 * dmin, 2 * dmin);
    std::uniform_int_distribution<int> odd(0, 99);
    std::vector<TRecCoo> records;
    for (int k = 0; k < count; ++k) {
        TRecCoo rec = ProcessPoint(QString::number(k % 50), offset + place(random),
                                   offset + place(random), place(random) / 100);
        if (k % 4 == 3) {
            // The first copy is made at k = 3, when three records exist, so the remainder is never
            // taken by zero. Copies move up to 2 dmin in x and y but at most dmin in z, so some
            // fall inside the limit and some outside.
            rec = records[std::size_t(random()) % records.size()];
            rec.x += jitter(random);
            rec.y += jitter(random);
            rec.z += jitter(random) / 2;
            // About three in ten copies get a changed name, so they coincide by position but must
            // stay when names are tested.
            if (odd(random) < 30)
                rec.dp += u'b';
        } else if (k % 16 == 5) {
            // Repeats the record just before it, moved by 0.9 dmin and so just inside the limit: k
            // = 5 moves x, k = 21 moves y.
            rec = records.back();
            (k % 32 == 5 ? rec.x : rec.y) += dmin * 0.9;
        }
        const int kind = odd(random);
        // Set anew for copies too, so a copy of a removed record is usually on again. A coordinate
        // that is not finite is copied along.
        rec.codOn = kind != 0;
        if (kind == 1)
            rec.y = NaN;
        records.push_back(rec);
    }
    return records;
}

} // namespace

TEST(FisCooProcessCoincidentPoints, EdgeCases) {
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    struct Case {
        const char* what;
        std::vector<TRecCoo> records;
        double dmin;
        bool testNames;
        QStringList kept;
    };
    // The infinite Dmin still leaves out the point at Inf, since its difference from a finite one
    // is Inf and not below Inf, while 2e300 is. In the tiny Dmin case 1e15 + 0.125 is the very
    // next double after 1e15, the closest a different point can be.
    const Case cases[] = {
        {"closer than Dmin in x, y and z",
         {ProcessPoint(a, 10, 10, 10), ProcessPoint(b, 10.0005, 10.0005, 10.0005)},
         0.001,
         false,
         {a}},
        {"Dmin apart in x is not close",
         {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 0.001, 0, 0)},
         0.001,
         false,
         {a, b}},
        {"Dmin apart in z is not close",
         {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 0, 0, 0.001)},
         0.001,
         false,
         {a, b}},
        {"names differ", {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 0, 0, 0)}, 0.001, true, {a, b}},
        {"names equal",
         {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 0, 0, 0), ProcessPoint(a, 0, 0, 0)},
         0.001,
         true,
         {a, b}},
        {"nothing close keeps the points removed before",
         {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 1, 0, 0, false)},
         0.001,
         false,
         {a, b}},
        {"a removal drops the points removed before",
         {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 5, 0, 0, false), ProcessPoint(a, 0, 0, 0)},
         0.001,
         false,
         {a}},
        {"a removed point removes no others",
         {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 0.0008, 0, 0), ProcessPoint(a, 0.0016, 0, 0)},
         0.001,
         false,
         {a, a}},
        {"not-a-number points stay",
         {ProcessPoint(a, NaN, 0, 0), ProcessPoint(b, NaN, 0, 0)},
         0.001,
         false,
         {a, b}},
        {"infinite points stay",
         {ProcessPoint(a, Inf, 0, 0), ProcessPoint(b, Inf, 0, 0)},
         Inf,
         false,
         {a, b}},
        {"infinite Dmin joins every finite point",
         {ProcessPoint(a, -1e300, 0, 0), ProcessPoint(b, 1e300, 5, 0), ProcessPoint(a, Inf, 0, 0)},
         Inf,
         false,
         {a, a}},
        {"tiny Dmin joins only equal points",
         {ProcessPoint(a, 1e15, -1e15, 0), ProcessPoint(b, 1e15, -1e15, 0),
          ProcessPoint(a, 1e15 + 0.125, -1e15, 0)},
         1e-300,
         false,
         {a, a}},
        {"Dmin 0 joins nothing",
         {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 0, 0, 0)},
         0,
         false,
         {a, b}},
        {"Dmin NaN joins nothing",
         {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 0, 0, 0)},
         NaN,
         false,
         {a, b}},
    };
    for (const Case& c : cases) {
        const Removal removal = RunElim(c.records, c.dmin, c.testNames);
        QStringList kept;
        for (const TRecCoo& rec : removal.kept)
            kept << rec.dp;
        EXPECT_EQ(kept, c.kept) << c.what;
    }

    TCoo list;
    // The points are 0.004 apart, within 0.01. The call gets neither a caption text nor a callback
    // and must remove B all the same.
    Fill(list, {ProcessPoint(a, 0, 0, 0), ProcessPoint(b, 0.004, 0, 0)});
    list.ElimPcteComune(2, false, QString(), nullptr); // Dmin 0.01
    EXPECT_EQ(Names(list), QStringList{a});
}

TEST(FisCooProcessCoincidentPoints, SameResultAsComparingEveryPair) {
    // The fixed seed makes each run draw the same lists, so a failure can be repeated. A new draw
    // anywhere in this test changes all lists after it.
    std::mt19937 random(20261213);
    const double dmins[] = {0.001, 0.5, 1e-300, 1e300, Inf};
    for (const double dmin : dmins) {
        for (const bool testNames : {false, true}) {
            for (int round = 0; round < 3; ++round) {
                const std::vector<TRecCoo> records = ClusteredPoints(random, 1000, dmin);
                const Removal expected = QuadraticElim(records, dmin, testNames);
                const Removal removal = RunElim(records, dmin, testNames);
                ASSERT_TRUE(SameRecords(removal.kept, expected.kept))
                    << "Dmin " << dmin << " names " << testNames;
                ASSERT_EQ(removal.captions, expected.captions);
                // Two results that remove nothing would agree as well, so the data must prove that
                // it holds enough close pairs.
                if (round == 0 && std::isfinite(dmin) && dmin < 1) {
                    EXPECT_GT(expected.captions.size(), 100); // rich in coincident points
                }
            }
        }
    }
    // Far from the origin, where the cells of close points may lie two apart;
    // points in few dense clusters and points spread thinly.
    for (const double offset : {0.0, 1e11, 3e12, 1e13, 5e15}) {
        // Neighbouring doubles are about 0.0005 apart at 3e12, 0.002 at 1e13 and 1 at 5e15. From
        // 1e13 on, x and y are therefore within Dmin 0.001 only when they round to the same value.
        for (const bool testNames : {false, true}) {
            for (const bool spread : {false, true}) {
                const std::vector<TRecCoo> records =
                    spread ? SpreadPoints(random, 2000, 0.001, offset)
                           : ClusteredPoints(random, 1000, 0.001, offset);
                const Removal expected = QuadraticElim(records, 0.001, testNames);
                const Removal removal = RunElim(records, 0.001, testNames);
                ASSERT_TRUE(SameRecords(removal.kept, expected.kept))
                    << "offset " << offset << " names " << testNames << " spread " << spread;
                ASSERT_EQ(removal.captions, expected.captions);
                if (spread && offset == 0) {
                    EXPECT_GT(expected.captions.size(), 200); // rich in coincident points
                }
            }
        }
    }
}

// Many points on one spot, as a file of unmeasured points at 0, 0, 0: the
// first of each name stays, in time and memory that grow with the points.
TEST(FisCooProcessCoincidentPoints, ManyPointsOnOneSpot) {
    // Names cycle through 0, 1 and 2 and y alternates between 0 and 0.0001, so every pair is
    // within 0.001. One record stays without the name test and three with it, which leaves 59999
    // or 59997 captions.
    std::vector<TRecCoo> records;
    for (int i = 0; i < 60000; ++i)
        records.push_back(ProcessPoint(QString::number(i % 3), 0, i % 2 * 0.0001, 0));
    for (const bool testNames : {false, true}) {
        const Removal removal = RunElim(records, 0.001, testNames);
        ASSERT_EQ(removal.kept.size(), testNames ? 3u : 1u);
        EXPECT_EQ(removal.captions.size(), records.size() - removal.kept.size());
    }
}

TEST(FisCooProcessCoincidentPoints, CancelledFromAnotherThreadRemovesNothing) {
    std::vector<TRecCoo> records;
    // The integer division puts records 0 and 1 at x = 0, 2 and 3 at x = 1 and so on; neighbouring
    // pairs are 1 apart, beyond the Dmin of 0.5.
    for (int i = 0; i < 1000; ++i)
        records.push_back(ProcessPoint(QString::number(i), i / 2, 0, 0)); // pairs coincide
    TCoo list;
    Fill(list, records);
    ProgressLog log;
    // A stopped call does not shrink the list, but the marks made up to then remain: record 1 is
    // already off, while record 999, the second of the last pair, has not been reached.
    CancelAtFirstStep(list, [&] { list.ElimPcteComune(0.5, false, QString(), nullptr); });
    EXPECT_EQ(list.Size(), 1000);
    EXPECT_TRUE(list.GetE(0).codOn);
    EXPECT_FALSE(list.GetE(1).codOn); // found before the cancellation
    EXPECT_TRUE(list.GetE(999).codOn);

    log.Attach(list);
    // The request to stop has to be cleared before the list can run again. The second call then
    // drops the records marked by the first along with its own, leaving one of each of the 500
    // pairs.
    list.setTerminated(false);
    list.ElimPcteComune(0.5, false, QString(), nullptr);
    EXPECT_EQ(list.Size(), 500);
    EXPECT_TRUE(log.Ended());
}

// Natural order

TEST(FisCooProcessNaturalNameOrder, LastNumberComparedByValue) {
    struct Case {
        QStringList names, sorted;
    };
    // Names that begin with text come first, then those that begin with their number, then the
    // empty name. Just the last number counts by value: B10a precedes B1x1 because the latter's
    // text is B1x, with 1 as its number.
    const Case cases[] = {
        {{"P10", "P2", "2", "A", "10", ""}, {"A", "P2", "P10", "2", "10", ""}},
        {{"B2a", "B10a", "B2", "A99", "B1x1"}, {"A99", "B2", "B2a", "B10a", "B1x1"}},
        {{"7", " 3 ", "12b", "12a"}, {" 3 ", "7", "12a", "12b"}},
        // Numbers padded to the longest name, which may be very long.
        {{"Q" + QString(100000, u'a') + "7", "P10", "P9", "10"},
         {"P9", "P10", "Q" + QString(100000, u'a') + "7", "10"}},
    };
    for (const Case& c : cases) {
        TCoo list;
        std::vector<TRecCoo> records;
        for (const QString& name : c.names)
            records.push_back(ProcessPoint(name, 0, 0, 0));
        Fill(list, records);
        ProgressLog log;
        log.Attach(list);
        list.ReordoneazaPcte();
        EXPECT_EQ(Names(list), c.sorted);
        EXPECT_TRUE(log.Ended());
    }
    // With nothing to sort there is no progress at all, neither a start nor an end.
    TCoo empty;
    ProgressLog log;
    log.Attach(empty);
    empty.ReordoneazaPcte();
    EXPECT_TRUE(log.reports.empty());
}

TEST(FisCooProcessNaturalNameOrder, RecordsMoveWithTheirNamesAndCancellationKeepsTheOrder) {
    std::vector<TRecCoo> records;
    // 7919 shares no factor with 10000, so the products run through every remainder once and each
    // name from P0 to P9999 occurs exactly once. x keeps the old position i, from which the name
    // can be worked out again.
    for (int i = 0; i < 10000; ++i)
        records.push_back(ProcessPoint(QStringLiteral("P%1").arg((i * 7919) % 10000), i, 0, 0));
    TCoo list;
    Fill(list, records);
    list.ReordoneazaPcte();
    for (int i = 0; i < list.Size(); ++i) {
        const TRecCoo rec = list.GetE(i);
        ASSERT_EQ(rec.dp, QStringLiteral("P%1").arg(i));
        // Multiplying the old position by 7919 must give the number in the name, which fails if
        // names were sorted without the rest of their records.
        ASSERT_EQ(int(rec.x) * 7919 % 10000, i);
    }

    // Filled again in the scrambled order, since the finished sort above would hide a partial
    // reordering.
    Fill(list, records);
    CancelAtFirstStep(list, [&] { list.ReordoneazaPcte(); });
    EXPECT_TRUE(SameRecords(Records(list), records));
}

namespace {

// The key as composed from SplitTextNumber.
QString ComposedKey(const QString& name, int nameLength) {
    // The slow model for NaturalSortKeys: text, number padded with zeros, rest. With length 9 the
    // name "12" becomes the unit 0xDBFE followed by 000000012, so comparing units also compares
    // the numbers by value.
    QString prefix, number, suffix;
    SplitTextNumber(name, prefix, number, suffix);
    if (prefix.isEmpty())
        prefix = QChar(number.isEmpty() ? 0xDBFF : 0xDBFE);
    if (!number.isEmpty())
        number = QString(std::max<qsizetype>(0, nameLength - number.size()), u'0') + number;
    return prefix + number + suffix;
}

} // namespace

TEST(FisCooProcessNaturalNameOrder, KeysAndTheirOrderAgainstAPlainSort) {
    const QString arabicThree = QString(QChar(0x0663));
    const QStringList tricky = {"",
                                "   ",
                                "P1 2",
                                " A ",
                                "12",
                                "a1b2c",
                                "x 7 y",
                                "P007a",
                                "abc",
                                "  5  ",
                                arabicThree + "4",
                                "P" + arabicThree};
    // The padding length must be at least that of the longest number; 9 exceeds the length of
    // every name in the list.
    NaturalSortKeys trickyKeys(9);
    for (const QString& name : tricky)
        trickyKeys.Add(name);
    for (int i = 0; i < tricky.size(); ++i)
        EXPECT_EQ(trickyKeys.Key(i), ComposedKey(tricky[i], 9)) << tricky[i].toStdString();

    // Random names over a few characters, digits and blanks; the last round
    // pads every number to thousands of zeros.
    std::mt19937 random(7);
    // Includes a digit outside ASCII and 0xFFFF, the highest unit, which ranks even above the two
    // units put in front of names without text.
    const QChar alphabet[] = {u'0', u'1', u'9', u'a', u'P', u' ', QChar(0x0660), QChar(0xFFFF)};
    for (const int extraLength : {0, 0, 1000}) {
        QStringList names;
        // With 0 the padding becomes the length of the longest name drawn, at most 8. The repeated
        // 0 gives a second set of names, as the generator runs on.
        int nameLength = extraLength;
        for (int k = 0; k < 2000; ++k) {
            QString name;
            for (int n = int(random() % 9); n > 0; --n)
                name += alphabet[random() % std::size(alphabet)];
            nameLength = std::max(nameLength, int(name.size()));
            names << name;
        }
        // Built only after all names are drawn, because the padding length has to be known before
        // the first key is added.
        NaturalSortKeys keys(nameLength);
        std::vector<QString> composed;
        for (const QString& name : names) {
            keys.Add(name);
            composed.push_back(ComposedKey(name, nameLength));
        }
        std::vector<int> expected(composed.size());
        // Sorting positions instead of keys gives the form that SortOrder returns. The sort must
        // be stable: short names, above all the empty one, occur many times, and equal keys have
        // to keep their list order.
        std::iota(expected.begin(), expected.end(), 0);
        const auto units = [&composed](int i) {
            const QString& key = composed[std::size_t(i)];
            // The view compares UTF-16 units as plain unsigned numbers, without any rules of a
            // language. It points into composed, which must not change while the sort runs.
            return std::u16string_view(reinterpret_cast<const char16_t*>(key.constData()),
                                       std::size_t(key.size()));
        };
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return units(a) < units(b); });
        const std::optional<std::vector<int>> order = keys.SortOrder([] { return false; });
        ASSERT_TRUE(order.has_value());
        EXPECT_EQ(*order, expected) << "padding " << nameLength;
        // A callback that returns true stops the sort, and the caller then gets no order instead
        // of a partial one.
        EXPECT_FALSE(keys.SortOrder([] { return true; }).has_value());
    }
}

/*
 * Turns small sets of points into tables and compares the result line by line or in the written
 * file. The first tests call PointTablesCsvLines directly on points made by Fill, to pin paging,
 * column layouts and the separate station table. The later ones run ExecCalcTab from a text file
 * to an output file, where the extension of DFout picks the format and the returned TCalcTabResult
 * tells how the run ended.
 */
#include <core/PointTables.h>

#include <TextFileTestSupport.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exposes the settings these tests vary: layout, paging, lines on a page, separate station table
// and station code. The fixed axis names N, E, Z and the unit m come back in the headings, as in
// "N [m]".
CfgRapRec TablesCfg(int tiptab, bool paged, int perPage, bool separate, const QString& codST) {
    return MakeCfgRap(0, 0, 0, tiptab, 0, perPage, 2, 1, 1000, 2, 1, 100, 1, 0.01, 1000, false,
                      false, false, false, paged, separate, false, QStringLiteral("N"),
                      QStringLiteral("E"), QStringLiteral("Z"), codST, QStringLiteral("m"));
}

// Headings come in pairs that the table joins with a blank: 1 and 2 give "Point name", 3 and 4
// give "Point code".
TPointTableTexts Texts() {
    TPointTableTexts t;
    t.TitlePointTable = QStringLiteral("Points");
    t.TitleStationTable = QStringLiteral("Stations");
    t.ColHeadings[1] = QStringLiteral("Point");
    t.ColHeadings[2] = QStringLiteral("name");
    t.ColHeadings[3] = QStringLiteral("Point");
    t.ColHeadings[4] = QStringLiteral("code");
    return t;
}

// Values follow from the index, so a row can be checked by its number: the 17th point has i = 16
// and reads 17;116.00;216.00.
void Fill(TCoo& coo, int count, const QString& code = QStringLiteral("X")) {
    coo.SetSize(count);
    for (int i = 0; i < count; ++i) {
        TRecCoo rec;
        rec.dp = QString::number(i + 1);
        rec.x = 100 + i;
        rec.y = 200 + i;
        rec.z = 10;
        rec.cod1 = rec.cod2 = code;
        rec.codOn = true;
        coo.SetE(i, rec);
    }
}

// Answers the run's question whether to stop; a function returning true ends ExecCalcTab with
// Stopped.
const std::function<bool()> NeverStop = [] { return false; };

} // namespace

TEST(PointTablesTest, PagingBreaksBeforeTheRowThatFillsThePageButNotAtTheLastRow) {
    const CfgRapRec cfg = TablesCfg(0, true, 20, false, {});
    TCoo coo;
    Fill(coo, 40);
    const QStringList lines = PointTablesCsvLines(coo, cfg, u';', Texts(), nullptr, NeverStop);
    // An assertion, because the checks below read up to index 21.
    ASSERT_GT(lines.size(), 21);
    EXPECT_EQ(lines[0], QStringLiteral("Points"));
    EXPECT_EQ(lines[1], QStringLiteral("Point name;N [m];E [m]"));
    EXPECT_EQ(lines[2], QStringLiteral("0;1;2"));
    EXPECT_EQ(lines[3], QStringLiteral("1;100.00;200.00"));
    // Three heading lines and 16 rows make 19 lines. Row 17 would be the 20th and points still
    // follow it, so a blank line takes that place.
    EXPECT_EQ(lines[18], QStringLiteral("16;115.00;215.00"));
    EXPECT_EQ(lines[19], QString());
    // After a break the column numbers are repeated, but not the title or the headings.
    EXPECT_EQ(lines[20], QStringLiteral("0;1;2"));
    EXPECT_EQ(lines[21], QStringLiteral("17;116.00;216.00"));

    // 17 rows end exactly at the page's end: no break after the last.
    TCoo exact;
    Fill(exact, 17);
    const QStringList one = PointTablesCsvLines(exact, cfg, u';', Texts(), nullptr, NeverStop);
    EXPECT_EQ(one.size(), 20);
    EXPECT_EQ(one.last(), QStringLiteral("17;116.00;216.00"));
}

TEST(PointTablesTest, LayoutsOrderTheColumnsAndQuoteNamesHoldingTheSeparator) {
    TCoo coo;
    Fill(coo, 1);
    // GetE fills a local record here, so the change reaches the table only through SetE.
    TRecCoo rec = coo.GetE(0);
    rec.dp = QStringLiteral("A;1");
    coo.SetE(0, rec);
    const QStringList lines = PointTablesCsvLines(coo, TablesCfg(7, false, 0, false, {}), u';',
                                                  Texts(), nullptr, NeverStop);
    ASSERT_EQ(lines.size(), 4);
    // Layout 7 puts E before N, so y (200.00) comes before x (100.00) in the row; layout 5 has the
    // same order without the code column.
    EXPECT_EQ(lines[1], QStringLiteral("Point name;E [m];N [m];Z [m];Point code"));
    EXPECT_EQ(lines[2], QStringLiteral("0;1;2;3;4"));
    EXPECT_EQ(lines[3], QStringLiteral("\"A;1\";200.00;100.00;10.0;X"));
    const QStringList five = PointTablesCsvLines(coo, TablesCfg(5, false, 0, false, {}), u',',
                                                 Texts(), nullptr, NeverStop);
    EXPECT_EQ(five[1], QStringLiteral("Point name,E [m],N [m],Z [m]"));
    // With a comma as separator the semicolon in the name is ordinary text, so no quotes are
    // added.
    EXPECT_EQ(five[3], QStringLiteral("A;1,200.00,100.00,10.0"));
}

TEST(PointTablesTest, StationPointsGoToTheirOwnTableOnlyWithACode) {
    TCodTable codes;
    TCoo coo;
    Fill(coo, 3);
    TRecCoo st = coo.GetE(1);
    // Only the second of the three points gets the station code; the others keep X.
    st.cod1 = st.cod2 = QStringLiteral("ST");
    coo.SetE(1, st);
    EXPECT_EQ(MarkStationPoints(coo, TablesCfg(0, false, 0, true, {}), codes), 0)
        << "no station code: one table";
    // A station code without the separate-table setting marks nothing either; both are needed, as
    // in the next call, which returns the one point marked.
    EXPECT_EQ(MarkStationPoints(coo, TablesCfg(0, false, 0, false, QStringLiteral("ST")), codes),
              0);
    EXPECT_EQ(MarkStationPoints(coo, TablesCfg(0, false, 0, true, QStringLiteral("ST")), codes), 1);
    // Runs on the same points after they were marked. The station table comes first, then a blank
    // line and the other points, which keep their own names 1 and 3.
    const QStringList lines = PointTablesCsvLines(
        coo, TablesCfg(0, false, 0, true, QStringLiteral("ST")), u';', Texts(), nullptr, NeverStop);
    EXPECT_EQ(lines, (QStringList{"Stations", "Point name;N [m];E [m]", "0;1;2", "2;101.00;201.00",
                                  "", "Points", "Point name;N [m];E [m]", "0;1;2",
                                  "1;100.00;200.00", "3;102.00;202.00"}));
}

TEST(PointTablesTest, TheRunWritesCsvAndNoOtherKindAndNothingWithoutPoints) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("pts.txt"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A 100 200 10.5 X\nB 120 230 11.0 Y\n");
    // Closing writes the buffered text out before ExecCalcTab opens the file by its path.
    file.close();
    TCalcRapJob job;
    job.DFin = in;
    job.ChCsv = u';';
    job.CfgRap = TablesCfg(1, false, 0, false, {});
    // An extension in capitals is still taken as CSV.
    job.DFout = dir.filePath(QStringLiteral("tables.CSV"));
    EXPECT_EQ(ExecCalcTab(job, Texts(), {}, nullptr, NeverStop), TCalcTabResult::Written);
    // Lines end in CR LF although the input has LF alone, and layout 1 leaves out the code column.
    EXPECT_TRUE(FileBytes(job.DFout).contains("B;120.00;230.00;11.0\r\n"));
    // The job is reused, with just the paths changed from here on. Each run that does not end in
    // Written must also leave no output file behind.
    job.DFout = dir.filePath(QStringLiteral("tables.txt"));
    EXPECT_EQ(ExecCalcTab(job, Texts(), {}, nullptr, NeverStop), TCalcTabResult::UnsupportedOutput);
    EXPECT_FALSE(QFile::exists(job.DFout));
    job.DFout = dir.filePath(QStringLiteral("none.csv"));
    job.DFin = dir.filePath(QStringLiteral("missing.txt"));
    EXPECT_EQ(ExecCalcTab(job, Texts(), {}, nullptr, NeverStop), TCalcTabResult::NoPoints);
    EXPECT_FALSE(QFile::exists(job.DFout));
    // The input is good again, so the stop function is the one reason left for the run to end
    // without a file.
    job.DFin = in;
    EXPECT_EQ(ExecCalcTab(job, Texts(), {}, nullptr, [] { return true; }), TCalcTabResult::Stopped);
    EXPECT_FALSE(QFile::exists(job.DFout));
}

TEST(PointTablesTest, RtfTablesEscapeTheirCellsAndPdfIsWrittenOrReported) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("pts.txt"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The names hold braces and a backslash, which are control characters in RTF. The first point
    // carries the station code, so it belongs in the station table.
    file.write("A{1} 100 200 10.5 ST\nB\\2 120 230 11.0 Y\n");
    file.close();
    TCalcRapJob job;
    job.DFin = in;
    job.ChCsv = u';';
    job.CfgRap = TablesCfg(3, true, 30, true, QStringLiteral("ST"));
    job.DFout = dir.filePath(QStringLiteral("tables.Rtf"));
    EXPECT_EQ(ExecCalcTab(job, Texts(), {}, nullptr, NeverStop), TCalcTabResult::Written);
    const QByteArray rtf = FileBytes(job.DFout);
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    // In the file the name A{1} must read A\{1\} and B\2 must read B\\2; unescaped, the braces
    // would open and close an RTF group.
    EXPECT_TRUE(rtf.contains("A\\{1\\}"));
    EXPECT_TRUE(rtf.contains("B\\\\2"));
    EXPECT_TRUE(rtf.contains("Stations"));
    EXPECT_TRUE(rtf.contains("120.00"));

    job.DFout = dir.filePath(QStringLiteral("tables.PDF"));
    QString error;
    const TCalcTabResult pdf = ExecCalcTab(job, Texts(), {}, nullptr, NeverStop, &error);
    // Either outcome passes, since PDF output may not be available where the test runs. A written
    // file must start with the PDF signature; otherwise the result must be PdfUnavailable with an
    // error text.
    if (pdf == TCalcTabResult::Written) {
        EXPECT_TRUE(FileBytes(job.DFout).startsWith("%PDF"));
    } else {
        EXPECT_EQ(pdf, TCalcTabResult::PdfUnavailable);
        EXPECT_FALSE(error.isEmpty());
    }
}

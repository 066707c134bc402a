/*
 * Saves lists of geographic points to text files, loads them back and compares the records, and
 * pins the exact text of written lines, the result codes, the encodings and the progress reports.
 * A test usually fills a TGeoCoo with Fill, saves it, builds a second list with the same layout
 * arguments, loads it and hands it to ExpectRecords. Constructing a list changes the shared angle
 * converter, so the fixture puts both converters back to their defaults around the tests. The
 * files live in the fixture's temporary folder.
 */
#include "FisGeoCoo.h"

#include "FileReadError.h"
#include "FisUtil.h"
#include "TempProgramFolder.h"
#include <RecordingMessageSink.h>
#include <TextFileTestSupport.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// 45 degrees 30' 15.5" in decimal degrees, 45.504305555...; the layout test spells the same angle
// out as dms1 and dec1, so the three must change together.
const double Lat1 = 45 + 30 / 60.0 + 15.5 / 3600;
// The minus stands outside the parentheses so that it covers minutes and seconds too: -(23 +
// 0.083333 + 0.002014) is -23.085347, written as 23 degrees 05' 07.25" W.
const double Lon1 = -(23 + 5 / 60.0 + 7.25 / 3600);

TRecGeoCoo Point(const QString& name, double phi, double lam, double he, const QString& cod) {
    TRecGeoCoo rec;
    rec.DP = name;
    rec.Phi = phi;
    rec.Lam = lam;
    rec.He = he;
    rec.Cod = cod;
    return rec;
}

// An information record; dp: the name the line parser found, else the line.
TRecGeoCoo Info(const QString& line, const QString& dp) {
    // Angles and height keep the record's default values, so comparing against this record also
    // checks that a loaded information line carries no coordinates of its own.
    TRecGeoCoo rec;
    rec.DP = dp;
    rec.Cod = QStringLiteral("INFO_LINE");
    rec.codIsInfoLine = true;
    rec.InfoLine = line;
    return rec;
}

// The size is set first because SetE stores by index. This also replaces the content of a list
// that already holds records, as when the cancellation test shrinks 1000 points to one.
void Fill(TGeoCoo& list, const std::vector<TRecGeoCoo>& records) {
    list.setSize(int(records.size()));
    for (int i = 0; i < int(records.size()); ++i)
        list.SetE(i, records[std::size_t(i)]);
}

void ExpectRecords(const TGeoCoo& list, const std::vector<TRecGeoCoo>& expected) {
    // A fatal check, because the loop indexes expected by the list's size. It leaves only this
    // helper; the calling test goes on after the failure.
    ASSERT_EQ(list.Size(), int(expected.size()));
    for (int i = 0; i < list.Size(); ++i) {
        const TRecGeoCoo got = list.GetE(i);
        const TRecGeoCoo& want = expected[std::size_t(i)];
        EXPECT_EQ(got.DP, want.DP) << i;
        // One last digit of the written seconds is 1e-6 / 3600, about 2.8e-10 degrees, which is
        // coarser than this tolerance. Test angles must therefore come out even in six decimals of
        // a second, as 89.999 does with 89 degrees 59' 56.4".
        EXPECT_NEAR(got.Phi, want.Phi, 1e-11) << i;
        EXPECT_NEAR(got.Lam, want.Lam, 1e-11) << i;
        EXPECT_NEAR(got.He, want.He, 1e-9) << i;
        EXPECT_EQ(got.Cod, want.Cod) << i;
        EXPECT_EQ(got.codIsInfoLine, want.codIsInfoLine) << i;
        EXPECT_EQ(got.InfoLine, want.InfoLine) << i;
    }
}

// Every test starts and ends with the shared converters at their defaults:
// a list changes the program's angle format.
class FisGeoCooGeoPointList : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        AngleConv() = TAngleConv();
        CoordConv() = TCoordConv();
    }

    // The file name is fixed, so a test that needs a second file at the same time has to name that
    // one itself, as the result code test does for its empty file.
    QString Write(const QStringList& lines,
                  platform::TextEncoding encoding = platform::TextEncoding::Utf16LE) const {
        return folder_.writeTextFile(QStringLiteral("points.txt"), lines, encoding);
    }

    TempProgramFolder folder_;
};

// Runs the same four records through each layout. Only the first written line is compared as text;
// the other three are checked by reading them back.
TEST_F(FisGeoCooGeoPointList, EveryLayoutWritesItsLinesAndReadsThemBack) {
    struct Case {
        const char* label;
        QChar sep;
        bool isCsv;
        // When true, the longitude is written before the latitude; those cases expect dec2 ahead
        // of dec1.
        bool invPL;
        bool writeGrdDec;
        QString firstLine;
    };
    const QString dms1 = QStringLiteral(u"45\u00B030'15.500000\"N");
    const QString dms2 = QStringLiteral(u"23\u00B005'07.250000\"W");
    const QString dec1 = QStringLiteral("45.50430555555555");
    const QString dec2 = QStringLiteral("-23.08534722222222");
    const Case cases[] = {
        {"delimited, degrees-minutes-seconds", u';', true, false, false,
         "P1;" + dms1 + ';' + dms2 + ";123.456;TREE"},
        {"delimited, decimal degrees, longitude first", u',', true, true, true,
         "P1," + dec2 + ',' + dec1 + ",123.456,TREE"},
        {"blank-separated, degrees-minutes-seconds", u' ', false, false, false,
         "P1 " + dms1 + ' ' + dms2 + " 123.456 TREE"},
        {"blank-separated, null separator, longitude first", QChar(), false, true, true,
         "P1 " + dec2 + ' ' + dec1 + " 123.456 TREE"},
        {"tab-separated", u'\t', false, false, false,
         QStringLiteral("P1").leftJustified(40) + '\t' + dms1 + '\t' + dms2 + "\t123.456\tTREE"},
    };
    // The records are picked for what can break a layout: a blank in a name, a semicolon in a name
    // that is also a separator, an empty code, a zero height, southern and western angles, and a
    // name of 44 characters, which overruns the 40 columns to which the tab-separated layout pads
    // names.
    const std::vector<TRecGeoCoo> records = {
        Point(QStringLiteral("P1"), Lat1, Lon1, 123.456, QStringLiteral("TREE")),
        Point(QStringLiteral("P 2"), -Lat1, 179.5, -5.25, QString()),
        Point(QStringLiteral("P3;x"), 0, -0.5, 0, QStringLiteral("A_B")),
        Point(QStringLiteral("long-name-of-more-than-forty-characters-0123"), 89.999, 0.001, 1e6,
              QStringLiteral("C")),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The list of the previous case has left its angle format in the shared converters;
        // without this the cases would depend on their order.
        Reset();
        // The label doubles as the file name, so labels must stay distinct and usable in a path.
        const QString name = folder_.filePath(QLatin1String(c.label) + QStringLiteral(".txt"));
        TGeoCoo out(name, c.writeGrdDec, c.sep, c.isCsv, c.invPL, true);
        Fill(out, records);
        ASSERT_TRUE(out.SaveToFile());
        QStringList lines;
        ASSERT_TRUE(LoadListFromFile(name, &lines));
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], c.firstLine) << lines[0].toStdString();

        // The reader is given the writer's layout arguments again; separator, order and angle
        // format come from them.
        TGeoCoo in(name, c.writeGrdDec, c.sep, c.isCsv, c.invPL, true);
        ASSERT_EQ(in.LoadFromFile(), CooLoaded);
        ExpectRecords(in, records);
        // Nothing named an encoding when saving, so this also shows that a new list writes UTF-16
        // little endian.
        EXPECT_EQ(in.DefaultEncoding(), platform::TextEncoding::Utf16LE);
    }
}

// Every kind of line break in a name becomes a blank: the point reads back
// as one point, its name whole.
TEST_F(FisGeoCooGeoPointList, LineBreaksInNamesBecomeBlanks) {
    std::vector<TRecGeoCoo> records;
    std::vector<TRecGeoCoo> want;
    // The break sits inside the name, between N and 1, so trimming the ends could not hide it. All
    // seven records are expected back under the same name, "N 1".
    for (const char16_t ch : {u'\r', u'\n', u'\v', u'\f', u'\u0085', u'\u2028', u'\u2029'}) {
        records.push_back(Point(QStringLiteral("N") + QChar(ch) + QStringLiteral("1"), Lat1, Lon1,
                                1, QStringLiteral("C")));
        want.push_back(Point(QStringLiteral("N 1"), Lat1, Lon1, 1, QStringLiteral("C")));
    }
    // In the blank-separated layout the blank that replaces the break is also the separator, so
    // this pass checks as well that such a name is not torn into two fields.
    for (const bool isCsv : {true, false}) {
        SCOPED_TRACE(isCsv ? "delimited" : "blank-separated");
        const QString name = folder_.filePath(QStringLiteral("breaks.txt"));
        TGeoCoo out(name, false, isCsv ? u';' : u' ', isCsv, false, true);
        Fill(out, records);
        ASSERT_TRUE(out.SaveToFile());
        TGeoCoo in(name, false, isCsv ? u';' : u' ', isCsv, false, true);
        ASSERT_EQ(in.LoadFromFile(), CooLoaded);
        ExpectRecords(in, want);
    }
}

TEST_F(FisGeoCooGeoPointList, ResultCodesOfLoading) {
    // Holds lines but no point: one line of plain words and two blank ones. This differs from the
    // file of zero bytes below.
    const QString junk = Write({QStringLiteral("no point here"), QString(), QStringLiteral("  ")});
    const QString empty = folder_.writeFile(QStringLiteral("empty.txt"), QByteArray());
    const struct {
        QString fileName;
        int result;
    } cases[] = {
        {QStringLiteral("   "), CooNoFileName},
        {folder_.filePath(QStringLiteral("missing.txt")), CooFileMissing},
        {empty, CooNothingLoaded},
        {junk, CooNothingLoaded},
    };
    for (const auto& c : cases) {
        TGeoCoo list(c.fileName, false, u' ', false, false, true);
        // A record is put in beforehand to tell a load that leaves the list alone from one that
        // empties it.
        Fill(list, {Point(QStringLiteral("kept"), 1, 2, 3, QString())});
        EXPECT_EQ(list.LoadFromFile(), c.result) << c.fileName.toStdString();
        // The empty file and the junk file give the same result code but differ here: only the
        // junk file, which had lines to go through, replaces the old content with nothing.
        EXPECT_EQ(list.Size(), c.fileName == junk ? 0 : 1) << c.fileName.toStdString();
    }
    TGeoCoo unreadable(UnreadableFile, false, u' ', false, false, true);
    // A file that is there but cannot be read is raised as an exception and has no result code, so
    // callers must handle both.
    EXPECT_THROW(unreadable.LoadFromFile(), FileReadError);
}

TEST_F(FisGeoCooGeoPointList, InformationLinesKeepTheirPlaceAndAreWrittenBackUnchanged) {
    // Each line takes its own way to an information record: plain words, the reserved code
    // INFO_LINE behind valid coordinates, the reserved name PLACES_NAME, and text with blanks
    // around it. Only P1 is a point.
    const QStringList lines = {
        QStringLiteral("Survey of 2026, geographic"),
        QStringLiteral("P1;45.5;23.25;100;A"),
        QStringLiteral("P2;46.5;24.25;101;INFO_LINE"),
        QStringLiteral("PLACES_NAME;1;2;3;B"),
        QStringLiteral("  -- end --  "),
    };
    const QString name = Write(lines, platform::TextEncoding::Utf8);

    TGeoCoo list(name, true, u';', true, false, true);
    // Must be set before loading, since it decides whether such lines are kept at all.
    list.setRecordInfoLine(true);
    ASSERT_EQ(list.LoadFromFile(), CooLoaded);
    // The first record's name ends at the comma although the list separates by semicolons. P2
    // keeps its numbers only inside the text of the line, and the last line loses its outer
    // blanks.
    ExpectRecords(list, {Info(lines[0], QStringLiteral("Survey of 2026")),
                         Point(QStringLiteral("P1"), 45.5, 23.25, 100, "A"),
                         Info(lines[2], QStringLiteral("P2")), Info(lines[3], lines[3]),
                         Info(QStringLiteral("-- end --"), QStringLiteral("-- end --"))});
    EXPECT_EQ(list.DefaultEncoding(), platform::TextEncoding::Utf8);

    // Saved in the encoding given, or without one in the encoding it was read in.
    const QStringList written = {lines[0], list.GetLinGeoCoo(1, false), lines[2], lines[3],
                                 QStringLiteral("-- end --")};
    ASSERT_TRUE(list.SaveToFile(platform::TextEncoding::Utf16BE));
    EXPECT_EQ(FileBytes(name), TextFileBytes(written, platform::TextEncoding::Utf16BE));
    // The explicit UTF-16 save just before must not become the new default: this one goes back to
    // UTF-8.
    ASSERT_TRUE(list.SaveToFile());
    EXPECT_EQ(FileBytes(name), TextFileBytes(written, platform::TextEncoding::Utf8));

    // Without RecordInfoLine those lines are dropped, and the reserved name
    // reads as a point.
    TGeoCoo plain(name, true, u';', true, false, true);
    // Reads the file as the last save left it, not the lines written at the top of the test.
    ASSERT_EQ(plain.LoadFromFile(), CooLoaded);
    ExpectRecords(plain, {Point(QStringLiteral("P1"), 45.5, 23.25, 100, "A"),
                          Point(QStringLiteral("P2"), 46.5, 24.25, 101, "INFO_LINE"),
                          Point(QStringLiteral("PLACES_NAME"), 1, 2, 3, "B")});
}

// Covers how fields are told apart when only blanks separate them: quotes keep "P 4" together, and
// the words after the numbers are joined into one code, so CODE X becomes CODE_X.
TEST_F(FisGeoCooGeoPointList, BlankLinesReadAnglesHeightsAndCodesAsTheConverterWrites) {
    const QString name = Write({
        QStringLiteral(u"P1 45\u00B030'15.5\"N 23\u00B005'07.25\"W 12.5 CODE X"),
        QStringLiteral("P2 45.5 23.25 100 CODE"),
        QStringLiteral("P3 95 -200 1.0"),
        QStringLiteral("\"P 4\" 45.5S 23.25E"),
    });
    // The list is set to write degrees, minutes and seconds, yet decimal degrees load as well: the
    // reader goes by the text of each angle. A letter after a decimal angle gives its sign, so
    // 45.5S is -45.5.
    TGeoCoo list(name, false, u' ', false, false, true);
    ASSERT_EQ(list.LoadFromFile(), CooLoaded);
    ExpectRecords(list, {
                            Point(QStringLiteral("P1"), Lat1, Lon1, 12.5, "CODE_X"),
                            // A height needs a decimal point; else it starts the code.
                            Point(QStringLiteral("P2"), 45.5, 23.25, 0, "100_CODE"),
                            // Angles out of range load without complaint.
                            Point(QStringLiteral("P3"), 95, -200, 1, QString()),
                            Point(QStringLiteral("P 4"), -45.5, 23.25, 0, QString()),
                        });
}

// A list sets the program's angle format; its heights always keep a decimal
// point, which the blank-separated reader needs to take them as heights.
TEST_F(FisGeoCooGeoPointList, LinesFollowTheAngleFormatAndTheHeightDecimals) {
    // One of these values is zero, and the last check of the test finds NrZecHe still 0. The
    // heights expected below nevertheless have a decimal point.
    CoordConv().setCoordConvParams({4, 0, 6});
    const QString n = QStringLiteral(u"45\u00B030'00.000000");
    const QString w = QStringLiteral(u"23\u00B015'00.000000");
    // Clearing zeros shortens a number without stripping it bare: height 100 becomes 100.0 instead
    // of 100.00000000, and seconds keep six decimals instead of nine. With writeCota off the
    // height field is left out altogether, and an empty code still leaves the separator before it,
    // hence the trailing blank in the last case.
    const struct {
        QChar sep;
        bool isCsv;
        bool writeGrdDec;
        bool clearZeros;
        bool writeCota;
        QString code;
        QString line;
    } cases[] = {
        {u' ', false, true, true, true, "C", "P 45.500000000000 -23.250000000000 100.0 C"},
        {u';', true, true, false, true, "C",
         "P;45.500000000000000;-23.250000000000000;100.00000000;C"},
        {u' ', false, false, true, false, "C", "P " + n + "\"N " + w + "\"W C"},
        {QChar(), false, false, false, true, QString(),
         "P " + n + "000\"N " + w + "000\"W 100.00000000 "},
    };
    for (const auto& c : cases) {
        // Lines can be formatted without a file, so the name is empty. The constructor alone must
        // set the shared angle format, which the next two checks confirm.
        TGeoCoo list(QString(), c.writeGrdDec, c.sep, c.isCsv, false, c.clearZeros);
        EXPECT_EQ(AngleConv().WriteGrdDec(), c.writeGrdDec);
        EXPECT_EQ(AngleConv().ClearZeros(), c.clearZeros);
        list.setWriteCota(c.writeCota);
        Fill(list, {Point(QStringLiteral("P"), 45.5, -23.25, 100, c.code)});
        const QString line = list.GetLinGeoCoo(0, false);
        EXPECT_EQ(line, c.line) << line.toStdString();
    }
    EXPECT_EQ(CoordConv().CoordConvParams().NrZecHe, 0);
}

TEST_F(FisGeoCooGeoPointList, AFailedSaveIsReportedAndWritesNothing) {
    RecordingMessageSink sink;
    // The folder in this path does not exist, so the file cannot be created.
    const QString name = folder_.filePath(QStringLiteral("missing-folder/points.txt"));
    TGeoCoo list(name, false, u' ', false, false, true);
    Fill(list, {Point(QStringLiteral("P"), 1, 2, 3, QString())});
    std::vector<TProgressStage> stages;
    list.setOnProgress(
        [&](const void*, TProgressStage stage, std::uint8_t) { stages.push_back(stage); });
    EXPECT_FALSE(list.SaveToFile());
    EXPECT_EQ(sink.cannotSave, QStringList{name});
    EXPECT_FALSE(QFile::exists(name));
    ASSERT_FALSE(stages.empty());
    // The ending report must arrive on failure too, or a progress display would stay open.
    EXPECT_EQ(stages.back(), psEnding);

    // An empty list or a blank name writes nothing and leaves the file alone.
    const QString existing = Write({QStringLiteral("old")});
    TGeoCoo empty(existing, false, u' ', false, false, true);
    // Having nothing to write counts as success, so true here does not mean that a file was
    // written.
    EXPECT_TRUE(empty.SaveToFile());
    TGeoCoo noName(QStringLiteral("  "), false, u' ', false, false, true);
    Fill(noName, {Point(QStringLiteral("P"), 1, 2, 3, QString())});
    EXPECT_TRUE(noName.SaveToFile());
    EXPECT_EQ(FileBytes(existing), TextFileBytes({QStringLiteral("old")}));
    // Still the one message from the failed save: the two saves that had nothing to do reported
    // nothing.
    EXPECT_EQ(sink.cannotSave.size(), 1);
}

// Progress: starting at 0, rising reports, at most about a hundred, ending at
// 100. Cancelled from another thread halfway: the list or the file is left as
// it was and the progress still ends.
TEST_F(FisGeoCooGeoPointList, ProgressAndCancellationFromAnotherThread) {
    QStringList lines;
    std::vector<TRecGeoCoo> records;
    for (int i = 0; i < 1000; ++i) {
        // The .5 after %4 is literal text: for i = 7 the line is "P7 7 7 7.5 C". The decimal point
        // makes the reader take the number as a height and not as the start of the code.
        lines << QStringLiteral("P%1 %2 %3 %4.5 C").arg(i).arg(i % 90).arg(i % 180).arg(i);
        records.push_back(Point(QStringLiteral("P%1").arg(i), i % 90, i % 180, i + 0.5, "C"));
    }
    const QString name = Write(lines);
    // Kept from before any save, to compare with the file after the cancelled one.
    const QByteArray bytes = FileBytes(name);

    struct Report {
        TProgressStage stage;
        int percent;
    };
    std::vector<Report> reports;
    int cancelAt = 0; // the percentage at which another thread cancels; 0 never
    TGeoCoo list(name, true, u' ', false, false, true);
    list.setOnProgress([&](const void* sender, TProgressStage stage, std::uint8_t percent) {
        EXPECT_EQ(sender, static_cast<const void*>(&list));
        reports.push_back({stage, percent});
        // Joining inside the callback makes the flag certain to be set before the work goes on, so
        // the cancellation always falls at the same place. It also means setTerminated must not
        // wait for anything held during the callback, or this would hang. The exact comparison
        // needs a report of precisely that percentage.
        if (cancelAt != 0 && stage == psRunning && percent == cancelAt)
            std::thread([&list] { list.setTerminated(true); }).join();
    });

    ASSERT_EQ(list.LoadFromFile(), CooLoaded);
    ExpectRecords(list, records);
    ASSERT_GE(reports.size(), 3u);
    // One starting report, one ending report and at most a hundred in between, although 1000 lines
    // are read.
    EXPECT_LE(reports.size(), 102u);
    EXPECT_EQ(reports.front().stage, psStarting);
    EXPECT_EQ(reports.front().percent, 0);
    EXPECT_EQ(reports.back().stage, psEnding);
    EXPECT_EQ(reports.back().percent, 100);
    // Compares running reports with each other only: the first one is not held against the start,
    // nor the ending report against the last running one, which may already stand at 100.
    for (std::size_t i = 2; i + 1 < reports.size(); ++i)
        EXPECT_GT(reports[i].percent, reports[i - 1].percent);

    cancelAt = 50;
    Fill(list, {Point(QStringLiteral("kept"), 1, 2, 3, QString())});
    reports.clear();
    // The points read before the halfway mark are discarded and the old record stays, so a
    // cancelled load never leaves a partial list.
    EXPECT_EQ(list.LoadFromFile(), CooNothingLoaded);
    ExpectRecords(list, {Point(QStringLiteral("kept"), 1, 2, 3, QString())});
    EXPECT_EQ(reports.back().stage, psEnding);

    // Lowers the flag so that the save does not begin cancelled. cancelAt is still 50, so the
    // callback stops the save halfway as well.
    list.setTerminated(false);
    Fill(list, records);
    reports.clear();
    EXPECT_FALSE(list.SaveToFile());
    EXPECT_EQ(FileBytes(name), bytes);
    EXPECT_EQ(reports.back().stage, psEnding);
}

} // namespace

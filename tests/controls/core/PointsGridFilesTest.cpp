/*
 * Checks loading point files into a grid and saving a grid as XML or text. Loading goes from raw
 * bytes and an extension to rows added after the last used one, or in place of the old ones when
 * clearing is asked for. Saving gives bytes that several tests load into a second grid, so writer
 * and reader are checked against each other. Coordinates are mostly compared as numbers, since the
 * cell text depends on how they are formatted.
 */
#include "PointsGridFiles.h"
#include "GridTestSupport.h"

#include <FctConv.h>
#include <LangSharedTexts.h>
#include <UtilXml.h>

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A points grid of Cols columns (numbering column included) and Rows data rows.
void MakePointsGrid(TXStringGridCore& Grid, int Cols, int Rows = 1) {
    // Column 0 holds the numbering and row 0 the header, so data starts at cell 1,1 and the row
    // count is one more than the data rows.
    Grid.SetColCount(Cols);
    Grid.SetRowCount(Rows + 1);
}

// Line i reads Pi;100+i;200+i;i;Ci, so the first is P1;101;201;1;C1. A given name replaces Pi in
// every line, which makes duplicates on purpose.
QByteArray PointLines(int Count, const QString& Name = QString()) {
    QByteArray Text;
    for (int i = 1; i <= Count; ++i)
        Text += (Name.isEmpty() ? QStringLiteral("P%1").arg(i) : Name).toUtf8() + QByteArray(";") +
                QByteArray::number(100 + i) + ";" + QByteArray::number(200 + i) + ";" +
                QByteArray::number(i) + ";C" + QByteArray::number(i) + "\r\n";
    return Text;
}

TPointsGridLoadResult LoadText(TXStringGridCore& Grid, const QByteArray& Bytes,
                               bool ClearFirst = false, const TPointsGridOptions& Options = {},
                               const TDuplicatePointAsk& Ask = {}) {
    // The extension chooses the reader, and the null argument leaves out the progress display.
    return LoadPointsBytesToGrid(Bytes, ".CSV", ClearFirst, Grid, Options, nullptr, Ask);
}

TEST(PointsGridFilesFill, ScrollStepFollowsThePointCount) {
    // 10 and 2000 points both give a step of 30, while 20000 gives 100: the step has a lower bound
    // and grows with larger counts.
    for (const auto& [Count, Step] : {std::pair{2000, 30}, {20000, 100}, {10, 30}}) {
        SCOPED_TRACE(Count);
        TXStringGridCore Grid;
        MakePointsGrid(Grid, 4);
        TPointsGridFill Fill(Grid, {}, nullptr, {});
        EXPECT_EQ(Fill.Begin(Count), Count);
        EXPECT_EQ(Fill.ScrollStep(), Step);
        // Begin makes room for the announced points before one is added: data rows plus the
        // header.
        EXPECT_EQ(Grid.RowCount(), Count + 1);
    }
}

TEST(PointsGridFilesFill, AddsAfterTheLastUsedRowAndWithinTheRowLimit) {
    TXStringGridCore Grid;
    MakePointsGrid(Grid, 6, 20);
    // One filled cell in any column makes a row used, so the new points start at row 8 although
    // columns 1 and 2 of row 7 are empty.
    Grid.SetCells(3, 7, "5");
    EXPECT_EQ(LoadText(Grid, PointLines(3)).Points, 3);
    EXPECT_EQ(Grid.Cells(1, 8), "P1");
    EXPECT_EQ(CoordConv().GetValue(Grid.Cells(3, 8)), 201);
    EXPECT_EQ(Grid.Cells(5, 8), "C1");
    EXPECT_EQ(Grid.Cells(1, 10), "P3");
    // Rows 8 to 10 were already there, so the grid does not grow.
    EXPECT_EQ(Grid.RowCount(), 21);

    // A limit of 100 data rows, filled to row 60: 40 of 50 points.
    TXStringGridCore Limited;
    MakePointsGrid(Limited, 6, 60);
    // The limit counts the header too: 101 rows hold 100 points, and rows 61 to 100 leave room for
    // 40 of the 50.
    Limited.SetMaxRowCount(101);
    Limited.SetCells(1, 60, "last");
    EXPECT_EQ(LoadText(Limited, PointLines(50)).Points, 40);
    EXPECT_EQ(Limited.RowCount(), 101);
    EXPECT_EQ(Limited.Cells(1, 61), "P1");
    EXPECT_EQ(Limited.Cells(1, 100), "P40");
}

TEST(PointsGridFilesFill, DuplicateQuestionUntilNotToBeShownAgain) {
    // The answer true ends the questions for the rest of the load; false lets them go on.
    for (const bool StopAsking : {true, false}) {
        SCOPED_TRACE(StopAsking);
        TXStringGridCore Grid;
        MakePointsGrid(Grid, 4);
        Grid.SetCells(1, 1, "12");
        Grid.SetCells(2, 1, "1");
        QStringList Asked;
        TPointsGridOptions Options;
        Options.TestDblPts = true;
        // The cursor is recorded with the question: it must already stand on the earlier row of
        // that name when the user is asked.
        const auto Ask = [&](const QString& Name, int Row) {
            Asked << QStringLiteral("%1@%2 cursor %3").arg(Name).arg(Row).arg(Grid.Row());
            return StopAsking;
        };
        EXPECT_EQ(
            LoadText(Grid, PointLines(2, "12") + PointLines(1, "13"), false, Options, Ask).Points,
            3);
        // Once for each earlier row of the name: the third "12" meets two.
        EXPECT_EQ(Asked, StopAsking
                             ? QStringList{"12@1 cursor 1"}
                             : QStringList({"12@1 cursor 1", "12@1 cursor 1", "12@2 cursor 2"}));
        EXPECT_EQ(Grid.RowCount(), 5); // every point is added
    }
}

TEST(PointsGridFiles, BadInputLeavesTheGridAsItWas) {
    // The load reports a cause in each case, but a message for the user just where Shown is true,
    // that is for the XML cases.
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Extension;
        TCoordType CoordType;
        bool Shown; // error 146
    } Cases[] = {
        {"text without points", "no points here\r\n;;;\r\n", ".CSV", ctNEH, false},
        {"binary", QByteArray("\0\xff\xfe\x01", 4), ".TXT", ctNEH, false},
        {"broken XML", "<points version=\"1.0\"><pnt>1,2", ".XML", ctNEH, true},
        {"other root", "<pts version=\"1.0\"/>", ".XML", ctNEH, true},
        {"geographic points into an N-E table",
         "<?xml version=\"1.0\"?><points version=\"1.0\" contains=\"" +
             PointsContainTexts[2].toUtf8() + "\"><pnt>P1,45.5,25.5,100,C</pnt></points>",
         ".XML", ctNEH, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TXStringGridCore Grid;
        MakePointsGrid(Grid, 6);
        // Clearing is asked for below, yet this row must survive: the old rows may go only once
        // there are points to put in their place.
        Grid.SetCells(1, 1, "kept");
        TPointsGridOptions Options;
        Options.CoordType = Case.CoordType;
        const TPointsGridLoadResult Result =
            LoadPointsBytesToGrid(Case.Bytes, Case.Extension, true, Grid, Options, nullptr, {});
        EXPECT_EQ(Result.Points, 0);
        EXPECT_FALSE(Result.Cause.isEmpty());
        EXPECT_EQ(Result.Message, Case.Shown ? PointGridTexts().noPoints : QString());
        EXPECT_EQ(DataRowTexts(Grid), QStringList{"kept||||"});
    }
}

TEST(PointsGridFiles, SavedTextFilesFollowTheExtension) {
    TXStringGridCore Grid;
    MakePointsGrid(Grid, 5);
    // The second row has "x" where a coordinate belongs, so it is no point and must be missing
    // from both files.
    FillRows(Grid, {{"P\u021A1", "100.5", "200.25", "TREE"}, {"bad", "x", "1", ""}});
    Grid.AllocIdxEnc = 3;
    QByteArray Bytes;
    QString Cause;
    // This text format is written as UTF-16, hence the division of the byte count by two; the
    // separated format further down is UTF-8.
    ASSERT_TRUE(PointsGridFileBytes(Grid, ".TXT", "", {}, nullptr, Bytes, Cause));
    const QString Txt =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2);
    // Name, two numbers and the code: no height; the row that is no point is left out.
    const QStringList Fields = Txt.trimmed().split(u'\t');
    // A fatal check, because the fields are read by index right after it.
    ASSERT_EQ(Fields.size(), 4) << Txt.toStdString();
    EXPECT_EQ(Fields[0].trimmed(), "P\u021A1");
    EXPECT_EQ(Fields[1].toDouble(), 100.5);
    EXPECT_EQ(Fields[3], "TREE");
    ASSERT_TRUE(PointsGridFileBytes(Grid, ".CSV", "", {}, nullptr, Bytes, Cause));
    // A byte order mark, if there is one, would otherwise stick to the first name.
    const QStringList Csv = QString::fromUtf8(Bytes).remove(u'\uFEFF').trimmed().split(u';');
    ASSERT_EQ(Csv.size(), 4) << Bytes.toStdString();
    EXPECT_EQ(Csv[0], "P\u021A1");
    EXPECT_EQ(Csv[2].toDouble(), 200.25);
}

TEST(PointsGridFiles, NamesHoldingTheSeparatorComeBack) {
    TXStringGridCore Grid;
    MakePointsGrid(Grid, 5);
    // The first name holds the field separator and a blank. Split at it, the line would have a
    // field too many and "1 b" would stand where a coordinate belongs.
    FillRows(Grid, {{"A;1 b", "1.5", "2.5", "C"}, {"plain", "3", "4", "D"}});
    QByteArray Bytes;
    QString Cause;
    ASSERT_TRUE(PointsGridFileBytes(Grid, ".CSV", "", {}, nullptr, Bytes, Cause));
    TXStringGridCore Loaded;
    MakePointsGrid(Loaded, 5);
    EXPECT_EQ(LoadPointsBytesToGrid(Bytes, ".CSV", true, Loaded, {}, nullptr, {}).Points, 2);
    EXPECT_EQ(Loaded.Cells(1, 1), "A;1 b") << Bytes.toStdString();
    EXPECT_EQ(Loaded.Cells(1, 2), "plain");
}

TEST(PointsGridFiles, XmlRoundTripKeepsPointsAndInformationLines) {
    TXStringGridCore Grid;
    MakePointsGrid(Grid, 6);
    // Rows coded INFO_LINE carry a whole line of text in the name cell. The first looks like a
    // point record with commas, the second is free text; both must come back in the name cell
    // undivided.
    FillRows(Grid, {{"A", "10.5", "20.5", "3.25", "C1"},
                    {"S1,0,0,0,INFO_LINE", "0", "0", "0", "INFO_LINE"},
                    {"Survey 12 May, team A", "0", "0", "0", "INFO_LINE"}});
    QByteArray Bytes;
    QString Cause;
    TPointsGridOptions Options;
    Options.CoordType = ctNEH;
    ASSERT_TRUE(PointsGridFileBytes(Grid, ".XML", "Stereo", Options, nullptr, Bytes, Cause));
    TXStringGridCore Loaded;
    MakePointsGrid(Loaded, 6);
    // Information lines count among the loaded points: one point and two lines give 3.
    EXPECT_EQ(LoadPointsBytesToGrid(Bytes, ".XML", true, Loaded, Options, nullptr, {}).Points, 3);
    EXPECT_EQ(Loaded.Cells(1, 1), "A");
    EXPECT_EQ(CoordConv().GetValue(Loaded.Cells(2, 1)), 10.5);
    EXPECT_EQ(Loaded.Cells(5, 1), "C1");
    EXPECT_EQ(Loaded.Cells(1, 2), "S1,0,0,0,INFO_LINE"); // the line as written
    EXPECT_EQ(Loaded.Cells(5, 2), "INFO_LINE");
    // A free text, written bare, is no point but comes back as the line it was.
    EXPECT_EQ(Loaded.Cells(1, 3), "Survey 12 May, team A") << Bytes.toStdString();
    EXPECT_EQ(Loaded.Cells(5, 3), "INFO_LINE");
}

TEST(PointsGridFiles, ANameHoldingALineBreakStaysOnePointInEveryTextFile) {
    // Every writer, XML too, writes the line break as a blank.
    TPointsGridOptions Options;
    Options.CoordType = ctNEH;
    TXStringGridCore Grid;
    MakePointsGrid(Grid, 6);
    // After the line break the name reads like a record of its own, with name, three numbers and
    // code. Written as it is, it would come back from a text file as a fourth point.
    FillRows(Grid, {{"P1", "1", "2", "3", "A"},
                    {"P2\r\nFORGED 999.000 999.000 99.000 EVIL", "4", "5", "6", "B"},
                    {"P3", "7", "8", "9", "C"}});
    for (const char* Extension : {".XML", ".CSV", ".TXT", ".COO"}) {
        SCOPED_TRACE(Extension);
        QByteArray Bytes;
        QString Cause;
        ASSERT_TRUE(PointsGridFileBytes(Grid, Extension, "", Options, nullptr, Bytes, Cause));
        TXStringGridCore Loaded;
        MakePointsGrid(Loaded, 6);
        EXPECT_EQ(
            LoadPointsBytesToGrid(Bytes, Extension, true, Loaded, Options, nullptr, {}).Points, 3);
        EXPECT_FALSE(Loaded.Cells(1, 2).contains(u'\n')) << Bytes.toStdString();
        // The third point must still be in row 3 with its own coordinate, so nothing slipped in
        // between or moved the columns.
        EXPECT_EQ(CoordConv().GetValue(Loaded.Cells(2, 3)), 7) << Bytes.toStdString();
    }
}

} // namespace

/*
 * Checks a band table through text files: reading, line kinds, index mapping, captions, saving,
 * and import of a range of language-file lines. A test usually writes a file in its temporary
 * folder, loads it into the table and compares three parallel lists, two of captions and one of
 * line kinds, which share one index per band. The numbers in generated captions equal the band
 * index, so a shifted or dropped band shows at once. Loading comes first, because an empty table
 * answers lookups with -1 or an empty caption.
 */
#include "FisRtb.h"

#include "TempProgramFolder.h"
#include <RecordingMessageSink.h>
#include <TextFileTestSupport.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each test starts with a band table of its own, empty.
class FisRtbBandTable : public ::testing::Test {
protected:
    // Every call uses the one name bands.rtb, so load the returned path before writing the next
    // file.
    QString Write(const QStringList& lines,
                  platform::TextEncoding encoding = platform::TextEncoding::Utf16LE) {
        return folder_.writeTextFile(QStringLiteral("bands.rtb"), lines, encoding);
    }

    // Bands 0 ... count - 1 named "B<i>" / "b<i>" with kind i % 4.
    QString WriteBands(int count) {
        QStringList lines;
        // The first arg fills both %1 marks and the second fills %2: i = 6 gives "B6;b6;2".
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("B%1;b%1;%2").arg(i).arg(i % 4);
        return Write(lines);
    }

    TempProgramFolder folder_;
    TRtbTable table_;
};

} // namespace

TEST_F(FisRtbBandTable, ShortFileIsExtendedTo12EmptyBandsAndBadKindsGive0) {
    // The first line has blanks to trim and a fourth field to ignore, the second a kind out of
    // range, the third no separator at all.
    ASSERT_TRUE(table_.LoadRubFile(Write({QStringLiteral("Distances; Distanzen ;2;x"),
                                          QStringLiteral("A;B;7"), QStringLiteral(" Only one ")},
                                         platform::TextEncoding::Ansi)));
    // The sizes are asserted, not just expected, because the checks below index up to band 11 and
    // would run off a shorter list.
    ASSERT_EQ(table_.Tlin.size(), RubFixedCount);
    ASSERT_EQ(table_.Lmb1.size(), RubFixedCount);
    ASSERT_EQ(table_.Lmb2.size(), RubFixedCount);
    EXPECT_EQ(table_.Lmb1[0], QStringLiteral("Distances"));
    EXPECT_EQ(table_.Lmb2[0], QStringLiteral("Distanzen"));
    EXPECT_EQ(table_.Tlin[0], lmMedEnds);
    EXPECT_EQ(table_.Tlin[1], lmNoLines);
    EXPECT_EQ(table_.Lmb1[2], QStringLiteral("Only one"));
    EXPECT_EQ(table_.Lmb2[2], QString());
    for (int i = 3; i < RubFixedCount; ++i) {
        EXPECT_TRUE(table_.Lmb1[i].isEmpty() && table_.Lmb2[i].isEmpty()) << i;
        EXPECT_EQ(table_.Tlin[i], lmNoLines) << i;
    }
    // A missing file gives 12 empty bands.
    ASSERT_TRUE(table_.LoadRubFile(folder_.filePath(QStringLiteral("none.rtb"))));
    // The count constructor makes 12 empty strings, so this also shows that "Distances" from the
    // load before is gone.
    EXPECT_EQ(table_.Lmb1, QStringList(RubFixedCount));
}

TEST_F(FisRtbBandTable, PredefinedBandsHaveFixedLineKindsAddedBandsTheirOwn) {
    ASSERT_TRUE(table_.LoadRubFile(WriteBands(15)));
    // Kinds by band index, differing from the stored i % 4: band 0 is stored with 0 but reports 1,
    // band 3 is stored with 3 but reports 1.
    const int fixed[RubFixedCount] = {1, 1, 0, 1, 3, 1, 3, 1, 1, 0, 1, 1};
    for (int i = 0; i < RubFixedCount; ++i) {
        EXPECT_EQ(table_.GetRubLineKind(i), fixed[i]) << i;
        // The second argument is the band's own kind. Here 2 must be ignored, since the index is
        // that of a predefined band.
        EXPECT_EQ(GetRubFixedLineKind(i, 2), fixed[i]) << i;
    }
    EXPECT_EQ(table_.Tlin[5], 1); // stored, but the fixed kind applies
    // From band 12 on the stored kind counts: 12 % 4 = 0, 13 % 4 = 1, 14 % 4 = 2.
    EXPECT_EQ(table_.GetRubLineKind(12), 0);
    EXPECT_EQ(table_.GetRubLineKind(13), 1);
    EXPECT_EQ(table_.GetRubLineKind(14), 2);
    // With 15 bands the last index is 14, so 15 and -1 lie outside the table and give 0.
    EXPECT_EQ(table_.GetRubLineKind(15), 0);
    EXPECT_EQ(table_.GetRubLineKind(-1), 0);
    // A negative index gives 0 and not the kind passed in; index 12 is the first to hand that kind
    // back.
    EXPECT_EQ(GetRubFixedLineKind(-1, 2), 0);
    EXPECT_EQ(GetRubFixedLineKind(12, 2), 2);
}

// Bands 8 to 11 have no place in the cross-section list, so its index 8 stands for band 12. FromPT
// adds 4 from index 8 on, and ToPT subtracts 4 from band 12 on.
TEST_F(FisRtbBandTable, CrossSectionIndexesSkipTheLongitudinalBands) {
    EXPECT_EQ(table_.GetRubIndexFromPT(0, false), -1); // no table
    EXPECT_EQ(table_.GetRubIndexToPT(0, true), -1);
    ASSERT_TRUE(table_.LoadRubFile(WriteBands(14)));
    const struct {
        int index;
        // When true, the list holds all bands and an index maps to itself, if FromPT finds it in
        // the table.
        bool isFull;
        // With 14 bands, cross-section index 9 is band 13, while 11 would be band 15 and gives -1.
        // ToPT has no such upper limit: 14 stays 14 in the full list. The largest int must give -1
        // in FromPT, where adding 4 would overflow, and 2147483647 - 4 in ToPT.
        int fromPT, toPT;
    } cases[] = {
        {0, false, 0, 0},
        {7, false, 7, 7},
        {8, false, 12, -1},
        {9, false, 13, -1},
        {11, false, -1, -1},
        {12, false, -1, 8},
        {13, false, -1, 9},
        {9, true, 9, 9},
        {13, true, 13, 13},
        {14, true, -1, 14},
        {-1, true, -1, -1},
        {-1, false, -1, -1},
        {2147483647, false, -1, 2147483643},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_.GetRubIndexFromPT(c.index, c.isFull), c.fromPT) << c.index << c.isFull;
        EXPECT_EQ(table_.GetRubIndexToPT(c.index, c.isFull), c.toPT) << c.index << c.isFull;
    }
}

TEST_F(FisRtbBandTable, CaptionsByModeAndBandLists) {
    EXPECT_EQ(table_.GetRubCaption(0, 0), QString()); // no table
    ASSERT_TRUE(table_.LoadRubFile(WriteBands(13)));
    // Band 1 keeps only its first caption and band 2 loses both. Mode 2 then gives "Cota /"
    // without the trailing blank, and nothing at all instead of a lone slash.
    table_.Lmb1[1] = QStringLiteral("Cota");
    table_.Lmb2[1].clear();
    table_.Lmb1[2].clear();
    table_.Lmb2[2].clear();
    const struct {
        int index, mode;
        const char* caption;
    } cases[] = {
        {0, 0, "B0"}, {0, 1, "b0"},     {0, 2, "B0 / b0"}, {0, 3, ""},
        {0, -1, ""},  {1, 2, "Cota /"}, {2, 2, ""},        {12, 2, "B12 / b12"},
        {13, 0, ""},  {-1, 0, ""}, // outside the table
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_.GetRubCaption(c.index, c.mode), QString::fromLatin1(c.caption))
            << c.index << " " << c.mode;
        EXPECT_EQ(table_.GetRubCaptionByIndex(c.index, c.mode), QString::fromLatin1(c.caption));
    }

    // The old entry must vanish: a fill that appended would give 14 items instead of 13.
    TRubList list = {{QStringLiteral("old"), 9}};
    table_.FillRubListPL(list, 1, 10, 20);
    ASSERT_EQ(list.size(), 13);
    // The two numbers passed in mark the kind of band: 10 goes to the predefined ones up to index
    // 11, 20 to the added ones from 12 on.
    EXPECT_EQ(list[11], (RubListItem{QStringLiteral("b11"), 10}));
    EXPECT_EQ(list[12], (RubListItem{QStringLiteral("b12"), 20}));
    table_.FillRubListPT(list, 0, 10, 20);
    // Bands 0 to 7 and band 12 make 9 entries, so B12 follows B7 directly.
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list[7], (RubListItem{QStringLiteral("B7"), 10}));
    EXPECT_EQ(list[8], (RubListItem{QStringLiteral("B12"), 20}));
}

TEST_F(FisRtbBandTable, SaveWritesEveryBandWithItsStoredKind) {
    ASSERT_TRUE(table_.LoadRubFile(WriteBands(13)));
    // U+0219 is in neither Windows-1250 nor Windows-1252, so the caption survives only in a
    // Unicode file.
    table_.Lmb1[12] = QStringLiteral("Ma\u00DFe \u0219i");
    const QString name = folder_.filePath(QStringLiteral("saved.rtb"));
    ASSERT_TRUE(table_.SaveRubFile(name));
    const QByteArray bytes = FileBytes(name);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // The kinds written are the stored ones: band 0 is saved with 0 although GetRubLineKind would
    // report its fixed kind 1.
    EXPECT_EQ(bytes, TextFileBytes({
                         QStringLiteral("B0;b0;0"),
                         QStringLiteral("B1;b1;1"),
                         QStringLiteral("B2;b2;2"),
                         QStringLiteral("B3;b3;3"),
                         QStringLiteral("B4;b4;0"),
                         QStringLiteral("B5;b5;1"),
                         QStringLiteral("B6;b6;2"),
                         QStringLiteral("B7;b7;3"),
                         QStringLiteral("B8;b8;0"),
                         QStringLiteral("B9;b9;1"),
                         QStringLiteral("B10;b10;2"),
                         QStringLiteral("B11;b11;3"),
                         QStringLiteral("Ma\u00DFe \u0219i;b12;0"),
                     }));
    // Copied before the reload, which refills the table's own list.
    const QStringList captions = table_.Lmb1;
    ASSERT_TRUE(table_.LoadRubFile(name));
    EXPECT_EQ(table_.Lmb1, captions);

    table_.ClearRubTexts();
    // Clearing empties the captions and sets the kinds to 0 but keeps the number of bands at 13.
    EXPECT_EQ(table_.Lmb1, QStringList(13));
    EXPECT_EQ(table_.Lmb2, QStringList(13));
    EXPECT_EQ(table_.Tlin, QList<int>(13, 0));
}

TEST_F(FisRtbBandTable, FileFormatTestFindsFilesWithoutBandNames) {
    // True means that no band names were found, which holds for a missing file as well as for an
    // empty one.
    EXPECT_TRUE(TestRubFileFormat(folder_.filePath(QStringLiteral("none.rtb"))));
    EXPECT_TRUE(TestRubFileFormat(Write({})));
    EXPECT_TRUE(
        TestRubFileFormat(Write({QString(), QStringLiteral(" ; "), QStringLiteral("   ")})));
    EXPECT_FALSE(TestRubFileFormat(Write({QString(), QStringLiteral("A;B;0")})));
    // Two separators count as content, while the single one between blanks above does not.
    EXPECT_FALSE(TestRubFileFormat(Write({QStringLiteral(";;")})));
}

TEST_F(FisRtbBandTable, CopyRangeWritesTheDefaultCatalogueOfTheLanguageFile) {
    const QString lang = CopyEnglishLangFile(folder_.path());
    const QString dest = folder_.filePath(QStringLiteral("Sorvan.rtb"));
    // More bands than the catalogue's 21, so any left over from this load would show in the size
    // below.
    ASSERT_TRUE(table_.LoadRubFile(WriteBands(30)));
    ASSERT_TRUE(table_.CopyRubFileRange(lang, dest, RubLangFirstLine, RubLangLineCount));
    ASSERT_TRUE(table_.LoadRubFile(dest));
    ASSERT_EQ(table_.Tlin.size(), 21);
    EXPECT_EQ(table_.Lmb1[0], QStringLiteral("Point names"));
    EXPECT_EQ(table_.Lmb1[20], QStringLiteral("Notes"));
    EXPECT_EQ(table_.Lmb2[20], QString());
    EXPECT_EQ(table_.Tlin, QList<int>(21, 0));

    // A range not wholly in the file only sets the length: kept entries stay.
    // From nearEnd, 13 lines run one past the file's last.
    QFile langFile(lang);
    ASSERT_TRUE(langFile.open(QIODevice::ReadOnly));
    const int nearEnd = int(langFile.readAll().count('\n')) - 12;
    ASSERT_TRUE(table_.LoadRubFile(WriteBands(14)));
    for (const int first : {-1, nearEnd}) {
        ASSERT_TRUE(table_.LoadRubRangeFromFile(lang, first, 13));
        ASSERT_EQ(table_.Tlin.size(), 13);
        EXPECT_EQ(table_.Lmb1[12], QStringLiteral("B12")) << first;
    }
    // The table has 13 bands by now, so asking for 14 adds one. It comes up empty, since the
    // earlier B13 was cut off in the loop.
    ASSERT_TRUE(table_.LoadRubRangeFromFile(lang, nearEnd, 14));
    EXPECT_EQ(table_.Lmb1[12], QStringLiteral("B12"));
    EXPECT_EQ(table_.Lmb1[13], QString());
    // A negative count is taken as zero and empties the table; the call still succeeds.
    ASSERT_TRUE(table_.LoadRubRangeFromFile(QString(), 0, -3));
    EXPECT_TRUE(table_.Tlin.isEmpty());

    // Removed first, so that the last check shows that copying from a missing source succeeds
    // without creating the target.
    QFile::remove(dest);
    EXPECT_TRUE(table_.CopyRubFileRange(folder_.filePath(QStringLiteral("none.lng")), dest, 0, 3));
    EXPECT_FALSE(QFile::exists(dest));
}

TEST_F(FisRtbBandTable, FailuresLeaveTheTableAsItWas) {
    // Never passed to the table, so it has to exist before the save that fails.
    RecordingMessageSink sink;
    ASSERT_TRUE(table_.LoadRubFile(WriteBands(12)));
    const QStringList captions = table_.Lmb1;
    // Unlike a missing file, which loads as 12 empty bands, one that cannot be read must leave the
    // captions alone.
    EXPECT_FALSE(table_.LoadRubFile(UnreadableFile));
    EXPECT_FALSE(table_.LoadRubRangeFromFile(UnreadableFile, 0, 3));
    EXPECT_EQ(table_.Lmb1, captions);

    const QString name = folder_.filePath(QStringLiteral("missing-folder/x.rtb"));
    EXPECT_FALSE(table_.SaveRubFile(name));
    EXPECT_EQ(sink.cannotSave, QStringList{name});
    // An empty name counts as success, not as a failed save.
    EXPECT_TRUE(table_.SaveRubFile(QString()));
}

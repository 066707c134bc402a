// The profile job: reading the exchange file, the LISP program, the tree and
// the export table.
#include "DrawAllProfFixture.h"
#include "RecordingMessageSink.h"

#include "FisCod.h"
#include "GoldenFile.h"

#include <QTextStream>

#include <algorithm>

#include <sched.h>

namespace {

// What one surviving station must hold after merging: Name is compared with PtName, Z with the
// level and Dnext with the distance to the next station.
struct ExpectedStation {
    const char* Name;
    double Z;
    double Dnext;
};

// The row is taken and returned by value, so Sect, Obj and Cnx can wrap an ExchangeRow inside a
// braced list and leave the caller's own row untouched.
ProfileDataRow Sect(ProfileDataRow Row, const char* NrSect) {
    Row.NrSect = QString::fromLatin1(NrSect);
    return Row;
}

// The object's own level is given apart from the station's level Z, so a case may set 105 on a
// station at 101. The object number is fixed, because the merge cases tell stations apart by name,
// level and distance.
ProfileDataRow Obj(ProfileDataRow Row, double Level) {
    Row.IsObj = true;
    Row.NrObj = QStringLiteral("O1");
    Row.ObjLevel = Level;
    return Row;
}

// Marks the row as the connection point, which the cross-section case sets against a named row.
ProfileDataRow Cnx(ProfileDataRow Row) {
    Row.IsPntCnx = true;
    return Row;
}

// The lines of a written program.
QStringList ProgramLines(const QString& path) {
    // Latin-1 maps each byte to one character, so no byte of the program is lost or rejected by
    // decoding. SkipEmptyParts removes the empty piece behind the final line end, and with it
    // blank lines, so indexes and counts in the tests refer to lines with text.
    return QString::fromLatin1(ReadBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

// Near-duplicate rows (closer than PctDmin in distance and level) become one
// station; which survives follows the kind's order of what a row carries.
TEST_F(DrawAllProfTest, NearDuplicateRowsAreMerged) {
    // isLong selects the profile kind, since the two kinds rank names, objects, sections and
    // connection points differently. drawObj goes to the block's IsDrawObj, and pctDmin is the
    // merge threshold handed to the load.
    struct Case {
        const char* name;
        bool isLong;
        bool drawObj;
        double pctDmin;
        std::vector<ProfileDataRow> rows;
        std::vector<ExpectedStation> expected;
    };
    // Merging keeps the total length. In the first case, rows 101 and 101.005 lie 0.005 apart in
    // distance and in level, both under 0.01. P7 survives as the later row, so the 0.005 goes to
    // the station before it: P1 gets 10 + 0.005 = 10.005. Where the earlier row survives, as with
    // the drawn object, it takes the distance itself: 0.005 + 20 = 20.005, and P1 stays at 10. A
    // first station has no predecessor, so the row replacing it takes both distances.
    const std::vector<Case> cases = {
        {"the named second row replaces the first",
         true,
         true,
         0.01,
         {ExchangeRow(100, 10, "P1"), ExchangeRow(101, 0.005, ""), ExchangeRow(101.005, 20, "P7"),
          ExchangeRow(102, 0, "P9")},
         {{"P1", 100, 10.005}, {"P7", 101.005, 20}, {"P9", 102, 0}}},
        {"an object dropped under IsDrawObj 0 no longer wins over a section",
         true,
         false,
         0.01,
         {ExchangeRow(100, 10, "P1"), Obj(ExchangeRow(101, 0.005, "A"), 105),
          Sect(ExchangeRow(101.002, 20, ""), "S5"), ExchangeRow(102, 0, "P9")},
         {{"P1", 100, 10.005}, {"", 101.002, 20}, {"P9", 102, 0}}},
        {"an object drawn wins over a section",
         true,
         true,
         0.01,
         {ExchangeRow(100, 10, "P1"), Obj(ExchangeRow(101, 0.005, "A"), 105),
          Sect(ExchangeRow(101.002, 20, ""), "S5"), ExchangeRow(102, 0, "P9")},
         {{"P1", 100, 10}, {"A", 101, 20.005}, {"P9", 102, 0}}},
        {"PctDmin 0 still merges below 1e-8",
         true,
         true,
         0,
         {ExchangeRow(100, 10, "P1"), ExchangeRow(101, 5e-9, ""), ExchangeRow(101, 20, "P2"),
          ExchangeRow(102, 0, "P3")},
         {{"P1", 100, 10 + 5e-9}, {"P2", 101, 20}, {"P3", 102, 0}}},
        {"PctDmin 0 keeps rows 1e-6 apart",
         true,
         true,
         0,
         {ExchangeRow(100, 10, "P1"), ExchangeRow(101, 1e-6, "P2"), ExchangeRow(101, 0, "P3")},
         {{"P1", 100, 10}, {"P2", 101, 1e-6}, {"P3", 101, 0}}},
        {"a level step is no duplicate",
         true,
         true,
         0.01,
         {ExchangeRow(100, 0.005, "P1"), ExchangeRow(100.5, 10, "P2"), ExchangeRow(101, 0, "P3")},
         {{"P1", 100, 0.005}, {"P2", 100.5, 10}, {"P3", 101, 0}}},
        {"the first station replaced takes the distance",
         true,
         true,
         0.01,
         {ExchangeRow(100, 0.005, ""), ExchangeRow(100, 10, "P2"), ExchangeRow(101, 0, "P3")},
         {{"P2", 100, 10.005}, {"P3", 101, 0}}},
        {"the connection point wins over a name",
         false,
         true,
         0.01,
         {ExchangeRow(100, 10, "P1"), Cnx(ExchangeRow(101, 0.005, "")), ExchangeRow(101, 20, "P7"),
          ExchangeRow(102, 0, "P9")},
         {{"P1", 100, 10}, {"", 101, 20.005}, {"P9", 102, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same rows can give another result for the other kind, so the kind is part of the
        // case and not fixed for the loop.
        ProfileDataBlock block = ExchangeBlock(c.isLong, "1", c.rows);
        block.IsDrawObj = c.drawObj;
        // One job serves all the cases. Each load has to replace the profiles of the case before,
        // which the count of 1 on the next line confirms.
        job->LoadAllProfFromFile(WriteExchange({block}), false, false, c.pctDmin);
        ASSERT_EQ(job->AllDrawProf().Count(), 1);
        const TLstDateProf& st = job->AllDrawProf().GetItem(0)->LstDateProf();
        // ASSERT and not EXPECT: the loop below indexes c.expected by station number, and a longer
        // list would read past its end.
        ASSERT_EQ(st.Count(), int(c.expected.size()));
        for (int i = 0; i < st.Count(); ++i) {
            const DateProfRec rec = st.GetItemDate(i);
            EXPECT_EQ(rec.PtName, QString::fromLatin1(c.expected[size_t(i)].Name)) << i;
            // Merged distances are sums of doubles, so 10 + 0.005 need not equal the literal
            // 10.005 bit for bit. The tolerance of 1e-12 still lies far below the smallest
            // distance in the cases, 5e-9.
            EXPECT_NEAR(rec.Z, c.expected[size_t(i)].Z, 1e-12) << i;
            EXPECT_NEAR(rec.Dnext, c.expected[size_t(i)].Dnext, 1e-12) << i;
            // Reads as an implication: with drawObj true nothing is asked of IsObj, with drawObj
            // false no station may still carry an object.
            EXPECT_TRUE(c.drawObj || !rec.IsObj) << "objects are dropped under IsDrawObj 0";
        }
    }
}

// TipSelProf chooses the kinds; a block without "END" or of one station is
// dropped; the reference level of the file is taken only at or below the
// lowest point.
TEST_F(DrawAllProfTest, BlocksAreKeptByKindEndAndStations) {
    ProfileDataBlock cross =
        ExchangeBlock(false, "X1", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")});
    // Complete in itself with two stations, so the lost "END" is the one reason for it to be
    // dropped. It has to stay the last block of the list, because the loop strips the final line
    // of the file.
    const ProfileDataBlock open =
        ExchangeBlock(true, "L9", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")});
    // Has its "END" but a single station, which is the other ground for dropping a block.
    const ProfileDataBlock single = ExchangeBlock(true, "L8", {ExchangeRow(100, 0, "A")});
    // The stations lie at 12.5 and 13, so the lowest point is 12.5. A reference level of exactly
    // 12.5 tests the boundary, where it is still accepted.
    ProfileDataBlock level =
        ExchangeBlock(true, "L1", {ExchangeRow(12.5, 5, "A"), ExchangeRow(13, 0, "B")});
    level.HasZref = true;
    level.StrZref = QStringLiteral("12.5"); // the reader trims " 12.5 "
    level.Zref = 12.5;
    // Copied after the level is set, so L2 differs from L1 in number and reference level alone.
    // 12.6 lies above the lowest point 12.5 and must be ignored, while the profile itself is kept.
    ProfileDataBlock high = level;
    high.NrProfil = QStringLiteral("L2");
    high.Zref = 12.6;
    high.StrZref = QStringLiteral("12.6");

    // The value 2 has to come last: the checks behind the loop look at the profiles of the final
    // load, and only 2 keeps the cross section and both longitudinal ones.
    for (const int tipSelProf : {0, 1, 2}) {
        SCOPED_TRACE(tipSelProf);
        ProfileDataJobValues values = TestJobValues();
        values.TipSelProf = tipSelProf;
        QStringList lines = ExchangeFileLines(values, {cross, single, level, high, open});
        lines.removeLast(); // the last block ends without "END"
        const QString path = folder.filePath(QStringLiteral("Entities.lsp"));
        // The file is written anew in each round, because a load that succeeds deletes it.
        ASSERT_TRUE(WriteExchangeFile(path, lines));
        job->LoadAllProfFromFile(path, false, false, 0.01);
        QStringList kept;
        for (int i = 0; i < job->AllDrawProf().Count(); ++i)
            kept.append(job->AllDrawProf().GetItem(i)->NrProfil);
        // 0 keeps the longitudinal profiles, 1 the cross sections, 2 both in the order of the
        // file. L8 and L9 appear in none of the lists, as they are dropped whatever the kind
        // chosen.
        const QStringList expected =
            tipSelProf == 0 ? QStringList{QStringLiteral("L1"), QStringLiteral("L2")}
            : tipSelProf == 1
                ? QStringList{QStringLiteral("X1")}
                : QStringList{QStringLiteral("X1"), QStringLiteral("L1"), QStringLiteral("L2")};
        EXPECT_EQ(kept, expected);
    }
    // Indexes 1 and 2 are L1 and L2 in the list X1, L1, L2 left by the round with TipSelProf 2.
    const TDrawProf& given = *job->AllDrawProf().GetItem(1);
    EXPECT_TRUE(given.LstDateProf().HasZref());
    EXPECT_EQ(given.LstDateProf().StrZref(), QStringLiteral("12.5"));
    // The accepted level is also handed down to the stations, not just held by their list.
    EXPECT_EQ(given.LstDateProf().GetItemDate(0).Zref, 12.5);
    const TDrawProf& ignored = *job->AllDrawProf().GetItem(2);
    EXPECT_FALSE(ignored.LstDateProf().HasZref()) << "a level above the lowest point";
    // The text is cleared together with the flag, so no label of a refused level is left behind.
    EXPECT_TRUE(ignored.LstDateProf().StrZref().isEmpty());
}

// Codes are translated through the job's code table as each station would
// translate its own, and every station of a code shares the one text of the
// code and of its translation, across profiles.
// A reload of the code file (the options changed while a preview is open)
// translates the loaded stations' codes by the new file.
TEST_F(DrawAllProfTest, ReloadedCodeFileTranslatesTheLoadedStations) {
    const QString codFile = folder.filePath(QStringLiteral("codes.cod"));
    // The ASSERT needs a lambda that returns void, and on failure it leaves the lambda, not the
    // test. WriteOnly truncates, so the second call replaces the first table. The temporary
    // QTextStream flushes at the end of its statement, before the file closes.
    const auto writeCodes = [&](const char* line) {
        QFile file(codFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << line;
    };
    writeCodes("AX=Axis=1=BLK=AXB=1\n");
    job.reset();
    // The job from SetUp has an empty code file path, so the test builds one that knows codFile.
    // The code file must be written first, as the job is expected to translate by it on loading.
    job.emplace(rtbFile, codFile, QString());
    std::vector<ProfileDataRow> rows = {ExchangeRow(100, 5, "P"), ExchangeRow(101, 0, "P")};
    // One code listed in the file and one that is not, to show both the changed translation and
    // the fallback.
    rows[0].PtCod = QStringLiteral("AX");
    rows[1].PtCod = QStringLiteral("K1");
    job->LoadAllProfFromFile(WriteExchange({ExchangeBlock(true, "L1", rows)}), false, false, 0.01);
    ASSERT_EQ(job->AllDrawProf().Count(), 1);
    // Held as a reference across ReloadCodFile, so the checks below see the loaded stations
    // themselves. The reload has to change them in place; if it rebuilt the list of profiles, this
    // reference would dangle.
    const TLstDateProf& stations = job->AllDrawProf().GetItem(0)->LstDateProf();
    ASSERT_EQ(stations.GetItemDate(0).PtCodTrad(), QStringLiteral("Axis"));

    writeCodes("AX=Centre line=1=BLK=AXB=1\n");
    job->ReloadCodFile(codFile);
    // A reload replaces the translation and leaves the code read from the exchange file as it was,
    // so the next reload can start from it again.
    EXPECT_EQ(stations.GetItemDate(0).PtCod(), QStringLiteral("AX"));
    EXPECT_EQ(stations.GetItemDate(0).PtCodTrad(), QStringLiteral("Centre line"));
    // K1 has no entry in the table and stands for its own translation.
    EXPECT_EQ(stations.GetItemDate(1).PtCodTrad(), QStringLiteral("K1"));
}

// The same five codes are loaded once as a longitudinal profile and once as a cross section. Equal
// codes thus meet both within a profile and across two of them, which the pointer comparisons at
// the end need.
TEST_F(DrawAllProfTest, StationCodesAreTranslatedAndShared) {
    const QString codFile = folder.filePath(QStringLiteral("codes.cod"));
    {
        QFile file(codFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << "AX=Axis=1=BLK=AXB=1\n";
    }
    job.reset();
    job.emplace(rtbFile, codFile, QString());
    // A table of its own, loaded from the same file, gives the expected translations independently
    // of the job.
    TCodTable table;
    table.LoadCodFile(codFile);

    // "AX" stands at positions 0 and 3 so that sharing can be seen inside one profile. "K1 AX" at
    // position 2 is a code of two words, one of them in the table. The others cover stations
    // without a code.
    const QStringList codes = {QStringLiteral("AX"), QString(), QStringLiteral("K1 AX"),
                               QStringLiteral("AX"), QStringLiteral("")};
    std::vector<ProfileDataRow> rows;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // Levels run from 100 to 104 with distances of 5, far above the merge threshold of 0.01,
        // so all five rows remain stations and their positions match codes. The last station has
        // no next one and gets 0.
        rows.push_back(ExchangeRow(100 + double(i), i + 1 < codes.size() ? 5 : 0, "P"));
        rows.back().PtCod = codes[i];
    }
    job->LoadAllProfFromFile(
        WriteExchange({ExchangeBlock(true, "L1", rows), ExchangeBlock(false, "X1", rows)}), false,
        false, 0.01);

    ASSERT_EQ(job->AllDrawProf().Count(), 2);
    // Collected over both profiles in load order: 0 to 4 are the stations of the first, 5 to 9
    // those of the second. The pointers are good until the job loads or drops profiles again.
    std::vector<const DateProfRec*> stations;
    for (int p = 0; p < 2; ++p) {
        const TLstDateProf& list = job->AllDrawProf().GetItem(p)->LstDateProf();
        ASSERT_EQ(list.Count(), codes.size());
        for (int i = 0; i < list.Count(); ++i) {
            // Must stay a reference. Its address is stored below, and a copy would be gone at the
            // end of the round.
            const DateProfRec& station = list.GetItemDate(i);
            SCOPED_TRACE(station.PtCod().toStdString());
            QString translated;
            int degree = 0;
            table.TradCod(codes[i], translated, degree);
            EXPECT_EQ(station.PtCod(), codes[i]);
            EXPECT_EQ(station.PtCodTrad(), translated);
            stations.push_back(&station);
        }
    }
    EXPECT_EQ(stations[0]->PtCodTrad(), QStringLiteral("Axis"));
    // The other stations with "AX": 3 in the first profile, then 5 + 0 = 5 and 5 + 3 = 8 in the
    // second.
    for (const DateProfRec* other : {stations[3], stations[5], stations[8]}) {
        // Comparing constData compares the addresses of the buffers. Equal text in separate copies
        // would fail here, so this is the check for sharing, where the comparisons in the loop
        // above check content.
        EXPECT_EQ(other->PtCod().constData(), stations[0]->PtCod().constData());
        EXPECT_EQ(other->PtCodTrad().constData(), stations[0]->PtCodTrad().constData());
    }
    // Position 2 of both profiles, 2 and 5 + 2 = 7: the translation of "K1 AX" is shared as well.
    EXPECT_EQ(stations[7]->PtCodTrad().constData(), stations[2]->PtCodTrad().constData());
}

// A missing file is no error; a wrong header keeps the file; an empty file
// and a file read are deleted.
TEST_F(DrawAllProfTest, TheExchangeFileIsDeletedOnlyWhenReadOrEmpty) {
    const QString path = folder.filePath(QStringLiteral("Entities.lsp"));
    // Nothing has been written to the folder under this name yet, so this load meets the missing
    // file.
    job->LoadAllProfFromFile(path, true, false, 0.03);
    EXPECT_EQ(job->AllDrawProf().Count(), 0);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool kept;
    };
    // The rejected file stays at the path after the first round, and writeFile puts the next
    // content in its place. A file with the right header and nothing more counts as read and is
    // deleted, although it yields no profile.
    for (const Case& c : {Case{"wrong header", "SORVAN_V8\r\n", true}, Case{"empty", "", false},
                          Case{"header only", "SORVAN_V9\r\n", false}}) {
        SCOPED_TRACE(c.name);
        folder.writeFile(QStringLiteral("Entities.lsp"), c.bytes);
        job->LoadAllProfFromFile(path, true, false, 0.03);
        EXPECT_EQ(QFile::exists(path), c.kept);
        EXPECT_EQ(job->AllDrawProf().Count(), 0);
    }
}

// A line END inside an unfinished station row ends the profile there: the
// stations before it are drawn and the file is deleted.
TEST_F(DrawAllProfTest, AnEndInsideAnUnfinishedRowKeepsTheStationsBeforeIt) {
    QStringList lines = ExchangeFileLines(
        TestJobValues(),
        {ExchangeBlock(true, "L1", {ExchangeRow(100, 5, "P1"), ExchangeRow(101, 0, "P2")})});
    lines.removeLast(); // the block's END
    // Two lines of a third station row, then "END" where the row's next field is due. The reader
    // must recognise it there and not take it for a field value, or the profile would have no end
    // and be dropped.
    lines << QStringLiteral("102") << QStringLiteral("0") << QStringLiteral("END");
    const QString path = folder.filePath(QStringLiteral("Entities.lsp"));
    ASSERT_TRUE(WriteExchangeFile(path, lines));
    EXPECT_TRUE(job->LoadAllProfFromFile(path, false, false, 0.01));
    ASSERT_EQ(job->AllDrawProf().Count(), 1);
    const TLstDateProf& stations = job->AllDrawProf().GetItem(0)->LstDateProf();
    // The two lines of the broken row give no third station.
    ASSERT_EQ(stations.Count(), 2);
    EXPECT_EQ(stations.GetItemDate(0).PtName, QStringLiteral("P1"));
    EXPECT_EQ(stations.GetItemDate(1).PtName, QStringLiteral("P2"));
    EXPECT_FALSE(QFile::exists(path));
}

// A second job's exchange file renamed in after the first was read is
// neither deleted nor taken for the one read.
TEST_F(DrawAllProfTest, OnlyTheExchangeFileReadIsDeleted) {
    const QString path = WriteExchange(
        {ExchangeBlock(true, "L1", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")})});
    // ReadAllProfFromFile loads the profiles and leaves the file in place; DeleteReadExchangeFile
    // is the separate second step. The window between the two calls is what this test is about.
    ASSERT_TRUE(job->ReadAllProfFromFile(path, true, false, 0.03));
    EXPECT_EQ(job->AllDrawProf().Count(), 1);
    const QString second = folder.writeFile(QStringLiteral("second.lsp"), "SORVAN_V9\r\n");
    // rename puts the second file over the first under the same path in one step. The name alone
    // can therefore no longer tell which file was read; the job has to compare the file itself.
    ASSERT_EQ(::rename(qUtf8Printable(second), qUtf8Printable(path)), 0);

    // False reports that the file now at the path is not the one read. The content check below
    // proves it was left whole for its own job.
    EXPECT_FALSE(job->DeleteReadExchangeFile());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("SORVAN_V9\r\n"));

    // The file read is deleted when it is still there, once.
    ASSERT_TRUE(job->ReadAllProfFromFile(path, true, false, 0.03));
    EXPECT_TRUE(job->DeleteReadExchangeFile());
    EXPECT_FALSE(QFile::exists(path));
    // With the file already gone there is nothing left to do, and that counts as success, so a
    // repeated call does no harm.
    EXPECT_TRUE(job->DeleteReadExchangeFile());
}

// Profiles whose values the drawing cannot hold are left out, each with a
// message naming it; the others are drawn and no real of the program is
// anything but a number.
TEST_F(DrawAllProfTest, ValuesBeyondTheDrawingLeaveTheirProfileOut) {
    ProfileDataJobValues values = TestJobValues();
    // The smallest positive double. It passes a test for greater than zero, yet dividing an
    // ordinary number by it overflows to infinity, so the program must fall back to a scale of 1.
    values.AllGenLTscale = 4.9e-324;
    // Ordinary stations with one extreme object level, which shows that object levels are checked
    // apart from the station levels.
    ProfileDataBlock objects =
        ExchangeBlock(true, "OBJ", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")});
    objects.Rows[0].IsObj = true;
    objects.Rows[0].ObjLevel = 1e305;
    // Here levels and distances are harmless and KMM alone is out of range.
    ProfileDataBlock chainage =
        ExchangeBlock(false, "KM", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")});
    chainage.KMM = -2e8;
    // All these values are finite doubles, so a check for infinity while reading would let them
    // pass. FAR is extreme in its distances, HIGH in its levels, and OK stands last to show that
    // the profiles refused before it do not stop the load.
    const QString path = WriteExchange(
        {ExchangeBlock(true, "FAR",
                       {ExchangeRow(100, 1e305, "A"), ExchangeRow(101, 1e305, "B"),
                        ExchangeRow(102, 0, "C")}),
         ExchangeBlock(true, "HIGH", {ExchangeRow(1e305, 10, "A"), ExchangeRow(-1e305, 0, "B")}),
         objects, chainage,
         ExchangeBlock(true, "OK", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")})},
        values);
    // Set up before the load, since the messages are raised while the file is being read.
    RecordingMessageSink sink;
    job->LoadAllProfFromFile(path, true, false, 0.03);

    ASSERT_EQ(job->AllDrawProf().Count(), 1);
    EXPECT_EQ(job->AllDrawProf().GetItem(0)->NrProfil, QStringLiteral("OK"));
    // One message for each profile left out. Together with the loop below, which finds one message
    // per name, no message can be a repeat or belong to another profile.
    ASSERT_EQ(sink.errors.size(), 4) << sink.errors.join(u'\n').toStdString();
    // The name is searched with its quotation marks, so a chance run of the same letters elsewhere
    // in a message does not match.
    for (const char* name : {"FAR", "HIGH", "OBJ", "KM"})
        EXPECT_TRUE(
            sink.errors.filter(QStringLiteral("\u201E%1\u201D").arg(QLatin1String(name))).size() ==
            1)
            << name;
    // Writes to the path the exchange file had, so ReadBytes below gets the generated program.
    ASSERT_TRUE(job->SaveAllProfToLspFile(path, true, false));
    const QByteArray program = ReadBytes(path);
    EXPECT_FALSE(program.contains("INF")) << "the line-type scale counts as 1";
    EXPECT_FALSE(program.contains("NAN"));
    // A bound of 65536 bytes. Two stations need little text, while a value such as 1e305 written
    // out in plain decimals takes over 300 digits, so a profile that slipped through would tend to
    // swell the file.
    EXPECT_LT(program.size(), 64 << 10);
}

// The VAR_CFG block sets the job's values and derives the font sets again.
TEST_F(DrawAllProfTest, JobValuesComeFromTheFile) {
    // The numbers and names expected below are those SampleJobValues sets. They differ from
    // TestJobValues, so a value that was not read from the file would show.
    ProfileDataJobValues values = SampleJobValues();
    job->LoadAllProfFromFile(
        WriteExchange({ExchangeBlock(true, "L1", {ExchangeRow(1, 5, "A"), ExchangeRow(2, 0, "B")})},
                      values),
        false, false, 0.01);
    EXPECT_TRUE(job->IsDrawPages);
    EXPECT_EQ(job->PinsX, 5000.25);
    EXPECT_EQ(job->PinsY, -120.5);
    EXPECT_EQ(job->AllGenLTscale, 2.5);
    EXPECT_EQ(job->AllCfgPT().TipLinCnxProf, QStringLiteral("AXIS"));
    EXPECT_EQ(job->AllFontsProfPL().FontDateTabToCad, QStringLiteral("Courier New"));
    EXPECT_TRUE(job->AllFontsProfPL().IsShxFontMark);
    ASSERT_EQ(job->AllDrawProf().Count(), 1);
    const TDrawProf& prof = *job->AllDrawProf().GetItem(0);
    EXPECT_EQ(prof.PinsX, 5000.25);
    // The job's PinsY is -120.5, but a loaded profile starts at 0, whereas PinsX is passed on at
    // once. The tests of stacking read a profile's PinsY after SaveAllProfToLspFile.
    EXPECT_EQ(prof.PinsY, 0);
    EXPECT_EQ(prof.ValidBlkDecliv, QStringLiteral("DECLIV"));
    EXPECT_TRUE(prof.IsDrawBlkDclv);
    // Each profile gets the job's font set as derived from the file, so the fonts must be settled
    // before the profiles are given theirs.
    EXPECT_EQ(prof.FontsProf, job->AllFontsProfPL());
}

// Band rows of the configuration: too few fields skipped, bad numbers 1.0,
// a bad band index -1; captions and line kind from the band table.
TEST_F(DrawAllProfTest, BandListsAreBuiltFromTheConfigurationText) {
    TLstTabRub list;
    // Five rows, of which "1,2,3" has too few fields and leaves no gap in the list, so four
    // remain. 1e400 exceeds the range of a double and is treated like the unreadable "x". The row
    // after the line break shows that white space around fields and a seventh field do no harm,
    // and the last one needs no closing semicolon.
    BuildRubList(QStringLiteral("10,2.5,1,1.5,0.85,3;x,1e400,1,1,1,-2;1,2,3;\n"
                                "5, 1 ,1,1,1,0,extra;4,1,1,1,1,99999999999"),
                 list);
    ASSERT_EQ(list.Count(), 4);
    const TabRubRec levels = list.GetItemRubTab(0);
    EXPECT_EQ(levels.Hrub, 10);
    EXPECT_EQ(levels.WDtxt, 0.85);
    // The sixth field is a zero-based index into the band table: 3 is the fourth line of
    // TestBandTableLines, "Levels;Cote;0".
    EXPECT_EQ(levels.Ridx, 3);
    EXPECT_EQ(levels.Rlmb1, QStringLiteral("Levels"));
    EXPECT_EQ(levels.Rlmb2, QStringLiteral("Cote"));
    const TabRubRec bad = list.GetItemRubTab(1);
    EXPECT_EQ(bad.Hrub, 1.0);
    EXPECT_EQ(bad.HCtxt, 1.0);
    EXPECT_EQ(bad.Ridx, -1);
    // An index of -1 matches no line of the table, so the band stays in the list without captions.
    EXPECT_TRUE(bad.Rlmb1.isEmpty());
    // Item 2 is the row starting with 5, as the short row before it was skipped.
    EXPECT_EQ(list.GetItemRubTab(2).Ridx, 0);
    EXPECT_EQ(list.GetItemRubTab(2).HCtxt, 1);
    // 99999999999 does not fit a 32-bit int. It becomes -1 and is not wrapped to some other index
    // that might name a real band.
    EXPECT_EQ(list.GetItemRubTab(3).Ridx, -1);

    TCfgRubRec rub;
    // One band in each of the two longitudinal texts and none for cross sections. A count of 2
    // shows that the second text is appended and does not replace the first.
    rub.LstRubPL1 = QStringLiteral("10,2.5,1,1.5,0.85,3;");
    rub.LstRubPL2 = QStringLiteral("10,2.5,1,1.5,0.85,0;");
    rub.LstRubPT.clear();
    job->SetAllCfgRub(rub);
    EXPECT_EQ(job->AllLstTabRubPL().Count(), 2) << "the two longitudinal texts joined";
    EXPECT_EQ(job->AllLstTabRubPT().Count(), 0);
}

// Stacked upward from PinsY, last profile first: each rises by the drawn
// height and DistProfV of the one below it.
TEST_F(DrawAllProfTest, ProfilesAreStackedUpwardFromTheInsertionPoint) {
    // Changed as a copy and handed back through SetAllCfgPL before the load, because each profile
    // carries its own DistProfV, checked further down.
    TCfgPLRec pl = job->AllCfgPL();
    pl.ScLung = 1000;
    pl.ScCote = 100;
    pl.DistProfV = 5;
    job->SetAllCfgPL(pl);
    // Three empty band texts, so no band rows take part in the drawn heights.
    job->SetAllCfgRub({QString(), QString(), QString()});
    std::vector<ProfileDataBlock> blocks;
    // Level rises of 1, 2 and 3 give A, B and C different heights. With equal heights, adding up
    // the wrong profile's height would go unnoticed.
    for (const double rise : {1.0, 2.0, 3.0})
        blocks.push_back(
            ExchangeBlock(true,
                          rise == 1   ? "A"
                          : rise == 2 ? "B"
                                      : "C",
                          {ExchangeRow(100, 20, "P1"), ExchangeRow(100 + rise, 0, "P2")}));
    ProfileDataJobValues values = TestJobValues();
    values.PinsY = 100;
    job->LoadAllProfFromFile(WriteExchange(blocks, values), true, false, 0.01);
    ASSERT_EQ(job->AllDrawProf().Count(), 3);
    const QString path = folder.filePath(QStringLiteral("Stacked.lsp"));
    // Ymax, Ymin and PinsY are read after this call, since the stacking is done when the program
    // is written.
    ASSERT_TRUE(job->SaveAllProfToLspFile(path, true, false));

    const TLstDrawProf& list = job->AllDrawProf();
    auto height = [&](int i) { return list.GetItem(i)->Ymax - list.GetItem(i)->Ymin; };
    EXPECT_NE(height(0), height(2)) << "the case needs profiles of different heights";
    EXPECT_EQ(list.GetItem(2)->DistProfV, 5);
    // The last profile stands on the job's insertion point and the others build on it. If C were
    // 40 high and B 30, B would stand at 100 + 40 + 5 = 145 and A at 145 + 30 + 5 = 180. A's own
    // height plays no part.
    EXPECT_DOUBLE_EQ(list.GetItem(2)->PinsY, 100);
    EXPECT_DOUBLE_EQ(list.GetItem(1)->PinsY, 100 + height(2) + 5);
    EXPECT_DOUBLE_EQ(list.GetItem(0)->PinsY, 100 + height(2) + 5 + height(1) + 5);
}

// The pieces of a split profile stand side by side at one height; the
// profile above them rises by the tallest piece, not by the first.
TEST_F(DrawAllProfTest, SplitPiecesShareTheStepOfTheTallestPiece) {
    // These settings make the long profile split. They must be in place before the load, because
    // the pieces already exist as list entries once it returns.
    TCfgPLRec pl = job->AllCfgPL();
    pl.ScLung = 1000;
    pl.ScCote = 100;
    pl.DistProfV = 5;
    pl.DimCapTab = 20;
    pl.IsSplitLng = true;
    pl.DimSplitLng = 380;
    job->SetAllCfgPL(pl);
    job->SetAllCfgRub({QString(), QString(), QString()});
    const ProfileDataBlock above =
        ExchangeBlock(true, "A", {ExchangeRow(100, 20, "P1"), ExchangeRow(100.5, 0, "P2")});
    // Six distances of 100 make the profile long enough to split. The first four stations are
    // level at 100 and the later ones climb to 130, so the opening piece is flat and a later one
    // is taller.
    const ProfileDataBlock split = ExchangeBlock(
        true, "B",
        {ExchangeRow(100, 100, "P1"), ExchangeRow(100, 100, "P2"), ExchangeRow(100, 100, "P3"),
         ExchangeRow(100, 100, "P4"), ExchangeRow(110, 100, "P5"), ExchangeRow(120, 100, "P6"),
         ExchangeRow(130, 0, "P7")});
    job->LoadAllProfFromFile(WriteExchange({above, split}), true, false, 0.01);
    const TLstDrawProf& list = job->AllDrawProf();
    // The unsplit profile A and at least two pieces of B. With fewer, the comparison between
    // pieces would have nothing to compare.
    ASSERT_GE(list.Count(), 3) << "the long profile splits";
    ASSERT_TRUE(
        job->SaveAllProfToLspFile(folder.filePath(QStringLiteral("Split.lsp")), true, false));

    double tallest = 0;
    // Item 0 is A; the entries from 1 on are the pieces of B, which stand at the bottom because B
    // is the last profile of the file.
    for (int i = 1; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.GetItem(i)->PinsY, 0) << "every piece at the insertion point";
        tallest = std::max(tallest, list.GetItem(i)->Ymax - list.GetItem(i)->Ymin);
    }
    const TDrawProf& first = *list.GetItem(1);
    // Guards the test itself: if the first piece were the tallest, stepping by the first piece
    // would give the same result as stepping by the tallest.
    EXPECT_GT(tallest, first.Ymax - first.Ymin) << "a later piece is taller";
    // The insertion point is at 0 here, so A rises by the tallest piece plus the DistProfV of 5.
    EXPECT_DOUBLE_EQ(list.GetItem(0)->PinsY, tallest + 5);
}

// Without profiles the program holds the two text styles and "(princ)".
TEST_F(DrawAllProfTest, AnEmptyJobWritesTheTextStylesOnly) {
    // The text holds a font name and its file, parted by a semicolon. The blanks around both must
    // be trimmed, as the check below looks for the name directly between quotation marks.
    job->SetAllFontAndFileDefUni(QStringLiteral(" Segoe UI ; segoeui.ttf "));
    const QString path = folder.filePath(QStringLiteral("Empty.lsp"));
    ASSERT_TRUE(job->SaveAllProfToLspFile(path, true, false));
    const QStringList lines = ProgramLines(path);
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"Segoe UI\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("segoeui.ttf"))) << lines[0].toStdString();
    // The setting above changes the first style; the second one remains ARIAL.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"ARIAL\""))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("(princ)"));
}

namespace {

// The tree as "caption of the parent > profile number" lines.
class RecordingTree final : public TProfTreeTarget {
public:
    void Clear() override { nodes.clear(); }
    // The number returned is the node's index in nodes, and the caller passes it back as Parent
    // for the children. A parent must therefore be added before its children, and Clear makes the
    // earlier numbers invalid.
    int AddNode(int Parent, const QString& Caption, TDrawProf* Prof) override {
        // A node without a profile is a group heading and is known by its caption. Profile nodes
        // go by their bare number, so the expected lists do not depend on how captions are worded.
        const QString name = Prof ? Prof->NrProfil : Caption;
        // Builds the whole path from the parent's line: the number "1" added under the node "L1"
        // gives "L1 > 1".
        nodes.append(Parent == ProfTreeTop ? name : nodes[Parent] + QStringLiteral(" > ") + name);
        return int(nodes.size()) - 1;
    }
    QStringList nodes;
};

// Notes each caption together with the profile's ViewMode at the moment it is added, so the mode
// has to be set before AddItem is called. Prof is used without a null check; unlike the tree, the
// list has no headings.
class RecordingList final : public TProfListTarget {
public:
    void Clear() override { items.clear(); }
    void AddItem(const QString& Caption, TDrawProf* Prof) override {
        items.append(Caption);
        modes.append(Prof->ViewMode);
    }
    QStringList items;
    QList<int> modes;
};

} // namespace

// Connected cross sections under each of their longitudinal profiles, then
// the connected ones of no profile and the unconnected ones in their groups.
// Filling marks the sections it put under a profile and clears no mark: a
// section marked before stays out of the groups.
TEST_F(DrawAllProfTest, TheTreeGroupsCrossSections) {
    PrfCaptionFreeConnectedPT = QStringLiteral("free");
    PrfCaptionUnconnectedPT = QStringLiteral("loose");
    // Puts profiles straight into the job's list, with no exchange file, so the handles can be
    // chosen freely. A section belongs to a longitudinal profile when its HndPL1 or HndPL2 equals
    // that profile's Hnd. Two stations make each a usable profile.
    auto add = [&](bool isLong, const char* nr, const char* hnd, const char* pl1, const char* pl2,
                   bool connected) {
        TDrawProf& p = *job->AllDrawProf().AddItemProf();
        job->LoadCfgToProf(p, isLong, false);
        p.NrProfil = QString::fromLatin1(nr);
        p.Hnd = QString::fromLatin1(hnd);
        p.HndPL1 = QString::fromLatin1(pl1);
        p.HndPL2 = QString::fromLatin1(pl2);
        p.IsConectedPT = connected;
        p.LstDateProf().AddDateProfTran(100, 5, QStringLiteral("A"), {}, false);
        p.LstDateProf().AddDateProfTran(101, 0, QStringLiteral("B"), {}, false);
        return &p;
    };
    add(true, "L1", "A", "", "", false);
    add(true, "L2", "B", "", "", false);
    // Names both A and B, so it must appear under L1 and again under L2. The pointer is kept
    // across later additions, which requires that the list does not move its profiles as it grows.
    TDrawProf* both = add(false, "1", "X1", "A", "B", true);
    // Connected, but Z is the handle of no profile here, so it goes to the "free" group like
    // section 4, which names no handle at all.
    add(false, "2", "X2", "Z", "", true);
    add(false, "3", "X3", "", "", false);
    add(false, "4", "X4", "", "", true);

    RecordingTree tree;
    job->LoadToTreeView(tree);
    EXPECT_EQ(tree.nodes, (QStringList{"L1", "L1 > 1", "L2", "L2 > 1", "free", "free > 2",
                                       "free > 4", "loose", "loose > 3"}));
    EXPECT_TRUE(both->IsUsedPT);
    // The handles now match no profile. Were its mark cleared, the section would turn up under
    // "free"; because the mark stays, the second fill leaves it out altogether.
    both->HndPL1 = both->HndPL2 = QStringLiteral("Q");
    job->LoadToTreeView(tree);
    EXPECT_TRUE(both->IsUsedPT) << "the mark stays";
    EXPECT_EQ(tree.nodes,
              (QStringList{"L1", "L2", "free", "free > 2", "free > 4", "loose", "loose > 3"}));

    RecordingList listBox;
    job->LoadToListBox(listBox, vmSchematic);
    // All six profiles, including section 1, which the second tree no longer shows: the list box
    // pays no heed to the mark.
    ASSERT_EQ(listBox.items.size(), 6);
    EXPECT_TRUE(listBox.items[0].startsWith(QStringLiteral("L1 ")));
    // Items follow the list order L1, L2, 1, 2, 3, 4, so index 4 is the unconnected section "3".
    // The blank after the number remains even with no chainage behind it.
    EXPECT_EQ(listBox.items[4], QStringLiteral("3 ")) << "an unconnected section has no chainage";
    EXPECT_EQ(listBox.modes, QList<int>(6, vmSchematic));
}

// The table of all profiles: caption row, one row per station, an empty row
// between profiles, the column settings by band kind and the merge ranges.
TEST_F(DrawAllProfTest, TheExportTableLaysOutEveryProfile) {
    TCfgRubRec rub;
    // Bands 0 and 3 of the table, Names and Levels: one text column and one numeric column, which
    // take different settings in the export.
    rub.LstRubPT = QStringLiteral("10,2.5,1,1.5,0.85,0;10,2.5,1,1.5,0.85,3;");
    job->SetAllCfgRub(rub);
    TCfgPTRec pt = job->AllCfgPT();
    // Three decimals for cross-section levels against the two of the longitudinal profile, so the
    // table shows whose setting applies to a cell and whose to a column.
    pt.NrZecCote = 3;
    job->SetAllCfgPT(pt);
    job->LoadAllProfFromFile(
        WriteExchange(
            {ExchangeBlock(true, "L1", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")}),
             ExchangeBlock(
                 false, "7",
                 {ExchangeRow(10, 1, "C"), ExchangeRow(11, 1, "D"), ExchangeRow(12, 0, "E")})}),
        true, false, 0.01);
    ASSERT_EQ(job->AllDrawProf().Count(), 2);

    TAlignments aligns;
    TColXlWidths widths;
    TValueTypes types;
    TNumericDecimals decimals;
    TMergedFromRow from;
    TMergedRows rows;
    TStringsGrid grid;
    job->SaveAllProfToDataGrid(true, true, false, true, QStringLiteral("Nr"),
                               QStringLiteral("Code"), aligns, widths, types, decimals, from, rows,
                               grid);
    // One caption row, two stations of L1, one empty row and three stations of section 7 make 7.
    ASSERT_EQ(grid.size(), 1 + 2 + 1 + 3);
    EXPECT_EQ(grid[0], (TStringsArray{"Nr", "Code", "Names / Nume", "Levels / Cote"}));
    EXPECT_EQ(grid[1], (TStringsArray{"L1", "", "A", "100.00"}));
    EXPECT_EQ(grid[3], (TStringsArray{"", "", "", ""})) << "the empty row between profiles";
    EXPECT_EQ(grid[6], (TStringsArray{"7", "", "E", "12.000"})) << "its own decimals";
    EXPECT_EQ(aligns, (TAlignments{taCenter, taCenter, taCenter, taRightJustify}));
    EXPECT_EQ(widths, (TColXlWidths{8, 12, 8, 12}));
    EXPECT_EQ(types, (TValueTypes{vtText, vtText, vtText, vtNumericDecimals}));
    // A column can carry one number of decimals although its cells were formatted per profile:
    // 100.00 for L1, 12.000 for section 7. The text columns hold -1.
    EXPECT_EQ(decimals, (TNumericDecimals{-1, -1, -1, 3})) << "the cross-section decimals";
    // Row numbers count the caption as row 0. L1 fills rows 1 and 2, the empty row is 3 and
    // section 7 fills rows 4 to 6, which gives starts 1 and 4 with lengths 2 and 3.
    EXPECT_EQ(from, (TMergedFromRow{1, 4}));
    EXPECT_EQ(rows, (TMergedRows{2, 3}));

    // A band of point codes takes the place of the code column; an empty
    // band list leaves the number (and code) column.
    struct Case {
        const char* name;
        QString bands;
        bool addColCode;
        int columns;
    };
    // Band index 1 is Codes. In the first case the code column is asked for as well, yet the
    // result is number plus band, 2 columns and not 3, so the codes are not shown twice.
    for (const Case& c : {Case{"codes band", QStringLiteral("10,2.5,1,1.5,0.85,1;"), true, 2},
                          Case{"no bands", QString(), false, 1},
                          Case{"no bands, code column", QString(), true, 2}}) {
        SCOPED_TRACE(c.name);
        rub.LstRubPT = c.bands;
        job->SetAllCfgRub(rub);
        // The overload without the column settings and merge ranges, for callers that need the
        // cells alone.
        job->SaveAllProfToDataGrid(false, c.addColCode, true, false, QStringLiteral("Nr"),
                                   QStringLiteral("Code"), grid);
        // Neither caption row nor empty row this time: 2 + 3 stations. Row 0 is thus already the
        // first station of L1, which the check of its number relies on.
        ASSERT_EQ(grid.size(), 5);
        EXPECT_EQ(grid[0].size(), c.columns);
        EXPECT_TRUE(grid[0][0].startsWith(QStringLiteral("L1 ["))) << "the chainage added";
    }
}

namespace {

// The calling thread bound to one CPU (the first it may run on) while it
// lives: the process's work then runs on one thread.
class OneCpu {
public:
    // Saves the thread's current CPU set, then narrows it to one CPU. The CPU is searched for and
    // not taken as 0, since a process may be confined to a set without CPU 0. Threads started
    // later by this thread inherit the narrowed set.
    OneCpu() {
        sched_getaffinity(0, sizeof FAll, &FAll);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &FAll)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    // Gives the thread its former CPU set back, so the tests that follow are not held on one CPU.
    ~OneCpu() { sched_setaffinity(0, sizeof FAll, &FAll); }
    // A copy would restore the CPU set in its own destructor and end the binding while the
    // original still lives.
    OneCpu(const OneCpu&) = delete;
    OneCpu& operator=(const OneCpu&) = delete;

private:
    cpu_set_t FAll{};
};

} // namespace

// A file large enough to be read on several threads loads the profiles, the
// split pieces and the messages that one thread loads, in the same order.
TEST_F(DrawAllProfTest, ALargeFileLoadsAsOnOneThread) {
    // Only prepared here; load hands the same settings to each job, so the two cannot differ in
    // configuration.
    TCfgPLRec pl = job->AllCfgPL();
    pl.ScLung = 1000;
    pl.IsSplitLng = true;
    pl.DimSplitLng = 380;
    std::vector<ProfileDataBlock> blocks;
    for (int k = 0; k < 900; ++k) {
        const QByteArray name = QByteArray::number(k);
        std::vector<ProfileDataRow> rows;
        // The levels vary with the profile yet can be computed again: for k = 3 and s = 4 it is
        // 100 + 12 % 7 = 105. Stations loaded into the wrong profile or out of order would
        // therefore mostly show up in the comparison.
        for (int s = 0; s < 12; ++s)
            rows.push_back(ExchangeRow(100 + (s * k) % 7, s == 11 ? 0 : 100, "P"));
        rows[3].PtCod = QStringLiteral("AX");
        rows[4].Dnext = k % 11 == 0 ? 0.001 : 100; // merged with the next
        // Every fifth profile is a cross section, so both kinds are mixed throughout the file and
        // their order is tested too.
        blocks.push_back(ExchangeBlock(k % 5 != 0, name.constData(), rows));
        if (k % 7 == 0)
            blocks.back().KMM = -2e8; // left out, with a message
    }
    const QString path = WriteExchange(blocks);
    // Loads the one file into the given job. It uses ReadAllProfFromFile, which does not delete
    // the file, because the second job has to read it again. The messages are copied out before
    // the sink goes out of scope.
    const auto load = [&](TDrawAllProf& into, QStringList& errors) {
        into.SetAllCfgPL(pl);
        RecordingMessageSink sink;
        EXPECT_TRUE(into.ReadAllProfFromFile(path, true, false, 0.01));
        errors = sink.errors;
    };
    QStringList errors;
    load(*job, errors);
    TDrawAllProf one(rtbFile, QString(), QString());
    QStringList oneErrors;
    {
        // The binding covers just the second load. The first ran before it, free to use several
        // CPUs, and the comparisons below run after it has been lifted.
        const OneCpu bound;
        load(one, oneErrors);
    }

    EXPECT_EQ(errors, oneErrors);
    // Rounds 900 / 7 up: k = 0, 7, ..., 896 gives 129 profiles left out. Without this check, two
    // equally empty lists of messages would pass.
    EXPECT_EQ(errors.size(), (900 + 6) / 7);
    const TLstDrawProf& list = job->AllDrawProf();
    const TLstDrawProf& oneList = one.AllDrawProf();
    ASSERT_EQ(list.Count(), oneList.Count());
    // 900 - 129 = 771 profiles are loaded, so more than 900 entries can come only from split
    // pieces. This makes sure the splitting really takes part in the comparison.
    EXPECT_GT(list.Count(), 900) << "long profiles split";
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        const TDrawProf& p = *list.GetItem(i);
        const TDrawProf& q = *oneList.GetItem(i);
        ASSERT_EQ(p.NrProfil, q.NrProfil);
        EXPECT_EQ(p.IsSplited, q.IsSplited);
        // Compared exactly, with no tolerance: both loads do the same arithmetic on the same
        // input, and the number of threads must not alter a single bit.
        EXPECT_EQ(p.PinsX, q.PinsX);
        EXPECT_EQ(p.Ymax, q.Ymax);
        const TLstDateProf& stations = p.LstDateProf();
        const TLstDateProf& oneStations = q.LstDateProf();
        ASSERT_EQ(stations.Count(), oneStations.Count());
        for (int s = 0; s < stations.Count(); ++s)
            ASSERT_EQ(stations.GetItemDate(s), oneStations.GetItemDate(s)) << "station " << s;
    }
}

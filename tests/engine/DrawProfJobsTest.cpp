// The batch jobs QDR, TCS and TXL on the exchange file.
#include "DrawAllProfFixture.h"

#include "DrawProfJobs.h"
#include "ExchangeFileNotDeleted.h"
#include "FctStrEscapes.h"
#include "GoldenFile.h"
#include "LispTestHost.h"
#include "OfficeExportSettings.h"
#include "ProfCfgFile.h"
#include "RecordingMessageSink.h"
#include "SpreadsheetExport.h"
#include "UnchangeableFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace {

// The jobs' configuration over the folder's band table: names and levels
// in the cross-section table, the export options set per case.
class DrawProfJobsTest : public DrawAllProfTest {
protected:
    void SetUp() override {
        DrawAllProfTest::SetUp();
        job.reset();
        cfg.CfgFile.DFrtb = rtbFile;
        cfg.CfgFile.DFcod.clear();
        cfg.CfgRub.LstRubPT = QStringLiteral("10,2.5,1,1.5,0.85,0;10,2.5,1,1.5,0.85,3;");
        cfg.CfgPL.NrZecCote = 2;
        cfg.CfgPT.NrZecCote = 2;
        cfg.CfgPlan.IsOrdQDraw = false;
        cfg.CfgExpDate.SortSelProf = false;
        cfg.CfgExpDate.AddKmToNr = false;
    }

    QString WriteTwoProfiles() {
        return WriteExchange(
            {ExchangeBlock(true, "L1", {ExchangeRow(100, 5, "A;B"), ExchangeRow(101, 0, "B")}),
             ExchangeBlock(false, "7", {ExchangeRow(10, 1, "Q\"1"), ExchangeRow(11, 0, "D")})});
    }

    QString OutFile() const { return folder.filePath(QStringLiteral("out.csv")); }

    TProfCfgFile cfg;
};

} // namespace

// The lines of the table joined by the separator, quoted where a cell holds
// it or a quote, with the caption row and the empty row between profiles;
// UTF-8 with a byte-order mark and CR LF. The exchange file is deleted.
TEST_F(DrawProfJobsTest, TextExportWritesSeparatedLines) {
    struct Case {
        const char* name;
        bool addCapTab;
        bool addEmptyRow;
        QByteArray expected;
    };
    const QByteArray body = "L1;;\"A;B\";100.00\r\nL1;;B;101.00\r\n";
    const QByteArray cross = "7;;\"Q\"\"1\";10.00\r\n7;;D;11.00\r\n";
    for (const Case& c : {Case{"caption and empty rows", true, true,
                               "Nr;Code;Names / Nume;Levels / Cote\r\n" + body + ";;;\r\n" + cross},
                          Case{"table only", false, false, body + cross}}) {
        SCOPED_TRACE(c.name);
        cfg.CfgExpDate.AddCapTab = c.addCapTab;
        cfg.CfgExpDate.AddEmptyRow = c.addEmptyRow;
        const QString exchange = WriteTwoProfiles();
        ExportAllProfToText(exchange, OutFile(), QStringLiteral("Nr"), QStringLiteral("Code"), cfg);
        EXPECT_EQ(ReadBytes(OutFile()).toStdString(), ("\xEF\xBB\xBF" + c.expected).toStdString());
        EXPECT_FALSE(QFile::exists(exchange));
    }
}

// Another separator character; a file that cannot be written gets the
// cannot-save message and the job ends normally.
TEST_F(DrawProfJobsTest, TextExportTakesTheSeparatorAndReportsAFileItCannotWrite) {
    cfg.CfgPlan.BChCsv = 9;
    cfg.CfgExpDate.AddCapTab = false;
    cfg.CfgExpDate.AddEmptyRow = false;
    ExportAllProfToText(WriteTwoProfiles(), OutFile(), {}, {}, cfg);
    EXPECT_TRUE(ReadBytes(OutFile()).contains("L1\t\tA;B\t100.00\r\n"));

    RecordingMessageSink sink;
    const QString missing = folder.filePath(QStringLiteral("no/such/out.csv"));
    ExportAllProfToText(WriteTwoProfiles(), missing, {}, {}, cfg);
    EXPECT_EQ(sink.cannotSave, QStringList{missing});
}

// Without a spreadsheet program: message 166 and the exchange file stays.
// With one the column-major table goes to the exporter with the sheet name,
// header row and merge column.
TEST_F(DrawProfJobsTest, SpreadsheetExportNeedsTheProgram) {
    const QString exchange = WriteTwoProfiles();
    TProfSpreadsheetPorts ports;
    std::optional<TStringsGridExport> exported;
    ports.IsSpreadsheetInstalled = [] { return false; };
    ports.ExportStringsGrid = [&](const TStringsGridExport& e) {
        exported = e;
        return TSpreadsheetExportResult{TSpreadsheetExportStatus::Opened, {}, {}};
    };
    ExportAllProfToExcel(exchange, QStringLiteral("Nr"), QStringLiteral("Code"),
                         QStringLiteral("Profiles"), cfg, ports);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, 166);
    EXPECT_TRUE(QFile::exists(exchange));
    EXPECT_FALSE(exported);

    ports.IsSpreadsheetInstalled = [] { return true; };
    cfg.CfgExpDate.MergeColNr = true;
    cfg.CfgExpDate.AddCapTab = true;
    cfg.CfgExpDate.AddEmptyRow = true;
    ExportAllProfToExcel(exchange, QStringLiteral("Nr"), QStringLiteral("Code"),
                         QStringLiteral("Profiles"), cfg, ports);
    EXPECT_FALSE(QFile::exists(exchange));
    ASSERT_TRUE(exported);
    ASSERT_EQ(exported->Table.size(), 4);
    EXPECT_EQ(exported->Table[0], (TStringsArray{"Nr", "L1", "L1", "", "7", "7"}));
    EXPECT_EQ(exported->Table[3][4], QStringLiteral("10.00"));
    EXPECT_EQ(exported->MergedCol, 0);
    EXPECT_EQ(exported->MergedFromRow, (TMergedFromRow{1, 4}));
    EXPECT_EQ(exported->MergedRows, (TMergedRows{2, 2}));
    EXPECT_TRUE(exported->CenterHeader);
    EXPECT_TRUE(exported->DoubleLinesAroundMerged);
    EXPECT_EQ(OfficeExportSettings().OfficeSheetName, QStringLiteral("Profiles"));
    EXPECT_TRUE(OfficeExportSettings().OfficeHeaderRow);
}

// The program replaces the exchange file; unsorted, the last profile of the
// file is drawn lowest, sorted the last in the profiles' order.
TEST_F(DrawProfJobsTest, DrawingStacksTheProfilesInFileOrUnsortedOrder) {
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "file order");
        cfg.CfgPlan.IsOrdQDraw = sorted;
        const QString exchange = WriteExchange(
            {ExchangeBlock(true, "L2", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")}),
             ExchangeBlock(true, "L1", {ExchangeRow(100, 5, "A"), ExchangeRow(101, 0, "B")})});
        EXPECT_EQ(DrawAllProfToLsp(exchange, cfg).Reply, QStringLiteral("(InsProfile)"));

        cadhost::lisp::LispTestHost host;
        for (const char* meter : {"qvip", "qvcp", "qvsp"})
            host.addRecorder(meter, {});
        const std::string program =
            EncodeUnicodeEscapes(QString::fromLatin1(ReadBytes(exchange))).toStdString();
        ASSERT_TRUE(host.run(program).ok) << host.describeFailure();
        std::map<double, std::string> byHeight;
        for (const auto& insert : host.entities("INSERT")) {
            const double y = cadhost::findPoint(insert.groups, 10)->y;
            for (const auto& entity : host.blockEntities(*cadhost::findString(insert.groups, 2)))
                if (const auto text = cadhost::findString(entity.groups, 1);
                    text && (*text == "L1" || *text == "L2"))
                    byHeight[y] = *text;
        }
        ASSERT_EQ(byHeight.size(), 2u);
        EXPECT_EQ(byHeight.begin()->second, sorted ? "L2" : "L1") << "the lowest profile";
    }
}

// A missing, empty or rejected exchange file fails QDR, TCS and TXL: no
// reply, no program or table, the file left as it was. A FIFO in its place is
// refused at once, never waited for; a file of the system's that gives more
// than the limit is read no further. A file of only its header is a job
// without profiles: "(InsProfile)" and a program that draws nothing.
TEST_F(DrawProfJobsTest, JobsFailWithoutAnExchangeFile) {
    const QString exchange = folder.filePath(QStringLiteral("Entities.lsp"));
    enum class Stands { Nothing, File, Folder, ReadError, Fifo, Endless };
    const struct {
        const char* name;
        Stands stands;
        QByteArray content;
        const char* error;
    } cases[] = {
        {"missing", Stands::Nothing, {}, "does not exist"},
        {"empty", Stands::File, QByteArray(), "is empty"},
        {"another header", Stands::File, QByteArray("SORVAN_V1\r\n"), "is not an exchange file"},
        {"a folder in its place", Stands::Folder, {}, "could not be read"},
        // Reading a process's memory from address 0 fails with EIO.
        {"a read error", Stands::ReadError, {}, "could not be read"},
        {"a FIFO", Stands::Fifo, {}, "could not be read"},
        {"a file that tells no size", Stands::Endless, {}, "larger than 512 MiB"},
    };
    TProfSpreadsheetPorts ports;
    ports.IsSpreadsheetInstalled = [] { return true; };
    ports.ExportStringsGrid = [](const TStringsGridExport&) {
        return TSpreadsheetExportResult{TSpreadsheetExportStatus::Opened, {}, {}};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(exchange);
        QDir().rmdir(exchange);
        if (c.stands == Stands::File)
            folder.writeFile(QStringLiteral("Entities.lsp"), c.content);
        if (c.stands == Stands::Folder) {
            ASSERT_TRUE(QDir().mkdir(exchange));
        }
        if (c.stands == Stands::ReadError) {
            ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), exchange));
        }
        if (c.stands == Stands::Fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(exchange).constData(), 0600), 0);
        }
        if (c.stands == Stands::Endless) {
            ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), exchange));
        }
        const TBatchJobResult drawn = DrawAllProfToLsp(exchange, cfg);
        EXPECT_EQ(drawn.Reply, QString());
        EXPECT_TRUE(drawn.Error.contains(QLatin1String(c.error))) << drawn.Error.toStdString();
        EXPECT_EQ(QFileInfo(exchange).exists() || QFileInfo(exchange).isSymLink(),
                  c.stands != Stands::Nothing);
        if (c.stands == Stands::File) {
            EXPECT_EQ(ReadBytes(exchange), c.content);
        }

        const TBatchJobResult table = ExportAllProfToText(exchange, OutFile(), {}, {}, cfg);
        EXPECT_TRUE(table.Error.contains(QLatin1String(c.error))) << table.Error.toStdString();
        EXPECT_FALSE(QFile::exists(OutFile()));

        const TBatchJobResult sheet = ExportAllProfToExcel(exchange, {}, {}, {}, cfg, ports);
        EXPECT_TRUE(sheet.Error.contains(QLatin1String(c.error))) << sheet.Error.toStdString();
    }
    QFile::remove(exchange);

    folder.writeFile(QStringLiteral("Entities.lsp"), QByteArray("SORVAN_V9\r\n"));
    EXPECT_EQ(DrawAllProfToLsp(exchange, cfg).Reply, QStringLiteral("(InsProfile)"));
    const QByteArray program = ReadBytes(exchange);
    EXPECT_TRUE(program.endsWith("(princ)\r\n"));
    EXPECT_FALSE(program.contains("(qvip"));
}

// A profile of two stations longer than the split length (a pipe run between
// two manholes) cannot be split: it is drawn whole, its profile line the
// polyline of its two stations.
TEST_F(DrawProfJobsTest, DrawingKeepsATwoStationProfileLongerThanTheSplitLength) {
    cfg.CfgPL.IsSplitLng = true;
    cfg.CfgPL.DimSplitLng = 100;
    const QString exchange = WriteExchange(
        {ExchangeBlock(true, "L1", {ExchangeRow(100, 400, "A"), ExchangeRow(102, 0, "B")})});
    EXPECT_EQ(DrawAllProfToLsp(exchange, cfg).Reply, QStringLiteral("(InsProfile)"));

    cadhost::lisp::LispTestHost host;
    for (const char* meter : {"qvip", "qvcp", "qvsp"})
        host.addRecorder(meter, {});
    const std::string program =
        EncodeUnicodeEscapes(QString::fromLatin1(ReadBytes(exchange))).toStdString();
    ASSERT_TRUE(host.run(program).ok) << host.describeFailure();
    std::vector<cadhost::lisp::LispTestHost::Entity> drawn = host.entities();
    for (const auto& insert : host.entities("INSERT"))
        for (auto& entity : host.blockEntities(*cadhost::findString(insert.groups, 2)))
            drawn.push_back(std::move(entity));
    int twoVertexPolylines = 0;
    for (const auto& entity : drawn)
        if (entity.type == "LWPOLYLINE" &&
            std::count_if(entity.groups.begin(), entity.groups.end(),
                          [](const cadhost::Group& g) { return g.code == 10; }) == 2)
            ++twoVertexPolylines;
    EXPECT_EQ(twoVertexPolylines, 1) << "the profile line";
}

// A table export that does not end with its table written fails with the
// reason and leaves the exchange file for another try; one that ends well
// deletes it.
TEST_F(DrawProfJobsTest, TableExportsThatFailLeaveTheExchangeFile) {
    RecordingMessageSink sink;
    struct Case {
        const char* name;
        bool installed;
        TSpreadsheetExportResult exported;
        const char* error; // empty: done
    };
    const Case cases[] = {
        {"no spreadsheet program", false, {}, "no spreadsheet program is installed (message 166)"},
        {"too many rows",
         true,
         {TSpreadsheetExportStatus::TooManyRows, "65536 rows", {}},
         "65536 rows"},
        {"temporary folder full",
         true,
         {TSpreadsheetExportStatus::Failed, "Disk full.", {}},
         "Disk full."},
        {"no program opened it",
         true,
         {TSpreadsheetExportStatus::NotOpened, "not opened", {}},
         "not opened"},
        {"written and opened", true, {TSpreadsheetExportStatus::Opened, {}, {}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString exchange = WriteTwoProfiles();
        TProfSpreadsheetPorts ports;
        ports.IsSpreadsheetInstalled = [&] { return c.installed; };
        ports.ExportStringsGrid = [&](const TStringsGridExport&) { return c.exported; };
        const TBatchJobResult result =
            ExportAllProfToExcel(exchange, {}, {}, QStringLiteral("Profiles"), cfg, ports);
        EXPECT_EQ(result.Error, QString::fromUtf8(c.error));
        EXPECT_EQ(QFile::exists(exchange), result.Failed());
    }

    const QString exchange = WriteTwoProfiles();
    const QString missing = folder.filePath(QStringLiteral("no/such/out.csv"));
    const TBatchJobResult text = ExportAllProfToText(exchange, missing, {}, {}, cfg);
    EXPECT_TRUE(text.Failed());
    EXPECT_TRUE(text.Error.contains(missing)) << text.Error.toStdString();
    EXPECT_TRUE(QFile::exists(exchange));
    EXPECT_FALSE(ExportAllProfToText(exchange, OutFile(), {}, {}, cfg).Failed());
    EXPECT_FALSE(QFile::exists(exchange));
}

// The exchange file of the review: 50 profiles whose distances are 1e305.
// Each is left out with a message naming it, and the program stays small.
// The exchange file read stays when it cannot be deleted, and the next
// command would take it for a new one: the user is told, naming the file and
// its folder, and the job fails with why.
TEST_F(DrawProfJobsTest, AnExchangeFileThatCannotBeDeletedLeavesTheJobAndIsTold) {
    QTemporaryDir out;
    for (const bool drawing : {true, false}) {
        SCOPED_TRACE(drawing ? "drawing" : "text table");
        RecordingMessageSink sink;
        const QString exchange = WriteTwoProfiles();
        std::optional<ExchangeFileNotDeleted> thrown;
        {
            const UnchangeableFolder unchangeable(folder.path());
            if (!unchangeable.unavailable().empty())
                GTEST_SKIP() << unchangeable.unavailable();
            try {
                if (drawing)
                    DrawAllProfToLsp(exchange, cfg);
                else
                    ExportAllProfToText(exchange, out.filePath(QStringLiteral("t.csv")), {}, {},
                                        cfg);
            } catch (const ExchangeFileNotDeleted& error) {
                thrown = error;
            }
        }
        // The job ends by the exception (the program then ends without a
        // reply); what it shows names the file and its folder.
        ASSERT_TRUE(thrown.has_value());
        EXPECT_EQ(thrown->FileName(), exchange);
        ReportExchangeFileNotDeleted(*thrown);
        ASSERT_EQ(sink.errors.size(), 1);
        EXPECT_TRUE(sink.errors[0].contains(u'„' + QFileInfo(exchange).fileName() + u'”'));
        EXPECT_TRUE(sink.errors[0].contains(u'„' + folder.path() + u'”'));
        EXPECT_TRUE(QFile::exists(exchange));
        EXPECT_TRUE(QFile::remove(exchange));
    }
}

TEST_F(DrawProfJobsTest, DrawingLeavesOutProfilesBeyondTheDrawing) {
    RecordingMessageSink sink;
    std::vector<ProfileDataBlock> blocks;
    for (int i = 0; i < 50; ++i)
        blocks.push_back(ExchangeBlock(true, QStringLiteral("P%1").arg(i).toLatin1().constData(),
                                       {ExchangeRow(100, 1e305, "A"), ExchangeRow(101, 1e305, "B"),
                                        ExchangeRow(102, 0, "C")}));
    const QString exchange = WriteExchange(blocks);
    const TBatchJobResult result = DrawAllProfToLsp(exchange, cfg);
    EXPECT_EQ(result.Reply, QStringLiteral("(InsProfile)"));
    EXPECT_FALSE(result.Failed());
    EXPECT_EQ(sink.errors.size(), 50);
    EXPECT_TRUE(sink.errors.value(49).contains(QStringLiteral("\u201EP49\u201D")));
    EXPECT_LT(ReadBytes(exchange).size(), 64 << 10);
    EXPECT_GT(MaxLspProgramBytes(12600), qint64(64) << 20) << "a limit no real job reaches";
}

// Drawn on several threads, the program of many profiles (split into pieces,
// with codes, sections and objects, and some too short to draw) is byte for
// byte the program drawn on one; so is the one of a job that gives its
// profiles up as it closes the program (as QDR does).
TEST_F(DrawAllProfTest, TheProgramIsTheSameOnAnyNumberOfThreads) {
    std::vector<ProfileDataBlock> blocks;
    for (int p = 0; p < 30; ++p) {
        std::vector<ProfileDataRow> rows;
        const int stations = p % 7 == 3 ? 1 : 40 + p;
        for (int s = 0; s < stations; ++s) {
            ProfileDataRow row =
                ExchangeRow(100 + 0.37 * ((s * 7 + p) % 11), s + 1 < stations ? 12.5 : 0,
                            ("P" + std::to_string(s)).c_str());
            row.PtCod = s % 4 == 0 ? QStringLiteral("AX") : QString();
            if (s % 10 == 0)
                row.NrSect = QString::number(s / 10 + 1);
            if (s % 25 == 12) {
                row.IsObj = true;
                row.NrObj = QStringLiteral("C1");
                row.ObjLevel = row.Z + 1.5;
            }
            rows.push_back(row);
        }
        blocks.push_back(ExchangeBlock(p % 5 != 4, ("L" + std::to_string(p)).c_str(), rows));
    }
    TCfgPLRec pl;
    pl.IsSplitLng = true;
    pl.DimSplitLng = 380;
    struct Run {
        unsigned threads;
        bool releasesProfiles;
    };
    const Run runs[] = {{1, false}, {3, false}, {3, true}};
    QByteArray programs[std::size(runs)];
    for (size_t i = 0; i < std::size(runs); ++i) {
        SCOPED_TRACE(i);
        job.emplace(rtbFile, QString(), QString());
        job->SetAllCfgPL(pl);
        ASSERT_TRUE(job->LoadAllProfFromFile(WriteExchange(blocks), true, false, 0.03));
        ASSERT_GT(job->AllDrawProf().Count(), 30) << "pieces";
        job->AllDrawProf().LspThreads = runs[i].threads;
        const QString program = folder.filePath(QStringLiteral("Program%1.lsp").arg(i));
        ASSERT_TRUE(job->SaveAllProfToLspFile(program, true, false, runs[i].releasesProfiles));
        EXPECT_EQ(job->AllDrawProf().Count() == 0, runs[i].releasesProfiles);
        programs[i] = ReadBytes(program);
    }
    EXPECT_GT(programs[0].count("(qvcp)"), 30);
    EXPECT_TRUE(programs[0] == programs[1]);
    EXPECT_TRUE(programs[0] == programs[2]);
}

// QDR from the start of the Sorvan executable to its reply, against a
// recording CAD main window in another process; then the program it wrote
// runs in the stand-in CAD host.
#include "ExchangeFileWriter.h"
#include "FctStrEscapes.h"
#include "LispTestHost.h"
#include "ProfCfgFile.h"
#include "ProgramProcessFixture.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each case in a program folder of its own (the copied program hard-linked
// into it), all run at once against one recording CAD window.
class QdrProcessTest : public ProgramProcessTest {
protected:
    // A program folder with the program, its language file, the table
    // layer's name and titles for both kinds, and the exchange file's lines.
    QString caseFolder(const QString& name, const QStringList& exchange) {
        const QString folder = root.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString exe = folder + QStringLiteral("/Sorvan");
        EXPECT_TRUE(linkOrCopy(program(), exe));
        EXPECT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Sorvan-english.lng"),
                                folder + QStringLiteral("/Sorvan-english.lng")));
        QFile layers(folder + QStringLiteral("/Sorvan.lay"));
        EXPECT_TRUE(layers.open(QIODevice::WriteOnly));
        layers.write("PRF_TAB,Y,PROFILE_TABLES,7,Y,Y\r\nPRF_CODES,Y,PROFILE_CODES,2,Y,Y\r\n");
        layers.close();
        TProfCfgFile cfg;
        cfg.CfgPL.NumeProf = QStringLiteral("Longitudinal");
        cfg.CfgPT.NumeProf = QStringLiteral("Cross");
        cfg.CfgPlan.IsOrdQDraw = false;
        EXPECT_TRUE(cfg.WriteCfgToFile(folder + QStringLiteral("/Sorvan.cfg")));
        EXPECT_TRUE(WriteExchangeFile(folder + QStringLiteral("/Entities.lsp"), exchange));
        return folder;
    }

    // Starts the folder's program in the mode, with the CAD window's handle
    // and its arguments unless withHandle is false.
    void start(const QString& folder, const QString& mode, platform::WindowHandle cad,
               bool withHandle = true) {
        QStringList arguments{mode};
        if (withHandle)
            arguments << QString::number(cad) << root.filePath(QStringLiteral("fonts"))
                      << QStringLiteral("1") << QStringLiteral("24");
        auto process = std::make_unique<QProcess>();
        prepare(*process);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(folder + QStringLiteral("/Sorvan"), arguments);
        processes.push_back(std::move(process));
    }

    // Waits for every program: their exit codes in the order started, -1
    // for one that did not end by itself.
    std::vector<int> exitCodes() {
        std::vector<int> codes;
        for (const auto& process : processes)
            codes.push_back(process->waitForFinished(60000) &&
                                    process->exitStatus() == QProcess::NormalExit
                                ? process->exitCode()
                                : -1);
        return codes;
    }

    static QByteArray exchangeOf(const QString& folder) {
        QFile file(folder + QStringLiteral("/Entities.lsp"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<std::unique_ptr<QProcess>> processes;
};

ProfileDataBlock LongBlock() {
    ProfileDataBlock block;
    block.Hnd = QStringLiteral("2A1F");
    block.IsProfLong = true;
    block.NrProfil = QStringLiteral("PL1");
    block.KMM = 100;
    block.Rows = {ExchangeRow(100.5, 30, "P1"), ExchangeRow(102, 40, "P\u0219 2"),
                  ExchangeRow(101.25, 0, "P3")};
    block.Rows[1].PtCod = QStringLiteral("\u0219");
    block.EndReached = true;
    return block;
}

ProfileDataBlock CrossBlock(const char* Nr) {
    ProfileDataBlock block;
    block.Hnd = QStringLiteral("2B") + QString::fromLatin1(Nr);
    block.NrProfil = QString::fromLatin1(Nr);
    block.HndPL1 = QStringLiteral("2A1F");
    block.IsConectedPT = true;
    block.Rows = {ExchangeRow(100, 5, "S1"), ExchangeRow(100.5, 5, "AX"),
                  ExchangeRow(100.2, 0, "S3")};
    block.Rows[1].IsPntCnx = true;
    block.EndReached = true;
    return block;
}

int CountVertices(const cadhost::GroupList& groups) {
    return int(std::count_if(groups.begin(), groups.end(),
                             [](const cadhost::Group& g) { return g.code == 10; }));
}

} // namespace

TEST_F(QdrProcessTest, DrawsTheExchangeFileAndAnswersTheCadWindow) {
    const platform::WindowHandle cad = startPeer();
    ASSERT_NE(cad, 0u) << "the peer did not publish its window";
    ProfileDataJobValues job = SampleJobValues();
    job.IsDrawPages = false;
    job.AllValidBlkDecliv.clear();
    // Fonts of the text styles the program makes, a line type the drawing has.
    UseArialAndContinuous(job);
    job.PinsX = 1000;
    job.PinsY = 500;
    const QStringList profiles =
        ExchangeFileLines(job, {LongBlock(), CrossBlock("1"), CrossBlock("2")});
    // The drawing run is started as "qdr": the mode keyword in any case.
    const QString drawn = caseFolder(QStringLiteral("profiles"), profiles);
    const QString wrong = caseFolder(QStringLiteral("wrong-header"), {QStringLiteral("SORVAN_V1")});
    const QString noHandle =
        caseFolder(QStringLiteral("header-only"), {QStringLiteral("SORVAN_V9")});
    const QByteArray wrongExchange = exchangeOf(wrong);
    start(drawn, QStringLiteral("qdr"), cad);
    start(wrong, QStringLiteral("QDR"), cad);
    start(noHandle, QStringLiteral("QDR"), cad, false);
    // The file of another header fails the job (exit code 4): its answer is
    // empty, so the CAD side runs nothing.
    ASSERT_EQ(exitCodes(), (std::vector<int>{0, 4, 0}));

    // Every run with a handle answers, then enables the CAD window; the run
    // without a handle answers nobody.
    const std::vector<PeerRecord> records = finishPeer(cad);
    ASSERT_EQ(records.size(), 4u);
    std::map<std::uint64_t, std::vector<PeerRecord>> bySender;
    for (const PeerRecord& record : records)
        bySender[record.sender].push_back(record);
    ASSERT_EQ(bySender.size(), 2u);
    std::vector<std::u16string> answers;
    for (const auto& [sender, replies] : bySender) {
        SCOPED_TRACE(sender);
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_EQ(replies[0].code, 100);
        answers.push_back(replies[0].text);
        EXPECT_EQ(replies[1], (PeerRecord{105, sender, u"EnableWindow"}));
    }
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::u16string>{u"", u"(InsProfile)"}));
    EXPECT_EQ(exchangeOf(wrong), wrongExchange) << "left as it was";
    // A file of only its header becomes a program that draws nothing.
    const QByteArray nothing = exchangeOf(noHandle);
    EXPECT_TRUE(nothing.endsWith("(princ)\r\n"));
    EXPECT_FALSE(nothing.contains("(qvip"));

    const QByteArray program = exchangeOf(drawn);
    EXPECT_TRUE(std::all_of(program.begin(), program.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    })) << "ANSI, characters above ASCII escaped";
    EXPECT_TRUE(program.contains("\\U+0219")) << "the code written escaped";
    EXPECT_EQ(program.count("\n"), program.count("\r\n"));
    EXPECT_TRUE(program.endsWith("\r\n(princ)\r\n"));

    cadhost::lisp::LispTestHost host;
    for (const char* meter : {"qvip", "qvcp", "qvsp"})
        host.addRecorder(meter, {});
    const cadhost::lisp::RunResult result =
        host.run(EncodeUnicodeEscapes(QString::fromLatin1(program)).toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();
    const auto inserts = host.entities("INSERT");
    ASSERT_EQ(inserts.size(), 3u) << "one block per profile";
    struct Expected {
        const char* number;
        const char* title;
        int stations;
    };
    // Drawn last to first, upward from the insertion point.
    const Expected expected[] = {{"2", "Cross", 3}, {"1", "Cross", 3}, {"PL1", "Longitudinal", 3}};
    double previousY = 0;
    for (size_t i = 0; i < inserts.size(); ++i) {
        SCOPED_TRACE(expected[i].number);
        const cadhost::GroupList& insert = inserts[i].groups;
        EXPECT_EQ(*cadhost::findString(insert, 8), "PROFILE_TABLES");
        const cadhost::Point3 at = cadhost::findPoint(insert, 10).value();
        EXPECT_EQ(at.x, 1000);
        if (i == 0) {
            EXPECT_EQ(at.y, 500);
        } else {
            EXPECT_GT(at.y, previousY);
        }
        previousY = at.y;
        int polylines = 0;
        QStringList texts;
        for (const auto& entity : host.blockEntities(*cadhost::findString(insert, 2))) {
            // Point codes keep their own layer; everything else is on "0".
            const std::string layer = *cadhost::findString(entity.groups, 8);
            EXPECT_TRUE(layer == "0" || (entity.type == "TEXT" && layer == "PROFILE_CODES"))
                << entity.type << " on " << layer;
            if (entity.type == "LWPOLYLINE" &&
                CountVertices(entity.groups) == expected[i].stations &&
                cadhost::findInteger(entity.groups, 62) == 5)
                ++polylines;
            if (entity.type == "TEXT")
                texts.append(QString::fromStdString(*cadhost::findString(entity.groups, 1)));
        }
        EXPECT_EQ(polylines, 1) << "the profile line";
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
            return text.section(u' ', 0, 0) == QLatin1String(expected[i].number);
        })) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected[i].title)));
        EXPECT_GT(texts.size(), 4) << "band texts";
    }
}

// The exchange file is read but cannot be deleted: only the owner of its
// folder may change that folder. The error ends the run with the start-up's
// code, before any reply; the same user in a folder of its own is answered,
// so a reply would have arrived.
TEST_F(QdrProcessTest, AnExchangeFileThatCannotBeDeletedEndsTheRunWithoutReply) {
    if (::geteuid() == 0) {
        if (const std::string why = otherUserUnavailable(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(runPeerAndProgramsAsOtherUser());
    }
    const platform::WindowHandle cad = startPeer();
    ASSERT_NE(cad, 0u) << "the peer did not publish its window";
    const QStringList headerOnly{QStringLiteral("SORVAN_V9")};
    const QString kept = caseFolder(QStringLiteral("kept"), headerOnly);
    const QString own = caseFolder(QStringLiteral("own"), headerOnly);
    const QByteArray exchange = exchangeOf(kept);
    // Root's folder is closed to nobody already, and the other folder is
    // made nobody's; a user's own is closed here.
    if (otherUser) {
        ASSERT_EQ(::chown(qUtf8Printable(own), otherUser->uid, otherUser->gid), 0);
    } else {
        ASSERT_EQ(::chmod(qUtf8Printable(kept), 0555), 0);
    }
    start(kept, QStringLiteral("QDR"), cad);
    start(own, QStringLiteral("QDR"), cad);
    const std::vector<int> codes = exitCodes();
    ::chmod(qUtf8Printable(kept), 0755);

    EXPECT_EQ(codes, (std::vector<int>{217, 0}));
    EXPECT_EQ(exchangeOf(kept), exchange) << "the exchange file is left as it was";
    const std::vector<PeerRecord> records = finishPeer(cad);
    ASSERT_EQ(records.size(), 2u) << "only the run in its own folder replies";
    EXPECT_EQ(records[0], (PeerRecord{100, records[0].sender, u"(InsProfile)"}));
    EXPECT_EQ(records[1], (PeerRecord{105, records[0].sender, u"EnableWindow"}));
}

// An exchange file that cannot be read fails the job as a bad one does: an
// empty answer, the file left in place, exit code 4. A FIFO in its place is
// refused at once, never waited for.
TEST_F(QdrProcessTest, AnExchangeFileThatCannotBeReadFailsTheJob) {
    const platform::WindowHandle cad = startPeer();
    ASSERT_NE(cad, 0u) << "the peer did not publish its window";
    const QString inFolder = caseFolder(QStringLiteral("folder"), {});
    const QString inError = caseFolder(QStringLiteral("read-error"), {});
    const QString inFifo = caseFolder(QStringLiteral("fifo"), {});
    const QString folderExchange = inFolder + QStringLiteral("/Entities.lsp");
    const QString errorExchange = inError + QStringLiteral("/Entities.lsp");
    const QString fifoExchange = inFifo + QStringLiteral("/Entities.lsp");
    ASSERT_TRUE(QFile::remove(folderExchange) && QDir().mkdir(folderExchange));
    // Reading a process's memory from address 0 fails with EIO.
    ASSERT_TRUE(QFile::remove(errorExchange) &&
                QFile::link(QStringLiteral("/proc/self/mem"), errorExchange));
    ASSERT_TRUE(QFile::remove(fifoExchange));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoExchange).constData(), 0600), 0);
    start(inFolder, QStringLiteral("QDR"), cad);
    start(inError, QStringLiteral("QDR"), cad);
    start(inFifo, QStringLiteral("QDR"), cad);
    EXPECT_EQ(exitCodes(), (std::vector<int>{4, 4, 4}));
    EXPECT_TRUE(QFileInfo(folderExchange).isDir());
    EXPECT_TRUE(QFileInfo(errorExchange).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(fifoExchange));
    const std::vector<PeerRecord> records = finishPeer(cad);
    ASSERT_EQ(records.size(), 6u);
    for (const PeerRecord& record : records) {
        EXPECT_TRUE(record.code == 105 || (record.code == 100 && record.text.empty()))
            << record.code;
    }
}

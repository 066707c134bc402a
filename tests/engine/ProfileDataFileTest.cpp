/*
 * Checks the reader of the exchange file, which holds a header line, the job values and then
 * blocks of profile rows, one value a line. The line-level tests change a few lines of a sample
 * file by index, turn them into bytes and compare what a recording receiver was handed with the
 * sample blocks, so their indexes depend on the layout the sample writers produce. Other tests go
 * through real files in a temporary folder. The last one reads the same bytes in one go and in
 * stretches on several threads, and demands the same events in the same order.
 */
#include "ProfileDataFile.h"
#include "ExchangeFileWriter.h"
#include "FileReadError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QtText.h>
#include <UsableCpus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include <sys/stat.h>

namespace {

using platform::TextEncoding;

// Keeps copies of all it is handed. Job stays empty unless JobValues is called, so a test can tell
// missing job values from default ones.
struct RecordingReceiver : TProfileDataReceiver {
    void JobValues(const ProfileDataJobValues& Values) override { Job = Values; }
    void Block(const ProfileDataBlock& Block) override { Blocks.push_back(Block); }
    void BadBlock(int Line) override { BadBlocks.push_back(Line); }

    std::optional<ProfileDataJobValues> Job;
    std::vector<ProfileDataBlock> Blocks;
    std::vector<int> BadBlocks;
};

QStringList SampleLines() {
    return ExchangeFileLines(SampleJobValues(), {SampleLongBlock(), SampleCrossBlock()});
}

// The first line index of the n-th block (0-based) of a file of lines.
qsizetype BlockStart(const QStringList& lines, int n) {
    // Starts at -1 so that the first search begins at index 0 and each further one just behind the
    // last hit. Whole lines are compared, so a point name PROFILE would count too, and the list
    // must hold more than n such lines.
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i)
        at = lines.indexOf(QStringLiteral("PROFILE"), at + 1);
    return at;
}

// Header lines before the first row of a longitudinal block.
constexpr int LongHeaderLines = 8;
// Line f of row r lies at the first row's index + 8 * r + f, where f is 0 for Z, 1 for Dnext, 2
// for the point name and 5 for IsObj.
constexpr int LongRowLines = 8;

QByteArray BytesWithLineEnd(const QStringList& lines, TextEncoding encoding,
                            const QString& lineEnd) {
    QByteArray bytes(platform::byteOrderMark(encoding).data(),
                     qsizetype(platform::byteOrderMark(encoding).size()));
    for (const QString& line : lines)
        bytes += QByteArray::fromStdString(
            platform::encodeText(platform::toU16String(line + lineEnd), encoding));
    return bytes;
}

} // namespace

TEST(ProfileDataFile, ReadsBackWhatThePlugInWritesAndLeavesTheFile) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Entities.lsp"));
    ASSERT_TRUE(WriteExchangeFile(fileName, SampleLines()));
    RecordingReceiver receiver;

    EXPECT_EQ(ReadProfileDataFile(fileName, receiver), ProfileDataResult::Read);

    ASSERT_TRUE(receiver.Job);
    EXPECT_EQ(*receiver.Job, SampleJobValues());
    ASSERT_EQ(receiver.Blocks.size(), 2u);
    EXPECT_EQ(receiver.Blocks[0], SampleLongBlock());
    EXPECT_EQ(receiver.Blocks[1], SampleCrossBlock());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ExchangeFileBytes(SampleLines()));
}

// A file of several pieces of its read (8 MiB), the last one short, gives
// its blocks in order.
TEST(ProfileDataFile, LargeFilesReadWholeAndInOrder) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Entities.lsp"));
    const auto bytesOf = [](std::size_t count) {
        return ExchangeFileBytes(
                   ExchangeFileLines(SampleJobValues(),
                                     std::vector<ProfileDataBlock>(count, SampleLongBlock())))
            .size();
    };
    // The sizes of files with two blocks and with one differ by one block, without the header. 17
    // MiB of such blocks, and 7 more for the rounding and the lines cut below, pass the 16 MiB of
    // two full pieces and leave a short third.
    const int count = int((qint64(17) << 20) / (bytesOf(2) - bytesOf(1))) + 7;
    std::vector<ProfileDataBlock> blocks(std::size_t(count), SampleLongBlock());
    for (int k = 0; k < count; ++k)
        blocks[std::size_t(k)].Hnd = QString::number(k);
    QStringList lines = ExchangeFileLines(SampleJobValues(), blocks);
    // The first block ends inside its second row and no "END" further on is
    // its own: the search for one reads to the end of the file, and the
    // reading goes on from the cut, over the text the search read.
    const qsizetype cut = BlockStart(lines, 0) + LongHeaderLines + LongRowLines + 3;
    // Removes everything behind the cut up to the next PROFILE, the block's own END included, and
    // then turns the cut line into END. The second row is left with three lines, so one row is
    // expected, and no bad block.
    lines.remove(cut + 1, BlockStart(lines, 1) - cut - 1);
    lines[cut] = QStringLiteral("END");
    blocks[0].Rows.resize(1);
    ASSERT_TRUE(WriteExchangeFile(fileName, lines));
    ASSERT_GT(QFileInfo(fileName).size(), qint64(16) << 20);
    RecordingReceiver receiver;

    EXPECT_EQ(ReadProfileDataFile(fileName, receiver), ProfileDataResult::Read);

    EXPECT_EQ(receiver.Blocks, blocks);
    EXPECT_TRUE(receiver.BadBlocks.empty());
}

TEST(ProfileDataFile, WholeFileResults) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        ProfileDataResult result;
    };
    // The first line has to be the header exactly: a blank behind it or an empty line before it
    // gives WrongHeader. The header alone is a readable file without job values or blocks.
    const Case cases[] = {
        {"no bytes", {}, ProfileDataResult::Empty},
        {"only a byte-order mark", ExchangeFileBytes({}), ProfileDataResult::Empty},
        {"header followed by a blank", ExchangeFileBytes({QStringLiteral("SORVAN_V9 ")}),
         ProfileDataResult::WrongHeader},
        {"an empty first line", ExchangeFileBytes({QString(), QStringLiteral("SORVAN_V9")}),
         ProfileDataResult::WrongHeader},
        {"another version", ExchangeFileBytes({QStringLiteral("SORVAN_V8")}),
         ProfileDataResult::WrongHeader},
        {"header only", ExchangeFileLines({}, {}).join(u'\n').toUtf8(), ProfileDataResult::Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = dir.filePath(QStringLiteral("Entities.lsp"));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        RecordingReceiver receiver;

        EXPECT_EQ(ReadProfileDataFile(fileName, receiver), c.result);

        EXPECT_FALSE(receiver.Job);
        EXPECT_TRUE(receiver.Blocks.empty());
        EXPECT_TRUE(QFile::exists(fileName));
    }
}

TEST(ProfileDataFile, MissingAndUnreadableFiles) {
    QTemporaryDir dir;
    RecordingReceiver receiver;
    // A file that is not there is an ordinary result; one that is there but cannot be read, such
    // as a folder, throws.
    EXPECT_EQ(ReadProfileDataFile(dir.filePath(QStringLiteral("none.lsp")), receiver),
              ProfileDataResult::Missing);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.lsp")));
    EXPECT_THROW(ReadProfileDataFile(dir.filePath(QStringLiteral("folder.lsp")), receiver),
                 FileReadError);
    // Opens, but every read fails.
    EXPECT_THROW(ReadProfileDataFile(QStringLiteral("/proc/self/mem"), receiver), FileReadError);
}

// A file beyond the bound is not read, whatever it claims: a sparse file of
// 2 GiB takes no memory of its size. The identity given is the file's.
TEST(ProfileDataFile, FilesBeyondTheBoundAreNotReadAndTheFileReadIsNamed) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Entities.lsp"));
    ASSERT_TRUE(WriteExchangeFile(fileName, SampleLines()));
    RecordingReceiver receiver;
    ProfileDataFileId id;
    EXPECT_EQ(ReadProfileDataFile(fileName, receiver, &id), ProfileDataResult::Read);
    struct stat file {};
    ASSERT_EQ(::stat(qUtf8Printable(fileName), &file), 0);
    EXPECT_EQ(id, (ProfileDataFileId{std::uint64_t(file.st_dev), std::uint64_t(file.st_ino)}));

    // 2 GiB is one more than a 32-bit int can hold, and the other size is the first one past the
    // bound. Opening with ReadWrite keeps the valid sample at the front, so TooLarge can come from
    // the size alone.
    for (const qint64 size : {qint64(2) << 30, MaxProfileDataBytes + 1}) {
        SCOPED_TRACE(size);
        QFile sparse(fileName);
        ASSERT_TRUE(sparse.open(QIODevice::ReadWrite));
        ASSERT_TRUE(sparse.resize(size));
        sparse.close();
        RecordingReceiver none;
        EXPECT_EQ(ReadProfileDataFile(fileName, none), ProfileDataResult::TooLarge);
        EXPECT_TRUE(none.Blocks.empty());
        EXPECT_EQ(QFileInfo(fileName).size(), size);
    }
}

TEST(ProfileDataFile, LinesOfTheBlocksAsTheReaderTakesThem) {
    struct Case {
        const char* name;
        // Changes the lines of the sample file (long block, cross section).
        std::function<void(QStringList&)> change;
        std::function<void(const std::vector<ProfileDataBlock>&)> check;
        // The "PROFILE" lines (from 1) of the blocks that do not parse.
        std::vector<int> badBlocks = {};
    };
    // In the sample the header, VAR_CFG and its 16 values take indexes 0 to 17, so the long
    // block's PROFILE is at 18, its first row starts at 26, and longLine, counted from 1, is 19.
    // crossStart holds for the unchanged sample; once lines before it are inserted or removed, the
    // start must be looked up again.
    const qsizetype longRow0 = BlockStart(SampleLines(), 0) + LongHeaderLines;
    const qsizetype crossStart = BlockStart(SampleLines(), 1);
    const int longLine = int(BlockStart(SampleLines(), 0)) + 1;
    // A block in a point name, as a text with line breaks once made it.
    ProfileDataBlock forged = SampleLongBlock();
    forged.NrProfil = QStringLiteral("FORGED");
    QStringList forgedLines = ExchangeBlockLines(forged);
    forgedLines.prepend(QStringLiteral("END"));
    const Case cases[] = {
        {"a last block cut before its END", [](QStringList& lines) { lines.removeLast(); },
         [](const auto& blocks) {
             // A block without its END is still handed on with all its whole rows; EndReached is
             // what tells it apart.
             ASSERT_EQ(blocks.size(), 2u);
             EXPECT_TRUE(blocks[0].EndReached);
             EXPECT_FALSE(blocks[1].EndReached);
             EXPECT_EQ(blocks[1].Rows.size(), 3u);
         }},
        {"a last block cut inside a row",
         [](QStringList& lines) { lines.resize(lines.size() - 3); },
         [](const auto& blocks) {
             // The three dropped lines are END and the last two of the third row, which leaves two
             // whole rows.
             EXPECT_FALSE(blocks[1].EndReached);
             EXPECT_EQ(blocks[1].Rows.size(), 2u);
         }},
        {"END inside an unfinished row ends the block with the rows before it",
         [&](QStringList& lines) {
             // Index 26 + 2 * 8 + 2 = 44 is the third row's point name. The rest of the block goes
             // and END takes its place, so no lines are left to pass over and no bad block is
             // reported.
             const qsizetype cut = longRow0 + 2 * LongRowLines + 2;
             lines.remove(cut, BlockStart(lines, 1) - cut);
             lines.insert(cut, QStringLiteral("END"));
         },
         [](const auto& blocks) {
             ASSERT_EQ(blocks.size(), 2u);
             EXPECT_TRUE(blocks[0].EndReached);
             ASSERT_EQ(blocks[0].Rows.size(), 2u);
             EXPECT_EQ(blocks[0].Rows[1], SampleLongBlock().Rows[1]);
             EXPECT_EQ(blocks[1], SampleCrossBlock());
         }},
        {"END in place of a row's point name: the block up to it, its rest one error",
         [&](QStringList& lines) { lines[longRow0 + LongRowLines + 2] = QStringLiteral("END"); },
         [](const auto& blocks) {
             ASSERT_EQ(blocks.size(), 2u);
             EXPECT_TRUE(blocks[0].EndReached);
             ASSERT_EQ(blocks[0].Rows.size(), 1u);
             EXPECT_EQ(blocks[0].Rows[0], SampleLongBlock().Rows[0]);
             EXPECT_EQ(blocks[1], SampleCrossBlock());
         },
         {longLine}},
        {"a block inside a point name is no block",
         [&](QStringList& lines) {
             // Inserting from the last line to the first at one fixed index keeps their order.
             // They land at 37, just behind the second row's point name.
             for (qsizetype i = forgedLines.size() - 1; i >= 0; --i)
                 lines.insert(longRow0 + LongRowLines + 3, forgedLines[i]);
         },
         [](const auto& blocks) {
             // Two blocks, not three: the forged PROFILE lies in the rest that is passed over and
             // starts nothing.
             ASSERT_EQ(blocks.size(), 2u);
             EXPECT_EQ(blocks[0].NrProfil, SampleLongBlock().NrProfil);
             EXPECT_EQ(blocks[0].Rows.size(), 1u);
             EXPECT_EQ(blocks[1], SampleCrossBlock());
         },
         {longLine}},
        {"flag lines 2, a word and 10",
         [&](QStringList& lines) {
             // These are IsObj of the first row, IsDrawObj and the cross section's IsConectedPT.
             // 10 counts as set and 2 does not, so a flag is not simply any number other than
             // zero.
             lines[longRow0 + 5] = QStringLiteral("2");
             lines[longRow0 - 2] = QStringLiteral("yes");
             lines[crossStart + 7] = QStringLiteral("10");
         },
         [](const auto& blocks) {
             EXPECT_FALSE(blocks[0].Rows[0].IsObj);
             EXPECT_FALSE(blocks[0].IsDrawObj);
             EXPECT_TRUE(blocks[1].IsConectedPT);
         }},
        {"reals with a decimal comma, beyond range and with an exponent",
         [&](QStringList& lines) {
             // A real that does not parse or is out of range becomes 0, and its row stays. The
             // limit lies between 1.6e306, which is kept, and 1e307, which is not.
             lines[longRow0] = QStringLiteral("12,5");
             lines[longRow0 + 1] = QStringLiteral("1e307");
             lines[longRow0 + LongRowLines] = QStringLiteral("-1.6e306");
             lines[longRow0 + LongRowLines + 1] = QStringLiteral("2.5E-3");
         },
         [](const auto& blocks) {
             EXPECT_EQ(blocks[0].Rows[0].Z, 0);
             EXPECT_EQ(blocks[0].Rows[0].Dnext, 0);
             EXPECT_EQ(blocks[0].Rows[1].Z, -1.6e306);
             EXPECT_EQ(blocks[0].Rows[1].Dnext, 0.0025);
         }},
        {"reals beside the plain decimals: blanks, a plus sign, many digits",
         [&](QStringList& lines) {
             // A blank before the number is skipped, but one behind it makes the value 0.
             lines[longRow0] = QStringLiteral(" 7.25");
             lines[longRow0 + 1] = QStringLiteral("7.25 ");
             lines[longRow0 + LongRowLines] = QStringLiteral("+3");
             lines[longRow0 + LongRowLines + 1] = QStringLiteral("-.5");
             // Without the point these digits make an integer beyond 2^53, more than a double
             // holds exactly, so scaling it down could round twice. The result has to equal the
             // compiler's value of the same literal.
             lines[longRow0 + 2 * LongRowLines] = QStringLiteral("4308656.462953460875");
         },
         [](const auto& blocks) {
             EXPECT_EQ(blocks[0].Rows[0].Z, 7.25);
             EXPECT_EQ(blocks[0].Rows[0].Dnext, 0);
             EXPECT_EQ(blocks[0].Rows[1].Z, 3);
             EXPECT_EQ(blocks[0].Rows[1].Dnext, -0.5);
             EXPECT_EQ(blocks[0].Rows[2].Z, 4308656.462953460875);
         }},
        {"stray lines between and after blocks",
         [&](QStringList& lines) {
             // Each insertion pushes the earlier ones down, so " PROFILE" comes first, then
             // PROFILES, then the empty line. None of them is exactly PROFILE, so no block starts
             // there, and an END outside a block is no error.
             lines.insert(crossStart, QString());
             lines.insert(crossStart, QStringLiteral("PROFILES"));
             lines.insert(crossStart, QStringLiteral(" PROFILE"));
             lines << QString() << QStringLiteral("END");
         },
         [](const auto& blocks) {
             ASSERT_EQ(blocks.size(), 2u);
             EXPECT_EQ(blocks[0], SampleLongBlock());
             EXPECT_EQ(blocks[1], SampleCrossBlock());
         }},
        {"a Zref line of a level between blanks",
         [&](QStringList& lines) { lines[longRow0 - 1] = QStringLiteral("  12.5 "); },
         [](const auto& blocks) {
             // The level is trimmed on both sides, unlike the reals of a row, where a blank behind
             // the number gives 0.
             EXPECT_TRUE(blocks[0].HasZref);
             EXPECT_EQ(blocks[0].StrZref, QStringLiteral("12.5"));
             EXPECT_EQ(blocks[0].Zref, 12.5);
         }},
        {"a Zref line of blanks",
         [&](QStringList& lines) { lines[longRow0 - 1] = QStringLiteral("   "); },
         [](const auto& blocks) {
             EXPECT_TRUE(blocks[0].HasZref);
             EXPECT_EQ(blocks[0].StrZref, QString());
             EXPECT_EQ(blocks[0].Zref, 0);
         }},
        {"a file cut inside a block header",
         [&](QStringList& lines) { lines.resize(crossStart + 4); },
         [](const auto& blocks) {
             ASSERT_EQ(blocks.size(), 2u);
             EXPECT_EQ(blocks[1].NrProfil, SampleCrossBlock().NrProfil);
             EXPECT_EQ(blocks[1].KMM, 0);
             EXPECT_FALSE(blocks[1].EndReached);
             EXPECT_TRUE(blocks[1].Rows.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes a fresh copy, so the indexes taken from the sample hold. Broken blocks
        // do not fail the file: the result is Read in every case.
        QStringList lines = SampleLines();
        c.change(lines);
        RecordingReceiver receiver;
        EXPECT_EQ(ReadProfileData(ExchangeFileBytes(lines), receiver), ProfileDataResult::Read);
        c.check(receiver.Blocks);
        EXPECT_EQ(receiver.BadBlocks, c.badBlocks);
    }
}

TEST(ProfileDataFile, JobValuesNeedTheVarCfgLine) {
    struct Case {
        const char* name;
        QString line;
        int tipSelProf;
    };
    const Case cases[] = {
        {"1", QStringLiteral("1"), 1},
        {"3 reads as all", QStringLiteral("3"), 2},
        {"empty reads as all", QString(), 2},
        {"-1 reads as all", QStringLiteral("-1"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = SampleLines();
        // Index 3 is the second value behind VAR_CFG. A value that is too large, negative or empty
        // becomes 2 instead of being refused, and the blocks are read as usual.
        lines[3] = c.line;
        RecordingReceiver receiver;
        ReadProfileData(ExchangeFileBytes(lines), receiver);
        ASSERT_TRUE(receiver.Job);
        EXPECT_EQ(receiver.Job->TipSelProf, c.tipSelProf);
        EXPECT_EQ(receiver.Blocks.size(), 2u);
    }

    // Without "VAR_CFG" the job keeps its values, and line 2 is taken
    // whatever it is: a first "PROFILE" there is lost.
    QStringList lines = SampleLines();
    // Takes out VAR_CFG and its 16 values, which moves the long block's PROFILE from index 18 to
    // 1, where the reader looks for VAR_CFG. With its start used up, the rest of that block is
    // stray lines, and the cross section is the one block left.
    lines.remove(1, 17);
    ASSERT_EQ(lines[1], QStringLiteral("PROFILE"));
    RecordingReceiver receiver;
    EXPECT_EQ(ReadProfileData(ExchangeFileBytes(lines), receiver), ProfileDataResult::Read);
    EXPECT_FALSE(receiver.Job);
    ASSERT_EQ(receiver.Blocks.size(), 1u);
    EXPECT_EQ(receiver.Blocks[0], SampleCrossBlock());
}

TEST(ProfileDataFile, EncodingsAndLineEnds) {
    ProfileDataBlock block = SampleLongBlock();
    // The é lies outside ASCII and has different bytes in UTF-8, UTF-16 and ANSI, so a wrongly
    // detected encoding changes the name.
    block.Rows[0].PtName = QStringLiteral("Pé1");
    const QStringList lines = ExchangeFileLines(SampleJobValues(), {block});
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In the last case chopped(2) removes the final CR and LF: an END that stops with the file
    // must still close its block.
    const Case cases[] = {
        {"UTF-16 LE, CR LF", ExchangeFileBytes(lines)},
        {"UTF-16 BE, LF", BytesWithLineEnd(lines, TextEncoding::Utf16BE, QStringLiteral("\n"))},
        {"UTF-8, CR", BytesWithLineEnd(lines, TextEncoding::Utf8, QStringLiteral("\r"))},
        {"ANSI, LF", BytesWithLineEnd(lines, TextEncoding::Ansi, QStringLiteral("\n"))},
        {"ANSI, no line end after the last line",
         BytesWithLineEnd(lines, TextEncoding::Ansi, QStringLiteral("\r\n")).chopped(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingReceiver receiver;
        EXPECT_EQ(ReadProfileData(c.bytes, receiver), ProfileDataResult::Read);
        ASSERT_EQ(receiver.Blocks.size(), 1u);
        EXPECT_EQ(receiver.Blocks[0], block);
    }
}

namespace {

// Records what the reader hands on in one list: the blocks and the lines of
// passed-over rests. With stretches, the blocks are copied on the reading's
// threads and handed on from there.
struct OrderRecordingReceiver : TProfileDataReceiver {
    using Event = std::variant<ProfileDataBlock, int>;

    // Block fills the stretch's own list and leaves events alone, so stretches can be read side by
    // side without a lock. TakeNext appends to the shared events and must not overlap with another
    // call that does.
    struct Stretch : TProfileDataStretch {
        explicit Stretch(OrderRecordingReceiver& Receiver) : receiver(Receiver) {}
        void Block(const ProfileDataBlock& Block) override {
            receiver.Check(Block);
            made.push_back(Block);
        }
        void TakeNext() override { receiver.events.emplace_back(made.at(taken++)); }

        OrderRecordingReceiver& receiver;
        std::vector<ProfileDataBlock> made;
        std::size_t taken = 0;
    };

    explicit OrderRecordingReceiver(bool InStretches) : inStretches(InStretches) {}
    void JobValues(const ProfileDataJobValues&) override {}
    void Block(const ProfileDataBlock& Block) override {
        Check(Block);
        events.emplace_back(Block);
    }
    void BadBlock(int Line) override { events.emplace_back(Line); }
    std::unique_ptr<TProfileDataStretch> NewStretch() override {
        // Returning nullptr declines stretches: the blocks then come through Block in a single
        // reading, which gives the order to compare with.
        if (!inStretches)
            return nullptr;
        ++stretches;
        return std::make_unique<Stretch>(*this);
    }
    // A block named FAIL fails, as a block that finds no memory would.
    void Check(const ProfileDataBlock& Block) const {
        if (Block.NrProfil == QStringLiteral("FAIL"))
            throw std::runtime_error("failing block");
    }

    const bool inStretches;
    int stretches = 0;
    std::vector<Event> events;
};

// The lines of many blocks (several hundred kilobytes), each with a change
// of its own by its number k: every kind of block, and lines "PROFILE" that
// start no block, wherever a stretch may start.
QStringList ManyBlockLines(int count, const std::function<void(int, QStringList&)>& change) {
    ProfileDataBlock forged = SampleLongBlock();
    forged.NrProfil = QStringLiteral("FORGED");
    QStringList forgedLines = ExchangeBlockLines(forged);
    forgedLines.prepend(QStringLiteral("END"));
    // The header, "VAR_CFG" and the 16 job values.
    QStringList lines = ExchangeFileLines(SampleJobValues(), {SampleLongBlock()}).mid(0, 18);
    for (int k = 0; k < count; ++k) {
        // The remainder of k by 6 picks the kind: 0 is a plain long block, 1 has PROFILE as a
        // point name, 2 a forged block inside a row, 3 END as a point name, 4 is a cross section,
        // and 5 has stray lines behind it.
        ProfileDataBlock block = k % 6 == 4 ? SampleCrossBlock() : SampleLongBlock();
        block.NrProfil = QString::number(k);
        if (k % 6 == 1)
            block.Rows[1].PtName = QStringLiteral("PROFILE");
        QStringList blockLines = ExchangeBlockLines(block);
        // Counted from the block's own PROFILE, the second row starts at 8 + 8 = 16. Its point
        // name is at 18, and a block put in behind that starts at 19.
        const qsizetype row1 = LongHeaderLines + LongRowLines;
        if (k % 6 == 2) // a block inside a point name: its rest is passed over
            for (qsizetype i = forgedLines.size() - 1; i >= 0; --i)
                blockLines.insert(row1 + 3, forgedLines[i]);
        if (k % 6 == 3) // END as a point name: the block's own END is stray
            blockLines[row1 + 2] = QStringLiteral("END");
        if (k % 6 == 5)
            blockLines << QStringLiteral(" PROFILE") << QStringLiteral("PROFILES") << QString();
        // Runs last, so a change sees the lines its block's kind has added and can replace them.
        change(k, blockLines);
        lines += blockLines;
    }
    return lines;
}

void ExpectSameEvents(const std::vector<OrderRecordingReceiver::Event>& got,
                      const std::vector<OrderRecordingReceiver::Event>& expected) {
    // Equal lengths are needed before both lists are indexed alike. The loop stops at the first
    // difference, as one lost event would shift all that follow.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_TRUE(got[i] == expected[i]) << "event " << i;
}

} // namespace

// A large file is read in stretches on several threads (when the process has
// more than one CPU): what the receiver is handed, and in what order, is what
// one reading from the start hands it.
TEST(ProfileDataFile, StretchesReadAsOneReadingFromTheStart) {
    constexpr int count = 1500;
    const auto unchanged = [](int, QStringList&) {};
    const auto cutAtItsEnd = [](int k, QStringList& block) {
        // The last row cut by the block's END; no stray END after it, so the
        // search for one reads to the end of the file.
        if (k == count / 3)
            block.remove(block.size() - 4, 3);
        if (k == count - 1)
            block.resize(block.size() - 3);
    };
    // Puts the sample back for kinds 2 and 3, whose spare END lines would end the search early. It
    // has to run before cutAtItsEnd: block 500 is of kind 2, and replacing it afterwards would
    // undo its cut.
    const auto plain = [](int k, QStringList& block) {
        if (k % 6 == 2 || k % 6 == 3)
            block = ExchangeBlockLines(SampleLongBlock());
    };
    // Block 750 is a plain long one, so Check throws in the middle of the file, with blocks before
    // and after it.
    const auto failing = [](int k, QStringList& block) {
        if (k == count / 2)
            block[3] = QStringLiteral("FAIL"); // NrProfil
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool fails = false;
    };
    const Case cases[] = {
        {"every kind of block in turn", ExchangeFileBytes(ManyBlockLines(count, unchanged))},
        {"CR line ends", BytesWithLineEnd(ManyBlockLines(count, unchanged), TextEncoding::Utf8,
                                          QStringLiteral("\r"))},
        {"LF line ends", BytesWithLineEnd(ManyBlockLines(count, unchanged), TextEncoding::Ansi,
                                          QStringLiteral("\n"))},
        {"no stray END after a cut, and a file cut inside a row",
         ExchangeFileBytes(ManyBlockLines(count,
                                          [&](int k, QStringList& block) {
                                              plain(k, block);
                                              cutAtItsEnd(k, block);
                                          }))},
        {"a block that fails", ExchangeFileBytes(ManyBlockLines(count, failing)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderRecordingReceiver inOne(false);
        OrderRecordingReceiver inStretches(true);
        if (c.fails) {
            EXPECT_THROW(ReadProfileData(c.bytes, inOne), std::runtime_error);
            EXPECT_THROW(ReadProfileData(c.bytes, inStretches), std::runtime_error);
            // Makes sure that the blocks before the failing one were handed on, so the comparison
            // below cannot pass on two empty lists. Both readings must have delivered the same
            // events up to the failure.
            EXPECT_GT(inOne.events.size(), std::size_t(count / 3));
        } else {
            EXPECT_EQ(ReadProfileData(c.bytes, inOne), ProfileDataResult::Read);
            EXPECT_EQ(ReadProfileData(c.bytes, inStretches), ProfileDataResult::Read);
        }
        ExpectSameEvents(inStretches.events, inOne.events);
        // On a single CPU the reading may stay in one piece. With more, this shows that stretches
        // were really used and the two readings did not agree merely by taking the same path.
        if (platform::usableCpuCount() > 1) {
            EXPECT_GT(inStretches.stretches, 2);
        }
    }
    // The first case passes over rests: their lines count from the file's start.
    OrderRecordingReceiver inOne(false);
    ReadProfileData(cases[0].bytes, inOne);
    // An int event is the starting line of a block whose rest was passed over. Kinds 2 and 3 give
    // one each, and 1500 blocks hold (1500 + 3) / 6 = 250 of either kind, so 500 are expected.
    EXPECT_EQ(std::count_if(inOne.events.begin(), inOne.events.end(),
                            [](const auto& e) { return std::holds_alternative<int>(e); }),
              2 * ((count + 3) / 6));
}

// A program larger than the container holds in memory: its lines are written
// ahead to the temporary file, which closing renames over the file.
#include "FisLsp.h"
#include "LspAddLin.h"
#include "OutputTestFixture.h"

#include <RecordingMessageSink.h>
#include <TempProgramFolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Lines of about 1,000 bytes: three times what the container holds.
constexpr int AheadLineCount = int(3 * TLspContainer::StreamedBytes / 1000);

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QString NumberedLine(int index) {
    static const QString padding(990, u'x');
    return QStringLiteral("(setq p") + QString::number(index) + QStringLiteral(" \"") + padding +
           QStringLiteral("\")");
}

// Fills the program and returns the bytes its file must hold: every third
// line is completed by WriteText, every thousandth has a character to escape.
QByteArray FillLargeProgram(TLspContainer& lsp) {
    QByteArray expected;
    for (int i = 0; i < AheadLineCount; ++i) {
        if (i % 1000 == 0) {
            lsp.WriteLnText(QStringLiteral("(princ \"%1 \u00e9\")").arg(i));
            expected += "(princ \"" + QByteArray::number(i) + " \\\\U+00E9\")\r\n";
        } else if (i % 3 == 0) {
            lsp.WriteLnText(NumberedLine(i));
            lsp.WriteText(QStringLiteral("(qvcp)"), false);
            expected += NumberedLine(i).toLatin1() + "(qvcp)\r\n";
        } else {
            lsp.WriteLnText(NumberedLine(i));
            expected += NumberedLine(i).toLatin1() + "\r\n";
        }
    }
    return expected + "(princ)\r\n";
}

} // namespace

class FisLspWriteAhead : public OutputTest {
protected:
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }

    TempProgramFolder folder;
    TLspContainer lsp;
};

TEST_F(FisLspWriteAhead, LargeProgramIsWrittenAheadAndReplacesTheFileWhole) {
    const QString path = folder.writeFile(QStringLiteral("job.lsp"), "old");
    lsp.OpenLspFile(path, false);
    const QByteArray expected = FillLargeProgram(lsp);

    EXPECT_EQ(lsp.CountLines(), AheadLineCount);
    EXPECT_EQ(lsp.ItemLsp(0), QString()) << "the first lines stayed in memory";
    EXPECT_EQ(lsp.ItemLsp(AheadLineCount - 1), NumberedLine(AheadLineCount - 1));
    EXPECT_EQ(FileBytes(path), "old");
    EXPECT_EQ(Files().size(), 2) << "no temporary file beside the file";

    ASSERT_TRUE(lsp.CloseLspFile());
    EXPECT_EQ(FileBytes(path), expected);
    EXPECT_EQ(Files(), QStringList({QStringLiteral("job.lsp")}));
    EXPECT_EQ(lsp.CountLines(), 0);

    // Without a file named, every line stays readable.
    TLspContainer held;
    FillLargeProgram(held);
    EXPECT_EQ(held.ItemLsp(0), QStringLiteral("(princ \"0 \u00e9\")"));
}

TEST_F(FisLspWriteAhead, FileThatCannotBeCreatedIsReportedAtClosing) {
    RecordingMessageSink sink;
    const QString path = folder.filePath(QStringLiteral("no/such/dir/a.lsp"));
    lsp.OpenLspFile(path, false);
    FillLargeProgram(lsp);
    EXPECT_EQ(lsp.ItemLsp(0), QStringLiteral("(princ \"0 \u00e9\")"));
    EXPECT_FALSE(lsp.CloseLspFile());
    EXPECT_EQ(sink.cannotSave, QStringList({path}));
    EXPECT_TRUE(lsp.IsEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

// Lines written ahead belong to the program: naming another file takes them
// along, emptying the container drops them.
TEST_F(FisLspWriteAhead, LinesWrittenAheadFollowTheProgram) {
    const QString first = folder.writeFile(QStringLiteral("first.lsp"), "old");
    const QString second = folder.filePath(QStringLiteral("second.lsp"));
    lsp.OpenLspFile(first, false);
    const QByteArray expected = FillLargeProgram(lsp);
    lsp.OpenLspFile(second, false);
    ASSERT_TRUE(lsp.CloseLspFile());
    EXPECT_EQ(FileBytes(second), expected);
    EXPECT_EQ(FileBytes(first), "old");

    lsp.OpenLspFile(first, false);
    FillLargeProgram(lsp);
    lsp.Clear();
    lsp.WriteLnText(QStringLiteral("(a)"));
    ASSERT_TRUE(lsp.CloseLspFile());
    EXPECT_EQ(FileBytes(first), "(a)\r\n(princ)\r\n");
    EXPECT_EQ(Files(), QStringList({QStringLiteral("first.lsp"), QStringLiteral("second.lsp")}));
}

// Lines longer than the piece handed to the file at once (1 MiB), plain and
// escaped, pass whole and in order with the short lines around them.
TEST_F(FisLspWriteAhead, LinesLongerThanAWritePieceKeepTheirPlace) {
    const QString path = folder.filePath(QStringLiteral("long.lsp"));
    const QString plain(1536 * 1024, u'p');
    const QByteArray escapedStart(1100 * 1024, 'q');
    lsp.OpenLspFile(path, false);
    lsp.WriteLnText(QStringLiteral("(a)"));
    lsp.WriteLnText(plain);
    lsp.WriteLnText(QStringLiteral("(b)"));
    lsp.WriteLnText(QString::fromLatin1(escapedStart) + QChar(0xE9));
    lsp.WriteLnText(QStringLiteral("(c)"));
    ASSERT_TRUE(lsp.CloseLspFile());
    EXPECT_EQ(FileBytes(path), "(a)\r\n" + plain.toLatin1() + "\r\n(b)\r\n" + escapedStart +
                                   "\\\\U+00E9\r\n(c)\r\n(princ)\r\n");
}

// A program that cannot be put in place after its lines were written (here a
// folder took the file's name meanwhile) is reported once: the cannot-save
// message and false, no exception; the folder stays and no temporary file.
TEST_F(FisLspWriteAhead, FileThatCannotBeReplacedAtClosingIsReportedOnce) {
    RecordingMessageSink sink;
    const QString path = folder.filePath(QStringLiteral("job.lsp"));
    lsp.OpenLspFile(path, false);
    FillLargeProgram(lsp);
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    bool closed = true;
    EXPECT_NO_THROW(closed = lsp.CloseLspFile());
    EXPECT_FALSE(closed);
    EXPECT_EQ(sink.cannotSave, QStringList({path}));
    EXPECT_TRUE(sink.errors.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(lsp.IsEmpty()) << "the lines written ahead are dropped";
}

/*
 * Covers the conversion of RTF to PDF by an external program, from its failures to a real report
 * read back as text. Most tests replace LibreOffice with small shell scripts made by
 * FakeConverter, so that exit codes, delays and output can be chosen freely. ConvertRtfToPdf runs
 * the program in a private folder and puts the result in place of the target only after success;
 * TPdfOutcome tells whether the converter or the saving failed. The last test uses the real tools
 * and is skipped where they are not installed. The scripts, signals and /proc lookups need a Unix
 * system, and the child process check needs Linux.
 */
#include "RtfTestSupport.h"

#include <RecordingMessageSink.h>

#include <reports/RtfPdf.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/types.h>

namespace {

// Start of the error texts for failures of the converter itself; a PDF that was made but could not
// be saved must not carry it.
const QString Unavailable = QStringLiteral("PDF output is not available: ");

// A stand-in converter: a shell script with the given body.
QString FakeConverter(const QTemporaryDir& folder, const QByteArray& body) {
    // The counter gives each script its own name, since one test may keep several in the same
    // folder.
    static int made = 0;
    const QString name = folder.filePath(QStringLiteral("fake-soffice-%1").arg(++made));
    QFile script(name);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n" + body + "\n");
    // Closing flushes the script and releases it: Linux refuses to execute a file that is still
    // open for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return name;
}

QByteArray ReadFile(const QString& name) {
    QFile file(name);
    // A missing file reads as empty, which the child process check relies on: no /proc entry means
    // that the process is gone.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts, one after the other, each found after the one before.
void ExpectInOrder(const QString& output, const QStringList& texts) {
    // The position moves only past texts that were found, so one missing text is reported once and
    // the search for the others goes on from the last match.
    qsizetype at = 0;
    for (const QString& text : texts) {
        const qsizetype found = output.indexOf(text, at);
        EXPECT_GE(found, 0) << text.toStdString() << " after position " << at << " in\n"
                            << output.toStdString();
        if (found >= 0)
            at = found + text.size();
    }
}

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait is limited to a minute, after which whatever output has arrived is returned.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(RtfPdf, ConverterFailuresAreReportedAndLeaveTheFile) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("report.pdf"));
    // The target exists beforehand with known content, so that each failing case can show it was
    // left untouched.
    QFile old(target);
    old.open(QIODevice::WriteOnly);
    old.write("old");
    old.close();
    // The cases are a program that cannot be started, one that succeeds without writing a PDF, one
    // that exits with code 1, and one that outlasts its limit. In the last, "exec" turns the shell
    // itself into sleep, so there is no child to stop; the limit of 300 ms appears in the message
    // as 0.3 s.
    const struct {
        const char* name;
        QString program;
        int timeLimitMs;
        const char* reason;
    } cases[] = {
        {"missing", QStringLiteral("sorvan-no-such-converter"), 10000, "is not installed"},
        {"no output", FakeConverter(folder, "exit 0"), 10000, "wrote no PDF"},
        {"failure", QStringLiteral("/bin/false"), 10000, "failed (exit code 1)"},
        {"too slow", FakeConverter(folder, "exec sleep 30"), 300, "took longer than 0.3 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPdfOutcome outcome =
            ConvertRtfToPdf("{\\rtf1 x}", target, PdfConverter{c.program, c.timeLimitMs});
        EXPECT_FALSE(outcome.Ok);
        EXPECT_TRUE(outcome.Error.startsWith(Unavailable)) << outcome.Error.toStdString();
        EXPECT_TRUE(outcome.Error.contains(QLatin1String(c.reason))) << outcome.Error.toStdString();
        EXPECT_EQ(ReadFile(target), "old");
    }
}

// A PDF made but not to be put in place of its file (a folder the user
// cannot write; here a folder in the file's place, which root cannot replace
// either) is reported as the file that cannot be saved, not as PDF output
// being unavailable.
TEST(RtfPdf, APdfThatCannotBeWrittenIsReportedAsItsFile) {
    QTemporaryDir folder;
    // The seventh argument is the output folder, where the converter has to leave document.pdf.
    // "%%" is printf's way of writing a single "%". The conversion itself therefore succeeds, and
    // only the replacing of the target can fail.
    const QString converter =
        FakeConverter(folder, "printf '%%PDF-1.4 fake' > \"$7/document.pdf\"");
    const QString target = folder.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(QDir().mkdir(target));
    RecordingMessageSink messages;
    const TPdfOutcome outcome =
        ConvertRtfToPdf("{\\rtf1 x}", target, PdfConverter{converter, 10000});
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(outcome.Unsaved);
    EXPECT_FALSE(outcome.Error.startsWith(Unavailable)) << outcome.Error.toStdString();
    // The failure reaches the user through exactly one message, the one about the file that cannot
    // be saved, and not through a general error as well.
    EXPECT_EQ(messages.cannotSave, QStringList{target});
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_TRUE(QFileInfo(target).isDir());
}

// A converter stopped at the time limit takes the processes it started with
// it (LibreOffice's launcher runs the real program as its child).
TEST(RtfPdf, AConverterStoppedAtTheLimitLeavesNoChildRunning) {
    QTemporaryDir folder;
    const QString childPid = folder.filePath(QStringLiteral("child.pid"));
    // The script starts sleep in the background, writes its process number ($!) to a file and
    // waits, so it is still running when the limit of 500 ms strikes. Stopping only the shell
    // would leave the sleep running on its own.
    const QString converter =
        FakeConverter(folder, "sleep 30 &\necho $! > '" + childPid.toUtf8() + "'\nwait");
    const TPdfOutcome outcome = ConvertRtfToPdf(
        "{\\rtf1 x}", folder.filePath(QStringLiteral("report.pdf")), PdfConverter{converter, 500});
    EXPECT_TRUE(outcome.Error.contains(QLatin1String("took longer")))
        << outcome.Error.toStdString();
    const pid_t child = ReadFile(childPid).trimmed().toInt();
    // A missing or unreadable number converts to 0, which would make the lookup in /proc
    // meaningless.
    ASSERT_GT(child, 0);
    // Killed, it is gone or a zombie nobody reaped yet; give it a moment.
    const auto stopped = [child] {
        const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(child));
        // The stat line reads "pid (name) state ...". The name may itself contain spaces or
        // brackets, so the state is found from the last ")", two characters further on. "Z" is a
        // zombie: ended, but not yet collected by its parent.
        const qsizetype state = stat.lastIndexOf(')') + 2;
        return stat.isEmpty() || (state < stat.size() && stat[state] == 'Z');
    };
    bool gone = false;
    // Up to 100 rounds of 20 ms make about two seconds, far less than the 30 seconds of the sleep,
    // so a child that simply ran to its end cannot pass for a stopped one.
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = stopped();
        if (!gone)
            QThread::msleep(20);
    }
    EXPECT_TRUE(gone) << "the converter's child " << child << " still runs";
}

// The converter gets a profile of its own and the document in a private
// folder; what it writes replaces the file.
TEST(RtfPdf, ConverterArgumentsAndResult) {
    QTemporaryDir folder;
    const QString arguments = folder.filePath(QStringLiteral("arguments.txt"));
    // The script writes its arguments one to a line, copies the document it was given and leaves a
    // fake PDF. Quoting "$@" keeps an argument with spaces on one line.
    const QString converter = FakeConverter(
        folder, "printf '%s\\n' \"$@\" > '" + arguments.toUtf8() +
                    "'\ncp \"$8\" \"$7/copy.rtf\"\nprintf '%%PDF-1.4 fake' > \"$7/document.pdf\"");
    const QString target = folder.filePath(QStringLiteral("report.pdf"));
    const TPdfOutcome outcome =
        ConvertRtfToPdf("{\\rtf1 x}", target, PdfConverter{converter, 10000});
    ASSERT_TRUE(outcome.Ok) << outcome.Error.toStdString();
    EXPECT_EQ(ReadFile(target), "%PDF-1.4 fake");
    // Argument n of the script is element n - 1 here: the output folder is given[6] and the
    // document given[7]. The final line break adds an empty element, so the size is only checked
    // from below.
    const QStringList given = QString::fromUtf8(ReadFile(arguments)).split(QLatin1Char('\n'));
    ASSERT_GE(given.size(), 8);
    EXPECT_TRUE(given[0].startsWith(QLatin1String("-env:UserInstallation=file:///")));
    EXPECT_EQ(given.mid(1, 5),
              (QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir")}));
    EXPECT_TRUE(given[7].endsWith(QLatin1String("/document.rtf")));
    // The private folder is gone afterwards.
    EXPECT_FALSE(QFile::exists(given[7]));
}

// A report with a title, a paragraph and a table of three column groups, as
// LibreOffice prints it and as unrtf reads it.
TEST(RtfPdf, ReportReadsBackFromPdfAndRtf) {
    for (const char* tool : {"soffice", "pdftotext", "unrtf"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool
                         << " is not installed (Debian packages libreoffice-writer-nogui, "
                            "poppler-utils, unrtf)";
    // The calls follow the order of the document: header, page format, information, footer, body,
    // and last the closing brace. The footer comes before the body because it belongs to the
    // section that the body fills.
    TRtfWriter writer = ReportWriter();
    writer.AddAntet(QStringLiteral("1033"));
    writer.AddFormatPage();
    writer.AddPropDoc(QStringLiteral("Coordinates"), QString(), QString(), QString());
    writer.AddFooter(true, true, false, false, true, QStringLiteral("points.rtf"), QString(),
                     QStringLiteral("Page ... of ..."), true);
    writer.AddLineTitlu(2, 2, QStringLiteral("Coordinate report"), true);
    // The writer takes braces in a paragraph as RTF groups, so the text is escaped here; both
    // readers must then show "{north}" with its braces.
    writer.AddLineText(0, 1, 1, taLeftJustify, RtfEscapeText(QStringLiteral("Survey {north} site")),
                       false);
    const TExtendedArray widths{20, 22, 22, 18, 18, 18, 18};
    // The group headings name their first and last column, counted from 0: "Position" spans 1 to
    // 2, "Height" 3 to 4 and "Notes" 5 to 6. Column 0, "Point", belongs to no group.
    writer.AddCapTabel(taCenter, 0, 0.7, 0.7, 7, true, true, true, true, widths, {taCenter},
                       TVerticalAlignment::taAlignTop, TVerticalAlignment::taAlignTop,
                       {QStringLiteral("Point"), QStringLiteral("East"), QStringLiteral("North"),
                        QStringLiteral("Level"), QStringLiteral("Ground"), QStringLiteral("Code"),
                        QStringLiteral("Layer")},
                       {}, {}, true, QStringLiteral("Position"), 1, 2, QStringLiteral("Height"), 3,
                       4, QStringLiteral("Notes"), 5, 6);
    writer.AddRowTabel(false, 0.7, 0.7, {taRightJustify},
                       {QStringLiteral("P1"), QStringLiteral("100.25"), QStringLiteral("200.50"),
                        QStringLiteral("10.5"), QStringLiteral("10.2"), QStringLiteral("TREE"),
                        QStringLiteral("L1")});
    writer.AddRowTabel(true, 0.7, 0.7, {taRightJustify},
                       {QStringLiteral("P2"), QStringLiteral("101.75"), QStringLiteral("201.00"),
                        QStringLiteral("11.5"), QStringLiteral("11.0"), QStringLiteral("WELL"),
                        QStringLiteral("L2")});
    writer.AddFinalTabel(true);
    writer.AddFinalPage();
    // Checked before any tool runs, so that an unbalanced document is not mistaken for a converter
    // problem.
    ASSERT_TRUE(RtfBracesBalanced(writer.StrStream()));

    // The order is that of reading row by row: "Point" and the three group headings come first,
    // then the column names beneath them, then the data rows.
    const QStringList texts{QStringLiteral("Coordinate report"),
                            QStringLiteral("Survey {north} site"),
                            QStringLiteral("Point"),
                            QStringLiteral("Position"),
                            QStringLiteral("Height"),
                            QStringLiteral("Notes"),
                            QStringLiteral("East"),
                            QStringLiteral("North"),
                            QStringLiteral("Level"),
                            QStringLiteral("Ground"),
                            QStringLiteral("Code"),
                            QStringLiteral("Layer"),
                            QStringLiteral("P1"),
                            QStringLiteral("100.25"),
                            QStringLiteral("200.50"),
                            QStringLiteral("TREE"),
                            QStringLiteral("L1"),
                            QStringLiteral("P2"),
                            QStringLiteral("101.75"),
                            QStringLiteral("WELL"),
                            QStringLiteral("L2")};
    QTemporaryDir folder;
    const QString rtf = folder.filePath(QStringLiteral("report.rtf"));
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(writer.SaveToFile(rtf));
    // The PDF and the RTF file come from the same writer, so both readers see the same document,
    // and unrtf reads it without LibreOffice in between.
    const TPdfOutcome outcome = writer.SaveToFilePdf(pdf);
    ASSERT_TRUE(outcome.Ok) << outcome.Error.toStdString();
    const QString printed =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ExpectInOrder(printed, texts);
    // The RTF holds only the PAGE and NUMPAGES fields; LibreOffice fills in the numbers when it
    // lays out the pages, so this is checked in the PDF alone.
    EXPECT_TRUE(printed.contains(QLatin1String("Page 1 of 1"))) << printed.toStdString();
    ExpectInOrder(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf}), texts);
}

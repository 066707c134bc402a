// The LISP program of a list of placed profiles.
#include "DrawProfDrawFixture.h"

#include "GoldenFile.h"
#include "RecordingMessageSink.h"
#include "WorkProgress.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Keeps the calls as text in the order they come, so a test compares the whole sequence with one
// list. The steps pile up over several saves until a test clears them.
class RecordedProgress final : public WorkProgress {
public:
    void start(qint64 count) override { steps.append(QStringLiteral("start %1").arg(count)); }
    void step() override { steps.append(QStringLiteral("step")); }
    void finish() override { steps.append(QStringLiteral("finish")); }
    QStringList steps;
};

// The lines of a written program.
QStringList FileLines(const QString& path) {
    // Latin-1 turns each byte into one character, so no byte is lost in decoding. Empty parts are
    // skipped, so the closing CR LF adds no line.
    return QString::fromLatin1(ReadBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

// A list of two profiles, A then B, of two stations each, written through one container.
class DrawProfListLspTest : public DrawTest {
protected:
    void SetUp() override {
        // The base resets the module's values, so it runs before the list gets its profiles.
        DrawTest::SetUp();
        list.LspContainer = &container;
        list.IsLspContainer = true;
        for (const char* name : {"A", "B"}) {
            TDrawProf* p = list.AddItemProf();
            p->NrProfil = QString::fromLatin1(name);
            p->IsProfLong = true;
            p->IsDrawBlkAnon = false;
            p->LstDateProf().AddDateProfLong(100, 30, QStringLiteral("P1"), {}, {}, false, {}, 0);
            p->LstDateProf().AddDateProfLong(101, 0, QStringLiteral("P2"), {}, {}, false, {}, 0);
        }
    }

    QTemporaryDir dir;
    // The list holds a pointer to this container. Members are destroyed in reverse order, so
    // declaring it first lets it outlive the list.
    TLspContainer container;
    TLstDrawProf list;
    RecordedProgress progress;
};

// Last to first, each followed by "(qvcp)", then "(qvsp)"; the progress
// counts the profiles. Each progress call ends the line written before it.
TEST_F(DrawProfListLspTest, ProfilesAreWrittenLastToFirst) {
    const QString path = dir.filePath(QStringLiteral("Entities.lsp"));
    // The blanks around the font's name and file are deliberate: the style is expected below as
    // "Arial", without them.
    ASSERT_TRUE(
        list.SaveToLspFile(path, false, {QStringLiteral(" Arial ; arial.ttf ")}, &progress));
    EXPECT_EQ(progress.steps, (QStringList{QStringLiteral("start 2"), QStringLiteral("step"),
                                           QStringLiteral("step"), QStringLiteral("finish")}));
    // The number is optional, so the pattern takes both "(qvip 2)" and "(qvcp)"; it does not match
    // "(princ)", which is looked for separately.
    static const QRegularExpression meterCall(QStringLiteral(R"(\(qv[a-z]+( \d+)?\))"));
    QStringList markers;
    for (const QString& line : FileLines(path)) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(line.startsWith(QStringLiteral("(qv"))) << "a call on a line of its own";
        if (line == QStringLiteral("(princ)"))
            markers.append(line);
        else if (line.contains(QStringLiteral("(1 . \"A\")")))
            markers.append(QStringLiteral("A"));
        else if (line.contains(QStringLiteral("(1 . \"B\")")))
            markers.append(QStringLiteral("B"));
        // Calls are gathered after the name, since a call ends a line that may also hold the
        // profile's text. For such a line the markers read "B", "(qvcp)", as in the program.
        // Matching globally also keeps several calls on one line in order.
        for (const QRegularExpressionMatch& call : meterCall.globalMatch(line))
            markers.append(call.captured());
    }
    // The list was filled A, B, so B comes first; the 2 in the opening call is the number of
    // profiles.
    EXPECT_EQ(markers,
              (QStringList{QStringLiteral("(qvip 2)"), QStringLiteral("B"),
                           QStringLiteral("(qvcp)"), QStringLiteral("A"), QStringLiteral("(qvcp)"),
                           QStringLiteral("(qvsp)"), QStringLiteral("(princ)")}));
    // The text style and the opening call share the first line, the style before the call, so it
    // exists before a profile is drawn.
    const QStringList lines = FileLines(path);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains(QStringLiteral("\"Arial\"")))
        << "the text style of the fallback font";
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("(qvip 2)")));
}

// Every font given becomes a text style before the profiles; a name given
// again, in any case, is made once.
TEST_F(DrawProfListLspTest, EachFontBecomesOneTextStyle) {
    const QString path = dir.filePath(QStringLiteral("Entities.lsp"));
    // Four entries make two styles: the second differs from the first only in case, and the empty
    // one adds none.
    ASSERT_TRUE(
        list.SaveToLspFile(path, false,
                           {QStringLiteral("Arial;arial.ttf"), QStringLiteral("ARIAL;ARIAL.TTF"),
                            QStringLiteral("Segoe UI;segoeui.ttf"), QString()},
                           nullptr));
    const QString head = FileLines(path).join(u'\n');
    EXPECT_EQ(head.count(QStringLiteral("(tblsearch \"STYLE\" ")), 2);
    EXPECT_LT(head.indexOf(QStringLiteral("\"Segoe UI\"")),
              head.indexOf(QStringLiteral("(qvip 2)")));
}

// Appended after an existing program; an empty list writes no profile block.
TEST_F(DrawProfListLspTest, AppendsAfterAnExistingProgram) {
    const QString path = dir.filePath(QStringLiteral("Entities.lsp"));
    {
        // The inner block closes the file at its end, so the buffered line is on disk before the
        // program is appended.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("(setq Sheets 1)\r\n");
    }
    // With true the existing text stays in front; the save further down passes false and replaces
    // the whole file.
    ASSERT_TRUE(list.SaveToLspFile(path, true, {QStringLiteral("Arial;arial.ttf")}, &progress));
    const QStringList lines = FileLines(path);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("(setq Sheets 1)"));
    EXPECT_EQ(ReadBytes(path).count("(qvcp)"), 2);

    list.Clear();
    // Drops the steps of the first save, so the check below sees only what the empty list reports,
    // which is not even a start.
    progress.steps.clear();
    ASSERT_TRUE(list.SaveToLspFile(path, false, {QStringLiteral("Arial;arial.ttf")}, &progress));
    EXPECT_TRUE(progress.steps.isEmpty());
    // The first save put this call into the same file, so its absence also shows that the old
    // program was replaced.
    EXPECT_FALSE(ReadBytes(path).contains("(qvip"));
}

// A file that cannot be written is a failure for the caller.
TEST_F(DrawProfListLspTest, UnwritableFileReportsFailure) {
    // Set up before the save, so that it records the cannot-save message.
    RecordingMessageSink sink;
    // The folder "missing" is never made, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/Entities.lsp"));
    EXPECT_FALSE(list.SaveToLspFile(path, false, {QStringLiteral("Arial;arial.ttf")}, nullptr));
    EXPECT_EQ(sink.cannotSave, QStringList{path});
}

#include "LspAddLin.h"
#include "LispTextCheck.h"
#include "OutputTestFixture.h"

#include <TempProgramFolder.h>

#include <QFile>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray Utf16LE(const char* ascii) {
    QByteArray bytes;
    for (const char* p = ascii; *p; ++p) {
        bytes.append(*p);
        bytes.append('\0');
    }
    return bytes;
}

} // namespace

class LspAddLin : public OutputTest {
protected:
    TempProgramFolder folder;
};

TEST_F(LspAddLin, PutsTheAssignmentInFrontInTheFilesEncoding) {
    const struct {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"(princ)", R"((SETQ PEXE"C:\\Prog\\App.exe")(princ))"},
        // Without byte-order mark the old bytes stay as they were, even ones
        // the code page has no character for.
        {"\xE9\x81(princ)\r\n", "(SETQ PEXE\"C:\\\\Prog\\\\App.exe\")\xE9\x81(princ)\r\n"},
        {"\xEF\xBB\xBF(princ)", "\xEF\xBB\xBF(SETQ PEXE\"C:\\\\Prog\\\\App.exe\")(princ)"},
        // A malformed UTF-8 byte in a leading assignment keeps the bytes
        // behind it in place.
        {"\xEF\xBB\xBF(SETQ A\"\xFF\")(princ)",
         "\xEF\xBB\xBF(SETQ PEXE\"C:\\\\Prog\\\\App.exe\")(SETQ A\"\xFF\")(princ)"},
        {QByteArray("\xFF\xFE", 2) + Utf16LE("(princ)"),
         QByteArray("\xFF\xFE", 2) + Utf16LE(R"((SETQ PEXE"C:\\Prog\\App.exe")(princ))")},
    };
    for (const auto& c : cases) {
        const QString path = folder.writeFile(QStringLiteral("App.lsp"), c.before);
        WriteLspSetqVar(L(R"(C:\Prog\App.exe)"), L("PEXE"), path);
        EXPECT_EQ(ReadBytes(path), c.after) << c.before.toHex().toStdString();
    }
}

TEST_F(LspAddLin, MissingFileIsNotCreatedAndEmptyFileStaysEmpty) {
    const QString missing = folder.filePath(QStringLiteral("none.lsp"));
    WriteLspSetqVar(L("/opt/app"), L("PEXE"), missing);
    EXPECT_FALSE(QFile::exists(missing));
    const QString empty = folder.writeFile(QStringLiteral("empty.lsp"), {});
    WriteLspSetqVar(L("/opt/app"), L("PEXE"), empty);
    EXPECT_TRUE(ReadBytes(empty).isEmpty());
}

// A later call for the same variable replaces its earlier assignment among
// the leading ones, so the host (which evaluates the forms in order) sees the
// newest value; other variables' assignments are kept behind it.
TEST_F(LspAddLin, SameVariableReplacesTheEarlierAssignment) {
    const QString path = folder.writeFile(QStringLiteral("upd.lsp"), "(princ)");
    WriteLspSetqVar(L(R"(/old/say "x"\app)"), L("PEXE"), path);
    WriteLspSetqVar(L("/d"), L("DEXE"), path);
    WriteLspSetqVar(L("/new/app"), L("DEXE"), path);
    EXPECT_EQ(ReadBytes(path),
              QByteArray(R"((SETQ DEXE"/new/app")(SETQ PEXE"/old/say \"x\"\\app")(princ))"));
    WriteLspSetqVar(L("/newer"), L("PEXE"), path);
    EXPECT_EQ(ReadBytes(path), QByteArray(R"((SETQ PEXE"/newer")(SETQ DEXE"/new/app")(princ))"));
}

TEST_F(LspAddLin, UnreadableFileThrows) {
    // This file opens but every read fails with an I/O error, whoever runs
    // the test (file permissions would not stop root).
    const QString path = QStringLiteral("/proc/self/mem");
    EXPECT_THROW(WriteLspSetqVar(L("/a"), L("PEXE"), path), LspFileError);
}

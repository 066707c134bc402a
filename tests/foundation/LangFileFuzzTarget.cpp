/*
 * Writes arbitrary bytes to a temporary language file, loads it with the line limit and without,
 * and aborts when a served text or a cursor position breaks a rule. The two loads are compared
 * line by line, since the limit may cut lines but not change them.
 */
#include "LangFileFuzzTarget.h"

#include "FisLmb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

// The program's line limit and a few lines beyond it.
constexpr int LineLimit = 692;
// 692 + 8 = 700, so the line loop runs from -1 to 699.
constexpr int LinesServed = LineLimit + 8;

void check(bool condition) {
    if (!condition)
        std::abort();
}

// A lone X or x in the file marks an empty part, so it must not come out as a text.
bool isServable(const QString& text) {
    return !text.contains(u';') && !text.contains(u'\r') && !text.contains(u'\n') &&
           !text.startsWith(u' ') && !text.endsWith(u' ') && text != QLatin1String("X") &&
           text != QLatin1String("x");
}

// The process id keeps fuzzers running side by side from overwriting each other's file.
QString languageFile() {
    return QDir::tempPath() + QStringLiteral("/sorvan-lang-fuzz-") +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".lng");
}

} // namespace

int FuzzLangFile(const std::uint8_t* data, std::size_t size) {
    static const QString fileName = languageFile();
    {
        // The block closes the file, and so flushes it, before the loads open it by name.
        QFile file(fileName);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TLangFile lang(LineLimit);
    TLangFile unlimited(-1);
    check(lang.LoadLangFromFile(fileName) && unlimited.LoadLangFromFile(fileName));
    QFile::remove(fileName);
    lang.SetNrlStartMessages(522, 609, 598, 529);
    const QString value = QStringLiteral("v");
    for (int line = -1; line < LinesServed; ++line) {
        const QString caption = lang.GetLangCapt(line);
        check(isServable(caption) && isServable(lang.GetLangHint(line)));
        check(line > 0 || caption.isEmpty());
        check(line >= LineLimit || unlimited.GetLangCapt(line) == caption);
        lang.GetTxtMsg(line, 0, 0, value);
        lang.GetTxtMsg(line, 0, 0, value, QStringLiteral("..."));
        TLangFile::LanguageFromFileName(caption);
    }
    lang.GetTxtMsgAtent(700, 710, value);

    // The cursor walks to the last line read and stays there.
    int last = -1;
    lang.SetPosition(0);
    for (int step = 0; step < LinesServed; ++step) {
        lang.NextLangCapt();
        check(lang.Position() >= last && lang.Position() < LineLimit);
        last = lang.Position();
    }
    QStringList captions{QString(), QString(), QString()};
    // Clamped to the last line read, so filling three captions from there must leave the cursor
    // where it was.
    lang.SetPosition(LinesServed);
    lang.SetNextCaptArray(captions);
    check(lang.Position() == last);
    // The temporary file's name contains no language, so there is no id to report.
    check(unlimited.LangId().isEmpty());
    return 0;
}

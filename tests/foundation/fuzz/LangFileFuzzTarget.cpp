/*
 * Loads one input into two readers, one limited to 692 lines and one without a limit, and compares
 * what they serve. The first loop asks for line numbers from -1 to 699, so both ends of the valid
 * range are crossed. The second part moves the reader's own cursor, whose position carries over
 * from call to call.
 */
#include "LangFileFuzzTarget.h"

#include "FisLmb.h"
#include "FuzzCheck.h"

namespace {

// The program's line limit and a few lines beyond it.
constexpr int LineLimit = 692;
constexpr int LinesServed = LineLimit + 8;

bool isServable(const QString& text) {
    return !text.contains(u';') && !text.contains(u'\r') && !text.contains(u'\n') &&
           !text.startsWith(u' ') && !text.endsWith(u' ') && text != QLatin1String("X") &&
           text != QLatin1String("x");
}

} // namespace

int FuzzLangFile(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    TLangFile lang(LineLimit);
    TLangFile unlimited(-1);
    lang.LoadLangFromBytes(bytes);
    unlimited.LoadLangFromBytes(bytes);
    lang.SetNrlStartMessages(522, 609, 598, 529);
    const QString value = QStringLiteral("v");
    for (int line = -1; line < LinesServed; ++line) {
        const QString caption = lang.GetLangCapt(line);
        FuzzCheck(isServable(caption) && isServable(lang.GetLangHint(line)));
        // Line numbers start at 1, so -1 and 0 must give an empty caption.
        FuzzCheck(line > 0 || caption.isEmpty());
        // The limit may only cut lines off: below 692 both readers have to agree.
        FuzzCheck(line >= LineLimit || unlimited.GetLangCapt(line) == caption);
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
        FuzzCheck(lang.Position() >= last && lang.Position() < LineLimit);
        last = lang.Position();
    }
    QStringList captions{QString(), QString(), QString()};
    // Position 700 lies past the limit, yet the cursor must end where the walk ended.
    lang.SetPosition(LinesServed);
    lang.SetNextCaptArray(captions);
    FuzzCheck(lang.Position() == last);
    FuzzCheck(unlimited.LangId().isEmpty());
    return 0;
}

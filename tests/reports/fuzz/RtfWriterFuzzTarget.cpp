/*
 * Builds RTF documents from arbitrary bytes and traps when a result breaks a rule. FuzzRtfWriter
 * cuts the input into a fixed head that shapes the document and a tail that holds the texts. Each
 * text is first checked on its own: it is escaped, decoded again by ReadBack and compared with
 * what Expected allows. The escaped texts then go through one writer from header to final page,
 * and the finished bytes are checked as a whole.
 */
#include "RtfWriterFuzzTarget.h"

#include "RtfStructureCheck.h"

#include <FuzzCheck.h>
#include <TextEncoding.h>
#include <reports/FisRtf.h>

#include <QString>
#include <QStringList>

namespace {

// The head takes indexes 0 to 16: flags, column count, row count, six columns (3 to 8), paragraphs
// per cell, font number and six widths (11 to 16). A further shape value needs a larger number
// here, or it would share a byte with the texts.
constexpr std::size_t ShapeBytes = 17;

// The UTF-16 way can yield lone surrogates, which fromUtf8 replaces while decoding, so only it
// reaches that branch of Expected.
QString InputText(bool utf16, const std::uint8_t* data, std::size_t size) {
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // An odd last byte is dropped: 5 bytes give 2 characters. The loop sets every one of them, as
    // the string starts uninitialized.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    return text;
}

// What a reader of the document gets back from an escaped text: the escapes
// of data (braces, backslash, tab, line, "\uc2\uN" with two fallback
// characters) decoded; anything else of RTF fails the read.
bool ReadBack(const QByteArray& rtf, QString& text) {
    // After a failed read the text holds what was decoded so far, so it counts only when the
    // result is true.
    text.clear();
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}')
            return false;
        if (c != '\\') {
            text += QLatin1Char(c);
            continue;
        }
        // Starts after the backslash and is empty when the backslash is the last byte, which then
        // fails in the last branch.
        const QByteArray rest = rtf.mid(i + 1);
        if (rest.startsWith('\\') || rest.startsWith('{') || rest.startsWith('}')) {
            text += QLatin1Char(rest[0]);
            // Each branch moves over what follows the backslash; the loop's own step accounts for
            // the backslash itself.
            i += 1;
        } else if (rest.startsWith("tab ")) {
            text += QLatin1Char('\t');
            i += 4;
        } else if (rest.startsWith("line ")) {
            text += QLatin1Char('\n');
            i += 5;
        } else if (rest.startsWith("uc2\\u")) {
            qsizetype end = 5;
            while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9')
                ++end;
            bool ok = false;
            // A minus sign leaves no digits and the conversion fails, so units above 32767 must be
            // written unsigned to be read.
            const uint unit = rest.mid(5, end - 5).toUInt(&ok);
            // A blank right after the number ends the control word and is
            // no fallback; the two characters after it are skipped.
            if (end < rest.size() && rest[end] == ' ')
                ++end;
            if (!ok || unit > 0xFFFF || end + 2 > rest.size())
                return false;
            for (qsizetype k = end; k < end + 2; ++k)
                if (rest[k] == '\\' || rest[k] == '{' || rest[k] == '}')
                    return false;
            // The first fallback character may be neither a digit nor a minus sign, which could
            // pass for part of the number.
            const char fallback = rest[end];
            if (fallback == '-' || (fallback >= '0' && fallback <= '9'))
                return false;
            text += QChar(char16_t(unit));
            i += end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// The text as the escape gives it back: line breaks as LF, other control
// characters as blanks, a lone surrogate as the replacement character.
QString Expected(const QString& text) {
    QString result = text;
    // CR LF must go first; replacing single CRs before it would turn each pair into two line
    // breaks.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (qsizetype i = 0; i < result.size(); ++i) {
        QChar& ch = result[i];
        if ((ch.unicode() < 0x20 && ch != u'\n' && ch != u'\t') || ch.unicode() == 0x7F)
            ch = QChar(u' ');
        // Both halves are tested by their neighbour, so a pair stays whole. In high, high, low
        // only the first is replaced; in high, low, low only the last.
        const bool paired =
            (ch.isHighSurrogate() && i + 1 < result.size() && result[i + 1].isLowSurrogate()) ||
            (ch.isLowSurrogate() && i > 0 && result[i - 1].isHighSurrogate());
        if (ch.isSurrogate() && !paired)
            ch = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

TFontProp Font(const char* name, int size, bool bold) {
    TFontProp font;
    font.Name = QString::fromLatin1(name);
    font.Size = size;
    font.IsBold = bold;
    return font;
}

} // namespace

int FuzzRtfWriter(const std::uint8_t* data, std::size_t size) {
    // Input without a full head is accepted without a check, since every read of the shape below
    // relies on these bytes.
    if (size < ShapeBytes)
        return 0;
    const std::uint8_t flags = data[0];
    const auto flag = [flags](int bit) { return (flags >> bit) & 1; };
    const int nrCol = data[1] % 9;
    const int rows = data[2] % 5;
    // Gives -2 to 9 while the table has 0 to 8 columns, so groups before the first and after the
    // last column occur too.
    const auto column = [&](int i) { return int(data[3 + i] % 12) - 2; };
    const int nrSubstr = data[9] % 4;
    const int fontIndex = int(data[10] % 6) - 1;
    TExtendedArray widths;
    for (int i = 0; i < 6; ++i)
        widths.append(double(data[11 + i] % 64) - 8);

    // The split gives at least one text, an empty one for an empty tail, so the modulo in text()
    // never divides by zero. U+001F itself cannot occur in a text.
    const QStringList raw =
        InputText(flag(0), data + ShapeBytes, size - ShapeBytes).split(QChar(u'\x1F'));
    QStringList texts;
    for (const QString& text : raw) {
        const QString escaped = RtfEscapeText(text);
        QString back;
        // toLatin1 turns a character above U+00FF that was left unescaped into a question mark,
        // which then differs from the expected text. One from U+0080 to U+00FF would pass here and
        // is left to RtfBytesPlain.
        FuzzCheck(ReadBack(TextToRtfUnicode(escaped).toLatin1(), back) && back == Expected(text));
        texts.append(escaped);
    }
    // Wraps around, so a few texts fill every place: with 3 texts, text(5) is the third.
    const auto text = [&](int i) { return texts[i % texts.size()]; };
    const QList<TAlignment> aligns{TAlignment(data[1] % 3), TAlignment(data[2] % 3)};
    const auto vert = TVerticalAlignment(flags % 3);

    TPrnPaper paper;
    paper.Orientation = flag(1);
    // The third font's name holds a semicolon, braces and a backslash, characters with a meaning
    // in RTF, so font names are put to the test as well as texts.
    TRtfWriter writer(Font("Courier New", 12, flag(3)), Font("Courier New", 9, false),
                      Font("Courier;{New}\\", 9, flag(3)), Font("Times New Roman", 9, false),
                      paper);
    writer.AddAntet(QStringLiteral("1033"));
    writer.AddFormatPage();
    writer.SetFontTabIndex(fontIndex);
    // Takes the raw texts, unlike the calls below, which take escaped ones; value() gives an empty
    // string where there are fewer than four.
    writer.AddPropDoc(raw.value(0), raw.value(1), raw.value(2), raw.value(3));
    writer.AddFooter(true, flag(6), flag(7), !flag(6), true, text(0), text(1), text(2), true);
    writer.AddLineTitlu(2, 2, text(3), flag(3));
    writer.AddLineText(5, 1, 1, aligns[0], text(4), false);
    writer.AddLineTextJustify(0, 0, 0, text(5), true);
    writer.AddTextBoxAlignRight(-widths[0], widths[1], 0, 0, text(6));
    // The lists may be shorter than the column count: there are at most six widths for up to eight
    // columns, and mid() past the end gives an empty list.
    writer.AddCapTabel(aligns[1], widths[2], 1, 1, nrCol, flag(3), flag(4), flag(1), flag(2),
                       widths.mid(0, nrCol), aligns, vert, vert, texts.mid(7), texts.mid(8),
                       texts.mid(1), true, text(2), column(0), column(1), text(3), column(2),
                       column(3), text(4), column(4), column(5));
    // With 0 rows the header is followed directly by the other kinds of row; only the last row can
    // carry the last-row flag.
    for (int r = 0; r < rows; ++r)
        writer.AddRowTabel(flag(5) && r == rows - 1, 0.5, 0.5, aligns, texts.mid(r));
    writer.AddRowTabelMultiText(false, 0, 0, nrSubstr, aligns, aligns, texts);
    writer.AddRowTabelSup(aligns[0], widths[3], 0, 0, widths[4], flag(1), flag(2), vert, text(5));
    writer.AddRowTabelSupPerim(aligns[1], 0, 0, 0, widths[4], widths[5], flag(1), flag(2), vert,
                               text(6), text(7));
    writer.AddRowTabelTwoCols(aligns[0], widths[0], 0, 0, widths[1], widths[2], flag(1), flag(2),
                              aligns[1], aligns[0], vert, text(8), text(9), flag(3));
    writer.AddRowTabelMultiCols(aligns[1], 0, 0, 0, widths.mid(0, rows + 1), flag(1), flag(2),
                                aligns, vert, texts, flag(4));
    writer.AddMergedVertRowsTabel(flag(5), {flag(0) != 0, flag(1) != 0}, aligns[0], widths[3], 0, 0,
                                  widths[4], nrCol, flag(1), flag(2), widths, {true, flag(2) != 0},
                                  aligns, vert, texts);
    writer.AddFinalTabel(flag(5));
    writer.AddPageBreak(0, aligns[0]);
    writer.AddFinalPage();

    // Taken after AddFinalPage, since the balance check holds for a whole document only.
    const QByteArray rtf = writer.StrStream();
    FuzzCheck(RtfBracesBalanced(rtf));
    FuzzCheck(RtfBytesPlain(rtf));
    // The paragraphs' texts are there as they were escaped.
    for (int i = 3; i <= 6; ++i)
        FuzzCheck(rtf.contains(TextToRtfUnicode(text(i)).toLatin1()));
    return 0;
}

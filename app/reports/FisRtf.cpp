/*
 * Builds an RTF document as a growing byte string: each Add method composes control words and text
 * and hands them to WriteLine, which makes them plain ASCII and appends them. Braces are balanced
 * across calls, not within them: AddAntet opens the document group and AddFinalPage closes it, and
 * a footer can likewise stay open until CloseFooter. Fonts and paper are kept as members, from
 * which ready-made font strings and the text area width are derived for later calls. Saving and
 * PDF conversion take the bytes as they stand and add nothing.
 */
#include "FisRtf.h"

#include "RtfPdf.h"
#include "RtfVocabulary.h"

#include <MessageSink.h>
#include <OfficeExportSettings.h>
#include <SafeSaveFile.h>
#include <TextEncoding.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <string_view>

using namespace rtfwords;

namespace {

// A twip is 1/1440 inch, so this is 1440 / 25.4; PointMM is 25.4 / 72.
constexpr double TwipsPerMM = 56.69291338582678;
constexpr double PointMM = 0.35277777777777775;
const QLatin1StringView PageField("{\\field{\\*\\fldinst { PAGE 0 }}}");
const QLatin1StringView Ellipsis("...");

qint64 roundToTwips(double value) {
    // NaN needs its own test: clamp would let it through, and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    constexpr double limit = 2147483647.0;
    // The default rounding mode rounds halves to even.
    return qint64(std::nearbyint(std::clamp(value, -limit, limit)));
}

QString twips(double mm) {
    return QString::number(MMToTwips(mm));
}

QString inchTwips(double inch) {
    return QString::number(InchToTwips(inch));
}

QString spacingWords(double up, double down) {
    return QLatin1String("\\sb") + twips(up) + QLatin1String("\\sa") + twips(down);
}

// "\fs" counts half points, so size 10 gives "\fs20". The closing blank ends the last control
// word; without it, following letters would be read as part of that word.
QString fontString(const TFontProp& font) {
    return QLatin1String("\\fs") + QString::number(2 * qint64(font.Size)) + boldWord(font.IsBold) +
           QLatin1String(font.IsItalic ? "\\i" : "") + QLatin1Char(' ');
}

// A font name for the font table, where ";" ends the name.
QString fontTableName(const QString& name) {
    QString escaped = RtfEscapeText(name);
    escaped.remove(QLatin1Char(';'));
    return escaped;
}

// The document information's escape: RTF data, and characters 128 to 255 as
// "\'hh" (those above are left to the line writer).
QString infoText(const QString& text) {
    // Escaping comes first, so the backslashes added here are not doubled. For example, U+00E9
    // becomes "\'e9".
    QString result;
    for (const QChar ch : RtfEscapeText(text)) {
        const char16_t unit = ch.unicode();
        if (unit >= 128 && unit <= 255)
            result += QStringLiteral("\\'%1").arg(unsigned(unit), 2, 16, QLatin1Char('0'));
        else
            result += ch;
    }
    return result;
}

bool replaceFirst(QString& text, QLatin1StringView what, const QString& with) {
    const qsizetype at = text.indexOf(what);
    if (at < 0)
        return false;
    text.replace(at, what.size(), with);
    return true;
}

// The width of the text area between the side frame margins, in inch.
double textAreaWidthInch(const TPrnPaper& paper, double pagWinch, double pagHinch) {
    // Page sizes are in inch, margins in the paper's own unit. An 8.27 by 11.69 inch page with
    // nonzero Orientation and side margins of 20 and 10 mm gives 11.69 - 30 / 25.4, about 10.51
    // inch.
    const double width = paper.Orientation != 0 ? pagHinch : pagWinch;
    const double perUnit = paper.PageUM() == puInch ? 1 : 1 / 25.4;
    return width - perUnit * (paper.MgChenStg + paper.MgChenDre);
}

QString marginTwips(const TPrnPaper& paper, double margin) {
    return paper.PageUM() == puInch ? inchTwips(margin) : twips(margin);
}

TPrnPaper zeroPaper() {
    TPrnPaper paper;
    paper.WpagInch = paper.HpagInch = 0;
    paper.MgPrinStgInch = paper.MgPrinDreInch = paper.MgPrinSusInch = paper.MgPrinJosInch = 0;
    paper.MgChenStg = paper.MgChenDre = paper.MgChenSus = paper.MgChenJos = 0;
    paper.GrChen = paper.CorAreaInch = 0;
    return paper;
}

} // namespace

// Apply it once per text: a second pass would escape the backslashes of the first, turning "\{"
// into "\\\{". The blank after "\tab" and "\line" ends the control word and does not show in the
// document.
QString RtfEscapeText(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        switch (unit) {
        case u'\\':
        case u'{':
        case u'}':
            result += QLatin1Char('\\');
            result += QChar(unit);
            break;
        case u'\t':
            result += QLatin1String("\\tab ");
            break;
        case u'\r':
            // CR LF is one line break, so its LF is skipped; otherwise the text would get two
            // "\line" words.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            result += QLatin1String("\\line ");
            break;
        case u'\n':
            result += QLatin1String("\\line ");
            break;
        default:
            result += unit < 0x20 || unit == 0x7F ? QChar(u' ') : QChar(unit);
        }
    }
    return result;
}

qint64 MMToTwips(double mm) {
    return roundToTwips(mm * TwipsPerMM);
}

qint64 InchToTwips(double inch) {
    return roundToTwips(inch * 1440);
}

TRtfWriter::TRtfWriter(const TFontProp& AFontTitle, const TFontProp& AFontTexts,
                       const TFontProp& AFontTab, const TFontProp& AFontFooter,
                       const TPrnPaper& APrnPaper) {
    SetFonts(AFontTitle, AFontTexts, AFontTab, AFontFooter);
    SetPrnPaper(APrnPaper);
    Clear();
}

TRtfWriter::TRtfWriter(const TFontProp& AFontTitle, const TFontProp& AFontTexts,
                       const TFontProp& AFontTab, const TFontProp& AFontFooter)
    : TRtfWriter(AFontTitle, AFontTexts, AFontTab, AFontFooter, zeroPaper()) {}

// The settings are copied at construction; a later change to them reaches this writer only through
// SetFonts and SetPrnPaper.
TRtfWriter::TRtfWriter()
    : TRtfWriter(OfficeExportSettings().OfficeTitleFont, OfficeExportSettings().OfficeTextsFont,
                 OfficeExportSettings().OfficeTableFont, OfficeExportSettings().OfficeFooterFont,
                 OfficeExportSettings().OfficePrnPaper) {}

void TRtfWriter::Clear() {
    FStrTitle.clear();
    FStrAuthor.clear();
    FStrOperator.clear();
    FStrCompany.clear();
    FSameImgNextStr.clear();
    FLinBordare.clear();
    // Until AddFormatPage computes the footer position again, FooterTotMM gives just its fixed 9
    // mm.
    FFooterYmm = 0;
    FLastRowPos = -1;
    FNrCol = 0;
    FLimUltCol = 0;
    FStrStream.clear();
}

void TRtfWriter::SetFonts(const TFontProp& AFontTitle, const TFontProp& AFontTexts,
                          const TFontProp& AFontTab, const TFontProp& AFontFooter) {
    FFontTitle = AFontTitle;
    FFontTexts = AFontTexts;
    FFontTab = AFontTab;
    FFontFooter = AFontFooter;
    // The Add methods write these strings, not the font records, so both have to change together.
    FTitleFontStr = fontString(FFontTitle);
    FTextsFontStr = fontString(FFontTexts);
    FTabFontStr = fontString(FFontTab);
    FFooterFontStr = fontString(FFontFooter);
}

void TRtfWriter::SetPrnPaper(const TPrnPaper& APrnPaper) {
    FPrnPaper = APrnPaper;
    // Gives AddFooter a width even before AddFormatPage, which replaces it with the width for its
    // own page size.
    FPagAreaWinch = textAreaWidthInch(FPrnPaper, FPrnPaper.WpagInch, FPrnPaper.HpagInch);
}

double TRtfWriter::GetTextHeightMM(TRtfFontType RtfFontType) const {
    // The array follows the order of TRtfFontType; a value outside the enumeration is clamped to
    // the first or last font.
    const TFontProp* fonts[] = {&FFontTitle, &FFontTexts, &FFontTab, &FFontFooter};
    const TFontProp& font = *fonts[std::clamp(int(RtfFontType), 0, 3)];
    // Size 10 gives 10 * 96 / 72 / 3.3, about 4.04 mm. The conversion to double comes first, so no
    // step is an integer division.
    return std::abs(double(font.Size)) * 96 / 72 / 3.3;
}

double TRtfWriter::GetRemainsLeftMg_mm(double UsedLng, TAlignment UsedAlign) const {
    const double pageMM =
        (FPrnPaper.Orientation != 0 ? FPrnPaper.HpagInch : FPrnPaper.WpagInch) * 25.4;
    const double perUnit = FPrnPaper.PageUM() == puInch ? 25.4 : 1;
    // On a page 210 mm wide with side margins of 20 and 10 mm, a block of 100 mm leaves 80: the
    // offset is 80 for right, 40 for centre and 0 for left. A block wider than the text area gives
    // a negative offset for right and centre.
    const double rest = pageMM - perUnit * (FPrnPaper.MgChenStg + FPrnPaper.MgChenDre) - UsedLng;
    switch (UsedAlign) {
    case taRightJustify:
        return rest;
    case taCenter:
        return rest / 2;
    default:
        return 0;
    }
}

void TRtfWriter::WriteLine(const QString& Text) {
    FStrStream += TextToRtfUnicode(Text).toLatin1();
    FStrStream += CRLF;
}

void TRtfWriter::AddAntet(const QString& LangCode) {
    const QString lang = RtfEscapeText(LangCode);
    // These numbers are fixed references: AddLineTitlu selects "\f2", and the text lines select
    // "\f3". Reordering the table would change the fonts of text already laid out by those
    // methods.
    const QString fonts =
        QLatin1String("{\\f0\\froman\\fcharset0\\fprq2 ") + fontTableName(FFontFooter.Name) +
        QLatin1String(";}{\\f1\\fswiss\\fcharset0\\fprq2 ") + fontTableName(FFontTab.Name) +
        QLatin1String(";}{\\f2\\fswiss\\fcharset0\\fprq2 ") + fontTableName(FFontTitle.Name) +
        QLatin1String(";}{\\f3\\fswiss\\fcharset0\\fprq2 ") + fontTableName(FFontTexts.Name) +
        QLatin1String(";}");
    // The first brace stays open for the whole document. The empty entry before the first ";" of
    // the colour table is the automatic colour, so the light grey is colour 1.
    WriteLine(QLatin1String("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang") + lang +
              QLatin1String("\\deflangfe") + lang + QLatin1String("{\\fonttbl") + fonts +
              QLatin1String("}{\\colortbl;\\red230\\green230\\blue230;}"));
    WriteLine(QLatin1String("\\pard\\plain ") + FTabFontStr);
    // Matches "\f1", the table font above, and discards an earlier SetFontTabIndex.
    FFontTabIndex = 1;
}

void TRtfWriter::AddFormatPage(double pagWinch, double pagHinch) {
    // AddFooter sizes its left frame from this width, so the page format has to be written before
    // the footer.
    FPagAreaWinch = textAreaWidthInch(FPrnPaper, pagWinch, pagHinch);
    WriteLine(QLatin1String("\\paperw") + inchTwips(pagWinch) + QLatin1String("\\paperh") +
              inchTwips(pagHinch) + QLatin1String("\\margl") +
              marginTwips(FPrnPaper, FPrnPaper.MgChenStg) + QLatin1String("\\margr") +
              marginTwips(FPrnPaper, FPrnPaper.MgChenDre) + QLatin1String("\\margt") +
              marginTwips(FPrnPaper, FPrnPaper.MgChenSus) + QLatin1String("\\margb") +
              marginTwips(FPrnPaper, FPrnPaper.MgChenJos) + QLatin1Char(' '));
    // The footer line is taken as the font size plus 4 points: size 8 gives 12 points, about 4.23
    // mm.
    FFooterYmm = FPrnPaper.GetFooterMarginMM((double(FFontFooter.Size) + 4) * PointMM);
    WriteLine(QLatin1String("\\sectd ") +
              QLatin1String(FPrnPaper.Orientation != 0 ? "\\lndscpsxn" : "") +
              QLatin1String("\\footery") + twips(FFooterYmm) + QLatin1Char(' '));
}

void TRtfWriter::AddFormatPage() {
    AddFormatPage(FPrnPaper.WpagInch, FPrnPaper.HpagInch);
}

void TRtfWriter::AddPropDoc(const QString& StrTitle, const QString& StrAuthor,
                            const QString& StrOperator, const QString& StrCompany) {
    // The members keep the plain strings for the getters; only the written copies are escaped.
    FStrTitle = StrTitle;
    FStrAuthor = StrAuthor;
    FStrOperator = StrOperator;
    FStrCompany = StrCompany;
    WriteLine(QLatin1String("{\\info{\\title ") + infoText(StrTitle) +
              QLatin1String("}{\\author ") + infoText(StrAuthor) + QLatin1String("}{\\operator ") +
              infoText(StrOperator) + QLatin1String("}{\\company ") + infoText(StrCompany) +
              QLatin1String("}}"));
}

void TRtfWriter::AddFooter(bool WriteFootNote, bool WritePages, bool WritePageToLeftText,
                           bool WritePageToRightText, bool DrawTopLine, const QString& LeftText,
                           const QString& RightText, const QString& PageText, bool CloseFooter) {
    // RightText alone does not produce a footer. No group is opened in this case, so CloseFooter
    // must not be called afterwards.
    if (!WriteFootNote && !WritePages)
        return;
    // A page number inside a text: the text's group ends, the field follows
    // in the footer font, and a new group takes the rest of the text.
    const QString pageInText = QLatin1Char('}') + FFooterFontStr + QLatin1Char(' ') + PageField +
                               QLatin1String("\\sectd {");
    QString left;
    if (WriteFootNote) {
        left = QLatin1String("\\pvpara\\posxl\\posy42");
        // With page numbers on, the left frame leaves 40 mm for them: a text area of 170 mm gives
        // 130 mm, or 7370 twips. If nothing would remain, the width is left out.
        const qint64 frameWidth = InchToTwips(FPagAreaWinch - 40 / 25.4);
        if (WritePages && frameWidth > 0)
            left += QLatin1String("\\absw") + QString::number(frameWidth);
        left += QLatin1Char(' ') + FFooterFontStr + QLatin1Char('{') + LeftText + QLatin1Char('}');
        if (WritePageToLeftText)
            replaceFirst(left, Ellipsis, pageInText);
    }
    const QLatin1StringView rightHead("\\pard\\plain \\ltrpar\\ql \\pvpara\\posxr\\posy42 ");
    QString right;
    if (WritePages) {
        QString page = PageText;
        int fields = 0;
        // The first "..." becomes the page number and the second the page count, so "Page ... of
        // ..." gets both fields. A text with a single "..." shows the page number only.
        if (replaceFirst(page, Ellipsis, QLatin1Char('}') + PageField + QLatin1String("\\sectd {")))
            ++fields;
        if (replaceFirst(page, Ellipsis, QLatin1String("}{\\field{\\*\\fldinst { NUMPAGES 0 }}}")))
            ++fields;
        // Both fields close the group the text opened; with fewer, the text
        // ends inside one, which must be closed here.
        right = rightHead + FFooterFontStr + QLatin1Char('{') + page +
                QLatin1String(fields < 2 ? "}" : "") + QLatin1String(CRLF);
    } else if (!RightText.isEmpty()) {
        right = rightHead + FFooterFontStr + QLatin1String("\\qr{") + RightText + QLatin1Char('}') +
                QLatin1String(CRLF);
    }
    if (WritePageToRightText)
        replaceFirst(right, Ellipsis, pageInText);
    // The paragraph end separates the two frames; without it, left and right text would share one
    // paragraph.
    const QString separator = right.isEmpty() ? QString() : QStringLiteral("{\\par }");
    const QLatin1StringView topLine(DrawTopLine ? "\\li0\\brdrt\\brdrs\\brdrw10\\brsp20 " : "");
    // With CloseFooter false the footer group stays open, so whatever is written next belongs to
    // the footer until CloseFooter() is called.
    WriteLine(QLatin1String("{\\footerr \\ltrpar \\pard\\plain \\ltrpar\\ql ") + left + separator +
              QLatin1String(CRLF) + right + QLatin1String("\\sectd {\\par }\\pard \\ltrpar\\ql ") +
              topLine + FFooterFontStr + QLatin1String("{\\par }") +
              QLatin1String(CloseFooter ? "}" : ""));
}

void TRtfWriter::AddFooter(const QString& LeftText, const QString& PageText) {
    const TOfficeExportSettings& settings = OfficeExportSettings();
    AddFooter(settings.OfficeWriteLeftFooter, settings.OfficeWritePageNumbers, false, false, true,
              LeftText, QString(), PageText, true);
}

void TRtfWriter::CloseFooter() {
    WriteLine(QStringLiteral("}"));
}

void TRtfWriter::AddLineTitlu(double DmmParSpUp, double DmmParSpDown, const QString& Text,
                              bool ForceBold) {
    WriteLine(QLatin1String("\\pard\\plain \\s15\\qc\\nowidctlpar\\adjustright") +
              spacingWords(DmmParSpUp, DmmParSpDown) + FTitleFontStr + boldWord(ForceBold) +
              QLatin1String("\\cgrid {\\f2\\cgrid0 ") + Text + QLatin1String("\\par }"));
}

void TRtfWriter::AddLineText(double DmmAlign, double DmmParSpUp, double DmmParSpDown,
                             TAlignment TextAlign, const QString& Text, bool ForceBold) {
    // "\pard\plain" drops the paragraph and character formatting of the line before, so nothing is
    // inherited. The distance has to follow the indent word directly, being its numeric parameter.
    WriteLine(QLatin1String("\\pard\\plain ") + indentWord(TextAlign) + twips(DmmAlign) +
              paragraphAlign(TextAlign) + QLatin1String("\\nowidctlpar\\adjustright") +
              spacingWords(DmmParSpUp, DmmParSpDown) + FTextsFontStr + boldWord(ForceBold) +
              QLatin1String("{\\f3\\cgrid0 ") + Text + QLatin1String("\\par }"));
}

void TRtfWriter::AddLineTextJustify(double DmmAlign, double DmmParSpUp, double DmmParSpDown,
                                    const QString& Text, bool ForceBold) {
    // Unlike AddLineText, the distance is always a left indent, since justified text has no
    // alignment to choose it by.
    WriteLine(QLatin1String("\\pard\\plain \\li") + twips(DmmAlign) +
              QLatin1String("\\qj\\nowidctlpar\\adjustright") +
              spacingWords(DmmParSpUp, DmmParSpDown) + FTextsFontStr + boldWord(ForceBold) +
              QLatin1String("{\\f3\\cgrid0 ") + Text + QLatin1String("\\par }"));
}

void TRtfWriter::AddTextBoxAlignRight(double DmmAlignBoxTop, double DmmAlignRight,
                                      double DmmParSpUp, double DmmParSpDown,
                                      const QString& RightText) {
    // "\posy" does not take negative values, so a box above its anchor needs "\posnegy". The
    // number keeps its sign: -5 mm gives "\posnegy-283".
    WriteLine(QLatin1String("\\pard\\plain \\ltrpar\\qr \\pvpara\\posxr") +
              QLatin1String(DmmAlignBoxTop < 0 ? "\\posnegy" : "\\posy") + twips(DmmAlignBoxTop) +
              QLatin1String(" \\ri") + twips(DmmAlignRight) +
              spacingWords(DmmParSpUp, DmmParSpDown) + FTextsFontStr +
              QLatin1String("\\qr{\\f3\\cgrid0 ") + RightText + QLatin1String("\\par }"));
}

void TRtfWriter::AddPageBreak(double DmmAlign, TAlignment Align) {
    // Works because AddLineText writes its text unescaped. The break sits in a paragraph of its
    // own, which AddLineText ends with "\par".
    AddLineText(DmmAlign, 0, 0, Align, QStringLiteral("\\page "), false);
}

void TRtfWriter::AddFinalPage() {
    // Closes the group opened by AddAntet, so it is called once, after all content and after any
    // open footer is closed.
    WriteLine(QStringLiteral("}"));
}

QString TRtfWriter::GetText() const {
    return QString::fromLatin1(FStrStream);
}

void TRtfWriter::SetText(const QString& S) {
    // Replaces the bytes only and adds no line end; title, author, footer position and the other
    // members keep their values.
    FStrStream = TextToRtfUnicode(S).toLatin1();
}

void TRtfWriter::DeleteLastParantAcolada() {
    QString text = GetText();
    // After AddFinalPage the last brace is the document's own, so removing it reopens the document
    // for more content. AddFinalPage is then needed again before saving.
    const qsizetype at = text.lastIndexOf(QLatin1Char('}'));
    if (at < 0)
        return;
    text.remove(at, 1);
    SetText(text);
}

bool TRtfWriter::LoadFromFile(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so only this check tells a partial read
    // from a complete one.
    if (file.error() != QFileDevice::NoError)
        return false;
    // Title, author, operator and company still describe the previous document, as they are not
    // read from the loaded RTF.
    FStrStream = bytes;
    return true;
}

bool TRtfWriter::SaveToFile(const QString& FileName) {
    if (SaveFileContent(FileName, std::string_view(FStrStream.constData(), FStrStream.size())))
        return true;
    CurrentMessageSink().showCannotSave(FileName);
    return false;
}

TPdfOutcome TRtfWriter::SaveToFilePdf(const QString& FileNamePdf) const {
    // Converts the bytes in memory, so no earlier SaveToFile is needed. A failure is reported
    // through the returned outcome.
    return ConvertRtfToPdf(FStrStream, FileNamePdf);
}

/*
 * Writes a spreadsheet file through libxlsxwriter: texts are cleaned for XML and handed over as
 * UTF-8, styles become numbered formats, and sheet calls go to the worksheet added last.
 * AddWorksheet must come before the sheet calls, and AddFormat before a call that names its id.
 * The first error is kept in FError and later ones do not replace it, so a caller may make a whole
 * run of calls and learn the outcome from Close. The library builds the file when the workbook is
 * closed, which Close does, or else the destructor.
 */
#include "XlsxWorkbookWriter.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>

#include <xlsxwriter.h>

namespace {

constexpr char16_t ReplacementChar = 0xFFFD;
// Both limits count from zero: a sheet holds 16384 columns and 1048576 rows.
constexpr int MaxColumnIndex = 16383;
constexpr int MaxRowIndex = 1048575;

// Lone surrogates and the noncharacters U+FFFE, U+FFFF (no XML holds them)
// become U+FFFD; with DropControls the C0 controls other than tab and line
// feed go.
QString fitCopy(const QString& Text, bool DropControls) {
    QString fit;
    fit.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        // A whole pair is copied in one step, with i moved past its second half. For D83D DE00
        // D83D the first two units stay and the last, having no partner, becomes U+FFFD.
        if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            fit += Text[i];
            fit += Text[++i];
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            fit += QChar(ReplacementChar);
        } else if (DropControls && c < 0x20 && c != u'\t' && c != u'\n') {
            continue;
        } else {
            fit += Text[i];
        }
    }
    return fit;
}

// The text itself when nothing in it needs a change.
QString fitForXml(const QString& Text, bool DropControls) {
    const bool fit = std::none_of(Text.begin(), Text.end(), [DropControls](QChar c) {
        // This test is coarser than the copy: a valid surrogate pair, or a tab when controls are
        // dropped, also leads to fitCopy, which then returns an equal text.
        return c.isSurrogate() || c.unicode() >= 0xFFFE || (DropControls && c.unicode() < 0x20);
    });
    return fit ? Text : fitCopy(Text, DropControls);
}

// The library counts "&G" and "&[Picture]" as image places and fails on
// footers without their images (1.1.4 frees memory twice then). The exports
// write no image, so each is literal text after a doubled "&": a zero-width
// space after that "&" keeps it from reading as a code.
QString withoutImageCodes(const QString& Footer) {
    // The lookahead leaves the code's letters in place, so "&G" becomes "&", U+200B, "G". In "&&G"
    // only the second "&" matches.
    static const QRegularExpression imageCode(QStringLiteral("&(?=G|\\[Picture\\])"));
    QString footer = Footer;
    return footer.replace(imageCode, QStringLiteral("&\u200B"));
}

// The bytes hold no zero, as control characters are dropped, so C strings taken from them are not
// cut short. Such a pointer is good only while the returned array lives.
QByteArray fileText(const QString& Text) {
    return XlsxPlainText(Text).toUtf8();
}

uint8_t borderOf(TCellBorder Border) {
    switch (Border) {
    case TCellBorder::Thin:
        return LXW_BORDER_THIN;
    case TCellBorder::Double:
        return LXW_BORDER_DOUBLE;
    case TCellBorder::None:
        break;
    }
    return LXW_BORDER_NONE;
}

constexpr lxw_color_t SilverFill = 0xC0C0C0;

} // namespace

// Used here for names, properties, footers and number formats. Unlike XlsxCellText it drops
// control characters, since only cell texts get the "_xHHHH_" escape.
QString XlsxPlainText(const QString& Text) {
    return fitForXml(Text, true);
}

QString XlsxCellText(const QString& Text) {
    QString cut = Text;
    if (cut.size() > MaxCellTextLength) {
        qsizetype keep = MaxCellTextLength;
        // The limit counts UTF-16 units; a cut in the middle of a pair drops its first half too,
        // instead of leaving a lone surrogate to become U+FFFD.
        if (cut[keep - 1].isHighSurrogate())
            --keep;
        cut.truncate(keep);
    }
    // The file writes "_xHHHH_" for a control character, so a literal one is
    // written with its "_" as "_x005F_"; a control character right after
    // "_xHHHH" would complete one too.
    static const QRegularExpression escapeLike(
        QStringLiteral("_(?=x[0-9A-Fa-f]{4}[_\\x{1}-\\x{8}\\x{B}-\\x{1F}])"));
    // Example: "_x0041_" becomes "_x005F_x0041_", which reads back as the literal text. The
    // lookahead consumes nothing, so in "_x0041_x0042_" the shared middle "_" is still found and
    // escaped.
    if (cut.contains(QStringLiteral("_x")))
        cut.replace(escapeLike, QStringLiteral("_x005F_"));
    // The library takes texts ended by a zero.
    cut.replace(QChar(0), QChar(ReplacementChar));
    return fitForXml(cut, false);
}

// The library copies the path, so the temporary bytes suffice. A path that cannot be written shows
// up only on closing.
TXlsxWorkbookWriter::TXlsxWorkbookWriter(const QString& Path)
    : FWorkbook(workbook_new(Path.toUtf8().constData())) {
    if (!FWorkbook)
        FError = QStringLiteral("The workbook cannot be created.");
}

// Does work only when Close was not called; the file is still written then, but its error is lost.
TXlsxWorkbookWriter::~TXlsxWorkbookWriter() {
    if (FWorkbook)
        workbook_close(FWorkbook);
}

// The result tells of this call alone, while FError keeps the first failure.
bool TXlsxWorkbookWriter::Check(int Error) {
    if (Error != LXW_NO_ERROR && FError.isEmpty())
        FError = QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(Error)));
    return Error == LXW_NO_ERROR;
}

// True when there is no worksheet: before AddWorksheet, after a refused name and after Close. What
// completes the message, as in "No worksheet to merge."
bool TXlsxWorkbookWriter::Fails(const char* What) {
    if (FWorksheet)
        return false;
    if (FError.isEmpty())
        FError = QStringLiteral("No worksheet to %1.").arg(QLatin1StringView(What));
    return true;
}

// An unknown id, such as the -1 of a failed AddFormat, gives null, which the library takes as no
// format. The workbook owns the formats, so the pointers end with it.
lxw_format* TXlsxWorkbookWriter::Format(int Id) const {
    return Id >= 0 && Id < static_cast<int>(FFormats.size()) ? FFormats[Id] : nullptr;
}

void TXlsxWorkbookWriter::SetProperties(const TWorkbookProperties& Properties) {
    if (!FWorkbook)
        return;
    // Named arrays keep the bytes alive until the library has copied them; its struct wants
    // non-const pointers but does not write through them.
    const QByteArray title = fileText(Properties.Title), subject = fileText(Properties.Subject),
                     comments = fileText(Properties.Comments), author = fileText(Properties.Author);
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.constData());
    properties.subject = const_cast<char*>(subject.constData());
    properties.comments = const_cast<char*>(comments.constData());
    properties.author = const_cast<char*>(author.constData());
    Check(workbook_set_properties(FWorkbook, &properties));
}

void TXlsxWorkbookWriter::AddWorksheet(const QString& Name) {
    if (!FWorkbook)
        return;
    QByteArray name = fileText(Name);
    // Also reached when the name held nothing but dropped control characters.
    if (name.isEmpty())
        name = "Sheet1";
    // A refused name (too long, forbidden characters, already used) sets FWorksheet to null, so
    // later calls fail instead of writing into the previous sheet.
    FWorksheet = workbook_add_worksheet(FWorkbook, name.constData());
    if (!FWorksheet && FError.isEmpty())
        FError = QStringLiteral("The worksheet name \u201E%1\u201D is refused.").arg(Name);
}

// The id is the index in FFormats: 0 for the first style, 1 for the next. Equal styles are not
// merged, so callers should reuse ids.
int TXlsxWorkbookWriter::AddFormat(const TCellStyle& Style) {
    if (!FWorkbook)
        return -1;
    lxw_format* format = workbook_add_format(FWorkbook);
    if (!format) {
        Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return -1;
    }
    if (!Style.FontName.isEmpty())
        format_set_font_name(format, fileText(Style.FontName).constData());
    if (Style.FontSize > 0)
        format_set_font_size(format, Style.FontSize);
    if (Style.Bold)
        format_set_bold(format);
    if (Style.Italic)
        format_set_italic(format);
    if (!Style.NumberFormat.isEmpty())
        format_set_num_format(format, fileText(Style.NumberFormat).constData());
    // The library keeps horizontal and vertical alignment apart, so the second switch does not
    // undo the first.
    switch (Style.HAlign) {
    case xlHAlignLeft:
        format_set_align(format, LXW_ALIGN_LEFT);
        break;
    case xlHAlignRight:
        format_set_align(format, LXW_ALIGN_RIGHT);
        break;
    case xlHAlignCenter:
        format_set_align(format, LXW_ALIGN_CENTER);
        break;
    case xlHAlignNone:
        break;
    }
    switch (Style.VAlign) {
    case xlVAlignTop:
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        break;
    case xlVAlignCenter:
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        break;
    case xlVAlignNone:
        break;
    }
    if (Style.WrapText)
        format_set_text_wrap(format);
    if (Style.Fill) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, SilverFill);
    }
    format_set_left(format, borderOf(Style.Left));
    format_set_top(format, borderOf(Style.Top));
    format_set_bottom(format, borderOf(Style.Bottom));
    format_set_right(format, borderOf(Style.Right));
    FFormats.push_back(format);
    return static_cast<int>(FFormats.size()) - 1;
}

bool TXlsxWorkbookWriter::SetPaper(int Code) {
    // The file format's paper codes.
    if (Fails("set the paper") || Code < 1 || Code > 41)
        return false;
    worksheet_set_paper(FWorksheet, static_cast<uint8_t>(Code));
    return true;
}

void TXlsxWorkbookWriter::SetPageSetup(const TWorksheetPageSetup& Setup) {
    if (Fails("set up"))
        return;
    if (Setup.Landscape)
        worksheet_set_landscape(FWorksheet);
    else
        worksheet_set_portrait(FWorksheet);
    worksheet_set_margins(FWorksheet, Setup.LeftInch, Setup.RightInch, Setup.TopInch,
                          Setup.BottomInch);
    if (Setup.CenterHorizontally)
        worksheet_center_horizontally(FWorksheet);
    // One page wide and, with 0, as many pages tall as the rows need.
    worksheet_fit_to_pages(FWorksheet, 1, 0);
    lxw_header_footer_options header{};
    header.margin = Setup.HeaderInch;
    // The empty header is set only to carry its margin.
    Check(worksheet_set_header_opt(FWorksheet, "", &header));
    lxw_header_footer_options footer{};
    footer.margin = Setup.FooterInch;
    Check(worksheet_set_footer_opt(FWorksheet,
                                   fileText(withoutImageCodes(Setup.Footer)).constData(), &footer));
}

void TXlsxWorkbookWriter::SetColumn(int Col, double Width, int Format) {
    if (Fails("set a column"))
        return;
    // Checked before the cast, because lxw_col_t has 16 bits: column 65536 would turn into column
    // 0.
    if (Col < 0 || Col > MaxColumnIndex) {
        Check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return;
    }
    const auto col = static_cast<lxw_col_t>(Col);
    // A negative width stands for the library's default. The parameter Format hides the method,
    // hence this->.
    Check(worksheet_set_column(FWorksheet, col, col, Width < 0 ? LXW_DEF_COL_WIDTH : Width,
                               this->Format(Format)));
}

void TXlsxWorkbookWriter::SetRowHeight(int Row, double HeightPoints) {
    if (Fails("set a row"))
        return;
    if (Row < 0 || Row > MaxRowIndex) {
        Check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return;
    }
    Check(worksheet_set_row(FWorksheet, static_cast<lxw_row_t>(Row), HeightPoints, nullptr));
}

void TXlsxWorkbookWriter::MergeRange(int FirstRow, int FirstCol, int LastRow, int LastCol) {
    if (Fails("merge"))
        return;
    if (FirstRow < 0 || FirstCol < 0 || LastRow > MaxRowIndex || LastCol > MaxColumnIndex) {
        Check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return;
    }
    // With an empty text and no format the library writes no cells here, so the contents and
    // styles come from separate Write calls.
    Check(worksheet_merge_range(FWorksheet, static_cast<lxw_row_t>(FirstRow),
                                static_cast<lxw_col_t>(FirstCol), static_cast<lxw_row_t>(LastRow),
                                static_cast<lxw_col_t>(LastCol), "", nullptr));
}

void TXlsxWorkbookWriter::WriteString(int Row, int Col, const QString& Text, int Format) {
    // Fails comes first so that a missing worksheet is recorded; a negative index is skipped
    // without an error.
    if (Fails("write") || Row < 0 || Col < 0)
        return;
    const QByteArray text = XlsxCellText(Text).toUtf8();
    Check(worksheet_write_string(FWorksheet, static_cast<lxw_row_t>(Row),
                                 static_cast<lxw_col_t>(Col), text.constData(),
                                 this->Format(Format)));
}

void TXlsxWorkbookWriter::WriteNumber(int Row, int Col, double Value, int Format) {
    if (Fails("write") || Row < 0 || Col < 0)
        return;
    Check(worksheet_write_number(FWorksheet, static_cast<lxw_row_t>(Row),
                                 static_cast<lxw_col_t>(Col), Value, this->Format(Format)));
}

void TXlsxWorkbookWriter::WriteDate(int Row, int Col, const QDate& Date, int Format) {
    if (Fails("write") || Row < 0 || Col < 0)
        return;
    // With the time at zero the cell holds a whole day number, 45352 for 1 March 2024, and needs a
    // date number format to show as a date.
    lxw_datetime date{Date.year(), Date.month(), Date.day(), 0, 0, 0};
    Check(worksheet_write_datetime(FWorksheet, static_cast<lxw_row_t>(Row),
                                   static_cast<lxw_col_t>(Col), &date, this->Format(Format)));
}

// A blank cell exists for its format, such as a border or fill; without a valid id the library
// writes nothing.
void TXlsxWorkbookWriter::WriteBlank(int Row, int Col, int Format) {
    if (Fails("write") || Row < 0 || Col < 0)
        return;
    Check(worksheet_write_blank(FWorksheet, static_cast<lxw_row_t>(Row),
                                static_cast<lxw_col_t>(Col), this->Format(Format)));
}

bool TXlsxWorkbookWriter::Close() {
    if (!FWorkbook)
        return false;
    const lxw_error error = workbook_close(FWorkbook);
    // The library frees the workbook and its sheets even when closing fails, so both pointers are
    // cleared to keep the destructor from closing again.
    FWorkbook = nullptr;
    FWorksheet = nullptr;
    Check(error);
    // False also when an earlier call failed, though the file may have been written.
    return FError.isEmpty();
}

// The factory's writer is never null; a failed creation shows as false from its Close.
TWorkbookWriterFactory XlsxWorkbookWriterFactory() {
    return [](const QString& Path) -> std::unique_ptr<TWorkbookWriter> {
        return std::make_unique<TXlsxWorkbookWriter>(Path);
    };
}

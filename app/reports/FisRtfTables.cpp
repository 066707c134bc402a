/*
 * Writes RTF tables row by row into the writer's stream. AddCapTabel or AddCapTabelRow0 opens a
 * table, setting the column count and usually a row definition in FLinBordare; data rows then rely
 * on the definition last written, while summary and merged rows write their own. Row methods that
 * record FLastRowPos let AddFinalTabel put the kept definition, with its double bottom line if
 * chosen, in front of the last row afterwards. A column count of zero turns the row methods into
 * no-ops. The overloads without alignment and border arguments take these from the office export
 * settings.
 */
#include "FisRtf.h"
#include "RtfVocabulary.h"

#include <OfficeExportSettings.h>
#include <TextEncoding.h>

#include <algorithm>

using namespace rtfwords;

namespace {

const QLatin1StringView SingleLine("\\brdrs\\brdrw15");
// The bottom words are also search text: the kept row definition is changed by replacing
// SingleBottom with DoubleBottom. The definition must therefore contain this exact string,
// trailing space included.
const QLatin1StringView SingleBottom("\\clbrdrb\\brdrs\\brdrw15 ");
const QLatin1StringView DoubleBottom("\\clbrdrb\\brdrdb\\brdrw20 ");
const QLatin1StringView SingleTop("\\clbrdrt\\brdrs\\brdrw15 ");

QString tableTwips(double mm) {
    return QString::number(MMToTwips(mm));
}

// The outer border style.
QString outerStyle(bool doubleLines) {
    return QLatin1String(doubleLines ? "\\brdrdb\\brdrw20" : "\\brdrs\\brdrw15");
}

// An offset counts only for a left-aligned table; for the other alignments the row's own alignment
// word sets the place and the edges start at 0.
double leftPosition(TAlignment align, double dmmAlign) {
    return align == taLeftJustify ? dmmAlign : 0;
}

// Indexes outside the list give an empty text, so a short list leaves empty cells and the row
// keeps its cell count.
QString textAt(const QStringList& texts, qsizetype i) {
    return i >= 0 && i < texts.size() ? texts[i] : QString();
}

// A missing width counts as 0, which puts that column's edge on top of the one before it.
double widthAt(const TExtendedArray& widths, qsizetype i) {
    return i >= 0 && i < widths.size() ? widths[i] : 0;
}

bool flagAt(const QList<bool>& flags, qsizetype i) {
    return i >= 0 && i < flags.size() && flags[i];
}

// A shorter array repeats its last alignment; an empty one gives no word.
QLatin1StringView alignAt(const QList<TAlignment>& aligns, qsizetype i) {
    if (aligns.isEmpty())
        return {};
    return paragraphAlign(aligns[std::clamp<qsizetype>(i, 0, aligns.size() - 1)]);
}

// RTF cell definitions take the position of the right edge, not a width, so the widths are summed:
// left 5 with widths 20 and 30 gives 25 and 55. A count of 0 gives an empty list, so callers that
// take last() must have ruled it out.
QList<double> columnEdges(double left, const TExtendedArray& widths, int count) {
    QList<double> edges;
    double edge = left;
    for (int i = 0; i < count; ++i) {
        edge += widthAt(widths, i);
        edges.append(edge);
    }
    return edges;
}

// \cellx ends the definition of a cell. Its merge, alignment, border and fill words have to stand
// before it, and whatever follows belongs to the next cell.
QString cellEnd(double edgeMM) {
    return QLatin1String("\\cltxlrtb \\cellx") + tableTwips(edgeMM);
}

QString spacingOf(double up, double down) {
    return QLatin1String("\\sb") + tableTwips(up) + QLatin1String("\\sa") + tableTwips(down);
}

// The left and right border of column i of count: the outer ones in the
// outer style, the inner ones single.
QString leftBorder(int i, const QString& outer) {
    return QLatin1String("\\clbrdrl") + (i == 0 ? outer : QString(SingleLine)) + QLatin1Char(' ');
}

QString rightBorder(int i, int count, const QString& outer) {
    return QLatin1String("\\clbrdrr") + (i == count - 1 ? outer : QString(SingleLine)) +
           QLatin1Char(' ');
}

// The paragraph words and text of one cell. What stands in beforeGroup is outside the braces and
// stays in force after the cell, until something resets it; afterFont is inside and ends with the
// cell. The text is inserted as it is, so it may hold RTF words such as \par.
struct CellLine {
    QLatin1StringView align;
    bool spaceAfterAdjust = false;
    QString spacing;
    QString beforeGroup; // after the spacing words
    QString fontWord;
    QString afterFont; // after the font number word
    QString text;

    QString line() const {
        return QLatin1String("\\pard ") + align +
               QLatin1String(spaceAfterAdjust ? "\\ri0\\nowidctlpar\\intbl\\adjustright "
                                              : "\\ri0\\nowidctlpar\\intbl\\adjustright") +
               spacing + beforeGroup + QLatin1String(" {") + fontWord + afterFont +
               QLatin1String("\\cgrid0 ") + text + QLatin1String("\\cell }");
    }
};

// A heading over a run of columns, from and to both included. It counts as valid with a text, at
// least two columns and an end inside the table. The text is held by reference and must outlive
// the group.
struct ColumnGroup {
    const QString& desc;
    int from, to;

    bool valid(int nrCol) const { return !desc.isEmpty() && from >= 0 && to < nrCol && from < to; }
    bool holds(int i) const { return from <= i && i <= to; }
};

// Left margin mode 2 centres the table. The other modes align it left, and of these mode 0 alone
// adds the extra left distance in officeTableLeftMM.
TAlignment officeTableAlign() {
    return OfficeExportSettings().OfficeLeftMarginMode == 2 ? taCenter : taLeftJustify;
}

double officeTableLeftMM() {
    const TOfficeExportSettings& settings = OfficeExportSettings();
    return settings.OfficeLeftMarginMode == 0 ? settings.OfficeExtraLeftMM : 0;
}

// A table's alignment, left position, cell gap and borders, and the row
// heads and data-row definition made of them.
struct TableContext {
    TAlignment tabAlign;
    double left;
    double gapMM;
    bool borders;
    QString outer;

    // \trowd drops the previous row definition, so it has to come first. The head ends with a
    // space with or without borders, which lets cell words or a line end follow directly.
    QString rowHead(const QString& heightWord = {}) const {
        QString head = QLatin1String("\\trowd ") + tableAlign(tabAlign) +
                       QLatin1String("\\trgaph") + tableTwips(gapMM) + heightWord +
                       QLatin1String("\\trleft") + tableTwips(left) + QLatin1String("\\trkeep");
        if (!borders)
            return head + QLatin1Char(' ');
        for (const char* side : {"t", "l", "b", "r", "h", "v"})
            head += QLatin1String("\\trbrdr") + QLatin1String(side) + SingleLine + QLatin1Char(' ');
        return head;
    }

    // The definition that the data rows take over, a line per cell.
    QString dataRowDefinition(TVerticalAlignment vert, const QList<double>& edges) const {
        const int count = int(edges.size());
        QString definition = rowHead() + QLatin1String(CRLF);
        for (int i = 0; i < count; ++i) {
            definition += cellVertAlign(vert);
            if (borders)
                definition +=
                    SingleTop + leftBorder(i, outer) + SingleBottom + rightBorder(i, count, outer);
            definition += cellEnd(edges[i]);
            if (i < count - 1)
                definition += QLatin1String(CRLF);
        }
        return definition;
    }
};

} // namespace

// Falls back to \f1 when the vocabulary has no word for the current font index.
QString TRtfWriter::FontNumberWord() const {
    const QLatin1StringView word = fontNumber(FFontTabIndex);
    return word.isEmpty() ? QStringLiteral("\\f1") : QString(word);
}

// \pard\plain clears paragraph and character formatting before the table's font is set; an index
// other than 0, 2 or 3 takes the table font.
QString TRtfWriter::TableFontLine() const {
    switch (FFontTabIndex) {
    case 0:
        return QLatin1String("\\pard\\plain ") + FFooterFontStr;
    case 2:
        return QLatin1String("\\pard\\plain ") + FTitleFontStr;
    case 3:
        return QLatin1String("\\pard\\plain ") + FTextsFontStr;
    default:
        return QLatin1String("\\pard\\plain ") + FTabFontStr;
    }
}

namespace {

// Closes the row after its last cell. resetWord stands before the group, like the bold word of the
// header cells, so it can end a setting that has outlasted them.
QString rowEnd(const QString& fontWord, const QString& resetWord = {}) {
    return QLatin1String("\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright") + resetWord +
           QLatin1String(" {") + fontWord + QLatin1String("\\cgrid0 \\row }");
}

} // namespace

// Opens a table with a header of one row, or of two when at least one column group is valid. Take
// four columns with a group over columns 1 and 2. The first row has three cells: column 0, the
// group and column 3. The second has four, where columns 0 and 3 continue the cells above and 1
// and 2 show their own texts.
void TRtfWriter::AddCapTabel(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                             double DmmParSpDown, int NrCol, bool IsBold, bool FillHeaderTab,
                             bool DrawBrdLines, bool DrawExtDblLines, const TExtendedArray& DmmCol,
                             const QList<TAlignment>& CelTextsAligns,
                             TVerticalAlignment HeaderTextVertAlign,
                             TVerticalAlignment CelTextVertAlign, const QStringList& SusTxtRub,
                             const QStringList& MidTxtRub, const QStringList& JosTxtRub,
                             bool MakeSetForNextRows, const QString& AColsDesc, int AColDescFrom,
                             int AColDescTo, const QString& BColsDesc, int BColDescFrom,
                             int BColDescTo, const QString& CColsDesc, int CColDescFrom,
                             int CColDescTo) {
    FNrCol = std::max(NrCol, 0);
    // No data row exists yet, so an offset from an earlier table must not be used by
    // AddFinalTabel. This comes before the early return, which leaves FNrCol at 0 and so keeps the
    // later row calls quiet.
    FLastRowPos = -1;
    if (FNrCol == 0)
        return;
    WriteLine(TableFontLine());
    const ColumnGroup groups[] = {{AColsDesc, AColDescFrom, AColDescTo},
                                  {BColsDesc, BColDescFrom, BColDescTo},
                                  {CColsDesc, CColDescFrom, CColDescTo}};
    // One valid group is enough to switch the whole header to two rows; without one, the ranges of
    // the groups are ignored.
    const bool grouped = std::any_of(std::begin(groups), std::end(groups),
                                     [&](const ColumnGroup& g) { return g.valid(FNrCol); });
    auto inGroup = [&](int i) {
        return grouped && std::any_of(std::begin(groups), std::end(groups),
                                      [i](const ColumnGroup& g) { return g.holds(i); });
    };
    // Gives the group whose last column is i. That column stands for the whole group in the first
    // header row.
    auto groupEnding = [&](int i) -> const ColumnGroup* {
        if (!grouped)
            return nullptr;
        for (const ColumnGroup& g : groups)
            if (g.to == i)
                return &g;
        return nullptr;
    };
    const QString boldOn = IsBold ? QStringLiteral("\\b") : QString();
    // The bold word stands outside the cell groups, so the row end has to bring back the weight of
    // the table font, which may itself be bold.
    const QString boldReset =
        IsBold ? QString(FFontTab.IsBold ? QStringLiteral("\\b") : QStringLiteral("\\b0"))
               : QString();
    const QLatin1StringView fill(FillHeaderTab ? "\\clcbpat1" : "");
    bool multiLine = false;
    for (int i = 0; i < FNrCol; ++i)
        multiLine = multiLine || !textAt(MidTxtRub, i).isEmpty() || !textAt(JosTxtRub, i).isEmpty();
    // One column with a middle or bottom text reduces the spacing of the column headings to a
    // third in the whole header: 1.5 mm becomes 0.5. Group headings keep the full spacing.
    const QString headerSpacing = multiLine ? spacingOf(DmmParSpUp / 3, DmmParSpDown / 3)
                                            : spacingOf(DmmParSpUp, DmmParSpDown);
    const QString fullSpacing = spacingOf(DmmParSpUp, DmmParSpDown);
    const TableContext table{TabAlign, leftPosition(TabAlign, DmmAlign), FSpLinToTextMM,
                             DrawBrdLines, outerStyle(DrawExtDblLines)};
    const QList<double> edges = columnEdges(table.left, DmmCol, FNrCol);
    // last() needs at least one edge, which the return for zero columns guarantees.
    FLimUltCol = edges.last();
    const QString fontWord = FontNumberWord();
    const QLatin1StringView vert = cellVertAlign(HeaderTextVertAlign);
    const QString outerTop = QLatin1String("\\clbrdrt") + table.outer + QLatin1Char(' ');
    const QString outerBottom = QLatin1String("\\clbrdrb") + table.outer + QLatin1Char(' ');

    // First header row: a cell per column outside the groups, one per group.
    WriteLine(table.rowHead());
    // With two header rows, a column outside the groups starts a vertical merge here that the
    // second row continues. With one row there is nothing to merge and the word is left out.
    const QLatin1StringView mergeStart(grouped ? "\\clvmgf" : "");
    for (int i = 0; i < FNrCol; ++i) {
        const bool spansGroup = inGroup(i);
        // A group's inner columns get no definition of their own. Its cell is defined at its last
        // column, whose right edge is the end of the whole span.
        if (spansGroup && !groupEnding(i))
            continue;
        QString definition = spansGroup ? QString(vert) : mergeStart + vert;
        if (DrawBrdLines)
            definition += outerTop + leftBorder(i, table.outer) +
                          (spansGroup ? QString(SingleBottom) : outerBottom) +
                          rightBorder(i, FNrCol, table.outer);
        WriteLine(definition + fill + cellEnd(edges[i]));
    }
    // The contents follow the definitions in the same order and number. This loop must skip the
    // same columns as the one above, or texts would land in the wrong cells.
    for (int i = 0; i < FNrCol; ++i) {
        if (!inGroup(i)) {
            QString text = textAt(SusTxtRub, i);
            // Empty middle and bottom texts are passed over, so they add no blank line: "A", ""
            // and "C" give "A\par C".
            for (const QString& more : {textAt(MidTxtRub, i), textAt(JosTxtRub, i)})
                if (!more.isEmpty())
                    text += QLatin1String("\\par ") + more;
            WriteLine(CellLine{alignAt(CelTextsAligns, i), false, headerSpacing, boldOn,
                               QStringLiteral("\\f1"), QString(), text}
                          .line());
        } else if (const ColumnGroup* group = groupEnding(i)) {
            WriteLine(CellLine{alignAt(CelTextsAligns, i), false, fullSpacing, boldOn, fontWord,
                               QString(), group->desc}
                          .line());
        }
    }
    WriteLine(rowEnd(fontWord, boldReset));

    // Second header row: the columns' texts under their groups, the other
    // columns merged with the cell above.
    if (grouped) {
        // The second row has more cells than the first, so it needs a new definition and cannot
        // take over the one in force.
        WriteLine(table.rowHead());
        for (int i = 0; i < FNrCol; ++i) {
            const bool spansGroup = inGroup(i);
            // A merged cell still needs its own definition and, below, an empty cell, because the
            // merge is vertical and the row keeps its full number of cells.
            QString definition = QLatin1String(spansGroup ? "" : "\\clvmrg") + vert;
            if (DrawBrdLines)
                definition += (spansGroup ? QString(SingleTop) : outerTop) +
                              leftBorder(i, table.outer) + outerBottom +
                              rightBorder(i, FNrCol, table.outer);
            WriteLine(definition + fill + cellEnd(edges[i]));
        }
        for (int i = 0; i < FNrCol; ++i) {
            QString text;
            if (inGroup(i)) {
                // The middle text follows the top one in a new paragraph, or takes its place when
                // the top one is empty: "A", "B" and "C" give "A\par B\par C". Columns outside the
                // groups stay empty here, as their text stands in the first row.
                text = textAt(SusTxtRub, i);
                const QString middle = textAt(MidTxtRub, i);
                if (!text.isEmpty() && !middle.isEmpty())
                    text += QLatin1String("\\par ") + middle;
                else if (text.isEmpty())
                    text = middle;
                const QString bottom = textAt(JosTxtRub, i);
                text = text.isEmpty() ? bottom : text + QLatin1String("\\par ") + bottom;
            }
            // Texts of the second row are centred; CelTextsAligns applies to the first row.
            WriteLine(CellLine{paragraphAlign(taCenter), false, headerSpacing, boldOn, fontWord,
                               QString(), text}
                          .line());
        }
        WriteLine(rowEnd(fontWord, boldReset));
    }

    if (MakeSetForNextRows) {
        // The definition is written after the header's row end, so the data rows that follow take
        // it over. With MakeSetForNextRows off, FLinBordare keeps its earlier content and the
        // header's definition stays in force.
        FLinBordare = table.dataRowDefinition(CelTextVertAlign, edges);
        WriteLine(FLinBordare);
        // The change to a double bottom line comes after the writing. The rows in between thus
        // keep single lines, and the kept copy is ready for the last row.
        if (DrawBrdLines && DrawExtDblLines)
            FLinBordare.replace(SingleBottom, DoubleBottom);
    }
}

void TRtfWriter::AddCapTabel(double DmmParSpUp, double DmmParSpDown, int NrCol, bool IsBold,
                             bool FillHeaderTab, const TExtendedArray& DmmCol,
                             const QList<TAlignment>& CelTextsAligns,
                             TVerticalAlignment HeaderTextVertAlign,
                             TVerticalAlignment CelTextVertAlign, const QStringList& SusTxtRub,
                             const QStringList& MidTxtRub, const QStringList& JosTxtRub,
                             bool MakeSetForNextRows, const QString& AColsDesc, int AColDescFrom,
                             int AColDescTo, const QString& BColsDesc, int BColDescFrom,
                             int BColDescTo, const QString& CColsDesc, int CColDescFrom,
                             int CColDescTo) {
    // Position and borders come from the office export settings; the rest is handed on unchanged.
    const TOfficeExportSettings& settings = OfficeExportSettings();
    AddCapTabel(officeTableAlign(), officeTableLeftMM(), DmmParSpUp, DmmParSpDown, NrCol, IsBold,
                FillHeaderTab, settings.OfficeDrawBorders, settings.OfficeDoubleOuterLines, DmmCol,
                CelTextsAligns, HeaderTextVertAlign, CelTextVertAlign, SusTxtRub, MidTxtRub,
                JosTxtRub, MakeSetForNextRows, AColsDesc, AColDescFrom, AColDescTo, BColsDesc,
                BColDescFrom, BColDescTo, CColsDesc, CColDescFrom, CColDescTo);
}

// Opens a table without a header: the first row is data and carries the outer line on top. The
// definition for the following rows is written after it, with a single top line in place of the
// outer one. FLastRowPos stays at -1, so this first row does not count as the last row for
// AddFinalTabel.
void TRtfWriter::AddCapTabelRow0(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                                 double DmmParSpDown, int NrCol, bool DrawBrdLines,
                                 bool DrawExtDblLines, const TExtendedArray& DmmCol,
                                 const QList<TAlignment>& CelTextsAligns,
                                 TVerticalAlignment CelTextVertAlign, const QStringList& CelText) {
    FNrCol = std::max(NrCol, 0);
    FLastRowPos = -1;
    if (FNrCol == 0)
        return;
    WriteLine(TableFontLine());
    const QString spacing = spacingOf(DmmParSpUp, DmmParSpDown);
    const TableContext table{TabAlign, leftPosition(TabAlign, DmmAlign), FSpLinToTextMM,
                             DrawBrdLines, outerStyle(DrawExtDblLines)};
    const QList<double> edges = columnEdges(table.left, DmmCol, FNrCol);
    FLimUltCol = edges.last();
    const QString fontWord = FontNumberWord();
    WriteLine(table.rowHead());
    for (int i = 0; i < FNrCol; ++i) {
        QString definition;
        if (DrawBrdLines)
            definition = QLatin1String("\\clbrdrt") + table.outer + QLatin1Char(' ') +
                         leftBorder(i, table.outer) + SingleBottom +
                         rightBorder(i, FNrCol, table.outer);
        WriteLine(definition + cellEnd(edges[i]));
    }
    for (int i = 0; i < FNrCol; ++i)
        WriteLine(CellLine{alignAt(CelTextsAligns, i), true, spacing, QString(), fontWord,
                           QString(), textAt(CelText, i)}
                      .line());
    WriteLine(rowEnd(fontWord));
    // Written once for the rows that follow; the double bottom line then goes into the kept copy
    // alone, as in AddCapTabel.
    FLinBordare = table.dataRowDefinition(CelTextVertAlign, edges);
    WriteLine(FLinBordare);
    if (DrawBrdLines && DrawExtDblLines)
        FLinBordare.replace(SingleBottom, DoubleBottom);
}

void TRtfWriter::AddCapTabelRow0(double DmmParSpUp, double DmmParSpDown, int NrCol,
                                 const TExtendedArray& DmmCol,
                                 const QList<TAlignment>& CelTextsAligns,
                                 TVerticalAlignment CelTextVertAlign, const QStringList& CelText) {
    const TOfficeExportSettings& settings = OfficeExportSettings();
    AddCapTabelRow0(officeTableAlign(), officeTableLeftMM(), DmmParSpUp, DmmParSpDown, NrCol,
                    settings.OfficeDrawBorders, settings.OfficeDoubleOuterLines, DmmCol,
                    CelTextsAligns, CelTextVertAlign, CelText);
}

// Writes cells without a row definition of their own and so relies on the one in force, normally
// from the table's opening. IsLastLine writes the kept definition first, for a caller that already
// knows the row is the last; AddFinalTabel can put it in afterwards instead.
void TRtfWriter::AddRowTabel(bool IsLastLine, double DmmParSpUp, double DmmParSpDown,
                             const QList<TAlignment>& CelTextsAligns, const QStringList& CelText) {
    if (FNrCol == 0)
        return;
    // Taken before anything of the row is written, so that the offset marks the place where a
    // definition can still be put in front of it.
    FLastRowPos = FStrStream.size();
    if (IsLastLine)
        WriteLine(FLinBordare);
    const QString spacing = spacingOf(DmmParSpUp, DmmParSpDown);
    const QString fontWord = FontNumberWord();
    for (int i = 0; i < FNrCol; ++i)
        WriteLine(CellLine{alignAt(CelTextsAligns, i), true, spacing, QString(), fontWord,
                           QString(), textAt(CelText, i)}
                      .line());
    WriteLine(rowEnd(fontWord));
}

// Each cell holds NrSubstr paragraphs with their own alignments. CelGenAlign has one entry per
// column, while CelText and CelTextsAligns run through the columns in turn.
void TRtfWriter::AddRowTabelMultiText(bool IsLastLine, double DmmParSpUp, double DmmParSpDown,
                                      int NrSubstr, const QList<TAlignment>& CelGenAlign,
                                      const QList<TAlignment>& CelTextsAligns,
                                      const QStringList& CelText) {
    if (FNrCol == 0 || NrSubstr <= 0)
        return;
    FLastRowPos = FStrStream.size();
    if (IsLastLine)
        WriteLine(FLinBordare);
    const QString spacing = spacingOf(DmmParSpUp, DmmParSpDown);
    const QString fontWord = FontNumberWord();
    // k is not reset between columns, so the text of paragraph s in column c is at c * NrSubstr +
    // s. With two paragraphs per cell, column 1 takes entries 2 and 3.
    qsizetype k = 0;
    for (int c = 0; c < FNrCol; ++c) {
        QString line = QLatin1String("\\pard ") + alignAt(CelGenAlign, c) +
                       QLatin1String("\\ri0\\nowidctlpar\\intbl\\adjustright") + spacing +
                       QLatin1String(" {") + fontWord + QLatin1String("\\cgrid0 ");
        for (int s = 0; s < NrSubstr; ++s, ++k) {
            if (s > 0)
                line += QLatin1String("\\par ");
            // \pard drops the paragraph's table membership and alignment, so \intbl and the
            // alignment are set again for each paragraph. Without \intbl the text would leave the
            // cell.
            line += QLatin1String("\\pard\\intbl\\nowidctlpar\\ri0") + alignAt(CelTextsAligns, k) +
                    QLatin1Char(' ') + textAt(CelText, k);
        }
        WriteLine(line + QLatin1String("\\cell }"));
    }
    WriteLine(rowEnd(fontWord));
}

// Writes one cell of width DmmColTot across the table; FNrCol is used only to tell whether a table
// is open. The row's definition stays in force after it, so an ordinary data row that follows
// needs the column definition again, which AddRowTabel writes when IsLastLine is set. FLastRowPos
// is not moved.
void TRtfWriter::AddRowTabelSup(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                                double DmmParSpDown, double DmmColTot, bool DrawBrdLines,
                                bool DrawExtDblLines, TVerticalAlignment CelTextVertAlign,
                                const QString& TextSup) {
    if (FNrCol == 0)
        return;
    const TableContext table{TabAlign, leftPosition(TabAlign, DmmAlign), FSpLinToTextMM,
                             DrawBrdLines, outerStyle(DrawExtDblLines)};
    WriteLine(table.rowHead());
    QString definition = cellVertAlign(CelTextVertAlign);
    if (DrawBrdLines) {
        const QString outer = table.outer + QLatin1Char(' ');
        // One cell touches both sides of the table, so left, bottom and right take the outer
        // style; the top is single because rows stand above it.
        definition += SingleTop + QLatin1String("\\clbrdrl") + outer + QLatin1String("\\clbrdrb") +
                      outer + QLatin1String("\\clbrdrr") + outer;
    }
    WriteLine(definition + cellEnd(table.left + DmmColTot));
    const QString fontWord = FontNumberWord();
    WriteLine(CellLine{paragraphAlign(taLeftJustify), false, spacingOf(DmmParSpUp, DmmParSpDown),
                       QString(), fontWord, QString(), TextSup}
                  .line());
    WriteLine(rowEnd(fontWord));
}

void TRtfWriter::AddRowTabelSup(double DmmParSpUp, double DmmParSpDown, double DmmColTot,
                                TVerticalAlignment CelTextVertAlign, const QString& TextSup) {
    // Takes alignment, left distance and borders from the office export settings.
    const TOfficeExportSettings& settings = OfficeExportSettings();
    AddRowTabelSup(officeTableAlign(), officeTableLeftMM(), DmmParSpUp, DmmParSpDown, DmmColTot,
                   settings.OfficeDrawBorders, settings.OfficeDoubleOuterLines, CelTextVertAlign,
                   TextSup);
}

namespace {

// The two cell definitions of a two-cell row; innerLine puts a single line
// between the cells.
QStringList twoCellDefinitions(const TableContext& table, TVerticalAlignment vert, double edge1,
                               double edge2, bool innerLine) {
    QString first = cellVertAlign(vert);
    QString second = cellVertAlign(vert);
    if (table.borders) {
        const QString outer = table.outer + QLatin1Char(' ');
        first += SingleTop + QLatin1String("\\clbrdrl") + outer + QLatin1String("\\clbrdrb") +
                 outer + QLatin1String(innerLine ? "\\clbrdrr\\brdrs\\brdrw15 " : "\\clbrdrr ");
        second += SingleTop + QLatin1String("\\clbrdrl \\clbrdrb") + outer +
                  QLatin1String("\\clbrdrr") + outer;
    }
    return {first + cellEnd(edge1), second + cellEnd(edge2)};
}

} // namespace

// Writes a row of two cells without a line between them, the first centred and the second aligned
// right. It brings its own definition, with the same effect on later rows as in AddRowTabelSup.
void TRtfWriter::AddRowTabelSupPerim(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                                     double DmmParSpDown, double DmmCol1, double DmmCol2,
                                     bool DrawBrdLines, bool DrawExtDblLines,
                                     TVerticalAlignment CelTextVertAlign, const QString& TextSup,
                                     const QString& TextPerim) {
    if (FNrCol == 0)
        return;
    const TableContext table{TabAlign, leftPosition(TabAlign, DmmAlign), FSpLinToTextMM,
                             DrawBrdLines, outerStyle(DrawExtDblLines)};
    WriteLine(table.rowHead());
    // The second edge is the sum of both widths: left 10 with widths 60 and 40 gives edges at 70
    // and 110.
    for (const QString& definition : twoCellDefinitions(
             table, CelTextVertAlign, table.left + DmmCol1, table.left + DmmCol1 + DmmCol2, false))
        WriteLine(definition);
    const QString spacing = spacingOf(DmmParSpUp, DmmParSpDown);
    const QString fontWord = FontNumberWord();
    WriteLine(
        CellLine{paragraphAlign(taCenter), false, spacing, QString(), fontWord, QString(), TextSup}
            .line());
    WriteLine(CellLine{paragraphAlign(taRightJustify), false, spacing, QString(), fontWord,
                       QString(), TextPerim}
                  .line());
    WriteLine(rowEnd(fontWord));
}

void TRtfWriter::AddRowTabelSupPerim(double DmmParSpUp, double DmmParSpDown, double DmmCol1,
                                     double DmmCol2, TVerticalAlignment CelTextVertAlign,
                                     const QString& TextSup, const QString& TextPerim) {
    // The settings decide the placement and the borders; widths and texts pass through.
    const TOfficeExportSettings& settings = OfficeExportSettings();
    AddRowTabelSupPerim(officeTableAlign(), officeTableLeftMM(), DmmParSpUp, DmmParSpDown, DmmCol1,
                        DmmCol2, settings.OfficeDrawBorders, settings.OfficeDoubleOuterLines,
                        CelTextVertAlign, TextSup, TextPerim);
}

// Like AddRowTabelSupPerim, but with a single line between the cells and an alignment chosen for
// each of them.
void TRtfWriter::AddRowTabelTwoCols(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                                    double DmmParSpDown, double DmmCol1, double DmmCol2,
                                    bool DrawBrdLines, bool DrawExtDblLines,
                                    TAlignment CelTextAlignCol1, TAlignment CelTextAlignCol2,
                                    TVerticalAlignment CelTextVertAlign, const QString& TextCol1,
                                    const QString& TextCol2, bool ForceBold) {
    if (FNrCol == 0)
        return;
    const TableContext table{TabAlign, leftPosition(TabAlign, DmmAlign), FSpLinToTextMM,
                             DrawBrdLines, outerStyle(DrawExtDblLines)};
    WriteLine(table.rowHead());
    for (const QString& definition : twoCellDefinitions(
             table, CelTextVertAlign, table.left + DmmCol1, table.left + DmmCol1 + DmmCol2, true))
        WriteLine(definition);
    const QString spacing = spacingOf(DmmParSpUp, DmmParSpDown);
    const QString fontWord = FontNumberWord();
    // The bold word goes inside the cell's group and ends with it, so this row end needs no reset
    // word, unlike the header's.
    const QString bold = ForceBold ? QStringLiteral("\\b") : QString();
    WriteLine(CellLine{paragraphAlign(CelTextAlignCol1), false, spacing, QString(), fontWord, bold,
                       TextCol1}
                  .line());
    WriteLine(CellLine{paragraphAlign(CelTextAlignCol2), false, spacing, QString(), fontWord, bold,
                       TextCol2}
                  .line());
    WriteLine(rowEnd(fontWord));
}

void TRtfWriter::AddRowTabelTwoCols(double DmmParSpUp, double DmmParSpDown, double DmmCol1,
                                    double DmmCol2, TAlignment CelTextAlignCol1,
                                    TAlignment CelTextAlignCol2,
                                    TVerticalAlignment CelTextVertAlign, const QString& TextCol1,
                                    const QString& TextCol2, bool ForceBold) {
    // Uses the same settings as the other short overloads, so the row lines up with a table opened
    // through them.
    const TOfficeExportSettings& settings = OfficeExportSettings();
    AddRowTabelTwoCols(officeTableAlign(), officeTableLeftMM(), DmmParSpUp, DmmParSpDown, DmmCol1,
                       DmmCol2, settings.OfficeDrawBorders, settings.OfficeDoubleOuterLines,
                       CelTextAlignCol1, CelTextAlignCol2, CelTextVertAlign, TextCol1, TextCol2,
                       ForceBold);
}

// Writes a row whose columns come from DmmCol and may differ in number from the table's. FNrCol is
// left as it is, so later data rows still have the table's own column count, though they need its
// definition written again.
void TRtfWriter::AddRowTabelMultiCols(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                                      double DmmParSpDown, const TExtendedArray& DmmCol,
                                      bool DrawBrdLines, bool DrawExtDblLines,
                                      const QList<TAlignment>& CelTextsAligns,
                                      TVerticalAlignment CelTextVertAlign,
                                      const QStringList& CelText, bool ForceBold) {
    if (FNrCol == 0 || DmmCol.isEmpty())
        return;
    // The number of widths sets the number of cells; extra texts are ignored and missing ones give
    // empty cells.
    const int count = int(DmmCol.size());
    const TableContext table{TabAlign, leftPosition(TabAlign, DmmAlign), FSpLinToTextMM,
                             DrawBrdLines, outerStyle(DrawExtDblLines)};
    const QList<double> edges = columnEdges(table.left, DmmCol, count);
    WriteLine(table.rowHead());
    for (int j = 0; j < count; ++j) {
        QString definition = cellVertAlign(CelTextVertAlign);
        if (DrawBrdLines)
            // The outer right line goes where the table's last column ends.
            definition += SingleTop + leftBorder(j, table.outer) + SingleBottom +
                          QLatin1String("\\clbrdrr") +
                          (j == FNrCol - 1 ? table.outer : QString(SingleLine)) + QLatin1Char(' ');
        WriteLine(definition + cellEnd(edges[j]));
    }
    const QString spacing = spacingOf(DmmParSpUp, DmmParSpDown);
    const QString fontWord = FontNumberWord();
    const QString bold = ForceBold ? QStringLiteral("\\b") : QString();
    for (int j = 0; j < count; ++j)
        WriteLine(CellLine{alignAt(CelTextsAligns, j), true, spacing, QString(), fontWord, bold,
                           textAt(CelText, j)}
                      .line());
    WriteLine(rowEnd(fontWord));
}

void TRtfWriter::AddRowTabelMultiCols(double DmmParSpUp, double DmmParSpDown,
                                      const TExtendedArray& DmmCol,
                                      const QList<TAlignment>& CelTextsAligns,
                                      TVerticalAlignment CelTextVertAlign,
                                      const QStringList& CelText, bool ForceBold) {
    // Placement and borders are read from the settings at each call, so they should not change
    // while a table is being written.
    const TOfficeExportSettings& settings = OfficeExportSettings();
    AddRowTabelMultiCols(officeTableAlign(), officeTableLeftMM(), DmmParSpUp, DmmParSpDown, DmmCol,
                         settings.OfficeDrawBorders, settings.OfficeDoubleOuterLines,
                         CelTextsAligns, CelTextVertAlign, CelText, ForceBold);
}

// Writes a data row with a full definition of its own, because the merge words can differ from row
// to row. It also sets the column count, so it can begin a table without AddCapTabel. For a cell
// merged over three rows, MergedCols is set in all three and MergedFirst in the first alone.
void TRtfWriter::AddMergedVertRowsTabel(bool IsLastLine, const QList<bool>& MergedFirst,
                                        TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                                        double DmmParSpDown, double HmmRow, int NrCol,
                                        bool DrawBrdLines, bool DrawExtDblLines,
                                        const TExtendedArray& DmmCol, const QList<bool>& MergedCols,
                                        const QList<TAlignment>& CelTextsAligns,
                                        TVerticalAlignment CelTextVertAlign,
                                        const QStringList& CelText) {
    FNrCol = std::max(NrCol, 0);
    if (FNrCol == 0)
        return;
    // Recorded before the kept definition, as in AddRowTabel, so the offset covers the whole row.
    FLastRowPos = FStrStream.size();
    if (IsLastLine)
        WriteLine(FLinBordare);
    const TableContext table{TabAlign, leftPosition(TabAlign, DmmAlign), FSpLinToTextMM,
                             DrawBrdLines, outerStyle(DrawExtDblLines)};
    // A height of practically zero gives no height word and leaves the row to its contents. The
    // last line gets none either.
    const QString heightWord =
        HmmRow > 1e-8 && !IsLastLine ? QLatin1String("\\trrh") + tableTwips(HmmRow) : QString();
    const QList<double> edges = columnEdges(table.left, DmmCol, FNrCol);
    FLimUltCol = edges.last();
    WriteLine(table.rowHead(heightWord));
    for (int i = 0; i < FNrCol; ++i) {
        // MergedFirst is read for merged columns only and picks the merge word. Flags missing from
        // a short list count as false, so those columns stay unmerged.
        QString definition =
            flagAt(MergedCols, i) ? QString(verticalMerge(flagAt(MergedFirst, i))) : QString();
        definition += cellVertAlign(CelTextVertAlign);
        if (DrawBrdLines)
            definition += QLatin1String("\\clbrdrt") + table.outer + QLatin1Char(' ') +
                          leftBorder(i, table.outer) + SingleBottom +
                          rightBorder(i, FNrCol, table.outer);
        WriteLine(definition + cellEnd(edges[i]));
    }
    const QString spacing = spacingOf(DmmParSpUp, DmmParSpDown);
    const QString fontWord = FontNumberWord();
    for (int i = 0; i < FNrCol; ++i)
        WriteLine(CellLine{alignAt(CelTextsAligns, i), true, spacing, QString(), fontWord,
                           QString(), textAt(CelText, i)}
                      .line());
    WriteLine(rowEnd(fontWord));
}

// Closes the table: puts the kept definition before the last data row if asked, then returns to
// normal text. It must come after the last row, because whatever stands behind FLastRowPos is
// moved along with that row.
void TRtfWriter::AddFinalTabel(bool DrawFinalLine) {
    if (FNrCol == 0)
        return;
    // A negative offset means that no data row was recorded, and one beyond the end cannot belong
    // to this stream; in both cases the stream is left alone.
    if (DrawFinalLine && !FStrStream.isEmpty() && FLastRowPos >= 0 &&
        FLastRowPos <= FStrStream.size()) {
        // The last row takes the kept definition (double bottom lines).
        const QByteArray lastRow = FStrStream.mid(FLastRowPos);
        // The row's bytes were copied before this cut. With 5000 bytes and an offset of 4600, the
        // last 400 are taken off and added again behind the definition and a line end.
        FStrStream.truncate(FLastRowPos);
        // Added without WriteLine, so the conversion and the line end are done by hand. The saved
        // row is already converted and goes back unchanged.
        FStrStream += TextToRtfUnicode(FLinBordare).toLatin1();
        FStrStream += CRLF;
        FStrStream += lastRow;
    }
    // Forgotten so that a second call cannot insert the definition again.
    FLastRowPos = -1;
    // \pard ends the table paragraph settings and \plain the character formatting, so the
    // following text starts outside the table in the text font. This happens with or without the
    // final line.
    WriteLine(QLatin1String("\\pard\\plain ") + FTextsFontStr);
}

/*
 * Checks how a string grid decides what its cells look like and how its columns and rows get their
 * sizes. Rules that can be computed run on a bare core with a fixed character width, so the
 * expected pixels follow by hand from the text lengths. Rules that need real geometry, focus or
 * paint events run on a shown grid, where cell rectangles are read back or grabbed images are
 * compared pixel by pixel. Several tests first change a property on the core and then ask the
 * widget for the result, so they also check that the two stay in step.
 */
#include "ChangedPixels.h"
#include "GridColumns.h"
#include "GridLayout.h"
#include "GridTestSupport.h"
#include "GridWidgetSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QObject>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A grid without a window measured with 7 px per character.
struct MeasuredCore {
    // Pixel numbers in the tests on this core rest on this 7, for example 4 digits are 28 px.
    // Declared before the core, so it exists when the constructor hands it over and is destroyed
    // after the core.
    TFixedAdvanceMeasurer measurer{7};
    TXStringGridCore core;
    MeasuredCore() { core.SetMeasurer(measurer); }
};

// The marker exists only in what CellPaintText returns. Cells must still give the stored text
// after painting, or a user would lose what was typed.
TEST(GridDrawing, InvalidTypedCellsShowTheirMarkerAndKeepTheirText) {
    MeasuredCore m;
    TCellEditor real;
    // Two decimals and a range from 0 to 100: "12.5" is shown as "12.50", while "250" is a proper
    // number outside the range and so gets a different marker from "1,5x".
    real.CellFormat().SetCellFormatReal(2, 0, 100);
    m.core.Columns().Items(1).SetEditor(&real);
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {{"1,5x", "#NUM"}, {"250", "#RANGE"}, {"12.5", "12.50"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        m.core.SetCells(1, 1, c.stored);
        EXPECT_EQ(CellPaintText(m.core, 1, 1), c.shown);
        EXPECT_EQ(m.core.Cells(1, 1), c.stored);
    }
    // The header and the fixed column show their raw text.
    m.core.SetCells(1, 0, "1,5x");
    // The column still has its editor here, and the same text in row 1 gives "#NUM", so it is the
    // row alone that exempts the header.
    EXPECT_EQ(CellPaintText(m.core, 1, 0), "1,5x");
    // Copying a marked cell copies the stored text (quoted: it holds the comma).
    m.core.SetCells(1, 1, "1,5x");
    EXPECT_EQ(m.core.GetTextsFromRect(MakeGridRect(1, 1, 1, 1), true), "\"1,5x\"");
    // Long texts are cut before they are drawn.
    m.core.Columns().Items(1).SetEditor(nullptr);
    // The editor has to be off by now; with it the letters would be judged as a number instead of
    // being cut as plain text.
    m.core.SetCells(1, 1, QString(10000, u'a'));
    const QString cut = CellPaintText(m.core, 1, 1);
    // The three dots count towards the limit, so at most MaxPaintedText - 3 of the 10000 letters
    // are left.
    EXPECT_EQ(cut.size(), MaxPaintedText);
    EXPECT_TRUE(cut.endsWith("..."));

    // Rules written to the editor take the place of its own.
    m.core.Columns().Items(1).SetEditor(&real);
    TCellFormat upToTen;
    upToTen.SetCellFormatReal(2, 0, 10);
    // The format is changed after the editor was attached, so the column has to read its rules
    // from the editor at each paint. 12.5 was inside 0 to 100 and is now above 10.
    real.SetCellFormat(upToTen);
    m.core.SetCells(1, 1, "12.5");
    EXPECT_EQ(CellPaintText(m.core, 1, 1), "#RANGE");
}

// Column width and line width move the cells at once; switching the
// numbering column's autosize on widens it to its numbers.
TEST(GridDrawing, LayoutPropertiesMoveTheCells) {
    struct Case {
        const char* name;
        std::function<void(TXStringGridCore&)> change;
        // Expected pixels of one data cell and of the line after it; the next cell starts width +
        // gap further right, 64 + 1 = 65 in an unchanged grid.
        int width, gap;
    };
    const Case cases[] = {
        {"as made", [](TXStringGridCore&) {}, 64, 1},
        {"default width", [](TXStringGridCore& c) { c.SetDefaultColWidth(30); }, 30, 1},
        {"lines of 3", [](TXStringGridCore& c) { c.SetGridLineWidth(3); }, 64, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so that one case's change does not leak into the next.
        ShownGrid g;
        ASSERT_TRUE(g.exposed);
        int widthsChanged = 0;
        g.core().OnColWidthsChanged = [&] { ++widthsChanged; };
        c.change(g.core());
        const QRect first = g.grid->CellRect(1, 1), second = g.grid->CellRect(2, 1);
        EXPECT_EQ(first.width(), c.width);
        EXPECT_EQ(second.left() - first.left(), c.width + c.gap);
        // 64 is the width a column starts with. Lines of 3 px move the cells but leave every width
        // at 64, so that case must not raise the event.
        EXPECT_EQ(widthsChanged > 0, c.width != 64);
        g.core().SetColCount(6);
        EXPECT_EQ(g.core().ColWidths(5), c.width) << "a column added later";
    }

    MeasuredCore m;
    // Rows run from 0 to 1199, so the last number has four digits and is among the widest.
    m.core.SetRowCount(1200);
    // Autosize goes off before the numbering is set, so that the 20 px, too narrow for four
    // digits, can be seen to survive the numbering.
    m.core.SetNumberingAutosizeCol(false);
    m.core.SetColWidths(0, 20);
    m.core.SetNumberingForCol(0);
    EXPECT_EQ(m.core.Cells(0, 1199), "1199");
    EXPECT_EQ(m.core.ColWidths(0), 20) << "no autosize";
    m.core.SetNumberingAutosizeCol(true);
    // Four digits of 7 px plus 5 px make 33. Switching the property on has to resize by itself, as
    // nothing else is called in between.
    EXPECT_EQ(m.core.ColWidths(0), 4 * 7 + 5) << "the width of 1199";
}

// Counts the paint events a widget receives.
class GridLinePaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so counting does not suppress the painting
        // that is counted.
        return false;
    }
};

// A new line width, set on the grid's core, draws the shown grid again with
// the cells moved; the same width draws nothing.
TEST(GridDrawing, ANewLineWidthDrawsTheGridAgain) {
    ShownGrid g;
    ASSERT_TRUE(g.exposed);
    // Handles the paints still queued from showing the grid. Without this they would arrive after
    // the filter is installed and break the expected count of 0.
    QCoreApplication::processEvents();
    GridLinePaintCounter counter;
    g.view()->installEventFilter(&counter);
    // 1 is the line width the grid already has, so this is the call that must not cause a repaint.
    g.core().SetGridLineWidth(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    g.core().SetGridLineWidth(3);
    // A repaint asked for with an update is only queued; the counter sees it once the events are
    // processed.
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(g.grid->CellRect(2, 1).left() - g.grid->CellRect(1, 1).left(), 64 + 3);
    g.view()->removeEventFilter(&counter);
}

// The cursor cell shows whether the grid has the focus, drawn selected or
// not: a frame all round it, and nothing else on the grid changes.
TEST(GridDrawing, TheCursorCellShowsTheFocus) {
    for (const bool focusSelected : {true, false}) {
        SCOPED_TRACE(focusSelected ? "drawn selected" : "drawn plain");
        ShownGrid g;
        ASSERT_TRUE(g.exposed);
        // The bit is cleared first, so the second pass runs without it whatever the grid's default
        // options are.
        const TGridOptions options = g.grid->Options() & ~goDrawFocusSelected;
        g.grid->SetOptions(focusSelected ? options | goDrawFocusSelected : options);
        g.grid->MarkSelection(2, 2, 2, 2);
        g.grid->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(g.grid->hasFocus());
        // Between the two grabs only the focus changes. Options, cursor and selection stay the
        // same, so each differing pixel comes from the focus.
        const QImage focused = g.view()->grab().toImage();
        g.grid->clearFocus();
        ASSERT_FALSE(g.grid->hasFocus());
        const QImage away = g.view()->grab().toImage();
        ASSERT_EQ(focused.size(), away.size());
        const QRect cell = g.grid->CellRect(2, 2);
        int outside = 0;
        const QRect changed = ChangedPart(away, focused, cell, outside);
        EXPECT_EQ(outside, 0);
        // The box around the changed pixels may be up to 4 px smaller than the cell each way,
        // which leaves room for a frame set in by 2 px a side. A mark along one edge only would
        // reach one of the two sizes but miss the other.
        EXPECT_GE(changed.width(), cell.width() - 4);
        EXPECT_GE(changed.height(), cell.height() - 4);
    }
}

// The text is measured against the column width less 2 px on both sides. What does not fit is
// aligned left, so that its beginning stays readable.
TEST(GridDrawing, CentredHeaderWiderThanItsColumnFallsBackLeft) {
    MeasuredCore m;
    m.core.SetColWidths(1, 60); // 60 - 2 * 2 = 56 px: 8 characters
    m.core.Columns().Items(1).SetHeaderAlignment(Qt::AlignHCenter);
    // 8 * 7 = 56 px fills the space exactly and still counts as fitting; the ninth character makes
    // 63 px and tips it over.
    EXPECT_EQ(HeaderTextAlignment(m.core, 1, "12345678", false), Qt::AlignHCenter);
    EXPECT_EQ(HeaderTextAlignment(m.core, 1, "123456789", false), Qt::AlignLeft);
    // With the last argument true the lines are measured one by one: 28 px and 35 px both fit,
    // although the nine characters together would not.
    EXPECT_EQ(HeaderTextAlignment(m.core, 1, "1234\n56789", true), Qt::AlignHCenter);
    m.core.Columns().Items(1).SetHeaderAlignment(Qt::AlignRight);
    // The fallback holds for right alignment too, not just for centring.
    EXPECT_EQ(HeaderTextAlignment(m.core, 1, "123456789", false), Qt::AlignLeft);
}

// With a single cell selected the highlight covers the cursor's row, apart from the cursor cell,
// and the title of its column. With a block only the fixed cell and the title keep it.
TEST(GridDrawing, RowHighlightWithOneCellAndWithABlock) {
    MeasuredCore m;
    m.core.SetColCount(4);
    m.core.SetRowCount(5);
    m.core.FocusCell(2, 2);
    struct Case {
        int col, row;
        // Whether the overlay is expected while one cell is selected, and while a block is.
        bool single, block;
    };
    const Case cases[] = {
        {0, 2, true, true},                       // fixed column of the cursor row
        {1, 2, true, false},                      // other data cell of the cursor row
        {2, 2, false, false},                     // the cursor cell itself
        {3, 2, true, false},  {2, 0, true, true}, // the cursor column's title
        {1, 0, false, false}, {1, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1,%2").arg(c.col).arg(c.row).toStdString());
        // Focusing one cell also collapses the block that the previous pass left selected.
        m.core.FocusCell(2, 2);
        EXPECT_EQ(HighlightOverlayApplies(m.core, c.col, c.row), c.single);
        // The block covers columns 1 to 2 and rows 1 to 2. Cell 3,2 lies outside it but in the
        // highlighted row, and it still loses the overlay.
        m.core.SelectRange(1, 1, 2, 2);
        EXPECT_EQ(HighlightOverlayApplies(m.core, c.col, c.row), c.block);
    }
    m.core.FocusCell(2, 2);
    // These two cells were highlighted in both states above, so their going plain shows that the
    // overlay depends on the extended options.
    m.core.SetOptionsEx(0);
    EXPECT_FALSE(HighlightOverlayApplies(m.core, 0, 2));
    EXPECT_FALSE(HighlightOverlayApplies(m.core, 2, 0));
}

TEST(GridDrawing, FontsAndRowHeights) {
    ShownGrid g;
    const QFont before = g.core().Font();
    const int rowHeight = g.core().RowHeights(0);
    g.grid->SetFontInGrid("", 10, 10, 0);
    // A cell size of 0 makes the whole call do nothing, even though the header size of 10 could be
    // used; font and row height stay as they were.
    g.grid->SetFontInGrid("Sans", 0, 10, 0);
    EXPECT_EQ(g.core().Font(), before);
    EXPECT_EQ(g.core().RowHeights(0), rowHeight);
    // The arguments are the font name, the cell size, the header size and the extra height. The
    // extra 2 is the middle term of both sums below.
    g.grid->SetFontInGrid("Sans", 9, 10, 2);
    EXPECT_EQ(g.core().DefaultRowHeight(), 22); // 9 + 2 + 11 at 96 PPI
    EXPECT_EQ(g.core().RowHeights(0), 24);      // 10 + 2 + 12
    EXPECT_EQ(g.core().Columns().Items(2).HeaderFont().pointSize(), 10);
    EXPECT_EQ(g.core().Columns().Items(2).Font().pointSize(), 9);
    QFont header("Sans", 11);
    g.grid->SetFirstRowHeight(header, 2);
    // The second argument is a number of text lines: the row holds two lines of the header font
    // plus 5 px. The line height is taken from the font metrics because it differs between
    // machines.
    EXPECT_EQ(g.core().RowHeights(0), 2 * QFontMetrics(header).height() + 5);
    // The same rule with fixed numbers: 2 lines * 15 px + 5 = 35 at 96 PPI.
    EXPECT_EQ(FirstRowHeightFor(15, 2, 96), 35);
}

TEST(GridDrawing, AutoFitToWindowSharesTheWidthInProportion) {
    ShownGrid g(4, 3);
    // Each width is one less than a round number because a column is weighed together with its 1
    // px line: 30 for the fixed column, then 100, 50 and 50, which sum to 200 for the data
    // columns.
    g.core().SetColWidths(0, 29);
    g.core().SetColWidths(1, 99);
    g.core().SetColWidths(2, 49);
    g.core().SetColWidths(3, 49);
    // UseWidth 404: 400 - 8 - 0 + 8 = 400, less 30 for the fixed column: 370.
    g.grid->AutoFitToWindow(404, 0);
    EXPECT_EQ(g.core().ColWidths(1), 184); // trunc(370 * 100 / 200) - 1
    EXPECT_EQ(g.core().ColWidths(2), 91);  // trunc(370 * 50 / 200) - 1
    EXPECT_EQ(g.core().ColWidths(3), 91);
    EXPECT_EQ(g.core().ColWidths(0), 29);
    // AutoFitToWindow(0, 0) uses the grid's own width.
    g.grid->AutoFitToWindow(0, 0);
    // The grid's width less 4 px, the fixed column with its line and, when it shows, the vertical
    // scroll bar.
    const int available =
        g.grid->width() - 4 - 30 -
        (g.grid->verticalScrollBar()->isVisible() ? g.grid->verticalScrollBar()->width() : 0);
    // The + 3 adds back one line for each data column. Truncation loses less than 1 px a column,
    // hence the tolerance of 3.
    EXPECT_NEAR(g.core().ColWidths(1) + g.core().ColWidths(2) + g.core().ColWidths(3) + 3,
                available, 3);
    // Mend: data widths summing to 0 or less change nothing (no division by zero).
    for (int col = 1; col < 4; ++col)
        g.core().SetColWidths(col, -1);
    // A width of -1 plus its line weighs 0, so the three columns sum to 0, which would be the
    // divisor of the shares.
    g.grid->AutoFitToWindow(404, 0);
    EXPECT_EQ(g.core().ColWidths(2), -1);
    // An empty list means that there are no shares to apply, which is why the widths above stayed
    // at -1.
    EXPECT_TRUE(WindowFitWidths(g.core(), 370).empty());
}

TEST(GridDrawing, ResizeColumnsFitsTextsAndEndsWithoutAColumnToWiden) {
    MeasuredCore m;
    m.core.SetColCount(3);
    m.core.SetRowCount(3);
    m.core.SetCells(1, 0, "Name");       // 28 px
    m.core.SetCells(1, 2, "abcdefghij"); // 70 px
    m.core.SetCells(2, 1, "x");          // 7 px
    // The list begins with the start column. Each width is the widest text, header included, plus
    // 4 px: 70 + 4 = 74 and 7 + 4 = 11. A best size of 0 asks for no widening.
    std::vector<int> widths = ResizedColumnWidths(m.core, 1, 0);
    EXPECT_EQ(widths, (std::vector<int>{74, 11}));
    // Widening towards BestSize: 64 (fixed) + 74 + 11 = 149, then 2 px a visit.
    widths = ResizedColumnWidths(m.core, 1, 160);
    // The visits alternate: 76, 13, 78, 15, 80. That brings the total to 64 + 80 + 15 = 159, and
    // one more visit would pass 160. The fixed column counts in the total but is not in the list.
    EXPECT_EQ(widths, (std::vector<int>{80, 15}));
    // Mend: from a start column past the last there is no column, and the passes end.
    EXPECT_TRUE(ResizedColumnWidths(m.core, 3, 100000).empty());
    ShownGrid g(3, 3);
    g.grid->ResizeColumns(false, 100000);
    // Once the call returns the recorded screen cursor is the default one, so no waiting cursor
    // stays behind.
    EXPECT_EQ(g.ports.cursor.cursor, TScreenCursor::crDefault);
}

TEST(GridDrawing, MaxHeightAndWidth) {
    MeasuredCore m;
    m.core.SetRowCount(3);
    for (int row = 0; row < 3; ++row)
        m.core.SetRowHeights(row, 20);
    // Each row brings its own line and one more closes the grid: 3 * (20 + 1) + 1 = 64.
    EXPECT_EQ(GridMaxHeight(m.core), 64);
    m.core.SetColCount(2);
    m.core.SetColWidths(0, 30);
    m.core.SetColWidths(1, 40);
    // The same sum for columns: (30 + 1) + (40 + 1) + 1 = 73.
    EXPECT_EQ(GridMaxWidth(m.core), 73);
}

TEST(GridDrawing, ChangeScaleFollowsTheDensity) {
    ShownGrid g(3, 3);
    g.core().Columns().Items(1).SetSpaceLeft(4);
    const int width = g.core().ColWidths(1);
    // The factor is 192 / 96 = 2. Column widths are multiplied by it, while the margin set on a
    // column keeps its value.
    g.grid->ChangeScale(192, 96, true);
    EXPECT_EQ(g.core().PPI(), 2 * 96);
    EXPECT_EQ(g.core().ColWidths(1), 2 * width);
    EXPECT_EQ(g.core().Columns().Items(1).SpaceLeft(), 4) << "margins are read at 96 PPI";
    EXPECT_EQ(g.core().Pix2(), 4);
}

// Grabs the viewport and not the whole widget, so that CellRect coordinates can be used directly
// as pixel positions in the image.
QImage render(TXStringGrid& grid) {
    return grid.viewport()->grab().toImage();
}

TEST(GridDrawing, NumCellPaintsTheMarker) {
    // A real cell holding "1,5x" paints exactly what a text cell holding "#NUM" paints.
    ShownGrid typed(3, 3);
    TCellEditor real;
    real.CellFormat().SetCellFormatReal(2, 0, 100);
    typed.core().Columns().Items(1).SetEditor(&real);
    typed.core().SetCells(1, 2, "1,5x");
    // Same size and settings as the first grid, so the two images can be compared at the same
    // coordinates.
    ShownGrid plain(3, 3);
    plain.core().SetCells(1, 2, "#NUM");
    const QImage a = render(*typed.grid);
    const QImage b = render(*plain.grid);
    const QRect cell = typed.grid->CellRect(1, 2);
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            EXPECT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
            // Counts the pixels that are not background. Two blank cells would also be equal, so
            // equality alone would not show that the marker was painted.
            if (a.pixelColor(x, y) != typed.core().Columns().Items(1).Color())
                ++ink;
            // Leaves at the first difference; otherwise a mismatch would be reported once for each
            // pixel of the cell.
            if (HasFailure())
                return;
        }
    EXPECT_GT(ink, 10) << "the marker is drawn";
    // The editor was declared after the grid and is destroyed before it, so the column must let go
    // of the pointer first.
    typed.core().Columns().Items(1).SetEditor(nullptr);
}

// Each column brings another extreme: one endless line, very many lines in a column of no width,
// and right-to-left text with stacked accents in a huge column.
TEST(GridDrawing, HostileCellsPaintInBoundedTime) {
    ShownGrid g(4, 4);
    g.core().SetCells(1, 1, QString(10'000'000, u'w'));
    QString lines;
    for (int i = 0; i < 10'000; ++i)
        lines += QStringLiteral("line\n");
    g.core().SetCells(2, 1, lines);
    g.core().SetCells(3, 1, QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd e\u0301\u0301\u0301"));
    g.core().SetColWidths(2, 0);
    g.core().SetColWidths(3, 30000);
    // goExMultiLine is a bit number, not a mask, so it has to be shifted before it is added to the
    // options.
    g.core().SetOptionsEx(g.core().OptionsEx() | (1U << goExMultiLine));
    const QImage image = render(*g.grid);
    EXPECT_FALSE(image.isNull());
    // Scrolls the 30000 px column to the front, so that a cell much wider than the view is painted
    // too.
    g.grid->SetLeftCol(3);
    EXPECT_FALSE(render(*g.grid).isNull());
}

} // namespace

// Each source of colour gets a colour of its own, so a look that takes its colour from the wrong
// place fails on that value.
TEST(GridDrawing, DrawingStylesLeaveFixedCellsToTheStyle) {
    MeasuredCore m;
    TXStringColumnItem& data = m.core.Columns().Items(1);
    data.SetColor(Qt::yellow);
    data.SetFont(data.Font(), Qt::darkGreen);
    data.SetHeaderColor(Qt::cyan);
    data.SetHeaderFont(data.HeaderFont(), Qt::blue);
    // In the fixed column the text colour comes from the column's own font, while the background
    // comes from the grid's fixed colour.
    m.core.Columns().Items(0).SetFont(m.core.Columns().Items(0).Font(), Qt::red);
    m.core.SetFixedColor(Qt::gray);
    // The first two colours are the background and the text of selected cells in the cases below.
    m.core.SetXclColors(Qt::darkBlue, Qt::white, Qt::lightGray);
    struct Case {
        const char* name;
        TGridDrawingStyle style;
        int col, row;
        bool selected;
        QColor back, text;
        bool styled; // background and frame left to the style
    };
    const Case cases[] = {
        {"classic header", gdsClassic, 1, 0, false, Qt::cyan, Qt::blue, false},
        {"classic fixed column", gdsClassic, 0, 2, false, Qt::gray, Qt::red, false},
        {"classic data", gdsClassic, 1, 2, false, Qt::yellow, Qt::darkGreen, false},
        {"classic selected", gdsClassic, 1, 2, true, Qt::darkBlue, Qt::white, false},
        {"themed header", gdsThemed, 1, 0, false, Qt::cyan, Qt::blue, true},
        {"themed fixed column", gdsThemed, 0, 2, false, Qt::gray, Qt::red, true},
        {"themed data", gdsThemed, 1, 2, false, Qt::yellow, Qt::darkGreen, false},
        {"themed selected", gdsThemed, 1, 2, true, Qt::darkBlue, Qt::white, false},
        {"gradient header", gdsGradient, 1, 0, false, Qt::cyan, Qt::blue, true},
        {"gradient selected keeps its text colour", gdsGradient, 1, 2, true, Qt::darkBlue,
         Qt::darkGreen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCellLook look = CellLook(m.core, c.col, c.row, c.selected, c.style);
        EXPECT_EQ(look.Back, c.back);
        EXPECT_EQ(look.Text, c.text);
        // Where the style paints the cell, the grid neither fills nor frames it. Back and Text are
        // still filled in, so they are checked for styled cells as well.
        EXPECT_EQ(look.FillBack, !c.styled);
        EXPECT_EQ(look.Framed, !c.styled);
    }
}

TEST(GridDrawing, GradientHeadersArePaintedByTheStyle) {
    ShownGrid g(3, 3);
    // Column 2 is not the cursor's, so its header carries no highlight.
    g.core().SetFixedLineColor(Qt::black);
    const QRect header = g.grid->CellRect(2, 0);
    const QImage classic = render(*g.grid);
    // No update is needed after this, since grabbing the viewport paints it anew.
    g.grid->DrawingStyle = gdsGradient;
    const QImage gradient = render(*g.grid);
    const QColor back = g.core().Columns().Items(2).HeaderColor();
    // Samples 1 px inside the top and the bottom edge: equal for the flat classic fill, different
    // for the gradient.
    EXPECT_EQ(classic.pixelColor(header.center().x(), header.top() + 1), back);
    EXPECT_EQ(classic.pixelColor(header.center().x(), header.bottom() - 1), back);
    EXPECT_NE(gradient.pixelColor(header.center().x(), header.top() + 1),
              gradient.pixelColor(header.center().x(), header.bottom() - 1))
        << "a gradient from top to bottom";
    // No frame of the fixed line colour around the header.
    const QPoint frame(header.left() - 1, header.center().y());
    // One pixel left of the header is the line between columns 1 and 2, because cell rectangles do
    // not include the lines.
    EXPECT_EQ(classic.pixelColor(frame), QColor(Qt::black));
    EXPECT_NE(gradient.pixelColor(frame), QColor(Qt::black));
}

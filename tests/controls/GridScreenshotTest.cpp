/*
 * Paints one data grid in a light and in a dark style and saves the four renders as a single
 * picture for people to look at. The test switches the style and calls gridImage once in each;
 * gridImage builds a grid with typed columns, fills it, grabs it with two different selections and
 * stacks the grabs. The style is global to the process, so the order of switching, drawing and
 * switching back matters. The automatic check is small: one background pixel must be light in one
 * style and dark in the other.
 */
#include "FctStyle.h"
#include "GridColumns.h"
#include "GridWidgetSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A new QPixmap has undefined content, so it is filled with transparency first; otherwise the
// corners around the disc would show garbage. The 10-pixel circle leaves a one-pixel margin for
// its smoothed edge.
QPixmap Dot(const QColor& color) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 10, 10);
    return pixmap;
}

// The editors of the typed columns.
struct Editors {
    TCellEditor real, integer, angle, colour;
    TItemsEditor dropDown{{"Yes", "No"}};
    Editors() {
        real.CellFormat().SetCellFormatReal(3, 0, 1000);
        integer.CellFormat().CellType = ctInteger;
        integer.CellFormat().MinInteger = 0;
        integer.CellFormat().MaxInteger = 99;
        angle.CellFormat().SetCellFormatAngle(false, false, false, 0, 0, QChar(), QChar(), QChar(),
                                              0, 360);
        colour.CellFormat().CellType = ctColor;
    }
};

// Two renders of the grid: the cursor alone (row highlight), then a block.
QImage gridImage() {
    // Declared before the grid, so the editors are destroyed after it; the columns hold plain
    // pointers to them.
    Editors editors;
    ShownGrid g(8, 8, QSize(560, 200));
    TXStringGridCore& core = g.core();
    const char* captions[] = {"No.",           "Distance\n[m]",  "Count\n[pcs]", "Angle\n[gon]",
                              "Colour\n[rgb]", "Visible\n[y/n]", "Mark\n[img]",  "Note"};
    for (int col = 0; col < 8; ++col)
        core.Columns().Items(col).SetCaption(captions[col]);
    // The goEx constants are bit positions, not masks, hence the shifts; the options already set
    // are kept.
    core.SetOptionsEx(core.OptionsEx() | (1U << goExMultiLine) |
                      (1U << goExMultiLineOnlyForHeader));
    g.grid->SetFontInGrid("DejaVu Sans", 9, 9, 0);
    g.grid->SetStyleColors();
    g.grid->SetFirstRowHeight(core.Columns().Items(1).HeaderFont(), 2);
    core.Columns().Items(1).SetEditor(&editors.real);
    core.Columns().Items(1).SetAlignment(Qt::AlignRight);
    core.Columns().Items(2).SetEditor(&editors.integer);
    core.Columns().Items(2).SetAlignment(Qt::AlignRight);
    core.Columns().Items(3).SetEditor(&editors.angle);
    core.Columns().Items(4).SetEditor(&editors.colour);
    core.Columns().Items(5).SetEditor(&editors.dropDown);
    core.Columns().Items(5).SetAllowToInvertValues(true);
    core.Columns().Items(6).SetImagesStrings({"0", "1"});
    core.Columns().Items(6).SetDrawTextCol(false);
    g.grid->SetColumnImages(6, {Dot(QColor(0, 160, 0)), Dot(QColor(200, 0, 0))});
    core.Columns().Items(7).SetHeaderAlignment(Qt::AlignHCenter);
    core.SetNumberingForCol(0);
    // Seven values per row go to columns 1 to 7 of rows 1 to 5, and rows 6 and 7 stay empty. Some
    // values break their column's format on purpose: 2000 exceeds the real maximum of 1000, 120
    // exceeds the integer maximum of 99, and "abc" is no angle.
    const QStringList rows[] = {
        {"12.5", "3", "45.5", "255", "Yes", "0", "first"},
        {"1,5x", "7", "100", "65280", "No", "1", "not a number"},
        {"2000", "120", "12.25", "16711680", "Yes", "0", "out of range"},
        {"7.125", "5", "abc", "x", "No", "1", ""},
        {"0.5", "0", "359.9", "0", "Yes", "", "last"},
    };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < rows[row].size(); ++col)
            core.SetCells(col + 1, row + 1, rows[row][col]);
    core.SetRowCount(8);
    g.grid->SetColumnImages(6, {Dot(QColor(0, 160, 0)), Dot(QColor(200, 0, 0))});
    g.grid->ResizeColumns(false, 0);
    g.grid->MarkSelection(2, 2, 2, 2);
    const QImage cursor = g.grid->grab().toImage();
    g.grid->MarkSelection(1, 3, 3, 4);
    const QImage block = g.grid->grab().toImage();
    // Columns 1 to 5 are the ones given an editor above.
    for (int col = 1; col < 6; ++col)
        core.Columns().Items(col).SetEditor(nullptr);
    QImage both(cursor.width(), cursor.height() + block.height() + 4, QImage::Format_RGB32);
    both.fill(Qt::gray);
    QPainter painter(&both);
    painter.drawImage(0, 0, cursor);
    painter.drawImage(0, cursor.height() + 4, block);
    return both;
}

TEST(GridScreenshotDrawing, ScreenshotInALightAndADarkStyle) {
    ApplyVclStyle(nullptr, "Windows");
    const QImage light = gridImage();
    ApplyVclStyle(nullptr, "Calypso");
    ASSERT_TRUE(IsDarkStyle());
    const QImage dark = gridImage();
    // The light style returns before the images are checked, so a failed check below does not
    // leave later tests in the dark one.
    ApplyVclStyle(nullptr, "Windows");
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    QImage sheet(light.width() + dark.width() + 8, std::max(light.height(), dark.height()),
                 QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, light);
    painter.drawImage(light.width() + 8, 0, dark);
    painter.end();
    const QDir folder(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(folder.mkpath("screenshots"));
    const QString path = folder.filePath("screenshots/data-grid.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();
    // A data cell far from the selection is light in one and dark in the other.
    EXPECT_GT(qGray(light.pixel(300, 150)), 128);
    EXPECT_LT(qGray(dark.pixel(300, 150)), 128);
}

} // namespace

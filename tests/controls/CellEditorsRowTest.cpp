#include "CellEditorTestSupport.h"
#include "ComboCellEditor.h"
#include "DateTimePickerCellEditor.h"
#include "EditCellEditor.h"
#include "UpDownCellEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// A whole row of a grid with a column of every editor, edited by keys only.
TEST(CellEditorFramework, AWholeRowIsEditedByKeysOnly) {
    EditorForm f(7, 3);
    ASSERT_TRUE(f.active);
    f.grid->SetOptions(f.grid->Options() | goTabs);
    TEditCellEditor text(&f.window, "EdText");
    TEditCellEditor real(&f.window, "EdReal");
    real.CellFormat().CellType = ctReal;
    TEditCellEditor angle(&f.window, "EdAngle");
    angle.CellFormat().CellType = ctAngle;
    TComboCellEditor combo(&f.window, "CbKind");
    combo.SetStyle(TComboTxtCol::csDropDownList);
    combo.SetItems({"blk", "shp", "lin", "info"});
    TUpDownCellEditor level(&f.window, "UdLevel");
    level.CellFormat().CellType = ctInteger;
    level.SetMin(1);
    level.SetMax(9);
    TDateTimePickerCellEditor date(&f.window, "DtDay");
    TMetaCellEditor* const editors[] = {&text, &real, &angle, &combo, &level, &date};
    struct Exit {
        int col, row;
        bool changed;
        QString text;
        bool operator==(const Exit&) const = default;
    };
    std::vector<Exit> exits;
    for (int i = 0; i < 6; ++i) {
        f.core().Columns().Items(i + 1).SetEditor(editors[i]);
        editors[i]->OnExitEdit = [&](QObject*, int Col, int Row, int, bool Changed, QString& Text) {
            exits.push_back({Col, Row, Changed, Text});
        };
    }
    f.select(1, 1);
    f.type("P1");
    f.key(Qt::Key_Tab);
    f.type("12,.5");
    f.key(Qt::Key_Tab);
    f.type("45 30 20");
    f.key(Qt::Key_Tab);
    ASSERT_EQ(f.core().Col(), 4);
    f.key(Qt::Key_F2);
    ASSERT_TRUE(combo.IsInEditMode());
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Tab);
    f.type("3");
    f.key(Qt::Key_Up);
    f.key(Qt::Key_Tab);
    ASSERT_EQ(f.core().Col(), 6);
    f.key(Qt::Key_F2);
    ASSERT_TRUE(date.IsInEditMode());
    f.key(Qt::Key_Return);
    const QString today = DateToText(QDate::currentDate(), date.CellFormat().FSForDate);
    const QString row[] = {"P1", "12.5", QString::fromUtf8("45\u00b030'20"), "lin", "4", today};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(f.cell(i + 1, 1), row[i]);
    }
    const std::vector<Exit> expected = {{1, 1, true, row[0]}, {2, 1, true, row[1]},
                                        {3, 1, true, row[2]}, {4, 1, true, row[3]},
                                        {5, 1, true, row[4]}, {6, 1, true, row[5]}};
    EXPECT_EQ(exits, expected);
    EXPECT_EQ(f.focus(), f.grid);
    EXPECT_EQ(f.gridExits, 0) << "the focus never left the grid and its editors";
    EXPECT_EQ(f.ports.beeper.beeps, 1) << "the comma refused in the real column";
    EXPECT_TRUE(f.core().Modified);
}

// A grid of 3 × 3 with a text editor in its first two data columns and a
// line edit before it in the Tab order (EditorForm's other control follows).
struct TabForm : EditorForm {
    QLineEdit* before = new QLineEdit(&window);
    TEditCellEditor text{&window, "EdText"};
    TabForm() : EditorForm(3, 3) {
        before->setGeometry(210, 310, 200, 24);
        before->show();
        QWidget::setTabOrder(before, grid);
        core().Columns().Items(1).SetEditor(&text);
        core().Columns().Items(2).SetEditor(&text);
    }
};

} // namespace

// A text written into a whole selection under edit permission reaches a
// column only when the column's editor would take it typed: each editor
// checks its own limits.
// Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the next and the previous
// control of the window, whether Tab moves between the cells or not, from a
// cell and from an edit under way (its text kept); in the last cell they
// append no row.
TEST(CellEditorFramework, CtrlTabLeavesTheGridForTheNextOrPreviousControl) {
    struct Case {
        const char* name;
        bool tabsMoveBetweenCells;
        bool editing;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool next;
    };
    const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {"ctrl tab, tab between cells", true, false, Qt::Key_Tab, Qt::ControlModifier, true},
        {"ctrl shift tab, tab between cells", true, false, Qt::Key_Backtab, back, false},
        {"ctrl tab in an edit, tab between cells", true, true, Qt::Key_Tab, Qt::ControlModifier,
         true},
        {"ctrl shift tab in an edit, tab between cells", true, true, Qt::Key_Backtab, back, false},
        {"ctrl tab, tab leaving", false, false, Qt::Key_Tab, Qt::ControlModifier, true},
        {"ctrl shift tab, tab leaving", false, false, Qt::Key_Backtab, back, false},
        {"ctrl tab in an edit, tab leaving", false, true, Qt::Key_Tab, Qt::ControlModifier, true},
        {"ctrl shift tab in an edit, tab leaving", false, true, Qt::Key_Backtab, back, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TabForm f;
        ASSERT_TRUE(f.active);
        if (c.tabsMoveBetweenCells)
            f.grid->SetOptions(f.grid->Options() | goTabs);
        if (c.editing) {
            f.edit(2, 2);
            ASSERT_TRUE(f.text.IsInEditMode());
            f.type("7");
        } else {
            f.select(2, 2);
        }
        f.key(c.key, c.mods);
        EXPECT_EQ(f.focus(), c.next ? static_cast<QWidget*>(f.other) : f.before);
        EXPECT_FALSE(f.text.IsInEditMode());
        EXPECT_EQ(f.core().RowCount(), 3) << "no row appended";
        EXPECT_EQ(f.cell(2, 2), c.editing ? "7" : "");
        EXPECT_EQ(f.core().Col(), 2);
    }
}

// Where Tab moves between the cells, Shift+Tab at the first data cell goes
// to the previous control and Tab at the last to the next, from a cell and
// from an edit under way (its text kept); where the grid grows, Tab at the
// last cell adds a row after a last row that holds something (typed in the
// edit too), and from an empty last row, one Tab just added included, it
// leaves the grid.
TEST(CellEditorFramework, TabAtTheGridsEdgesLeavesIt) {
    struct Case {
        const char* name;
        int col, row;
        bool editing, back, fixedRows;
        const char* lastRow; // the last row's first data cell before the keys
        int tabs;
        const char* focus; // "before", "other" or "grid"
        int rows;
    };
    const Case cases[] = {
        {"shift tab at the first cell", 1, 1, false, true, false, "", 1, "before", 3},
        {"shift tab in an edit of the first cell", 1, 1, true, true, false, "", 1, "before", 3},
        {"tab at the last cell of a fixed grid", 2, 2, false, false, true, "P1", 1, "other", 3},
        {"tab in an edit of the last cell of a fixed grid", 2, 2, true, false, true, "", 1, "other",
         3},
        {"tab at the last cell of a row with a text adds a row", 2, 2, false, false, false, "P1", 1,
         "grid", 4},
        {"tab at the last cell of an empty last row", 2, 2, false, false, false, "", 1, "other", 3},
        {"tab in an edit of the last cell of an empty last row adds a row", 2, 2, true, false,
         false, "", 1, "grid", 4},
        {"tab through the row tab added", 2, 2, false, false, false, "P1", 3, "other", 4},
        {"shift tab at the second cell", 2, 1, false, true, false, "", 1, "grid", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TabForm f;
        ASSERT_TRUE(f.active);
        f.grid->SetOptions(f.grid->Options() | goTabs);
        f.core().SetMaxRowCount(c.fixedRows ? 3 : 0);
        f.core().SetCells(1, 2, c.lastRow);
        if (c.editing) {
            f.edit(c.col, c.row);
            ASSERT_TRUE(f.text.IsInEditMode());
            f.type("7");
        } else {
            f.select(c.col, c.row);
        }
        for (int i = 0; i < c.tabs; ++i) {
            if (c.back)
                f.key(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                f.key(Qt::Key_Tab);
        }
        const std::string focus = f.focus() == f.before  ? "before"
                                  : f.focus() == f.other ? "other"
                                  : f.focus() == f.grid  ? "grid"
                                                         : "elsewhere";
        EXPECT_EQ(focus, c.focus);
        EXPECT_FALSE(f.text.IsInEditMode());
        EXPECT_EQ(f.core().RowCount(), c.rows);
        EXPECT_EQ(f.cell(c.col, c.row), c.editing ? "7" : "");
    }
}

TEST(CellEditorFramework, SelectionTextsKeepToEachEditorsLimits) {
    EditorForm f(5, 3);
    TUpDownCellEditor level(&f.window, "UdLevel");
    level.SetMin(1);
    level.SetMax(9);
    TComboCellEditor kind(&f.window, "CbKind");
    kind.SetStyle(TComboTxtCol::csDropDownList);
    kind.SetItems({"blk", "lin", "12"});
    TMaskEditCellEditor code(&f.window, "MeCode");
    code.SetEditMask("00;0; ");
    TDateTimePickerCellEditor day(&f.window, "DtDay");
    day.SetMinDate(QDate(2020, 1, 1));
    day.SetMaxDate(QDate(2030, 12, 31));
    TMetaCellEditor* const editors[] = {&level, &kind, &code, &day};
    for (int i = 0; i < 4; ++i)
        f.core().Columns().Items(i + 1).SetEditor(editors[i]);
    const auto date = [&day](int y, int m, int d) {
        return DateToText(QDate(y, m, d), day.CellFormat().FSForDate);
    };
    struct Case {
        QString text;
        std::array<bool, 4> taken; // up-down, drop-down, mask, date
    } cases[] = {
        {"5", {true, false, false, false}},
        {"12", {false, true, true, false}},
        {"0", {false, false, false, false}},
        {"lin", {false, true, false, false}},
        {"123", {false, false, false, false}},
        {date(2024, 5, 17), {false, false, false, true}},
        {date(2019, 12, 31), {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        for (int Col = 1; Col <= 4; ++Col)
            f.core().SetCells(Col, 1, "old");
        f.grid->MarkSelection(1, 1, 4, 1);
        f.core().SetTextToSelection(c.text, true, false, false, false);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.cell(i + 1, 1), c.taken[i] ? c.text : QStringLiteral("old"))
                << "column " << i + 1;
    }
}

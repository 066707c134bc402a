/*
 * Tests the date picker used as a cell editor: which date it opens on, what it writes back, and
 * how keys end the edit. Each test builds its own form, opens a cell with edit, changes the picker
 * directly and closes it with a key, then reads the cell text.
 */
#include "CellEditorTestSupport.h"
#include "DateTimePickerCellEditor.h"

#include <gtest/gtest.h>

namespace {

struct DateForm : EditorForm {
    TDateTimePickerCellEditor editor{&window};
    // The editor serves column 1, so the tests open their edits there.
    DateForm() { core().Columns().Items(1).SetEditor(&editor); }
    TDateTimePickerInPlace* picker() const {
        return static_cast<TDateTimePickerInPlace*>(editor.Editor());
    }
};

TEST(DateCellEditor, AnEmptyCellOpensOnTodayThenOnTheFirstDateWritten) {
    DateForm f;
    EXPECT_EQ(f.editor.CellFormat().CellType, ctDate);
    f.edit(1, 1);
    ASSERT_TRUE(f.editor.IsInEditMode());
    EXPECT_EQ(f.picker()->date(), QDate::currentDate());
    f.picker()->setDate(QDate(2024, 3, 5));
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.cell(1, 1), "05.03.2024");
    EXPECT_EQ(DaysToDate(f.editor.DefaultDateTime), QDate(2024, 3, 5));
    // The date written to the first cell has become the default, so the next empty cell opens on
    // it instead of today.
    f.edit(1, 2);
    EXPECT_EQ(f.picker()->date(), QDate(2024, 3, 5)) << "the remembered date";
    f.key(Qt::Key_Escape);
    // Escape leaves the cell empty although the picker was showing a date.
    EXPECT_EQ(f.cell(1, 2), "");
}

TEST(DateCellEditor, ATextThatIsNoDateOpensOnTheDefaultAndLeavesADate) {
    // A word, a day that does not exist and a very long run of digits all have to fall back to the
    // default date.
    for (const QString& text : {QString("soon"), QString("31.02.2024"), QString(5000, u'9')}) {
        SCOPED_TRACE(text.left(20).toStdString());
        DateForm f;
        // The fraction is a time of day (0.75 is 18:00); the picker's date must not be affected by
        // it.
        f.editor.DefaultDateTime = DateToDays(QDate(2020, 1, 2)) + 0.75;
        f.core().SetCells(1, 1, text);
        f.edit(1, 1);
        EXPECT_EQ(f.picker()->date(), QDate(2020, 1, 2));
        // Return without any change still replaces the unreadable text with the default date.
        f.key(Qt::Key_Return);
        EXPECT_EQ(f.cell(1, 1), "02.01.2020");
    }
}

TEST(DateCellEditor, EscapeRestoresTheCellExactly) {
    DateForm f;
    // The blanks and the short year are readable as a date but differ from the written form, so a
    // rewritten cell would show up in the comparison below.
    f.core().SetCells(1, 1, " 5.3.24 ");
    f.edit(1, 1);
    EXPECT_EQ(f.picker()->date(), QDate(2024, 3, 5));
    f.picker()->setDate(QDate(2025, 6, 7));
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.editor.IsInEditMode());
    EXPECT_EQ(f.cell(1, 1), " 5.3.24 ");
    EXPECT_EQ(f.focus(), f.grid);
}

TEST(DateCellEditor, ThePatternIsWrittenAndValidated) {
    struct Case {
        QString pattern, display;
    };
    // The cases cover month letters turned to upper case, "/" replaced by the given separator,
    // quoted text kept, and a stray letter and an unclosed quote both ending up quoted.
    const Case cases[] = {{"dd.mm.yyyy", "dd.MM.yyyy"},
                          {"d/M/yy", "d-M-yy"},
                          {"yyyy-MM-dd", "yyyy-MM-dd"},
                          {"dd 'de' MMMM", "dd 'de' MMMM"},
                          {"d x 'open", "d 'x' 'open'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(DatePatternToDisplayFormat(c.pattern, u'-'), c.display);
    }
    DateForm f;
    f.editor.SetFormat("yyyy-MM-dd");
    // Held by reference, so the later checks see each change made through the editor.
    const TCellFormat& format = f.editor.CellFormat();
    EXPECT_EQ(format.FSForDate.ShortDateFormat, "yyyy-MM-dd");
    EXPECT_EQ(format.FSForDate.DateSeparator, u'-');
    f.edit(1, 1);
    EXPECT_EQ(f.picker()->displayFormat(), "yyyy-MM-dd");
    f.picker()->setDate(QDate(2025, 1, 31));
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.cell(1, 1), "2025-01-31");
    // Zero means that the text fits the pattern.
    EXPECT_EQ(format.IsValidFormat("2025-01-31"), 0);
    EXPECT_NE(format.IsValidFormat("31.01.2025"), 0);
    f.edit(1, 1);
    EXPECT_EQ(f.picker()->date(), QDate(2025, 1, 31));
    f.key(Qt::Key_Escape);
    // The long pattern and the other kinds leave the program's pattern.
    f.editor.SetDateFormat(dfLong);
    EXPECT_EQ(format.FSForDate.ShortDateFormat, "dd.mm.yyyy");
    f.editor.SetDateFormat(dfShort);
    f.editor.SetKind(dtkTime);
    EXPECT_EQ(format.FSForDate.ShortDateFormat, "dd.mm.yyyy");
}

TEST(DateCellEditor, UpAndDownLeaveWithoutChangingTheDate) {
    DateForm f;
    f.core().SetCells(1, 2, "10.10.2010");
    std::vector<QPoint> exits;
    // Collects the cell reported at each exit. Idx is -1 and Changed is false because these keys
    // leave the date as it was.
    f.editor.OnExitEdit = [&](QObject*, int Col, int Row, int Idx, bool Changed, QString&) {
        EXPECT_EQ(Idx, -1);
        EXPECT_FALSE(Changed);
        exits.emplace_back(Col, Row);
    };
    f.edit(1, 2);
    f.key(Qt::Key_Up);
    EXPECT_FALSE(f.editor.IsInEditMode());
    EXPECT_EQ(f.cell(1, 2), "10.10.2010");
    EXPECT_EQ(f.core().Row(), 1);
    f.edit(1, 2);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.core().Row(), 3);
    EXPECT_EQ(f.cell(1, 2), "10.10.2010");
    // Both exits name the cell being left, row 2, and not the row the focus moves to.
    EXPECT_EQ(exits, (std::vector<QPoint>{{1, 2}, {1, 2}}));
    // Other keys edit the date; Ctrl+O is dropped.
    f.edit(1, 2);
    f.key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(f.editor.IsInEditMode());
    f.key(Qt::Key_Return);
}

} // namespace

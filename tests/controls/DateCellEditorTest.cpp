/*
 * Drives a date picker cell editor inside a grid and checks the text it leaves in the cell.
 * DateForm attaches the editor to column 1; a test usually stores a cell text, opens the picker
 * with edit(), changes its date directly or with keys, and then presses Enter to write or Escape
 * to restore. A cell whose text gives no date opens on the editor's DefaultDateTime or, as long as
 * none is known, on today. Other tests follow the pattern, the calendar and the input handler
 * through the same path.
 */
#include "CellEditorTestSupport.h"
#include "DateTimePickerCellEditor.h"

#include <QAbstractItemView>
#include <QCalendarWidget>

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct DateForm : EditorForm {
    TDateTimePickerCellEditor editor{&window};
    DateForm() { core().Columns().Items(1).SetEditor(&editor); }
    // Asks the editor anew each time, because no picker need exist before the first edit; the
    // unchecked cast leaves null as null.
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
    // Writing the first date also stores it as the default, which is what the next empty cell
    // opens on.
    EXPECT_EQ(DaysToDate(f.editor.DefaultDateTime), QDate(2024, 3, 5));
    f.edit(1, 2);
    EXPECT_EQ(f.picker()->date(), QDate(2024, 3, 5)) << "the remembered date";
    f.key(Qt::Key_Escape);
    // The picker showed a date, but Escape must leave the empty cell empty.
    EXPECT_EQ(f.cell(1, 2), "");
}

TEST(DateCellEditor, ATextThatIsNoDateOpensOnTheDefaultAndLeavesADate) {
    // A word, a day that February does not have, and a number far too long for a date.
    for (const QString& text : {QString("soon"), QString("31.02.2024"), QString(5000, u'9')}) {
        SCOPED_TRACE(text.left(20).toStdString());
        DateForm f;
        // The fraction 0.75 is 18:00; it must not shift the day the picker opens on.
        f.editor.DefaultDateTime = DateToDays(QDate(2020, 1, 2)) + 0.75;
        f.core().SetCells(1, 1, text);
        f.edit(1, 1);
        EXPECT_EQ(f.picker()->date(), QDate(2020, 1, 2));
        // Enter writes the picker's date even though nothing was changed, so the unreadable text
        // is replaced.
        f.key(Qt::Key_Return);
        EXPECT_EQ(f.cell(1, 1), "02.01.2020");
    }
}

TEST(DateCellEditor, EscapeRestoresTheCellExactly) {
    DateForm f;
    // The blanks and the short year are still read as 5 March 2024, yet Escape has to bring back
    // this very text and not a reformatted date.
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
    // A small "mm" becomes "MM", since Qt reads "mm" as minutes. "/" becomes the separator passed
    // in, quoted text stays, a letter that is no date field is put in quotes, and a quote left
    // open is closed.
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
    // Held as a reference, so the checks further down see what SetDateFormat() and SetKind()
    // change later.
    const TCellFormat& format = f.editor.CellFormat();
    EXPECT_EQ(format.FSForDate.ShortDateFormat, "yyyy-MM-dd");
    EXPECT_EQ(format.FSForDate.DateSeparator, u'-');
    f.edit(1, 1);
    EXPECT_EQ(f.picker()->displayFormat(), "yyyy-MM-dd");
    f.picker()->setDate(QDate(2025, 1, 31));
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.cell(1, 1), "2025-01-31");
    // IsValidFormat() answers 0 for a text that fits the pattern and something else for one that
    // does not.
    EXPECT_EQ(format.IsValidFormat("2025-01-31"), 0);
    EXPECT_NE(format.IsValidFormat("31.01.2025"), 0);
    f.edit(1, 1);
    EXPECT_EQ(f.picker()->date(), QDate(2025, 1, 31));
    f.key(Qt::Key_Escape);
    // The long pattern and the other kinds leave the program's pattern.
    f.editor.SetDateFormat(dfLong);
    EXPECT_EQ(format.FSForDate.ShortDateFormat, "dd.mm.yyyy");
    // Back to the short format first, so that the next check is about the kind alone.
    f.editor.SetDateFormat(dfShort);
    f.editor.SetKind(dtkTime);
    EXPECT_EQ(format.FSForDate.ShortDateFormat, "dd.mm.yyyy");
}

TEST(DateCellEditor, UpAndDownLeaveWithoutChangingTheDate) {
    DateForm f;
    f.core().SetCells(1, 2, "10.10.2010");
    std::vector<QPoint> exits;
    // Column and row are those of the cell being left, not of the one moved to; both exits
    // therefore report (1, 2), although the grid goes to row 1 and then to row 3.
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
    EXPECT_EQ(exits, (std::vector<QPoint>{{1, 2}, {1, 2}}));
    // Other keys edit the date; Ctrl+O is dropped.
    f.edit(1, 2);
    f.key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(f.editor.IsInEditMode());
    // The exit handler is still attached, so this exit too has to report an unchanged date.
    f.key(Qt::Key_Return);
}

TEST(DateCellEditor, TheCalendarOpensAndClosesInsideTheEdit) {
    for (const TDTCalAlignment alignment : {dtaLeft, dtaRight}) {
        SCOPED_TRACE(alignment == dtaLeft ? "left" : "right");
        DateForm f;
        f.editor.SetCalAlignment(alignment);
        std::vector<std::string> events;
        f.editor.OnDropDown = [&](QObject*) { events.emplace_back("drop down"); };
        f.editor.OnCloseUp = [&](QObject*) { events.emplace_back("close up"); };
        f.editor.OnExitEdit = [&](QObject*, int, int, int, bool, QString&) {
            events.emplace_back("exit");
        };
        // A picker wider than the calendar shows the alignment.
        f.core().SetColWidths(1, 400);
        f.core().SetCells(1, 1, "10.10.2010");
        f.edit(1, 1);
        TDateTimePickerInPlace* picker = f.picker();
        // With a picker no wider than the calendar, left and right alignment could not be told
        // apart.
        ASSERT_GT(picker->width(), picker->calendarWidget()->window()->sizeHint().width());
        // A click on the picker's arrow opens the calendar.
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier,
                          QPoint(picker->width() - 4, picker->height() / 2));
        QWidget* calendar = picker->calendarWidget()->window();
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_TRUE(f.editor.IsInEditMode()) << "the calendar taking the focus is no exit";
        // The calendar is a window of its own with screen coordinates, so the picker's rectangle
        // is converted before the two are compared.
        const QRect place = picker->rect().translated(picker->mapToGlobal(QPoint(0, 0)));
        if (alignment == dtaLeft)
            EXPECT_LE(std::abs(calendar->geometry().left() - place.left()), 4);
        else
            EXPECT_EQ(calendar->geometry().right(), place.right());
        // A day chosen in the calendar closes it; the picker keeps editing.
        picker->calendarWidget()->setSelectedDate(QDate(2010, 10, 12));
        auto* days = picker->calendarWidget()->findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }, 2000));
        EXPECT_TRUE(f.editor.IsInEditMode());
        // No "exit" may be listed yet: closing the calendar must not count as leaving the cell.
        EXPECT_EQ(events, (std::vector<std::string>{"drop down", "close up"}));
        EXPECT_EQ(picker->date(), QDate(2010, 10, 12));
        f.key(Qt::Key_Return);
        EXPECT_EQ(f.cell(1, 1), "12.10.2010");
        EXPECT_EQ(events, (std::vector<std::string>{"drop down", "close up", "exit"}));
    }
}

TEST(DateCellEditor, TheTimeOfDayGoesWithTheFirstDateRemembered) {
    DateForm f;
    f.editor.SetTime(QTime(18, 0));
    EXPECT_EQ(f.editor.Time(), QTime(18, 0));
    f.edit(1, 1);
    EXPECT_EQ(f.editor.Time(), QTime(18, 0)) << "read from the picker";
    f.picker()->setDate(QDate(2024, 3, 5));
    f.key(Qt::Key_Return);
    // 18:00 is 18 / 24 = 0.75 of a day, added to the date chosen in the picker; the cell itself
    // shows the date alone.
    EXPECT_DOUBLE_EQ(f.editor.DefaultDateTime, DateToDays(QDate(2024, 3, 5)) + 0.75);
    EXPECT_EQ(f.cell(1, 1), "05.03.2024");
}

// Date and mode reach an open picker at once, and a picker made later.
TEST(DateCellEditor, DateAndModeReachThePicker) {
    const QDate given(2020, 1, 2);
    struct Case {
        const char* name;
        bool whileEditing;
        QDate date;
        TDTDateMode mode;
        QDate shown;
    };
    const Case cases[] = {
        {"while editing", true, given, dmUpDown, given},
        {"while editing, calendar again", true, given, dmComboBox, given},
        {"an invalid date leaves the picker's", true, QDate(), dmComboBox, QDate(2010, 10, 10)},
        {"before the picker", false, given, dmUpDown, given},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DateForm f;
        f.core().SetCells(1, 1, "10.10.2010");
        if (c.whileEditing)
            f.edit(1, 1);
        // Set first in each case, so that dmComboBox is a real change back and not a repeat of the
        // mode already set.
        f.editor.SetDateMode(dmUpDown);
        f.editor.SetDateMode(c.mode);
        f.editor.SetDate(c.date);
        EXPECT_EQ(f.editor.DateMode(), c.mode);
        if (!c.whileEditing) {
            // Without a picker the editor keeps the date itself and has to answer with it.
            EXPECT_EQ(f.editor.Date(), c.date) << "kept for the picker";
            f.edit(1, 1);
            // Editing a cell opens on the cell's date; the mode stays.
            EXPECT_EQ(f.picker()->date(), QDate(2010, 10, 10));
            // The edit has just replaced the kept date by the cell's, so it is given again, this
            // time to the open picker.
            f.editor.SetDate(c.date);
        }
        ASSERT_NE(f.picker(), nullptr);
        EXPECT_EQ(f.picker()->date(), c.shown);
        EXPECT_EQ(f.editor.Date(), c.shown);
        // The mode shows in the picker as Qt's calendarPopup, which is on for dmComboBox and off
        // for dmUpDown.
        EXPECT_EQ(f.picker()->calendarPopup(), c.mode == dmComboBox);
    }
}

TEST(DateCellEditor, TypedInputPassesTheUserInputHandler) {
    struct Case {
        const char* name;
        bool type;
        bool allow;
        QDate answer;
        QString cell;
        int calls;
    };
    // In the third case the handler's answer is an invalid date, which means that it leaves the
    // typed one alone. A refusal brings back the cell's old date.
    const Case cases[] = {
        {"typed and changed by the handler", true, true, QDate(2011, 1, 1), "01.01.2011", 1},
        {"typed and refused", true, false, QDate(2011, 1, 1), "10.10.2010", 1},
        {"typed and taken", true, true, QDate(), "12.10.2010", 1},
        {"nothing typed", false, true, QDate(2011, 1, 1), "10.10.2010", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DateForm f;
        f.core().SetCells(1, 1, "10.10.2010");
        int calls = 0;
        f.editor.OnUserInput = [&](QObject* Sender, const QString& UserString,
                                   QDateTime& DateAndTime, bool& AllowChange) {
            ++calls;
            EXPECT_EQ(Sender, f.picker());
            EXPECT_EQ(UserString, "12.10.2010");
            EXPECT_EQ(DateAndTime.date(), QDate(2010, 10, 12));
            if (c.answer.isValid())
                DateAndTime.setDate(c.answer);
            AllowChange = c.allow;
        };
        f.edit(1, 1);
        if (c.type) {
            // With the day selected, typing "12" replaces the 10 and leaves month and year, which
            // gives the 12.10.2010 the handler expects.
            f.picker()->setSelectedSection(QDateTimeEdit::DaySection);
            f.type("12");
        }
        f.key(Qt::Key_Return);
        // Two typed digits make one call, not two, and Enter without typing makes none.
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(f.cell(1, 1), c.cell);
    }
}

} // namespace

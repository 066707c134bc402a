/*
 * Edits a date cell with a calendar picker and translates between cell text, date and the
 * toolkit's display format. StartEdit remembers the cell's text and opens the picker on the date
 * read from it, or on a default. Keys go through the picker, which notes whether typing changed
 * its text and whether Escape is ending the edit. EndEdit reads both marks: it puts the old text
 * back, or lets OnUserInput judge typed input and then writes the date. Format, bounds, date and
 * time are kept in the editor, so they can be set before a picker exists and are applied once
 * there is one.
 */
#include "DateTimePickerCellEditor.h"

#include "XStringGrid.h"

#include <QCalendarWidget>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
// Day number 0. The 31st of December 1899 is 1 and the 1st of January 1900 is 2; earlier dates are
// negative.
const QDate DayZero(1899, 12, 30);

// The character between a pattern's first two fields.
QChar SeparatorOf(const QString& Pattern, QChar Fallback) {
    // Takes the first character that is neither a letter nor a quote: "dd.mm.yyyy" gives the full
    // stop. A pattern of letters alone, or an empty one, gives the fallback.
    for (const QChar Ch : Pattern)
        if (!Ch.isLetter() && Ch != u'\'' && Ch != u'"')
            return Ch;
    return Fallback;
}
} // namespace

QString DatePatternToDisplayFormat(const QString& Pattern, QChar DateSeparator) {
    QString Result;
    // Each pass consumes a quoted text or a run of one letter regardless of case, at least one
    // character, so the loop ends. With a full stop as separator, "dd/mm/yy" becomes "dd.MM.yy".
    for (qsizetype i = 0; i < Pattern.size();) {
        const QChar Ch = Pattern[i];
        if (Ch == u'\'') {
            // A quoted text, the same in both syntaxes.
            qsizetype End = Pattern.indexOf(u'\'', i + 1);
            // A quote that is never closed runs to the end of the pattern.
            End = End < 0 ? Pattern.size() : End + 1;
            Result += Pattern.mid(i, End - i);
            // Closes such an unfinished text: 'of becomes 'of'. The length test catches a lone
            // quote at the very end, which does end with a quote, but with its opening one.
            if (!Result.endsWith(u'\'') || End - i == 1)
                Result += u'\'';
            i = End;
            continue;
        }
        const QChar Lower = Ch.toLower();
        qsizetype Run = 1;
        while (i + Run < Pattern.size() && Pattern[i + Run].toLower() == Lower)
            ++Run;
        if (Lower == u'd') {
            // The toolkit knows at most four letters for a day or a month, so longer runs are cut
            // to four.
            Result += QString(std::min<qsizetype>(Run, 4), u'd');
        } else if (Lower == u'm') {
            // The month must be a capital M, since a small m means minutes in the toolkit's
            // formats.
            Result += QString(std::min<qsizetype>(Run, 4), u'M');
        } else if (Lower == u'y') {
            Result += Run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else {
            // A letter other than d, m and y is quoted, so that the toolkit shows it instead of
            // reading it as a field; an h would otherwise stand for the hour.
            for (qsizetype k = 0; k < Run; ++k) {
                const QChar Literal = Ch == u'/' ? DateSeparator : Ch;
                Result += Literal.isLetter() ? u'\'' + QString(Literal) + u'\'' : QString(Literal);
            }
        }
        i += Run;
    }
    return Result;
}

double DateToDays(const QDate& Date) {
    return static_cast<double>(DayZero.daysTo(Date));
}

QDate DaysToDate(double Days) {
    // Rounds down, so the time of day is dropped also before day 0: 1.75 gives day 1, and -0.25
    // gives day -1, the 29th of December 1899.
    return DayZero.addDays(static_cast<qint64>(std::floor(Days)));
}

// ---- the picker ----

TDateTimePickerInPlace::TDateTimePickerInPlace(QWidget* Parent,
                                               TDateTimePickerCellEditor& CellEditor)
    : TInplaceControl(Parent, CellEditor), FEditor(CellEditor) {
    setFrame(false);
    // The signal also comes when code sets a different date, as StartEdit may, so OnChange is not
    // limited to the user's own changes. The handler is looked up at each signal and may be
    // assigned later.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (FEditor.OnChange)
            FEditor.OnChange(this);
    });
    hide();
}

bool TDateTimePickerInPlace::SetDateText(const QString& Text) {
    QDate Date;
    if (!TextToDate(Text, FEditor.CellFormat().FSForDate, Date))
        return false;
    setDate(Date);
    return true;
}

void TDateTimePickerInPlace::ExitEditing() {
    if (isVisible())
        ExitCommon(-1, true);
}

bool TDateTimePickerInPlace::eventFilter(QObject* Watched, QEvent* Event) {
    // The calendar's window showing and hiding is the list dropping down and
    // closing up.
    if (calendarWidget() != nullptr && Watched == calendarWidget()->window()) {
        if (Event->type() == QEvent::Show) {
            // Aligned before the handler is called, so that OnDropDown finds the calendar in its
            // final place.
            AlignCalendar(*calendarWidget()->window());
            if (FEditor.OnDropDown)
                FEditor.OnDropDown(this);
        } else if (Event->type() == QEvent::Hide && FEditor.OnCloseUp) {
            FEditor.OnCloseUp(this);
        }
    }
    return QDateEdit::eventFilter(Watched, Event);
}

void TDateTimePickerInPlace::AlignCalendar(QWidget& Calendar) const {
    if (FEditor.CalAlignment() != dtaRight)
        return;
    // Kept on the screen, as the toolkit keeps the left-aligned calendar.
    const int Right = mapToGlobal(QPoint(width(), 0)).x();
    // With the picker's right edge at 500 and a calendar 300 wide, the left edge is 200. With the
    // right edge at 200 it would be -100, which is raised to the screen's left edge. The height on
    // the screen stays the toolkit's.
    int Left = Right - Calendar.width();
    if (screen() != nullptr)
        Left = std::max(Left, screen()->availableGeometry().left());
    Calendar.move(Left, Calendar.y());
}

void TDateTimePickerInPlace::keyPressEvent(QKeyEvent* Event) {
    const int Typed = Event->key();
    // Escape, Up and Down count as leaving whatever the common rule says, so the two arrows are
    // not meant for stepping the date here.
    const bool Leaves = CommonLeaves(Typed, Event->modifiers()) || Typed == Qt::Key_Escape ||
                        Typed == Qt::Key_Up || Typed == Qt::Key_Down;
    // Escape leaving cancels: the mark holds while the exit runs.
    FEscapeIsUsed = Leaves && Typed == Qt::Key_Escape;
    TKeyRules Rules;
    Rules.BaseKeys = true;
    Rules.EnterAndTab = false;
    Rules.Filter = false;
    // The function passed in lets the picker handle the key and compares the text before and
    // after. A key that only moves the cursor does not count as typing, and once set the mark
    // stays until StartEdit clears it.
    KeyPress(Event, Leaves, text(), Rules, [this](QKeyEvent* Key) {
        const QString Before = text();
        QDateEdit::keyPressEvent(Key);
        FUserTyped = FUserTyped || text() != Before;
    });
    FEscapeIsUsed = false;
}

void TDateTimePickerInPlace::keyReleaseEvent(QKeyEvent* Event) {
    if (!KeyUpHook(Event, true))
        QDateEdit::keyReleaseEvent(Event);
}

void TDateTimePickerInPlace::focusInEvent(QFocusEvent* Event) {
    QDateEdit::focusInEvent(Event);
    // Focus that is merely passing, or that arrives outside an edit, must not start the entry
    // steps below.
    if (IsPassingFocus(Event) || !FEditor.IsInEditMode())
        return;
    QString Text;
    if (EnterEditing(-1, Text))
        SetDateText(Text);
}

// ---- the editor ----

TDateTimePickerCellEditor::TDateTimePickerCellEditor(QObject* Owner, const QString& Name)
    : TMetaCellEditor(Owner, Name), FProgramSettings(CellFormat().FSForDate) {
    CellFormat().CellType = ctDate;
}

bool TDateTimePickerCellEditor::AcceptsSelectionText(const QString& Value) const {
    QDate Date;
    if (!TextToDate(Value, CellFormat().FSForDate, Date))
        return false;
    // Both bounds are inclusive, and a null date sets no bound.
    return (!FMinDate.isValid() || Date >= FMinDate) && (!FMaxDate.isValid() || Date <= FMaxDate);
}

TDateTimePickerInPlace* TDateTimePickerCellEditor::Inplace() const {
    // The cast relies on CreateEditor making no other kind of control. The result is null while no
    // picker exists, which callers have to check.
    return static_cast<TDateTimePickerInPlace*>(Link());
}

TInplaceLink* TDateTimePickerCellEditor::CreateEditor(QWidget* Parent) {
    auto* Picker = new TDateTimePickerInPlace(Parent, *this);
    CellFormat().CellType = ctDate;
    Picker->setCalendarPopup(FDateMode == dmComboBox);
    // Without calendar pop-up there is no calendar widget. The filter on its window is what lets
    // the picker notice opening and closing.
    if (Picker->calendarWidget() != nullptr)
        Picker->calendarWidget()->window()->installEventFilter(Picker);
    if (FDate.isValid())
        Picker->setDate(FDate);
    Picker->SetTime(FTime);
    return Picker;
}

QDate TDateTimePickerCellEditor::Date() const {
    return Inplace() != nullptr ? Inplace()->date() : FDate;
}

void TDateTimePickerCellEditor::SetDate(const QDate& Value) {
    FDate = Value;
    // An invalid date is remembered but not shown; the picker then keeps the date it has.
    if (Inplace() != nullptr && Value.isValid())
        Inplace()->setDate(Value);
}

QTime TDateTimePickerCellEditor::Time() const {
    return Inplace() != nullptr ? Inplace()->Time() : FTime;
}

void TDateTimePickerCellEditor::SetTime(const QTime& Value) {
    FTime = Value;
    if (Inplace() != nullptr)
        Inplace()->SetTime(Value);
}

void TDateTimePickerCellEditor::SetMinDate(const QDate& Value) {
    FMinDate = Value;
    ApplyToPicker();
}

void TDateTimePickerCellEditor::SetMaxDate(const QDate& Value) {
    FMaxDate = Value;
    ApplyToPicker();
}

// Format, DateFormat and Kind can be set in any order, since each setter rebuilds the settings
// from all three.
void TDateTimePickerCellEditor::SetFormat(const QString& Value) {
    FFormat = Value;
    UpdateDateSettings();
}

void TDateTimePickerCellEditor::SetDateFormat(TDTDateFormat Value) {
    FDateFormat = Value;
    UpdateDateSettings();
}

void TDateTimePickerCellEditor::SetKind(TDateTimeKind Value) {
    FKind = Value;
    UpdateDateSettings();
}

void TDateTimePickerCellEditor::SetDateMode(TDTDateMode Value) {
    FDateMode = Value;
    if (Inplace() == nullptr)
        return;
    Inplace()->setCalendarPopup(Value == dmComboBox);
    // Switching to the calendar mode can bring a new calendar into being, so the filter is
    // installed again. Installing it twice on the same window does not make it run twice.
    if (Inplace()->calendarWidget() != nullptr)
        Inplace()->calendarWidget()->window()->installEventFilter(Inplace());
}

void TDateTimePickerCellEditor::UpdateDateSettings() {
    // The cell texts carry the short date pattern only: the other kinds and
    // the long pattern leave the program's settings as they are.
    TDateFormatSettings Settings = FProgramSettings;
    // For a short date with Format "dd.mm.yyyy", the cell format gets that pattern and the full
    // stop as its separator.
    if (!FFormat.isEmpty() && FKind == dtkDate && FDateFormat == dfShort) {
        Settings.ShortDateFormat = FFormat;
        Settings.DateSeparator = SeparatorOf(FFormat, Settings.DateSeparator);
    }
    CellFormat().FSForDate = Settings;
    ApplyToPicker();
}

void TDateTimePickerCellEditor::ApplyToPicker() const {
    TDateTimePickerInPlace* Picker = Inplace();
    // Nothing is lost without a picker: StartEdit calls UpdateDateSettings after making one.
    if (Picker == nullptr)
        return;
    const TDateFormatSettings& Settings = CellFormat().FSForDate;
    const QString Pattern = FFormat.isEmpty() ? Settings.ShortDateFormat : FFormat;
    Picker->setDisplayFormat(
        DatePatternToDisplayFormat(Pattern, SeparatorOf(Pattern, Settings.DateSeparator)));
    // The toolkit ignores an invalid date as a bound, so "no bound" is written as a very wide one.
    // This also lifts a bound set earlier.
    Picker->setMinimumDate(FMinDate.isValid() ? FMinDate : QDate(100, 1, 1));
    Picker->setMaximumDate(FMaxDate.isValid() ? FMaxDate : QDate(9999, 12, 31));
}

QDate TDateTimePickerCellEditor::DefaultDate() const {
    // A value within 1e-8 of a day, less than a millisecond, counts as 0 and means that no default
    // is set.
    return std::abs(DefaultDateTime) > 1e-8 ? DaysToDate(DefaultDateTime) : QDate::currentDate();
}

void TDateTimePickerCellEditor::StartEdit() {
    FIsInEditMode = true;
    EnsureEditor();
    TDateTimePickerInPlace* Picker = Inplace();
    Picker->setFont(Font());
    // The pattern must be in place before the cell's text is checked and read, since both steps
    // depend on it.
    UpdateDateSettings();
    FStartEditText = CurrentCellText();
    // An empty cell, a text the format rejects and a text that gives no date all open on the
    // default date.
    if (FStartEditText.isEmpty() || CellFormat().IsValidFormat(FStartEditText) != 0 ||
        !Picker->SetDateText(FStartEditText))
        Picker->setDate(DefaultDate());
    // The date to return to when OnUserInput refuses what was typed.
    FStartDate = Picker->date();
    Picker->ClearUserTyped();
    Grid()->LastChar = QChar();
}

void TDateTimePickerCellEditor::EndEdit() {
    FIsInEditMode = false;
    TDateTimePickerInPlace* Picker = Inplace();
    if (Picker == nullptr || Grid() == nullptr)
        return;
    if (Picker->EscapeIsUsed()) {
        // The text is written back as it was, even if it was empty or no date, instead of being
        // formatted anew from the picker.
        SetCellText(FStartEditText);
        return;
    }
    // After a refusal the edit still ends with a write: the cell gets the starting date in the
    // editor's pattern.
    if (!AcceptUserInput(*Picker))
        Picker->setDate(FStartDate);
    // Only while no default is set. The 2nd of January 1900 at noon gives 3 + 43200000 / 86400000
    // = 3.5.
    if (std::abs(DefaultDateTime) < 1e-8)
        DefaultDateTime = DateToDays(Picker->date()) +
                          Picker->Time().msecsSinceStartOfDay() / (24.0 * 60 * 60 * 1000);
    UpdateDateSettings();
    SetCellText(DateToText(Picker->date(), CellFormat().FSForDate));
}

bool TDateTimePickerCellEditor::AcceptUserInput(TDateTimePickerInPlace& Picker) const {
    // Without a handler, or when no key changed the text, the picker's date stands, so a date
    // picked in the calendar alone is not put to OnUserInput.
    if (!OnUserInput || !Picker.UserTyped())
        return true;
    QDateTime DateAndTime(Picker.date(), Picker.Time());
    bool AllowChange = true;
    OnUserInput(&Picker, Picker.text(), DateAndTime, AllowChange);
    // A handler can refuse in two ways, by clearing AllowChange or by leaving an invalid date and
    // time. Otherwise its possibly changed values go back into the picker.
    if (!AllowChange || !DateAndTime.isValid())
        return false;
    Picker.setDate(DateAndTime.date());
    Picker.SetTime(DateAndTime.time());
    return true;
}

void TDateTimePickerCellEditor::Draw(const QRect& Rect) {
    EnsureEditor();
    TMetaCellEditor::Draw(Rect);
}

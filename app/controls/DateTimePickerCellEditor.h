#pragma once

#include "DateFormatSettings.h"
#include "MetaCellEditor.h"

#include <QDateEdit>
#include <QDateTime>

class TDateTimePickerCellEditor;

enum TDTDateFormat { dfShort, dfLong };
enum TDTDateMode { dmComboBox, dmUpDown };
enum TDateTimeKind { dtkDate, dtkTime, dtkDateTime };
enum TDTCalAlignment { dtaLeft, dtaRight };

// A text the user typed into the picker, handed over before the picker's
// value is written: the handler may change DateAndTime or refuse the change
// (AllowChange false keeps the value the picker had at the start).
using TDTParseInputEvent = std::function<void(QObject* Sender, const QString& UserString,
                                              QDateTime& DateAndTime, bool& AllowChange)>;

// The date picker over a cell. Keys the leaving table names end the edit and
// go to the grid's own key handling; other keys edit the date; the calendar
// opening is no exit.
class TDateTimePickerInPlace : public TInplaceControl<QDateEdit> {
    Q_OBJECT
public:
    TDateTimePickerInPlace(QWidget* Parent, TDateTimePickerCellEditor& CellEditor);

    bool EscapeIsUsed() const { return FEscapeIsUsed; }
    // Whether a key typed since the edit started changed the picker's text.
    bool UserTyped() const { return FUserTyped; }
    void ClearUserTyped() { FUserTyped = false; }
    // The time of day, kept beside the date the picker shows.
    QTime Time() const { return FTime; }
    void SetTime(const QTime& Value) { FTime = Value; }
    // Shows a date text of the editor's pattern; false when it is no date.
    bool SetDateText(const QString& Text);

    void ExitEditing() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    // Puts the opened calendar under the picker's left or right edge.
    void AlignCalendar(QWidget& Calendar) const;

    TDateTimePickerCellEditor& FEditor;
    bool FEscapeIsUsed = false;
    bool FUserTyped = false;
    QTime FTime{0, 0};
};

// The date editor of a column. Its cell format is a date format whose
// pattern follows the editor's Format (for Kind dtkDate and DateFormat
// dfShort), so that the grid validates and shows the column's texts with the
// pattern the picker writes. Escape restores the cell's text exactly; an
// empty cell opens on DefaultDateTime, or today while that is 0, and the first
// date written becomes DefaultDateTime. (No check box: no form needs one.)
class TDateTimePickerCellEditor : public TMetaCellEditor {
    Q_OBJECT
public:
    explicit TDateTimePickerCellEditor(QObject* Owner = nullptr, const QString& Name = QString());

    // Days since 30 December 1899, the time of day as the fraction.
    double DefaultDateTime = 0;

    // The picker's date; written to the picker only while it exists and the
    // date is valid, else kept for the next picker.
    QDate Date() const;
    void SetDate(const QDate& Value);
    // The time of day that goes with the date.
    QTime Time() const;
    void SetTime(const QTime& Value);
    // Which edge of the picker the opened calendar lines up with.
    TDTCalAlignment CalAlignment() const { return FCalAlignment; }
    void SetCalAlignment(TDTCalAlignment Value) { FCalAlignment = Value; }
    // The picker's bounds; a null date for none.
    QDate MinDate() const { return FMinDate; }
    void SetMinDate(const QDate& Value);
    QDate MaxDate() const { return FMaxDate; }
    void SetMaxDate(const QDate& Value);
    // The picker's pattern in the letters d, M (or m) and y, any other
    // character shown as it is; empty for the format's short date pattern.
    QString Format() const { return FFormat; }
    void SetFormat(const QString& Value);
    TDTDateFormat DateFormat() const { return FDateFormat; }
    void SetDateFormat(TDTDateFormat Value);
    // dmComboBox opens a calendar, dmUpDown only steps the date.
    TDTDateMode DateMode() const { return FDateMode; }
    void SetDateMode(TDTDateMode Value);
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind Value);
    std::function<void(QObject* Sender)> OnChange;
    std::function<void(QObject* Sender)> OnDropDown;
    std::function<void(QObject* Sender)> OnCloseUp;
    TDTParseInputEvent OnUserInput;

    TDateTimePickerInPlace* Inplace() const;
    // A text written into a selection: a date of the editor's format within
    // its first and last date.
    bool AcceptsSelectionText(const QString& Value) const override;

    void StartEdit() override;
    void EndEdit() override;
    void Draw(const QRect& Rect) override;

protected:
    TInplaceLink* CreateEditor(QWidget* Parent) override;

private:
    // The format's date settings from the program's and the editor's pattern;
    // the picker's display follows them.
    void UpdateDateSettings();
    void ApplyToPicker() const;
    QDate DefaultDate() const;

    TDateFormatSettings FProgramSettings;
    // The date the user typed, through OnUserInput; false when refused.
    bool AcceptUserInput(TDateTimePickerInPlace& Picker) const;

    QDate FDate;
    QTime FTime{0, 0};
    TDTCalAlignment FCalAlignment = dtaLeft;
    QDate FMinDate;
    QDate FMaxDate;
    QString FFormat;
    TDTDateFormat FDateFormat = dfShort;
    TDTDateMode FDateMode = dmComboBox;
    TDateTimeKind FKind = dtkDate;
    QString FStartEditText;
    QDate FStartDate;
};

// The toolkit's display format for a date pattern: runs of d and of M or m
// (the month), y as two or four digits, "/" the date separator, a text in
// single quotes and any other character shown as it is.
QString DatePatternToDisplayFormat(const QString& Pattern, QChar DateSeparator);
// The days since 30 December 1899 of a date, and back (whole days).
double DateToDays(const QDate& Date);
QDate DaysToDate(double Days);

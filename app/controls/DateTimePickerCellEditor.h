#pragma once

#include "DateFormatSettings.h"
#include "MetaCellEditor.h"

#include <QDateEdit>

class TDateTimePickerCellEditor;

enum TDTDateFormat { dfShort, dfLong };
enum TDTDateMode { dmComboBox, dmUpDown };
enum TDateTimeKind { dtkDate, dtkTime, dtkDateTime };

// The date picker over a cell. Keys the leaving table names end the edit and
// go to the grid's own key handling; other keys edit the date; the calendar
// opening is no exit.
class TDateTimePickerInPlace : public TInplaceControl<QDateEdit> {
    Q_OBJECT
public:
    TDateTimePickerInPlace(QWidget* Parent, TDateTimePickerCellEditor& CellEditor);

    bool EscapeIsUsed() const { return FEscapeIsUsed; }
    // Shows a date text of the editor's pattern; false when it is no date.
    bool SetDateText(const QString& Text);

    void ExitEditing() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    TDateTimePickerCellEditor& FEditor;
    bool FEscapeIsUsed = false;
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

    QDate Date() const;
    void SetDate(const QDate& Value);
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
    TDTDateMode DateMode() const { return FDateMode; }
    void SetDateMode(TDTDateMode Value);
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind Value);
    std::function<void(QObject* Sender)> OnChange;
    std::function<void(QObject* Sender)> OnDropDown;
    std::function<void(QObject* Sender)> OnCloseUp;

    TDateTimePickerInPlace* Inplace() const;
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
    QDate FDate;
    QDate FMinDate;
    QDate FMaxDate;
    QString FFormat;
    TDTDateFormat FDateFormat = dfShort;
    TDTDateMode FDateMode = dmComboBox;
    TDateTimeKind FKind = dtkDate;
    QString FStartEditText;
};

// The toolkit's display format for a date pattern: runs of d and of M or m
// (the month), y as two or four digits, "/" the date separator, a text in
// single quotes and any other character shown as it is.
QString DatePatternToDisplayFormat(const QString& Pattern, QChar DateSeparator);
// The days since 30 December 1899 of a date, and back (whole days).
double DateToDays(const QDate& Date);
QDate DaysToDate(double Days);

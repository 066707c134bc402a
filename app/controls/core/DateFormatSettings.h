#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// The date format of a cell format, the program's own record: nothing here
// reads or changes a locale. In ShortDateFormat "d" and "dd" stand for the
// day, "m" and "mm" for the month ("nn" would be minutes), "yy" and "yyyy"
// for the year (letters in either case); "/" stands for DateSeparator; any
// other character is written as it is.
struct TDateFormatSettings {
    QChar DateSeparator = u'.';
    QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
};

// The date of a text: three runs of digits separated by DateSeparator, with
// surrounding blanks, in the order of day, month and year in ShortDateFormat.
// Day and month take one or two digits, the year one to four; a year of one or
// two digits lies in 1950–2049. False for anything else and for a day the
// month does not have.
bool TextToDate(const QString& Text, const TDateFormatSettings& Settings, QDate& Date);
// The date written with ShortDateFormat; empty for an invalid date.
QString DateToText(const QDate& Date, const TDateFormatSettings& Settings);

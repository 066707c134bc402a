#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// The text format of the grid's clipboard: tab between the cells of a row,
// CR LF between rows, double quotes around a cell holding a delimiter that a
// paste would split it at.

// The delimiters a paste splits lines at (the grid's paste options) and the
// list separator the comma delimiter stands for.
struct TPasteDelimiters {
    bool Tab = true;
    bool Comma = false;
    bool Space = false;
    QChar ListSeparator = u',';
};

// The lines of a text, split at CR LF, CR or LF; a line break at the end
// starts no further line, and an empty text has no lines. The lines are
// views into the text.
QList<QStringView> SplitClipboardLines(QStringView Text);

// The fields of a line: each enabled delimiter ends a field, the list
// separator and the space only outside double quotes (a flag set at the line's
// start and flipped at every double quote). Consecutive delimiters give empty
// fields and an empty line one empty field. Only the first MaxFields fields
// are kept; the result is the number of fields of the whole line.
int SplitPasteLine(QStringView Line, const TPasteDelimiters& Delimiters, int MaxFields,
                   QList<QStringView>& Fields);

// A pasted field: when it holds an enabled space or list separator and begins
// and ends with a double quote, both quotes go and doubled quotes become single.
QString UnquotePasteField(QStringView Field, const TPasteDelimiters& Delimiters);

// Whether a text is an angle in degrees, minutes and seconds whose double
// quote is the seconds sign: it holds "°", "'" or a double quote before N, S,
// E or W.
bool HasAngleMarks(const QString& Text);

// A cell's clipboard form: in double quotes when it holds an enabled space or
// list separator; inside, double quotes are doubled unless KeepSingleQuotes.
QString QuoteClipboardCell(const QString& Text, const TPasteDelimiters& Delimiters,
                           bool KeepSingleQuotes);

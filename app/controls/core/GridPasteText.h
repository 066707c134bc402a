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

// The rows of a spreadsheet's text (tabs between fields, CR LF, CR or LF
// between rows; a line break at the end starts no further row), each split
// at tabs only. A field that begins with a double quote runs to the quote
// that closes it, one followed by a tab, a line break or the end, and may
// hold tabs and line breaks; inside, a doubled quote stands for one and any
// other quote is kept (the seconds sign of an angle). Such a field gives its
// text without the outer quotes. A field whose quote is never closed is
// taken as it stands, up to the next tab or line break.
QList<QStringList> SplitTabText(QStringView Text);

// The rows and fields of a pasted text: a text holding a tab, while tabs
// delimit, is a spreadsheet's (SplitTabText); any other is split into lines
// and each line by SplitPasteLine, its fields unquoted by UnquotePasteField.
QList<QStringList> SplitPasteText(QStringView Text, const TPasteDelimiters& Delimiters);
// The same for a text already split into lines.
QList<QStringList> SplitPasteLines(const QStringList& Lines, const TPasteDelimiters& Delimiters);

// A pasted field: when it holds an enabled space or list separator and begins
// and ends with a double quote, both quotes go and doubled quotes become single.
QString UnquotePasteField(QStringView Field, const TPasteDelimiters& Delimiters);

// Whether a text is an angle in degrees, minutes and seconds whose double
// quote is the seconds sign: it holds "°", "'" or a double quote before N, S,
// E or W.
bool HasAngleMarks(const QString& Text);

// A cell's clipboard form: in double quotes when it holds an enabled space or
// list separator, or, in a spreadsheet's text (TabText), when it holds a tab
// or a line break or begins with a double quote; inside, double quotes are
// doubled unless KeepSingleQuotes.
QString QuoteClipboardCell(const QString& Text, const TPasteDelimiters& Delimiters,
                           bool KeepSingleQuotes, bool TabText = false);

// The variable and list writers of the LISP program container.
#include "FisLsp.h"

#include "EntMakeValues.h"

#include <FctStrDelimited.h>
#include <FctStrEdit.h>
#include <FctStrEscapes.h>

#include <algorithm>

namespace {

// Strings longer than this are cut into several variables.
constexpr qsizetype MaxLispStringLength = 1024;

// The enclosing quotes are added after the escaping, so they stay delimiters.
QString Quoted(const QString& text, bool usedToSaveLdata) {
    return u'"' + EscapeLispText(text, usedToSaveLdata) + u'"';
}

// The pieces of a long text: pieceLength characters each while more than
// MaxLispStringLength remain, then the rest.
QStringList CutPieces(const QString& text, int pieceLength) {
    QStringList pieces;
    qsizetype pos = 0;
    // The last piece may be longer than pieceLength: 2500 characters with a pieceLength of 500
    // give 500, 500, 500 and 1000. A pieceLength below 1 would never end the loop; InitLstStrings
    // keeps FMaxLenStr at 1 or more. The cut is made before escaping, so no escape sequence is
    // split.
    while (text.size() - pos > MaxLispStringLength) {
        pieces.append(text.mid(pos, pieceLength));
        pos += pieceLength;
    }
    // False when a pieceLength above MaxLispStringLength has carried pos past the end, as the last
    // mid() then took the whole remainder.
    if (pos < text.size()) {
        pieces.append(text.mid(pos));
    }
    return pieces;
}

} // namespace

// A text of up to 1024 characters is one setq. A longer one is put in numbered variables that
// strcat joins: 3000 characters for S with an FMaxLenStr of 1000 give S_1, S_2, S_3 and then (setq
// S (strcat S_1 S_2 S_3)).
void TLspContainer::AddSetStr(const QString& VarStrName, const QString& Str, bool UsedToSaveLdata) {
    if (VarStrName.isEmpty()) {
        return;
    }
    if (Str.size() <= MaxLispStringLength) {
        AppendLine(QStringLiteral("(setq ") + VarStrName + u' ' + Quoted(Str, UsedToSaveLdata) +
                   u')');
        return;
    }
    // Gathered while the pieces are written and appended after them, since strcat needs their
    // variables set.
    QString closing = QStringLiteral("(setq ") + VarStrName + QStringLiteral(" (strcat");
    int k = 1;
    for (const QString& piece : CutPieces(Str, FMaxLenStr)) {
        const QString name = VarStrName + u'_' + QString::number(k++);
        AppendLine(QStringLiteral("(setq ") + name + u' ' + Quoted(piece, UsedToSaveLdata) + u')');
        closing += u' ' + name;
    }
    AppendLine(closing + QStringLiteral("))"));
}

void TLspContainer::AddSetInt(const QString& VarIntName, int Value) {
    if (!VarIntName.isEmpty()) {
        AppendLine(QStringLiteral("(setq %1 %2)").arg(VarIntName).arg(Value));
    }
}

void TLspContainer::AddSetReal(const QString& VarRealName, double Value, int NrZec) {
    if (!VarRealName.isEmpty()) {
        AppendLine(QStringLiteral("(setq ") + VarRealName + u' ' + LspReal(Value, NrZec) + u')');
    }
}

void TLspContainer::AddSetBool(const QString& VarBoolName, bool Value) {
    if (!VarBoolName.isEmpty()) {
        AppendLine(QStringLiteral("(setq ") + VarBoolName + u' ' + LspBoolText[Value] + u')');
    }
}

void TLspContainer::AddSetPt(const QString& VarPtName, double Ax, double Ay, int NrZec) {
    if (!VarPtName.isEmpty()) {
        AppendLine(QStringLiteral("(setq ") + VarPtName + u' ' + LspPoint2D(Ax, Ay, NrZec) + u')');
    }
}

void TLspContainer::AddSetPt(const QString& VarPtName, double Ax, double Ay, double Az, int NrZec) {
    if (!VarPtName.isEmpty()) {
        AppendLine(QStringLiteral("(setq ") + VarPtName + u' ' + LspPoint3D(Ax, Ay, Az, NrZec) +
                   u')');
    }
}

// The elements must be finished LISP text. They stand in a call of list, which evaluates them, so
// a variable name works as well as a literal. The callers have already turned away an empty
// VarLstName.
void TLspContainer::AddNilOrList(const QString& VarLstName, const QStringList& elements) {
    if (elements.isEmpty()) {
        AppendLine(QStringLiteral("(setq ") + VarLstName + QStringLiteral(" nil)"));
        return;
    }
    AppendLine(QStringLiteral("(setq ") + VarLstName + QStringLiteral(" (list"));
    for (const QString& element : elements) {
        AppendLine(element);
    }
    AppendLine(QStringLiteral("))"));
}

void TLspContainer::AddMakeLstStr(const QString& VarLstName, const TStringsArray& LstStr,
                                  bool UsedToSaveLdata) {
    if (VarLstName.isEmpty()) {
        return;
    }
    // Collected first and written at the end, because AddSetStr writes lines of its own that must
    // not land inside the open list.
    QStringList elements;
    for (qsizetype i = 0; i < LstStr.size(); ++i) {
        if (LstStr[i].size() > MaxLispStringLength) {
            // Numbered by the place in the list, from 1: a long third string of L goes to L_3, and
            // its pieces to L_3_1, L_3_2 and so on.
            const QString name = VarLstName + u'_' + QString::number(i + 1);
            AddSetStr(name, LstStr[i], UsedToSaveLdata);
            elements.append(name);
        } else {
            elements.append(Quoted(LstStr[i], UsedToSaveLdata));
        }
    }
    AddNilOrList(VarLstName, elements);
}

void TLspContainer::AddMakeLstPt(const QString& VarLstName, const TPoint2DArray& APntLst,
                                 int NrZec) {
    if (VarLstName.isEmpty()) {
        return;
    }
    QStringList elements;
    for (const Point2DRec& p : APntLst) {
        // A point is a quoted constant, as its two numbers need no evaluation.
        elements.append(QStringLiteral(" '(") + LspReal(p.X, NrZec) + u' ' + LspReal(p.Y, NrZec) +
                        u')');
    }
    AddNilOrList(VarLstName, elements);
}

void TLspContainer::AddMakeLstDbl(const QString& VarLstName, const TExtendedArray& ADblLst,
                                  int NrZec) {
    if (VarLstName.isEmpty()) {
        return;
    }
    QStringList elements;
    for (const double value : ADblLst) {
        elements.append(LspReal(value, NrZec));
    }
    AddNilOrList(VarLstName, elements);
}

void TLspContainer::AddMakeLstInt(const QString& VarLstName, const TIntegerArray& AIntLst) {
    if (VarLstName.isEmpty()) {
        return;
    }
    QStringList elements;
    for (const qint32 value : AIntLst) {
        elements.append(QString::number(value));
    }
    AddNilOrList(VarLstName, elements);
}

void TLspContainer::AddMakeLstBool(const QString& VarLstName, const TBoolArray& ABoolLst) {
    if (VarLstName.isEmpty()) {
        return;
    }
    QStringList elements;
    for (const bool value : ABoolLst) {
        elements.append(LspBoolText[value]);
    }
    AddNilOrList(VarLstName, elements);
}

// The grid is held by columns and written by rows. The first column sets the number of rows: a
// shorter column is filled up with empty strings, and cells of a longer one beyond that number are
// left out. Columns (A B) and (C) give the rows (A C) and (B "").
void TLspContainer::AddMakeGridStrRows(const QString& VarLstName, const TStringsGrid& GridStr,
                                       bool UsedToSaveLdata) {
    if (VarLstName.isEmpty()) {
        return;
    }
    if (GridStr.isEmpty()) {
        AppendLine(QStringLiteral("(setq ") + VarLstName + QStringLiteral(" nil)"));
        return;
    }
    AppendLine(QStringLiteral("(setq ") + VarLstName + QStringLiteral(" (list "));
    for (qsizetype r = 0; r < GridStr[0].size(); ++r) {
        AppendLine(QStringLiteral("(list"));
        for (const TStringsArray& cells : GridStr) {
            AppendLine(Quoted(cells.value(r), UsedToSaveLdata));
        }
        AppendLine(QStringLiteral(")"));
    }
    AppendLine(QStringLiteral("))"));
}

// Each line, split at ChDesp, is one column of the grid, so a LISP row takes the cells of the same
// place from all lines: "a;b" and "c;d" split at ";" give (a c) and (b d).
void TLspContainer::AddMakeGridStrRows(const QString& VarLstName, const QStringList& LstStr,
                                       QChar ChDesp, bool UsedToSaveLdata) {
    TStringsGrid grid;
    for (const QString& line : LstStr) {
        TStringsArray cells;
        SplitDelimitedLine(line, ChDesp, cells);
        grid.append(cells);
    }
    AddMakeGridStrRows(VarLstName, grid, UsedToSaveLdata);
}

namespace {

// rows[i] is the number of rows merged from row i on; 1 or less means no merge. The range is
// written as column, first row and last row, counted from 1: rows 3, 0, 0, 1, 2, 0 give 1 to 3 and
// 5 to 6.
void AppendMergedRanges(int indexCol, const TIntegerArray& rows, QStringList& elements) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] > 1) {
            elements.append(
                QStringLiteral("(list %1 %2 %3)").arg(indexCol).arg(i + 1).arg(i + rows[i]));
        }
    }
}

} // namespace

void TLspContainer::AddMakeLstMrgCol(const QString& VarLstName, int IndexCol,
                                     const TIntegerArray& ALstRows) {
    if (VarLstName.isEmpty()) {
        return;
    }
    QStringList elements;
    AppendMergedRanges(IndexCol, ALstRows, elements);
    AddNilOrList(VarLstName, elements);
}

void TLspContainer::AddMakeLstMrgCol(const QString& VarLstName, const TIntegerArray& IndexCol,
                                     const QList<TIntegerArray>& ALstRows) {
    if (VarLstName.isEmpty()) {
        return;
    }
    QStringList elements;
    // A column without its rows, or rows without a column, is left out. All columns share one flat
    // list.
    const qsizetype columns = std::min(IndexCol.size(), ALstRows.size());
    for (qsizetype c = 0; c < columns; ++c) {
        AppendMergedRanges(IndexCol[c], ALstRows[c], elements);
    }
    AddNilOrList(VarLstName, elements);
}

// Starts a list that AddStrToLstStrings extends string by string and DoneLstStrings writes. The
// setq of the list is kept back in FStrVarLst, while the variables it names go out at once.
void TLspContainer::InitLstStrings(const QString& LstVarName, const QString& PrefixStr,
                                   int MaxLenStr) {
    FStrVarLst = QStringLiteral("(setq ") + LstVarName + QStringLiteral(" (list ");
    FStrPrefix = PrefixStr.left(16);
    FPozStrVar = 0;
    // At least 1, or CutPieces would not advance. The value stays after the list is done and also
    // sets the pieces of a later AddSetStr.
    FMaxLenStr = std::max(MaxLenStr, 1);
}

// Each string takes the next number after the prefix. With prefix S and an FMaxLenStr of 500, a
// short first string and a second of 1200 characters give S1 (strcat S2_1 S2_2), the pieces being
// 500 and 700 long.
void TLspContainer::AddStrToLstStrings(const QString& StrValue, bool UsedToSaveLdata) {
    const QString name = FStrPrefix + QString::number(++FPozStrVar);
    if (StrValue.size() <= FMaxLenStr) {
        AddSetStr(name, StrValue, UsedToSaveLdata);
        FStrVarLst += name + u' ';
        return;
    }
    FStrVarLst += QStringLiteral("(strcat");
    int k = 1;
    // From FMaxLenStr up to 1024 characters there is just one piece, and strcat gets a single
    // name.
    for (const QString& piece : CutPieces(StrValue, FMaxLenStr)) {
        const QString pieceName = name + u'_' + QString::number(k++);
        AddSetStr(pieceName, piece, UsedToSaveLdata);
        FStrVarLst += u' ' + pieceName;
    }
    FStrVarLst += QStringLiteral(") ");
}

// Call it once after the last string, when all variables are set. Trims the space left after the
// last name and closes both list and setq; without strings the result is an empty list, which is
// nil.
void TLspContainer::DoneLstStrings() {
    AppendLine(TrimSpaces(FStrVarLst) + QStringLiteral("))"));
}

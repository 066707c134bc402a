/*
 * Compares, swaps and scales the values a string grid works with, keeping nothing between calls
 * except one list separator in a function static. The comparison for a column sort only reads the
 * grid, while the exchange moves a cell's text together with its object. The natural order walks
 * two strings with separate indices, hands digit runs to a comparison by value and ends in an
 * ordinal comparison, so only identical strings give 0.
 */
#include "GridUnitRoutines.h"

#include "MulDiv.h"
#include "XStringGridCore.h"

#include <QLocale>

#include <utility>

TGridRect MakeGridRect(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                       std::int32_t ABottom) {
    return TGridRect{ALeft, ATop, ARight, ABottom};
}

bool GridRectEquals(const TGridRect& A, const TGridRect& B) {
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

bool GridRectIsCell(const TGridRect& R) {
    return R.Left == R.Right && R.Top == R.Bottom;
}

// 20 at 144 PPI gives 30. Rounding means a round trip need not return the start: 1 at 24 PPI
// becomes 0 and stays 0 on the way back.
std::int32_t GridScaleToPPI(std::int32_t Value, std::int32_t PPI) {
    return MulDiv(Value, PPI, 96);
}

std::int32_t GridScaleFromPPI(std::int32_t Value, std::int32_t PPI) {
    return MulDiv(Value, 96, PPI);
}

int CompareColumnCells(const TXStringGridCore& Grid, int ACol, int ARow1, int ARow2) {
    const QString& Text1 = Grid.Cells(ACol, ARow1);
    const QString& Text2 = Grid.Cells(ACol, ARow2);
    // Tested before the emptiness checks, so two empty cells also compare by row, and below this
    // point at most one text is empty.
    if (Text1 == Text2)
        return ARow1 - ARow2;
    if (Text1.isEmpty())
        return 1;
    if (Text2.isEmpty())
        return -1;
    return Text1.compare(Text2) < 0 ? -1 : 1;
}

void SwapColumnCells(TXStringGridCore& Grid, int ACol, int ARow1, int ARow2) {
    // Copied first because the writes below replace the contents of this cell.
    QString Text1 = Grid.Cells(ACol, ARow1);
    const TCellObject Object1 = Grid.Objects(ACol, ARow1);
    Grid.SetCells(ACol, ARow1, Grid.Cells(ACol, ARow2));
    Grid.SetObjects(ACol, ARow1, Grid.Objects(ACol, ARow2));
    Grid.SetCells(ACol, ARow2, std::move(Text1));
    Grid.SetObjects(ACol, ARow2, Object1);
}

namespace {

// The end of the run of digits starting at Pos.
qsizetype DigitRunEnd(const QString& Text, qsizetype Pos) {
    while (Pos < Text.size() && Text[Pos].isDigit())
        ++Pos;
    return Pos;
}

// Two runs of digits by value: leading zeros dropped, then the longer run is
// the larger number, then digit by digit.
int CompareDigitRuns(QStringView A, QStringView B) {
    // The last digit stays, so "000" becomes "0" and not an empty run.
    while (A.size() > 1 && A.front() == u'0')
        A = A.mid(1);
    while (B.size() > 1 && B.front() == u'0')
        B = B.mid(1);
    // No integer is built, so a long run cannot overflow.
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (A[i].digitValue() != B[i].digitValue())
            return A[i].digitValue() < B[i].digitValue() ? -1 : 1;
    return 0;
}

} // namespace

int CompareTextLogical(const QString& A, const QString& B) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < A.size() && j < B.size()) {
        if (A[i].isDigit() && B[j].isDigit()) {
            const qsizetype EndA = DigitRunEnd(A, i);
            const qsizetype EndB = DigitRunEnd(B, j);
            const int Result = CompareDigitRuns(QStringView(A).sliced(i, EndA - i),
                                                QStringView(B).sliced(j, EndB - j));
            if (Result != 0)
                return Result;
            // Equal runs can differ in length, as "007" and "7" do, so each index moves to the end
            // of its own run.
            i = EndA;
            j = EndB;
            continue;
        }
        const QChar FoldedA = A[i].toCaseFolded();
        const QChar FoldedB = B[j].toCaseFolded();
        if (FoldedA != FoldedB)
            return FoldedA < FoldedB ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < A.size() || j < B.size())
        return i < A.size() ? 1 : -1;
    // Texts that differ only in case or leading zeros get here: "a01" comes before "a1" because
    // "0" is below "1".
    const int Ordinal = A.compare(B);
    return Ordinal == 0 ? 0 : (Ordinal < 0 ? -1 : 1);
}

int CompareListLogical(const QStringList& List, int Index1, int Index2) {
    const auto Entry = [&List](int Index) {
        return Index >= 0 && Index < List.size() ? List[Index] : QString();
    };
    return CompareTextLogical(Entry(Index1), Entry(Index2));
}

QChar ListSeparatorOfLocale(const QLocale& Locale) {
    return Locale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

QChar GridListSeparator() {
    static const QChar Captured = ListSeparatorOfLocale(QLocale());
    return Captured;
}

// Search and replace of cell texts, row lookups and duplicate checks.
#include "CellEditor.h"
#include "GridUndoRecorder.h"
#include "UtilCompText.h"
#include "XStringGridCore.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

// The text as a search compares it: folded to ASCII, upper-cased.
QString SearchForm(const QString& Text, bool OnlyAscii, bool CaseSensitive) {
    const QString Folded = OnlyAscii ? QString::fromLatin1(FoldToAscii(Text)) : Text;
    return CaseSensitive ? Folded : Folded.toUpper();
}

// Where a match lies in a cell: nowhere, in the formatted text only, or in
// the raw text at a position.
struct TCellMatch {
    bool Found = false;
    qsizetype RawPos = -1;
};

// The next cell of the area, row by row; Wrapped tells a pass from the bottom
// row back to the top row.
QPoint NextCell(const TGridRect& Area, QPoint Cell, bool& Wrapped) {
    if (Cell.x() < Area.Right)
        return QPoint(Cell.x() + 1, Cell.y());
    if (Cell.y() < Area.Bottom)
        return QPoint(Area.Left, Cell.y() + 1);
    Wrapped = true;
    return QPoint(Area.Left, Area.Top);
}

// The occurrences of Find in Text (non-overlapping, from the left), the first
// only unless All, replaced; their number in Count.
QString ReplaceOccurrences(const QString& Text, const QString& Find, const QString& Replace,
                           Qt::CaseSensitivity Case, bool All, int& Count) {
    QString Result;
    Count = 0;
    qsizetype From = 0;
    for (qsizetype Pos = Text.indexOf(Find, 0, Case); Pos >= 0;
         Pos = Text.indexOf(Find, From, Case)) {
        Result += QStringView(Text).sliced(From, Pos - From);
        Result += Replace;
        From = Pos + Find.size();
        ++Count;
        if (!All)
            break;
    }
    Result += QStringView(Text).sliced(From);
    return Result;
}

int CountOccurrences(const QString& Text, const QString& Find, Qt::CaseSensitivity Case) {
    int Count = 0;
    for (qsizetype Pos = Text.indexOf(Find, 0, Case); Pos >= 0;
         Pos = Text.indexOf(Find, Pos + Find.size(), Case))
        ++Count;
    return Count;
}

// The area a search visits: the selection when asked and more than one cell
// is selected, else the white rectangle.
TGridRect SearchArea(const TXStringGridCore& Grid, bool InSelection) {
    const TGridRect Sel = Grid.SelRect();
    return InSelection && !GridRectIsCell(Sel) ? Sel : Grid.GetWhiteRect();
}

TCellMatch MatchCell(const TXStringGridCore& Grid, int ACol, int ARow, const QString& Find,
                     bool OnlyAscii, bool CaseSensitive) {
    const QString Formated =
        SearchForm(Grid.GetFormatedCells(ACol, ARow), OnlyAscii, CaseSensitive);
    if (Formated == Find)
        return {true, -1};
    const QString Raw = SearchForm(Grid.Cells(ACol, ARow), OnlyAscii, CaseSensitive);
    if (Raw == Find)
        return {true, 0};
    if (const qsizetype Pos = Raw.indexOf(Find); Pos >= 0)
        return {true, Pos};
    return {Formated.contains(Find), -1};
}

} // namespace

bool TXStringGridCore::FindText(const QString& TextToFind, bool& HasTextInside, bool OnlyAscii,
                                bool CaseSensitive, bool FindNext, bool SelectText,
                                bool StartFromFirstPos, bool InSelection) {
    HasTextInside = false;
    if (OnEndEditing)
        OnEndEditing();
    const QString Find = SearchForm(TextToFind, OnlyAscii, CaseSensitive);
    const TGridRect Area = SearchArea(*this, InSelection);
    const bool InSelectionArea = InSelection && !GridRectIsCell(SelRect());
    QPoint Start(Area.Left, Area.Top);
    if (!StartFromFirstPos && !InSelectionArea)
        Start = QPoint(std::clamp(FCol, Area.Left, Area.Right),
                       std::clamp(FRow, Area.Top, Area.Bottom));
    bool Wrapped = false;
    if (FindNext) {
        if (Start == QPoint(Area.Right, Area.Bottom))
            Wrapped = true;
        else
            Start = NextCell(Area, Start, Wrapped);
    }
    QPoint Cell = Start;
    do {
        const TCellMatch Match =
            MatchCell(*this, Cell.x(), Cell.y(), Find, OnlyAscii, CaseSensitive);
        if (Match.Found) {
            HasTextInside = true;
            if (Wrapped)
                return false;
            if (SelectText) {
                FocusCell(Cell.x(), Cell.y());
                const TXStringColumnItem& Column = FColumns.Items(Cell.x());
                if (Match.RawPos >= 0 && Column.Editor() != nullptr && !Column.HasImages() &&
                    OnEditFoundText)
                    OnEditFoundText(Cell.x(), Cell.y(), static_cast<int>(Match.RawPos),
                                    static_cast<int>(TextToFind.size()));
            }
            return true;
        }
        Cell = NextCell(Area, Cell, Wrapped);
    } while (Cell != Start);
    return false;
}

bool TXStringGridCore::FindTextInAllCeels(const QString& TextToFind, bool OnlyAscii,
                                          bool CaseSensitive, bool InSelection, bool OnlyFormated,
                                          int& CountFinded, TGridCoordArray& CellList) {
    CountFinded = 0;
    if (OnEndEditing)
        OnEndEditing();
    const QString Find = SearchForm(TextToFind, OnlyAscii, CaseSensitive);
    const TGridRect Area = SearchArea(*this, InSelection);
    bool Found = false;
    for (int Row = Area.Top; Row <= Area.Bottom; ++Row)
        for (int Col = Area.Left; Col <= Area.Right; ++Col) {
            const QString Formated =
                SearchForm(GetFormatedCells(Col, Row), OnlyAscii, CaseSensitive);
            const QString Raw =
                OnlyFormated ? Formated : SearchForm(Cells(Col, Row), OnlyAscii, CaseSensitive);
            int Count = 0;
            if (Raw == Find || Formated == Find)
                Count = 1;
            else if (Raw.contains(Find))
                Count = CountSubText(Find, Raw);
            else if (Formated.contains(Find))
                Count = CountSubText(Find, Formated);
            if (Count == 0)
                continue;
            if (!Found)
                CellList.clear();
            Found = true;
            CountFinded += Count;
            CellList.push_back(QPoint(Col, Row));
        }
    return Found;
}

bool TXStringGridCore::ReplaceTextInCell(int ICol, int IRow, const QString& TextToFind,
                                         const QString& TextForReplace, bool CaseSensitive,
                                         bool ReplaceAll, int& CountReplace) {
    if (ColumnLocked(ICol) || !FCells.IsCell(ICol, IRow) || TextToFind.isEmpty())
        return false;
    const Qt::CaseSensitivity Case = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString Old = Cells(ICol, IRow);
    const QString Formated = GetFormatedCells(ICol, IRow);
    // What the user sees is replaced when the text occurs there.
    const bool InFormated = Formated.contains(TextToFind, Case);
    if (!InFormated) {
        if (!Old.contains(TextToFind, Case))
            return false;
        if (OnEndEditing)
            OnEndEditing();
    }
    int Count = 0;
    QString New = ReplaceOccurrences(InFormated ? Formated : Old, TextToFind, TextForReplace, Case,
                                     ReplaceAll, Count);
    const int Occurrences = CountOccurrences(InFormated ? Formated : Old, TextToFind, Case);
    FCells.Text(ICol, IRow) = New;
    if (!ReplaceAll)
        FocusCell(ICol, IRow);
    ReplacedTextCells.push_back(QPoint(ICol, IRow));
    if (RecorderActive())
        FSGUndoRedo->CellChanged(ICol, IRow, Old, New);
    CountReplace = ReplaceAll ? Occurrences : (Occurrences > 1 ? 1 : 0);
    if (!ReplaceAll && OnEndReplaceText)
        OnEndReplaceText(TGridCoordArray{QPoint(ICol, IRow)});
    return true;
}

bool TXStringGridCore::ReplaceTextInAllCells(const QString& TextToFind,
                                             const QString& TextForReplace, bool CaseSensitive,
                                             bool InSelection, int& CountReplace) {
    CountReplace = 0;
    ReplacedTextCells.clear();
    if (IsEmpty() || TextToFind.isEmpty())
        return true;
    if (OnEndEditing)
        OnEndEditing();
    const TGridRect Area = SearchArea(*this, InSelection);
    bool Result = false;
    QPoint Last;
    InRecordBracket(true, [&] {
        for (int Row = Area.Top; Row <= Area.Bottom; ++Row)
            for (int Col = Area.Left; Col <= Area.Right; ++Col) {
                int Count = 0;
                if (!ReplaceTextInCell(Col, Row, TextToFind, TextForReplace, CaseSensitive, true,
                                       Count))
                    continue;
                CountReplace += Count;
                Last = QPoint(Col, Row);
                Result = true;
            }
    });
    if (Result) {
        FocusCell(Last.x(), Last.y());
        if (OnEndReplaceText)
            OnEndReplaceText(ReplacedTextCells);
    }
    ReplacedTextCells.clear();
    return Result;
}

int TXStringGridCore::FindRowPosFromCol(const QString& CellText, int ACol, int FromRow,
                                        int ToRow) const {
    if (!IsWhiteColumn(ACol))
        return -1;
    for (int Row = std::max(FromRow, 0); Row <= std::min(ToRow, RowCount() - 1); ++Row)
        if (FCells.Text(ACol, Row) == CellText)
            return Row;
    return -1;
}

int TXStringGridCore::FindRowPosFromCol(const QString& CellText, int ACol) const {
    return FindRowPosFromCol(CellText, ACol, FFixedRows, RowCount() - 1);
}

int TXStringGridCore::FindRowPosFromCol(TCellObject IntObj, int ACol, int FromRow,
                                        int ToRow) const {
    if (!IsWhiteColumn(ACol))
        return -1;
    for (int Row = std::max(FromRow, 0); Row <= std::min(ToRow, RowCount() - 1); ++Row)
        if (FCells.Object(ACol, Row) != NoCellObject && FCells.Object(ACol, Row) == IntObj)
            return Row;
    return -1;
}

int TXStringGridCore::FindRowPosFromCol(TCellObject IntObj, int ACol) const {
    return FindRowPosFromCol(IntObj, ACol, FFixedRows, RowCount() - 1);
}

namespace {

using TGridProgress = std::function<void(const TXStringGridCore&)>;

// The pairs of data rows from FromRow to ToRow of column ACol with equal
// texts, as comparing each row with every later one finds them (ordered by
// the first row, then the second), up to Limit pairs. Rows whose text is
// empty or avoided take no part; Progress hears of every row compared.
bool FindEqualPairs(const TXStringGridCore& Grid, const TGridProgress& Progress, bool UpCase,
                    bool CheckFormated, int ACol, int FromRow, int ToRow,
                    const QStringList& LstAvoidStr, std::size_t Limit, std::vector<int>& RowsFrom,
                    std::vector<int>& RowsTo) {
    if (Grid.ColIsEmpty(ACol) || FromRow < 0 || FromRow >= ToRow || ToRow >= Grid.RowCount())
        return false;
    QStringList Texts;
    Grid.GetColArray(ACol, 0, Grid.RowCount() - 1, UpCase, CheckFormated, Texts);
    // The rows of each text in order, and each row's place in its list: the
    // pairs of a row are the later rows of its list.
    QHash<QString, std::vector<int>> RowsOfText;
    for (int Row = FromRow; Row <= ToRow; ++Row)
        if (!Texts[Row].isEmpty() && !LstAvoidStr.contains(Texts[Row]))
            RowsOfText[Texts[Row]].push_back(Row);
    std::vector<std::pair<const std::vector<int>*, std::size_t>> Place(
        static_cast<std::size_t>(ToRow - FromRow + 1));
    for (const std::vector<int>& Rows : std::as_const(RowsOfText))
        for (std::size_t i = 0; i < Rows.size(); ++i)
            Place[static_cast<std::size_t>(Rows[i] - FromRow)] = {&Rows, i};
    for (int Row = FromRow; Row < ToRow && RowsFrom.size() < Limit; ++Row) {
        if (Progress)
            Progress(Grid);
        const auto [Rows, Index] = Place[static_cast<std::size_t>(Row - FromRow)];
        for (std::size_t j = Index + 1;
             Rows != nullptr && j < Rows->size() && RowsFrom.size() < Limit; ++j) {
            RowsFrom.push_back(Row);
            RowsTo.push_back((*Rows)[j]);
        }
    }
    return !RowsFrom.empty();
}

} // namespace

bool TXStringGridCore::CheckMultipleValuesOnCol(const TGridProgress& AOnProgress, bool UpCase,
                                                bool CheckFormated, int ACol, int FromRow,
                                                int ToRow, const QStringList& LstAvoidStr,
                                                std::vector<int>& LstRowsFrom,
                                                std::vector<int>& LstRowsTo) const {
    LstRowsFrom.clear();
    LstRowsTo.clear();
    return FindEqualPairs(*this, AOnProgress, UpCase, CheckFormated, ACol, FromRow, ToRow,
                          LstAvoidStr, MaxDuplicatePairs, LstRowsFrom, LstRowsTo);
}

bool TXStringGridCore::CheckMultipleValuesOnCol(const TGridProgress& AOnProgress, bool UpCase,
                                                bool CheckFormated, int ACol, int FromRow,
                                                int ToRow, const QStringList& LstAvoidStr,
                                                int& OutRowFrom, int& OutRowTo) const {
    std::vector<int> RowsFrom;
    std::vector<int> RowsTo;
    const bool Found = FindEqualPairs(*this, AOnProgress, UpCase, CheckFormated, ACol, FromRow,
                                      ToRow, LstAvoidStr, 1, RowsFrom, RowsTo);
    OutRowFrom = Found ? RowsFrom.front() : -1;
    OutRowTo = Found ? RowsTo.front() : -1;
    return Found;
}

bool TXStringGridCore::SameValueOnCol(bool UpCase, bool CheckFormated, int ACol, int FromRow,
                                      int ToRow, const QString& Value) const {
    if (ColIsEmpty(ACol) || FromRow >= ToRow)
        return false;
    const QString Expected = UpCase ? Value.toUpper() : Value;
    for (int Row = FromRow; Row <= ToRow; ++Row) {
        const QString Text = CheckFormated ? GetFormatedCells(ACol, Row) : Cells(ACol, Row);
        if ((UpCase ? Text.toUpper() : Text) != Expected)
            return false;
    }
    return true;
}

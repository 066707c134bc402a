/*
 * Implements the columns of the grid: each item holds its own look, editor and images, but reads
 * and writes its caption, width and cells in the grid by FIndex. TXStringColumns owns the items
 * and must keep each FIndex equal to the item's place, which is why its moves and swaps end in
 * Renumber. Font colours exist twice, as saved and as shown; SetEnabled derives the shown one from
 * the saved one or from grey.
 */
#include "GridColumns.h"

#include "CellEditor.h"
#include "GridCellStore.h"
#include "GridColors.h"
#include "GridUnitRoutines.h"
#include "UtilCompSplit.h"
#include "XStringGridCore.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

// Takes its look from the grid as it is now. The four flags record whether the grid's colours
// equalled the system ones at that moment, and SetStyleColors later replaces just the colours
// whose flag is set.
TXStringColumnItem::TXStringColumnItem(TXStringColumns& Collection)
    : FCollection(Collection), FId(Collection.FNextId++) {
    const TXStringGridCore& Owner = Collection.Owner();
    FHeaderUseInitialBtnFaceColor = Owner.FixedColor() == GridColorBtnFace();
    FHeaderUseInitialWindowTextColor = Owner.FontColor() == GridColorWindowText();
    FUseInitialWindowsColor = Owner.Color() == GridColorWindow();
    FUseInitialWindowTextColor = Owner.FontColor() == GridColorWindowText();
    FXclGrayText = GridColorGrayText();
    FHeaderColor = Owner.FixedColor();
    FHeaderFont = Owner.Font();
    FHeaderFontColor = Owner.FontColor();
    FColor = Owner.Color();
    FFont = Owner.Font();
    FFontColor = Owner.FontColor();
    FSavedHeaderFontColor = FHeaderFontColor;
    FSavedFontColor = FFontColor;
}

// The editor is not owned: it is detached so that it does not stay bound through a column that is
// gone, but it is not deleted.
TXStringColumnItem::~TXStringColumnItem() {
    if (FEditor != nullptr)
        FEditor->DetachFromGrid();
}

TXStringGridCore& TXStringColumnItem::Grid() const {
    return FCollection.Owner();
}

int TXStringColumnItem::OriginalIndex() const {
    return FId - Grid().ColCount();
}

QString TXStringColumnItem::Caption() const {
    return Grid().Cells(FIndex, 0);
}

void TXStringColumnItem::SetCaption(const QString& Value) {
    QString Text = Value;
    // The form with a leading space goes first, so the space vanishes with the break. In the other
    // order, "Unit \nprice" would keep a space at the end of its first line.
    Text.replace(QStringLiteral(" \\n"), QStringLiteral("\r\n"));
    Text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    Grid().SetCells(FIndex, 0, Text);
}

int TXStringColumnItem::Width() const {
    return Grid().ColWidths(FIndex);
}

void TXStringColumnItem::SetWidth(int Value) {
    Grid().SetColWidths(FIndex, Value);
}

void TXStringColumnItem::SetHeaderColor(const QColor& Value) {
    FHeaderColor = Value;
}

void TXStringColumnItem::SetColor(const QColor& Value) {
    FColor = Value;
}

void TXStringColumnItem::SetHeaderAlignment(Qt::Alignment Value) {
    FHeaderAlignment = Value;
}

void TXStringColumnItem::SetAlignment(Qt::Alignment Value) {
    FAlignment = Value;
}

void TXStringColumnItem::SetHeaderFont(const QFont& Font, const QColor& FontColor) {
    FHeaderFont = Font;
    FHeaderFontColor = FontColor;
    // A disabled column leaves its saved colour alone, so the colour given here shows only until
    // the next SetEnabled recomputes it.
    if (FEnabled)
        FSavedHeaderFontColor = FontColor;
}

void TXStringColumnItem::SetFont(const QFont& Font, const QColor& FontColor) {
    FFont = Font;
    FFontColor = FontColor;
    if (FEnabled)
        FSavedFontColor = FontColor;
}

void TXStringColumnItem::CopySavedFontColors(const TXStringColumnItem& Source) {
    FSavedHeaderFontColor = Source.FSavedHeaderFontColor;
    FSavedFontColor = Source.FSavedFontColor;
}

void TXStringColumnItem::SetStyleColors(bool IsFixed, const TGridStyleColors& Style) {
    FXclGrayText = Style.GrayText;
    if (FHeaderUseInitialBtnFaceColor)
        FHeaderColor = Style.BtnFace;
    if (FUseInitialWindowsColor)
        FColor = Style.Grid;
    // Style colours go to the saved fields, not the shown ones, so a disabled column stays grey.
    // The header takes the button text colour whenever the style asks for it, the cells below only
    // in a fixed column.
    if (FHeaderUseInitialWindowTextColor)
        FSavedHeaderFontColor =
            Style.ButtonTextOnFixedCells ? Style.ButtonText : Style.GridItemText;
    if (FUseInitialWindowTextColor)
        FSavedFontColor =
            IsFixed && Style.ButtonTextOnFixedCells ? Style.ButtonText : Style.GridItemText;
    // Called with the unchanged state to derive the shown font colours from the saved ones and the
    // new grey.
    SetEnabled(FEnabled);
}

void TXStringColumnItem::SetEnabled(bool Value) {
    FEnabled = Value;
    FHeaderFontColor = Value ? FSavedHeaderFontColor : FXclGrayText;
    FFontColor = Value ? FSavedFontColor : FXclGrayText;
}

// The four margin pairs work alike: the setter scales to the grid's PPI, the getter scales back.
int TXStringColumnItem::SpaceLeft() const {
    return GridScaleFromPPI(FSpaceLeft, Grid().PPI());
}
void TXStringColumnItem::SetSpaceLeft(int Value) {
    FSpaceLeft = GridScaleToPPI(Value, Grid().PPI());
}
int TXStringColumnItem::SpaceRight() const {
    return GridScaleFromPPI(FSpaceRight, Grid().PPI());
}
void TXStringColumnItem::SetSpaceRight(int Value) {
    FSpaceRight = GridScaleToPPI(Value, Grid().PPI());
}
int TXStringColumnItem::HeaderSpaceLeft() const {
    return GridScaleFromPPI(FHeaderSpaceLeft, Grid().PPI());
}
void TXStringColumnItem::SetHeaderSpaceLeft(int Value) {
    FHeaderSpaceLeft = GridScaleToPPI(Value, Grid().PPI());
}
int TXStringColumnItem::HeaderSpaceRight() const {
    return GridScaleFromPPI(FHeaderSpaceRight, Grid().PPI());
}
void TXStringColumnItem::SetHeaderSpaceRight(int Value) {
    FHeaderSpaceRight = GridScaleToPPI(Value, Grid().PPI());
}

void TXStringColumnItem::SetDrawTextCol(bool Value) {
    FDrawTextCol = Value;
}

void TXStringColumnItem::SetEditor(TCellEditor* Value) {
    // Setting the same editor again must stop here; otherwise it would be attached and then
    // detached as the old one, ending up unbound.
    if (Value == FEditor)
        return;
    if (Value != nullptr)
        Value->AttachToGrid(&Grid());
    if (FEditor != nullptr)
        FEditor->DetachFromGrid();
    FEditor = Value;
}

void TXStringColumnItem::SetImages(const TGridImageList* Value) {
    FImages = Value;
}

void TXStringColumnItem::SetLockedForChanges(bool Value) {
    FLockedForChanges = Value || (Grid().NumberingForCol() == FIndex);
}

bool TXStringColumnItem::HasImages() const {
    return FImages != nullptr && FImages->Count() > 0;
}

QString TXStringColumnItem::GetNextImageString(const QString& S) const {
    if (!HasImages() || FImagesStrings.isEmpty())
        return S;
    const auto Count = FImagesStrings.size();
    qsizetype Next = 0;
    // An empty text starts at the first entry. It is not looked up, because the list may itself
    // hold empty entries.
    if (!S.isEmpty()) {
        const qsizetype Found = FImagesStrings.indexOf(S);
        if (Found < 0)
            return S;
        Next = (Found + 1) % Count;
    }
    // Next is below Count, so this makes more than Count steps and visits every entry at least
    // once. With {"A", "", "B"}, "A" gives Next = 1, skips the empty entry and returns "B"; "B"
    // wraps round to "A". If all entries are empty, the loop ends and S comes back.
    for (qsizetype Step = 0; Step < 2 * Count - Next; ++Step) {
        const QString& Entry = FImagesStrings[(Next + Step) % Count];
        if (!Entry.isEmpty())
            return Entry;
    }
    return S;
}

// Images take precedence over the editor's items. With two items, a text that matches neither
// yields the first one.
QString TXStringColumnItem::GetNextValue(const QString& S) const {
    if (HasImages())
        return GetNextImageString(S);
    const QStringList* Items = FEditor != nullptr ? FEditor->DropDownItems() : nullptr;
    if (Items == nullptr || Items->size() != 2)
        return QString();
    return S == Items->at(0) ? Items->at(1) : Items->at(0);
}

// Measures the caption in the header font and the data cells in the cell font, then sets the width
// from the widest. A caption with its own line breaks is split at them, and HeaderLines is then
// ignored.
void TXStringColumnItem::AutoFitToContents(int HeaderLines) {
    const TXStringGridCore& Owner = Grid();
    const TGridTextMeasurer& Measurer = Owner.Measurer();
    const int PPI = Owner.PPI();
    const auto WidestOf = [&](const QStringList& Lines, const QFont& Font) {
        int Widest = 0;
        for (const QString& Line : Lines)
            Widest = std::max(Widest, Measurer.TextWidth(Line, Font, PPI));
        return Widest;
    };
    const QString Text = Caption();
    QStringList HeaderParts;
    if (Text.contains(u'\n') || Text.contains(u'\r')) {
        // CRLF is joined into one character first, since the pattern would otherwise split it
        // twice and yield an extra empty part.
        HeaderParts = QString(Text)
                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                          .split(QRegularExpression(QStringLiteral("[\r\n]")));
    } else if (HeaderLines == 2) {
        QString Line1, Line2;
        SplitTextInTwo(Text, Line1, Line2);
        HeaderParts = {Line1, Line2};
    } else if (HeaderLines == 3) {
        QString Line1, Line2, Line3;
        SplitTextInThree(Text, Line1, Line2, Line3);
        HeaderParts = {Line1, Line2, Line3};
    } else {
        HeaderParts = {Text};
    }
    int Widest = WidestOf(HeaderParts, FHeaderFont);
    for (int Row = Owner.FixedRows(); Row < Owner.RowCount(); ++Row) {
        const QString& Cell = Owner.Cells(FIndex, Row);
        // Both the stored and the formatted text are measured, so the column is wide enough for
        // either.
        if (!Cell.isEmpty())
            Widest = std::max(Widest, WidestOf({Cell, Owner.GetFormatedCells(FIndex, Row)}, FFont));
    }
    // The limits apply to the text alone and the 8 is added afterwards, so at 96 PPI the width
    // runs from 28 to 2048; a text 100 wide gives 108.
    Widest = std::clamp(Widest, GridScaleToPPI(20, PPI), GridScaleToPPI(2040, PPI));
    SetWidth(GridScaleToPPI(8, PPI) + Widest);
}

// A grid with no rows to look at counts as empty.
bool TXStringColumnItem::IsEmpty(bool CheckFixedRows) const {
    const TXStringGridCore& Owner = Grid();
    for (int Row = CheckFixedRows ? 0 : Owner.FixedRows(); Row < Owner.RowCount(); ++Row)
        if (!Owner.Cells(FIndex, Row).isEmpty())
            return false;
    return true;
}

// The comparison is case-sensitive and uses the stored text, not the formatted one.
int TXStringColumnItem::FindRow(const QString& StrCell) const {
    const TXStringGridCore& Owner = Grid();
    for (int Row = Owner.FixedRows(); Row < Owner.RowCount(); ++Row)
        if (Owner.Cells(FIndex, Row) == StrCell)
            return Row;
    return -1;
}

void TXStringColumnItem::Assign(const TXStringColumnItem& Source) {
    if (&Source == this)
        return;
    FHeaderColor = Source.FHeaderColor;
    // Going through the setters also updates the saved colours if this column is enabled. The
    // source passes on the colour it shows, which is grey while it is disabled;
    // CopySavedFontColors carries the saved ones.
    SetHeaderFont(Source.FHeaderFont, Source.FHeaderFontColor);
    SetFont(Source.FFont, Source.FFontColor);
    FColor = Source.FColor;
    FAlignment = Source.FAlignment;
    FHeaderAlignment = Source.FHeaderAlignment;
    // Written straight to the cell, so a literal "\n" in the caption is not converted as
    // SetCaption would do.
    Grid().SetCells(FIndex, 0, Source.Caption());
}

void TXStringColumns::Assign(const TXStringColumns& Source) {
    // Stops at the shorter collection; further columns keep their look.
    for (int i = 0; i < std::min(Count(), Source.Count()); ++i)
        Items(i).Assign(Source.Items(i));
}

// The returned reference stays valid when more items are added or moved, because the vector holds
// pointers. Ids keep counting up and are not given out again after DeleteLast.
TXStringColumnItem& TXStringColumns::Add() {
    FItems.push_back(std::make_unique<TXStringColumnItem>(*this));
    FItems.back()->FIndex = Count() - 1;
    return *FItems.back();
}

// Removing at the end leaves the other indices right.
void TXStringColumns::DeleteLast() {
    if (!FItems.empty())
        FItems.pop_back();
}

// Takes its bounds in either order, both included: a move from 4 to 1 renumbers items 1 to 4.
void TXStringColumns::Renumber(int From, int To) {
    for (int i = std::min(From, To); i <= std::max(From, To); ++i)
        FItems[static_cast<std::size_t>(i)]->FIndex = i;
}

// Reorders the items only; the grid's cells and widths have to be moved to match, or captions and
// widths would belong to other items.
void TXStringColumns::Move(int FromIndex, int ToIndex) {
    MoveElement(FItems.begin(), FromIndex, ToIndex);
    Renumber(FromIndex, ToIndex);
}

void TXStringColumns::Exchange(int Index1, int Index2) {
    std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
    // Items between the two keep their places, so only the swapped ones get new indices.
    Renumber(Index1, Index1);
    Renumber(Index2, Index2);
}

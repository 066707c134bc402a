// Painting, fonts and column fitting of the data grid.
#include "XStringGrid.h"

#include "CellEditor.h"
#include "ControlPorts.h"
#include "FctStyle.h"
#include "GridColumns.h"
#include "GridLayout.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

// Painting works from the state of the moment: the scroll bars are brought up to date, the whole
// viewport is filled with the grid colour, the shown columns and rows are collected, and DrawCell
// runs for those that touch the region to repaint. The cost therefore follows the visible cells
// and not the row count.
void TXStringGrid::paintEvent(QPaintEvent* Event) {
    UpdateScrollBars();
    QPainter Painter(viewport());
    Painter.setClipRegion(Event->region());
    Painter.fillRect(viewport()->rect(), FCore.Color());
    const TGridRect Sel = FCore.SelRect();
    const int Width = viewport()->width();
    const int Height = viewport()->height();
    const int Line = FCore.GridLineWidth();
    std::vector<int> Cols;
    for (int Col = 0; Col < FCore.FixedCols(); ++Col)
        Cols.push_back(Col);
    // Scrolled columns start right of the frozen ones, at FLeftCol. The loop stops once X reaches
    // the viewport width, so the last column collected may be cut off by the right edge; the rows
    // below are collected in the same way from TopRow.
    int X = FixedWidth();
    for (int Col = FLeftCol; Col < FCore.ColCount() && X < Width; ++Col) {
        Cols.push_back(Col);
        X += FCore.ColWidths(Col) + Line;
    }
    std::vector<int> Rows;
    for (int Row = 0; Row < FCore.FixedRows(); ++Row)
        Rows.push_back(Row);
    int Y = FixedHeight();
    for (int Row = TopRow(); Row < FCore.RowCount() && Y < Height; ++Row) {
        Rows.push_back(Row);
        Y += FCore.RowHeights(Row) + Line;
    }
    int Top = 0;
    for (int Row : Rows) {
        int Left = 0;
        const int RowHeight = FCore.RowHeights(Row);
        for (int Col : Cols) {
            const QRect Rect(Left, Top, FCore.ColWidths(Col), RowHeight);
            Left += Rect.width() + Line;
            // The cell is widened by the line width for this test because DrawCell draws its frame
            // outside Rect. Without that, a repaint covering just a line would skip the cells that
            // draw it. Left has already moved on, so skipping a cell does not shift the next one.
            if (!Event->region().intersects(Rect.adjusted(-Line, -Line, Line, Line)))
                continue;
            unsigned State = 0;
            // Fixed cells take neither the selected nor the focused state, even when the selection
            // rectangle reaches them. The cursor cell counts as focused only while it lies inside
            // the selection rectangle.
            if (Row < FCore.FixedRows() || Col < FCore.FixedCols())
                State |= gdFixed;
            else if (Col >= Sel.Left && Col <= Sel.Right && Row >= Sel.Top && Row <= Sel.Bottom) {
                const bool Focused = Col == FCore.Col() && Row == FCore.Row();
                if (Focused)
                    State |= gdFocused;
                // The cursor cell loses its selected look in just one case: the grid has the focus
                // and goDrawFocusSelected is off. Without the focus it is painted like the rest of
                // the selection.
                if (!Focused || HasOption(goDrawFocusSelected) || !hasFocus())
                    State |= gdSelected;
            }
            DrawCell(Painter, Col, Row, Rect, static_cast<TGridDrawState>(State));
            if ((State & gdFocused) && hasFocus())
                DrawFocusFrame(Painter, Col, Row, Rect, State & gdSelected);
        }
        Top += RowHeight + Line;
    }
}

// Paints in layers: background, text, highlight overlay, image, and last the frame. With
// DefaultDrawing off, or for a column that has no column item, nothing is drawn, so the background
// filled by paintEvent stays.
void TXStringGrid::DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                            TGridDrawState State) {
    if (!DefaultDrawing || ACol >= FCore.Columns().Count())
        return;
    const TXStringColumnItem& Item = FCore.Columns().Items(ACol);
    const bool Header = ARow < FCore.FixedRows();
    const bool FixedCol = !Header && ACol < FCore.FixedCols();
    const TCellLook Look = CellLook(FCore, ACol, ARow, State & gdSelected, DrawingStyle);
    Painter.save();
    // The background has two possible painters. When Look.FillBack is false the style background
    // is drawn here, and DrawCellText is told not to cover it; otherwise DrawCellText fills the
    // cell.
    if (!Look.FillBack)
        DrawStyleBackground(Painter, Rect, Look.Back);
    // DrawCellText and its fill take brush, pen and font from the painter, so all three must be
    // set before it is called.
    Painter.setBrush(Look.Back);
    Painter.setPen(Look.Text);
    Painter.setFont(Header ? Item.HeaderFont() : Item.Font());
    const bool MultiLine = HasOptionEx(FCore.OptionsEx(), goExMultiLine);
    if (Header) {
        DrawCellText(Painter, ACol, ARow, Rect, Item.HeaderAlignment(), MultiLine, true,
                     Look.FillBack);
    } else {
        // Data rows wrap their text only when goExMultiLine is set and goExMultiLineOnlyForHeader
        // is not; header rows need just the first.
        DrawCellText(Painter, ACol, ARow, Rect, Item.Alignment(),
                     MultiLine && !HasOptionEx(FCore.OptionsEx(), goExMultiLineOnlyForHeader),
                     false, Look.FillBack);
    }
    PaintHighlightOverlay(Painter, ACol, ARow, Rect);
    DrawCellImage(Painter, ACol, ARow, Rect, State, Look.FillBack, false);
    // The state is restored before the unframed return, so save and restore stay paired on both
    // ways out.
    Painter.restore();
    if (!Look.Framed)
        return;
    // Lines: GridLineWidth frames, each one pixel further out.
    const bool Fixed = State & gdFixed;
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(Fixed ? FCore.FixedLineColor() : FCore.GridLineColor());
    const int Line = FCore.GridLineWidth();
    for (int i = 0; i < Line; ++i)
        Painter.drawRect(Rect.adjusted(-1 - i, -1 - i, i, i));
    if (Fixed && Line > 0) {
        Painter.setPen(FCore.GridLineColor());
        const int Right = Rect.left() + Rect.width() + Line - 2;
        const int Bottom = Rect.top() + Rect.height() + Line - 2;
        // FixedCol is false in header rows, so a corner cell can take just the first branch and
        // never gets the vertical line.
        if (Header && FCore.IsWhiteColumn(ACol))
            Painter.drawLine(Rect.left() - Line + 1, Bottom, Right, Bottom);
        else if (FixedCol && FCore.IsWhiteRow(ARow))
            Painter.drawLine(Right, Rect.top() - Line + 1, Right, Bottom);
    }
}

// The cursor cell of a grid that has the focus is framed by a dotted line in
// the cell's text colour, which shows on the highlight as on a plain cell;
// drawn after DrawCell, so that a grid that paints its cells itself has it.
void TXStringGrid::DrawFocusFrame(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                                  bool Selected) {
    if (!DefaultDrawing)
        return;
    // The look is worked out again with the same selected state that DrawCell received, so that
    // the frame has the colour of the text actually painted.
    const TCellLook Look = CellLook(FCore, ACol, ARow, Selected, DrawingStyle);
    Painter.save();
    Painter.setPen(QPen(Look.Text, 1, Qt::DotLine));
    Painter.setBrush(Qt::NoBrush);
    // The frame stays one pixel inside the cell: for width 50 it runs from pixel 1 to pixel 48,
    // leaving 0 and 49 free and the grid lines untouched.
    Painter.drawRect(Rect.adjusted(1, 1, -2, -2));
    Painter.restore();
}

// The gradient runs from a lighter shade of Back at the top to Back itself at the bottom. Any
// other drawing style is left to the Qt style, which paints a header section; Back goes in as the
// palette's button colour, and how much of it shows depends on that style.
void TXStringGrid::DrawStyleBackground(QPainter& Painter, const QRect& Rect, const QColor& Back) {
    if (DrawingStyle == gdsGradient) {
        QLinearGradient Gradient(Rect.topLeft(), Rect.bottomLeft());
        Gradient.setColorAt(0, Back.lighter(125));
        Gradient.setColorAt(1, Back);
        Painter.fillRect(Rect, Gradient);
        return;
    }
    QStyleOptionHeader Option;
    Option.initFrom(this);
    Option.rect = Rect;
    Option.palette.setColor(QPalette::Button, Back);
    style()->drawControl(QStyle::CE_HeaderSection, &Option, &Painter, this);
}

// Header is the caller's choice of header treatment, while the margins follow the row itself. ACol
// must have a column item, since it is looked up without a check.
void TXStringGrid::DrawCellText(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                                Qt::Alignment Alignment, bool MultiLine, bool Header,
                                bool FillBack) {
    const TXStringColumnItem& Item = FCore.Columns().Items(ACol);
    // Data cells show the text prepared for painting; cells in fixed rows or columns show their
    // stored text, passed through CutPaintedText.
    const QString Text = ARow >= FCore.FixedRows() && ACol >= FCore.FixedCols()
                             ? CellPaintText(FCore, ACol, ARow)
                             : CutPaintedText(FCore.Cells(ACol, ARow));
    // The fill comes before the early returns, so a column that hides its text, or a cell too
    // small for any, still gets its background.
    if (FillBack)
        Painter.fillRect(Rect, Painter.brush());
    if (!Header && !Item.DrawTextCol())
        return;
    const int Inset = FCore.Pix2();
    const bool HeaderRow = ARow < FCore.FixedRows();
    // The inset applies on all four sides and the column's own margins on the left and right only.
    // With an inset of 2 and margins of 3 and 1, a cell 60 wide leaves 52 for text, starting at x
    // 5.
    const QRect TextRect =
        Rect.adjusted(Inset + (HeaderRow ? Item.HeaderSpaceLeft() : Item.SpaceLeft()), Inset,
                      -Inset - (HeaderRow ? Item.HeaderSpaceRight() : Item.SpaceRight()), -Inset);
    if (TextRect.width() <= 0 || TextRect.height() <= 0)
        return;
    // Just the horizontal part of the alignment is kept, as text always starts at the top. For
    // headers the passed alignment is then replaced by the one HeaderTextAlignment works out from
    // the text.
    Qt::Alignment Align = Alignment & Qt::AlignHorizontal_Mask;
    if (Header)
        Align = HeaderTextAlignment(FCore, ACol, Text, MultiLine);
    int Flags = static_cast<int>(Align | Qt::AlignTop);
    Painter.save();
    // Intersecting keeps the clip that paintEvent set to the repaint region; replacing it would
    // let text run into parts not being repainted.
    Painter.setClipRect(Rect, Qt::IntersectClip);
    if (MultiLine) {
        Flags |= Qt::TextWordWrap;
        Painter.drawText(TextRect, Flags, Text);
    } else {
        Flags |= Qt::TextSingleLine;
        // A single-line header that is too long ends in an ellipsis. Data text is passed whole and
        // cut at the cell edge by the clip.
        const QString Shown =
            Header ? Painter.fontMetrics().elidedText(Text, Qt::ElideRight, TextRect.width(), Flags)
                   : Text;
        Painter.drawText(TextRect, Flags, Shown);
    }
    Painter.restore();
}

void TXStringGrid::PaintHighlightOverlay(QPainter& Painter, int ACol, int ARow, const QRect& Rect) {
    if (!HighlightOverlayApplies(FCore, ACol, ARow))
        return;
    QColor Overlay = FCore.XclHighlight();
    // An alpha of 64 out of 255 lets about three quarters of the cell show through. DrawCell calls
    // this after the text and before the image, so the text is tinted and the image is not.
    Overlay.setAlpha(64);
    Painter.fillRect(Rect, Overlay);
}

void TXStringGrid::DrawCellImage(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                                 TGridDrawState, bool Fill, bool EditingLook) {
    if (ARow < FCore.FixedRows() || ACol >= FCore.Columns().Count())
        return;
    const TXStringColumnItem& Item = FCore.Columns().Items(ACol);
    // Column images are held through their base type, which only counts them. The cast finds the
    // class that also holds the pixmaps; with no list, or one of another class, the cell gets no
    // image.
    const auto* List = dynamic_cast<const TImageList*>(Item.Images());
    if (List == nullptr)
        return;
    const int Index = CellImageIndex(FCore, ACol, ARow);
    if (Index < 0 || Index >= List->Count())
        return;
    // The fill is limited to cells with a plain background, so a style background is not painted
    // over. It stays two pixels inside the cell.
    if (Fill && (EditingLook || Item.ImageEditMode() == emEditing))
        Painter.fillRect(Rect.adjusted(2, 2, -2, -2), Item.Color());
    const QPixmap& Pixmap = List->Pixmaps[Index];
    // Centring needs the size in logical pixels: a 32-pixel pixmap with a device pixel ratio of 2
    // counts as 16, so in a cell 50 wide it starts 17 from the left.
    const QSize Size = Pixmap.deviceIndependentSize().toSize();
    Painter.drawPixmap(Rect.left() + (Rect.width() - Size.width()) / 2,
                       Rect.top() + (Rect.height() - Size.height()) / 2, Pixmap);
}

// ---- colours and fonts ----

void TXStringGrid::SetStyleColors() {
    // The line colour is set on every call, also when the method returns just below without
    // touching the other colours or asking for a repaint.
    FCore.SetGridLineColor(GridColorBtnShadow());
    TGridStyleColors Style;
    if (!IsCustomStyleActive()) {
        // FStyleColored remembers that a custom style has coloured the grid. The desktop colours
        // are put back once after that; without the flag, each call under the normal style would
        // overwrite colours set on the core by others.
        if (!FStyleColored)
            return;
        FStyleColored = false;
        Style.Grid = GridColorWindow();
        Style.GridItemText = GridColorWindowText();
        Style.BtnFace = GridColorBtnFace();
        Style.BtnShadow = GridColorBtnShadow();
        Style.ButtonText = GridColorWindowText();
        Style.GrayText = GridColorGrayText();
        Style.Highlight = GridColorHighlight();
        Style.HighlightText = GridColorHighlightText();
        FCore.SetStyleColors(Style);
        viewport()->update();
        return;
    }
    FStyleColored = true;
    const QPalette Palette = QApplication::palette();
    Style.Grid = Palette.color(QPalette::Base);
    Style.GridItemText = Palette.color(QPalette::Text);
    Style.BtnFace = Palette.color(QPalette::Button);
    Style.BtnShadow = Palette.color(QPalette::Mid);
    Style.ButtonText = Palette.color(QPalette::ButtonText);
    Style.GrayText = Palette.color(QPalette::Disabled, QPalette::Text);
    Style.Highlight = Palette.color(QPalette::Highlight);
    Style.HighlightText = Palette.color(QPalette::HighlightedText);
    const QString Name = ActiveStyleName();
    Style.ButtonTextOnFixedCells =
        Name.contains(QStringLiteral("Metropolis")) || Name.contains(QStringLiteral("Windows10"));
    FCore.SetStyleColors(Style);
    viewport()->update();
}

void TXStringGrid::FollowActiveStyle() {
    SetStyleColors();
    // This replaces whatever drawing style was set before, gdsGradient included. The repaint below
    // is needed because SetStyleColors can return without one.
    DrawingStyle = IsCustomStyleActive() ? gdsThemed : gdsClassic;
    viewport()->update();
}

void TXStringGrid::SetFontInGrid(const QString& FontName, int RowFontSize, int HeaderFontSize,
                                 int ExtraRowHeight) {
    // An empty name or a zero size leaves the grid as it was, so a partial setting is never
    // applied.
    if (FontName.isEmpty() || RowFontSize == 0 || HeaderFontSize == 0)
        return;
    QFont RowFont = FCore.Font();
    RowFont.setFamily(FontName);
    RowFont.setPointSize(RowFontSize);
    // The header font is a copy of the row font with its own size, so both share family and
    // weight. Each column keeps its text colours, as they are read back and passed in with the new
    // font.
    QFont HeaderFont = RowFont;
    HeaderFont.setPointSize(HeaderFontSize);
    FCore.SetFont(RowFont, FCore.FontColor());
    const int PPI = FCore.PPI();
    // Heights are derived from the point size: 9 with no extra gives 20 for rows and 21 for the
    // header, before scaling to the density. Row 0 is set after the default, so its own height
    // stands.
    FCore.SetDefaultRowHeight(GridScaleToPPI(RowFontSize + ExtraRowHeight + 11, PPI));
    FCore.SetRowHeights(0, GridScaleToPPI(HeaderFontSize + ExtraRowHeight + 12, PPI));
    for (int Col = 0; Col < FCore.Columns().Count(); ++Col) {
        TXStringColumnItem& Item = FCore.Columns().Items(Col);
        Item.SetHeaderFont(HeaderFont, Item.HeaderFontColor());
        Item.SetFont(RowFont, Item.FontColor());
    }
    SetStyleColors();
    FCore.RenumColumn(FCore.NumberingForCol());
    UpdateScrollBars();
    viewport()->update();
}

void TXStringGrid::SetFirstRowHeight(const QFont& HeaderFont, int NoTextLines) {
    const int TextHeight = QFontMetrics(HeaderFont).height();
    if (TextHeight <= 0)
        return;
    FCore.SetRowHeights(0, FirstRowHeightFor(TextHeight, NoTextLines, FCore.PPI()));
    UpdateScrollBars();
    viewport()->update();
}

void TXStringGrid::AutoFitToContents(int HeaderLines) {
    FCore.InRecordBracket(false, [&] {
        // This return leaves only the lambda; the scroll bars and the repaint below still follow
        // for a grid without rows.
        if (FCore.RowCount() == 0)
            return;
        for (int Col = FCore.FixedCols(); Col < FCore.Columns().Count(); ++Col)
            FCore.Columns().Items(Col).AutoFitToContents(HeaderLines);
    });
    UpdateScrollBars();
    viewport()->update();
}

void TXStringGrid::AutoFitToWindow(int UseWidth, int RightSpace) {
    if (FCore.RowCount() == 0 || FCore.ColCount() <= FCore.FixedCols())
        return;
    const int PPI = FCore.PPI();
    // A UseWidth of 0 stands for the grid's own width. With a width of 400, RightSpace 10, one
    // fixed column of 30 and a visible scroll bar of 17, the result is 396 - 10 - 31 - 17 = 338
    // for the other columns.
    int Available = (UseWidth != 0 ? UseWidth - 4 : width() - 4) - GridScaleToPPI(8, PPI) -
                    RightSpace + GridScaleToPPI(8, PPI);
    for (int Col = 0; Col < FCore.FixedCols(); ++Col)
        Available -= FCore.ColWidths(Col) + 1;
    if (verticalScrollBar()->isVisible())
        Available -= verticalScrollBar()->width();
    const std::vector<int> Widths = WindowFitWidths(FCore, Available);
    if (Widths.empty())
        return;
    FCore.InRecordBracket(false, [&] {
        // Widths[0] belongs to the first column after the fixed ones, hence the offset. An empty
        // result has already returned, leaving the widths unchanged.
        for (std::size_t i = 0; i < Widths.size(); ++i)
            FCore.SetColWidths(FCore.FixedCols() + static_cast<int>(i), Widths[i]);
    });
    UpdateScrollBars();
    viewport()->update();
}

void TXStringGrid::ResizeColumns(bool ResizeFixedCol, int BestSize) {
    // Editing ends before the columns are measured and resized, so no open editor is left over a
    // cell whose place changes.
    ForceToStopCellEditing();
    ScreenCursor().SetScreenCursor(TScreenCursor::crHourGlass);
    const int First = ResizeFixedCol ? 0 : FCore.FixedCols();
    const std::vector<int> Widths = ResizedColumnWidths(FCore, First, BestSize);
    for (std::size_t i = 0; i < Widths.size(); ++i)
        FCore.SetColWidths(First + static_cast<int>(i), Widths[i]);
    ScreenCursor().SetScreenCursor(TScreenCursor::crDefault);
    UpdateScrollBars();
    viewport()->update();
}

int TXStringGrid::GetMaxHeight() const {
    return GridMaxHeight(FCore);
}

int TXStringGrid::GetMaxWidth() const {
    return GridMaxWidth(FCore);
}

// Takes sizes from density D to density M: with M 144 and D 96 a height of 20 becomes 30. Equal or
// non-positive values change nothing. Each call scales the current sizes, so it must run once per
// density change.
void TXStringGrid::ChangeScale(int M, int D, bool isDpiChange) {
    if (M == D || D <= 0 || M <= 0)
        return;
    const auto Scale = [&](int Value) { return ScaleToPPI(Value, D, M); };
    // The margins are read at 96 PPI before the density changes, then
    // written again so that their pixels follow it.
    struct TMargins {
        int Left, Right, HeaderLeft, HeaderRight;
    };
    std::vector<TMargins> Margins;
    for (int Col = 0; Col < FCore.Columns().Count(); ++Col) {
        const TXStringColumnItem& Item = FCore.Columns().Items(Col);
        Margins.push_back(
            {Item.SpaceLeft(), Item.SpaceRight(), Item.HeaderSpaceLeft(), Item.HeaderSpaceRight()});
    }
    FCore.SetPPI(Scale(FCore.PPI()));
    for (int Col = 0; Col < FCore.Columns().Count(); ++Col) {
        TXStringColumnItem& Item = FCore.Columns().Items(Col);
        if (isDpiChange) {
            QFont Font = Item.Font();
            QFont HeaderFont = Item.HeaderFont();
            // A font set by point size reports a pixel size of -1 and is left alone here, which
            // holds for fonts given by SetFontInGrid. Only fonts set in pixels need scaling by
            // hand.
            if (Font.pixelSize() > 0)
                Font.setPixelSize(Scale(Font.pixelSize()));
            if (HeaderFont.pixelSize() > 0)
                HeaderFont.setPixelSize(Scale(HeaderFont.pixelSize()));
            Item.SetFont(Font, Item.FontColor());
            Item.SetHeaderFont(HeaderFont, Item.HeaderFontColor());
        }
        // Margins were stored in column order, so the number of column items must not change
        // between the two loops.
        const TMargins& Kept = Margins[static_cast<std::size_t>(Col)];
        Item.SetSpaceLeft(Kept.Left);
        Item.SetSpaceRight(Kept.Right);
        Item.SetHeaderSpaceLeft(Kept.HeaderLeft);
        Item.SetHeaderSpaceRight(Kept.HeaderRight);
    }
    for (int Col = 0; Col < FCore.ColCount(); ++Col)
        FCore.SetColWidths(Col, Scale(FCore.ColWidths(Col)));
    // The numbering column's smallest width follows, or renumbering would
    // shrink the column back to the old density's width.
    if (const int Numbering = FCore.NumberingColWidth(); Numbering > 0)
        FCore.SetNumberingColWidth(Scale(Numbering));
    FCore.SetDefaultRowHeight(Scale(FCore.DefaultRowHeight()));
    // Fixed rows are scaled one by one because their heights can differ from the default, as the
    // header height set by SetFontInGrid does.
    for (int Row = 0; Row < FCore.FixedRows(); ++Row)
        FCore.SetRowHeights(Row, Scale(FCore.RowHeights(Row)));
    UpdateScrollBars();
    viewport()->update();
}

#pragma once

#include "FisLmbFonts.h"
#include "GridLayout.h"
#include "XStringGridCore.h"

#include <QAbstractScrollArea>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// Options of the base grid (bit flags).
enum TGridOption : unsigned {
    goRangeSelect = 1U << 0, // Shift and dragging extend the selection
    goTabs = 1U << 1,        // Tab and Shift+Tab move between cells
    goEditing = 1U << 2,     // cells may be edited in place
    goColSizing = 1U << 3,   // column widths change by dragging a header edge
    goColMoving = 1U << 4,   // columns move by dragging their header
    goAlwaysShowEditor = 1U << 5,
    goDrawFocusSelected = 1U << 6,
    goRowMoving = 1U << 7, // rows move by dragging their fixed-column cell
};
using TGridOptions = unsigned;

// State of a painted cell.
enum TGridDrawState : unsigned { gdSelected = 1U << 0, gdFocused = 1U << 1, gdFixed = 1U << 2 };

// The data grid on screen: it owns a TXStringGridCore and paints its visible
// cells itself, scrolls in whole rows and columns with the fixed rows and
// columns frozen, and turns mouse and keys into selection moves and calls of
// the core. Work proportional to the rows happens only in operations that
// must look at every row (fits, copies, sorts); painting, scrolling and keys
// visit the visible rows.
class TXStringGrid : public QAbstractScrollArea, public TGridFontTarget {
    Q_OBJECT
public:
    explicit TXStringGrid(QWidget* Parent = nullptr);
    ~TXStringGrid() override;

    TXStringGridCore& Core() { return FCore; }
    const TXStringGridCore& Core() const { return FCore; }

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value) { FOptions = Value; }
    bool HasOption(TGridOption Option) const { return (FOptions & Option) != 0; }
    bool DefaultDrawing = true;
    TGridDrawingStyle DrawingStyle = gdsClassic;
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Menu) { FPopupMenu = Menu; }

    // The editor windows of the columns go with the grid's own window.
    void DestroyWnd();
    void SetEnabled(bool Value);

    // Scroll position: the first data row and column shown after the frozen ones.
    int TopRow() const { return FCore.TopRow(); }
    void SetTopRow(int Value);
    void SetLeftCol(int Value);
    // The cell rectangle in viewport coordinates; empty when it is not shown.
    QRect CellRect(int ACol, int ARow) const;
    // The cell under a viewport point, (-1, -1) outside the cells.
    QPoint MouseCoord(QPoint Point) const;
    // The data rows (columns) wholly shown from the top row (left column).
    int VisibleRowCount() const;
    int VisibleColCount() const;
    // Scrolls so that the cell is shown.
    void MakeCellVisible(int ACol, int ARow);

    // Selection.
    TGridRect AdjustSelGridRect(const TGridRect& SelRect) const {
        return FCore.AdjustSelGridRect(SelRect);
    }
    void MarkSelection(int ALeft, int ATop, int ARight, int ABottom);
    void SelectAllCells();
    void SelectCol(int ACol);
    void SelectRow(int ARow, bool UseStopSelectAux);
    void UnSelect();
    bool ColIsSelected(int ACol) const;
    bool RowIsSelected(int ARow) const;
    bool CellIsSelected(int ACol, int ARow) const;
    bool HasRowSelected() const;
    bool HasRowsSelected() const;
    bool HasAllRowsSelected() const;
    bool HasCellsSelected() const;
    void GetRowsFromTo(int& FromRow, int& ToRow) const;
    TGridRect SelRect() const { return FCore.SelRect(); }
    bool SelectionIsEmpty(int ALeft, int ATop, int ARight, int ABottom) const;
    bool SelectionIsEmpty() const;
    void ReduceSelectionToCol(int ACol);
    void ReduceSelectionToRow(int ARow);
    void FixSelectionToAllCols();
    // Called before the cursor moves to a cell; always answers true.
    virtual bool SelectCell(int ACol, int ARow);
    // The cursor to a cell (through SelectCell), the anchor following while
    // Shift is not held, the cell shown.
    void MoveCursor(int ACol, int ARow, bool Extend);
    int AnchorCol() const { return FUltColSel; }
    int AnchorRow() const { return FUltRowSel; }

    // Editing and keys.
    void ForceToStopCellEditing();
    virtual void ShowColumnEditor(int ACol, int ARow);
    void ExitGrid();
    // Text from a column editor: stored (formatted when the column keeps
    // formatted text), Modified when it differs from IntrCell, recorded.
    void SetEditText(int ACol, int ARow, const QString& Value);
    void SaltLaTastaEnter();
    // A tool bar's add: an empty row inserted at ARow (an edit under way
    // finished first), shown at once with the cursor in its first data cell
    // (the scrolling pages that hold the grid brought to it), and the focus
    // in the grid, so that the keys typed next go into it.
    void InsertRowFocused(int ARow);
    // The grid's whole key-down handling (its own rules, then the base
    // grid's) for a key a cell editor hands back; Key 0 when taken.
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void HandleKey(int& Key, Qt::KeyboardModifiers Shift) { HandleKeyDown(Key, Shift); }
    // Ctrl+Tab or Ctrl+Shift+Tab: the keys that leave the grid for the
    // window's next or previous control, whatever Tab does in it.
    static bool IsLeavingTab(int Key, Qt::KeyboardModifiers Shift);
    // Whether the key leaves the grid from its cursor cell: the keys above,
    // and with goTabs Shift+Tab at the first data cell and Tab at the last
    // where it adds no row (a grid that grows adds none after an empty row).
    bool TabLeavesGrid(int Key, Qt::KeyboardModifiers Shift) const;
    void HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void HandleKeyPress(QChar& Key);
    // Clicks the enabled top-level items of the popup menu with that
    // shortcut; true when the menu has an item with it (enabled or not).
    bool ClickPopupShortCut(const QKeySequence& ShortCut);
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    void StepImageCell(int ACol, int ARow);
    // The sorts with the hourglass cursor, editing ended and OnSelectCell detached.
    void SortTable(int ACol, int AColDependent, TColSortType ColSortType,
                   TColSortType ColSortTypeDependent, bool Ascending, bool SelectUpperCell);
    void SortTableByObjectInt(int ACol, bool Ascending, bool SelectUpperCell);

    // Mouse positions.
    void CellCenterToMouse(int ACol, int ARow);
    void SelectAndCellCenterToMouse(int ACol, int ARow, bool MoveMouse);
    bool MouseCursorIsInsideWhiteCell() const;
    bool MouseCursorIsInsideCell(int ACol, int ARow) const;
    bool MouseCursorIsInsideRow(int ARow) const;
    QPoint GetCellPoint(int ACol, int ARow, TPointPosType PointPosType,
                        bool TranslateToScreen) const;
    QRect CellRectCorrected(int ACol, int ARow) const;
    // The screen point the mouse pointer was last sent to.
    QPoint LastCursorPos() const { return FLastCursorPos; }

    // Drawing.
    virtual void DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                          TGridDrawState State);
    void DrawCellText(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                      Qt::Alignment Alignment, bool MultiLine, bool Header, bool FillBack);
    // The background of a fixed cell in the themed or gradient style.
    void DrawStyleBackground(QPainter& Painter, const QRect& Rect, const QColor& Back);
    void PaintHighlightOverlay(QPainter& Painter, int ACol, int ARow, const QRect& Rect);
    void DrawCellImage(QPainter& Painter, int ACol, int ARow, const QRect& Rect,
                       TGridDrawState State, bool Fill, bool EditingLook);
    // The active style's colours (Windows: the desktop's again, once a custom
    // style had coloured the grid).
    void SetStyleColors();
    // The style's colours and drawing style (themed under a custom style).
    void FollowActiveStyle();
    void SetFontInGrid(const QString& FontName, int RowFontSize, int HeaderFontSize,
                       int ExtraRowHeight) override;
    void SetFirstRowHeight(const QFont& HeaderFont, int NoTextLines);
    void AutoFitToContents(int HeaderLines);
    void AutoFitToWindow(int UseWidth, int RightSpace);
    void ResizeColumns(bool ResizeFixedCol, int BestSize);
    int GetMaxHeight() const;
    int GetMaxWidth() const;
    void ChangeScale(int M, int D, bool isDpiChange);
    void Invalidate_Cell(int ACol, int ARow);
    void Invalidate_Col(int ACol);
    void Invalidate_Row(int ARow);
    // The images of image columns, by column item; the core counts them.
    void SetColumnImages(int ACol, const QList<QPixmap>& Images);

    // Events, each called only when set.
    std::function<void(int ACol, int ARow, bool& CanSelect)> OnSelectCell;
    std::function<void(int ACol, int ARow)> OnCellSelected;
    std::function<void(int ACol, int ARow, TCellEditor* Editor)> OnDrawEditor;
    // Before the popup menu shows (right click, menu key), at a viewport
    // point; a handler that sets Handled shows none.
    std::function<void(QPoint Point, bool ByMouse, bool& Handled)> OnContextPopup;
    // A column editor's text stored in its cell; the handler may change the
    // cell again.
    std::function<void(int ACol, int ARow, const QString& Value)> OnSetEditText;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void()> OnScrollHorizontal;
    std::function<void()> OnScrollVertical;
    // A wheel notch over a cell, before the cursor moves; a handler that
    // sets Handled keeps the cursor where it is. MousePos is on the screen.
    std::function<void(Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled)>
        OnMouseWheelDown;
    std::function<void(Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled)> OnMouseWheelUp;

    // Where the grid's hint was last shown, in viewport coordinates.
    QPoint HintPoint() const { return FHintPoint; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    bool event(QEvent* Event) override;

private:
    // The pictures of an image column; the core only counts them.
    class TImageList final : public TGridImageList {
    public:
        explicit TImageList(const QList<QPixmap>& Images) : Pixmaps(Images) {}
        int Count() const override { return static_cast<int>(Pixmaps.size()); }
        QList<QPixmap> Pixmaps;
    };
    // The core reports its own moves of the cursor and its changes here.
    void ConnectCore();
    // Key-down handling of the grid's own rules, then the base grid's.
    void GridKeyDown(int Key, Qt::KeyboardModifiers Shift, bool& Consumed);
    // Cursor keys, Tab and pages of the base grid.
    bool BaseKeyDown(int Key, Qt::KeyboardModifiers Shift);
    // Ctrl with A, C, V, X, F, H and F3, alone or with Ctrl, and Ctrl+Tab
    // leaving the grid: true when taken.
    bool ShortcutKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void LeaveToNextControl(bool Next);
    void GridKeyUp(int Key, Qt::KeyboardModifiers Shift);
    void TypedCharacter(QChar Key);
    // The popup menu at a viewport point (the viewport's centre when the
    // point lies outside), after OnContextPopup.
    void ShowPopupMenu(QPoint Point, bool ByMouse);
    // The centre of the cursor cell, or of the viewport when it is not shown.
    QPoint CursorCellCentre() const;
    bool AppendRowByKey();
    // Tab at the cursor cell adds a row: at the last cell of a last row
    // that holds something, in a grid that grows.
    bool TabAddsRow() const;
    void HeaderClick(int ACol, Qt::KeyboardModifiers Shift, Qt::MouseButton Button);
    void RowHeaderClick(int ARow, Qt::KeyboardModifiers Shift, Qt::MouseButton Button);
    void UpdateMouseCursor(QPoint Point);
    // A sort with the hourglass cursor, editing ended and OnSelectCell
    // detached (both restored also when the sort throws).
    void SortWithHourglass(const std::function<void()>& Sort);
    // The column whose right edge lies within a few pixels of x, -1 for none.
    int SizingColumnAt(int X) const;
    void AutoScrollStep();
    void SelectionChanged(const TGridRect& OldSel);
    void UpdateScrollBars();
    void DrawFocusFrame(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected);
    // An open column editor is placed over its cell again after a scroll,
    // or closes when the cell is no longer shown.
    void EditorFollowsCell();
    // Opens the column's cell editor on a cell (the checks of
    // SetEditorMode done by the caller).
    void OpenColumnEditor(int ACol, int ARow);
    // A search found its text in the raw text of a cell: the cursor goes
    // there and the text editor opens with the found characters selected.
    void EditFoundText(int ACol, int ARow, int SelStart, int SelLength);
    int FixedWidth() const;
    int FixedHeight() const;
    int ColLeft(int ACol) const;
    int RowTop(int ARow) const;
    void PostHighlight(int ACol, int ARow);
    void SetCursorPos(QPoint ScreenPoint);
    // The grid's hint at a viewport point; hints of the controls inside the
    // grid are refused. A hint at a new point is shown again 50 ms later at
    // the pointer's point, so that it follows a moving pointer.
    void HintShow(QPoint Point, QPoint ScreenPoint);
    void ReshowHint();

    TXStringGridCore FCore;
    TGridOptions FOptions = goRangeSelect | goColSizing | goDrawFocusSelected;
    QPointer<QMenu> FPopupMenu;
    int FLeftCol = 1;
    int FUltColSel = 1;
    int FUltRowSel = 1;
    bool FSelUltCell = false;
    bool FUseEnterEvent = true;
    bool FEditorMode = false;
    // A custom style coloured the grid.
    bool FStyleColored = false;
    bool FEditingToOwnEditor = false;
    bool FUpdatingScrollBars = false;
    int FoldX = -1;
    int FoldY = -1;
    // Mouse state of a press: dragging a selection, a column edge or a column.
    enum class TDrag { None, Select, Size, Move, MoveRow } FDrag = TDrag::None;
    int FDragCol = -1;
    int FDragRow = -1;
    int FDragStartX = 0;
    int FDragStartWidth = 0;
    QPoint FLastMouse;
    QTimer FAutoScroll;
    enum class TMouseCursorKind {
        Default,
        All,
        Col,
        Row,
        Inv
    } FCursorKind = TMouseCursorKind::Default;
    QPoint FLastCursorPos;
    QPoint FHintPoint;
    QTimer FHintReshow;
    std::vector<std::unique_ptr<TImageList>> FImageLists;
};

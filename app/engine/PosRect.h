#pragma once

#include <geometry/FctRect.h>

// Places rectangles on drawing sheets stacked downward: down equal columns,
// or one per cell of equal rows, around the title block and the blocked
// rectangles, and tells how much room there was when one does not fit.
class TRectPos {
public:
    TRectPos();

    // (pageX, pageY) is the bottom-left corner of the first sheet. Resets.
    void setPage(double pageX, double pageY, double pageHeight, double pageWidth, double LeftMargin,
                 double BottomMargin, double utilHeight, double utilWidth, double cassetteX,
                 double cassetteY, double cassetteHeight, double cassetteWidth, double ASpaceH,
                 double ASpaceV, int ANumberOfColumns, int ANumberOfRows,
                 TRectAlignment AAlignStyle);
    // Starts a fresh arrangement on the first sheet.
    void ClearPages();

    TRectReal getPage(int Index) const;
    TRectReal getCassette(int pageIndex) const;
    TRectReal getColumn(int pageIndex, int columnIndex) const;
    TRectReal getCell(int pageIndex, int columnIndex, int rowIndex) const;
    // The separator lines of the preview; false when there is no such line.
    bool getLineRow(int lineIndex, int pageIndex, TPointReal& Pt1, TPointReal& Pt2) const;
    bool getLineColumn(int lineIndex, int pageIndex, TPointReal& Pt1, TPointReal& Pt2) const;

    // Places a rectangle of rect's size, returns it in rect and whether it
    // fits; the out values tell where and how much room there was.
    bool TryToPositionateRect(TRectReal& rect, int& pageIndex, int& columnIndex, int& rowIndex,
                              double& maxWidth, double& maxHeight, bool& IsFitHorizontally,
                              bool& IsFitVertically);
    // Records a placed rectangle.
    void AddRect(const TRectReal& rect, bool blockSpace, bool setInsertionPoint,
                 int insPointPageIndex, int insPointColumnIndex);
    void jumpToNewColumn();
    void jumpToNewCell();

    const TPage& PageTemplate() const { return FPageTemplate; }
    TRectPosition ExtraSpacePosition() const { return FExtraSpacePosition; }
    int RectsCount() const { return FRectsCount; }
    // The page and column the next rectangle goes to; written without a
    // check (the arrangement itself never writes them).
    int CurrentPage() const { return FPageIndex; }
    void SetCurrentPage(int Value) { FPageIndex = Value; }
    int CurrentColumn() const { return FColumnIndex; }
    void SetCurrentColumn(int Value) { FColumnIndex = Value; }
    TPointReal CurrentInsertionPoint() const { return FInsertionPoint; }
    int NumberOfColumns() const { return FNumberOfColumns; }
    void SetNumberOfColumns(int Value);
    int NumberOfRows() const { return FNumberOfRows; }
    void SetNumberOfRows(int Value);
    double SpaceH() const { return FSpaceH; }
    void SetSpaceH(double Value);
    double SpaceV() const { return FSpaceV; }
    void SetSpaceV(double Value);
    TRectAlignment AlignStyle() const { return FAlignStyle; }
    void SetAlignStyle(TRectAlignment Value);

private:
    bool cassetteAtTopOrBottom() const;
    bool isLastColumn(int columnIndex) const { return columnIndex == FNumberOfColumns - 1; }
    double getColumnWidth() const;
    void calcRows();
    TPointReal getColumnInsPoint(int pageIndex, int columnIndex) const;
    TPointReal getCellInsPoint(int pageIndex, int columnIndex, int rowIndex) const;
    void placeRectAtInsPoint(TRectReal& rect, const TPointReal& p) const;
    // The centred-alignment room in K; false when the rectangle sticks out.
    bool centredRoom(const TRectReal& K, const TRectReal& rect, double& maxWidth) const;
    bool tryInColumns(TRectReal& rect, int& pageIndex, int& columnIndex, double& maxWidth,
                      double& maxHeight, bool& IsFitHorizontally, bool& IsFitVertically);
    bool tryInCells(TRectReal& rect, int& pageIndex, int& columnIndex, int& rowIndex,
                    double& maxWidth, double& maxHeight, bool& IsFitHorizontally,
                    bool& IsFitVertically);
    bool overlapsBlocked(const TRectReal& rect) const;
    bool isCellBlocked(const TRectReal& rect) const;
    void pushBelowAddedRects(TRectReal& rect, int pageIndex, int columnIndex,
                             bool withCassette) const;
    bool isBelowPageBottom(const TRectReal& rect, int pageIndex, int columnIndex) const;
    bool fitRectInColumn(TRectReal& rect, int pageIndex, int columnIndex) const;
    void setInsPointAfterRect(const TRectReal& rect, int pageIndex, int columnIndex);

    TPage FPageTemplate;
    TRectPosition FExtraSpacePosition = TRectPosition::pOutSide;
    bool FHasRows = false;
    int FPageIndex = 0;
    int FColumnIndex = 0;
    int FRowIndex = 0;
    int FRectsCount = 0;
    TPointReal FInsertionPoint;
    TRectRealList FManualAddedRects;
    int FNumberOfColumns = 1;
    int FNumberOfRows = 0;
    double FSpaceH = 0;
    double FSpaceV = 0;
    TRectAlignment FAlignStyle = TRectAlignment::aLeft;
    double FRowsUtilHeight = 0;
    double FTopRowOffset = 0;
    bool FPageIsNew = true;
};

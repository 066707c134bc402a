#pragma once

#include <PrnPaper.h>

#include <QPoint>
#include <QRect>

// The sheets page of the options without its widgets: the page preview and
// the insertion-position pictogram as rectangles in pixels, the zoom of the
// enlarged page, and the sheet set-up as the page keeps and collects it.

// Where the preview is drawn: the panel's client size, the pixel sizes that
// scale with the screen and the insertion marker's picture size.
struct TSheetPreviewFrame {
    int PanelWidth = 0;
    int PanelHeight = 0;
    int Inset = 12;   // the panel's border room, scaled pixels
    int OnePixel = 1; // one scaled pixel
    int MarkerWidth = 0;
    int MarkerHeight = 0;
};

// What the preview shows of one sheet.
struct TSheetPreviewInput {
    TPrnPaper Paper;
    TPageUM PageUM = puMM;
    double Zoom = 1;
    int PozInsCartus = 0;
    double DimXcart = 0; // title block size east and north of the insertion point, page unit
    double DimYcart = 0;
};

// The shapes of the preview, in the scroll box's content coordinates. With
// HasPaper false (a paper of no size) none of the shapes is shown.
struct TSheetPreviewShapes {
    bool HasPaper = false;
    QRect Page;       // the page rectangle the paper is centred in
    QRect Background; // the page rectangle united with the panel
    QRect Paper;
    QRect PrintArea;
    QRect Frame;
    int FrameLineWidth = 1;
    bool ShowFrame = false;
    QRect Marker; // the insertion marker, centred on the insertion point
    QPoint InsertionPoint;
    QRect TitleBlock;
    bool ShowTitleBlock = false;
    // The orientation picture centred on the paper; none while enlarged.
    bool ShowPortrait = false;
    bool ShowLandscape = false;
};

TSheetPreviewShapes SheetPreviewShapes(const TSheetPreviewInput& input,
                                       const TSheetPreviewFrame& frame);

// The point of an insertion position (0 top-left, then clockwise to 7 the
// middle of the left side) on a rectangle given by its edges.
QPoint InsertionPointOn(int left, int top, int right, int bottom, int position);

// The zoom of "Mareste pagina": 1 unticked; ticked about four pixels per
// millimetre of the paper's longer side over the panel's height less its
// inset, that height kept at least 1 so that a small panel never gives a
// negative or infinite zoom. Sizes in the page unit.
double SheetPageZoom(bool enlarged, double widthPageUM, double heightPageUM, TPageUM pageUM,
                     int panelHeight, int inset);

// The position pictogram of a square picture w wide: the frame rectangle and
// the cross (half size w / 10) at the chosen position on it.
struct TInsPointPictogram {
    QRect Frame;
    QPoint Cross;
    int CrossHalf = 0;
};
TInsPointPictogram InsPointPictogram(int width, int height, int position, int penWidth);

// The page unit of the sheets under a unit system (0 metric, 1 imperial).
TPageUM SheetPageUM(int unitSystem);

// The page set-up the sheet stores: the print-area correction and frame
// width of the edits, the frame margins fitted to the printer's in pageUM.
TPrnPaper CollectSheetPaper(TPrnPaper paper, double corAreaInch, double grChen, TPageUM pageUM);

// The preview of the pieces of a profile split to a length.

#include "DrawProfList.h"

#include "Container2D.h"
#include "EngineMessages.h"
#include "PreviewView.h"

#include <algorithm>

void TLstDrawProf::LoadSplitPL_ToContainer() {
    // The view is emptied before the early return, so a list without pieces leaves a blank preview
    // rather than the former drawing.
    if (FDraw2D)
        FDraw2D->Container2D().ClearAll();
    if ((!FDraw2D && !IsLspContainer) || FItems.empty())
        return;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        TDrawProf& piece = *FItems[i];
        TLstDateProf& stations = piece.LstDateProf();
        if (stations.Count() < 2 || !piece.Draw2D())
            continue;
        stations.VerFinalLst();
        // The order matters: SetPlanScale gives the paper sizes that SetZoomMinMax adds as room
        // for dimensions, and that one starts from the piece's extents.
        piece.SetAllZrefToZrefmin();
        piece.SetPlanScale();
        piece.SetMinMax();
        piece.SetZoomMinMax();
        stations.SetIsMultipleZref();
        stations.VerFinalLst();
        // The box is only widened here, not reset; that is left to Clear.
        XZoomMin = std::min(XZoomMin, piece.XZoomMin());
        YZoomMin = std::min(YZoomMin, piece.YZoomMin());
        XZoomMax = std::max(XZoomMax, piece.XZoomMax());
        YZoomMax = std::max(YZoomMax, piece.YZoomMax());
        stations.RemoveLinesAndTexts(true, false, piece.UseDistMinLin, false, piece.DistMinLin);
        piece.DrawTable();
        piece.DrawLinesProf();
        piece.DrawSmallLines();
        piece.DrawAllRub();
        if (piece.ViewMode == vmFull) {
            const double offset = piece.DimLineOffset();
            piece.DrawDimProf();
            // The flag is true for the first piece alone.
            piece.DrawDimBanda(i == 0);
            if (piece.IsDrawSplitLng)
                piece.DrawDimOriz(piece.PinsX, piece.GetLngTab(), offset);
            // The gap is measured to the left of the piece: with PinsX 300 and DistProfO 20 the
            // dimension starts at 280 and is 20 long.
            if (piece.IsDrawDistProf)
                piece.DrawDimOriz(piece.PinsX - piece.DistProfO, piece.DistProfO, offset);
        }
    }
    if (FDraw2D && FDraw2D->Container2D().OutOfMemory()) {
        ShowEngineErrNr(MsgNrPreviewOutOfMemory, QString());
        FDraw2D->Container2D().ClearAll();
    }
}

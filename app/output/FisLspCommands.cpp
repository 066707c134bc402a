// View, edit and plot command requests of the LISP program container.
#include "FisLsp.h"

#include "EntMakeCalls.h"
#include "EntMakeLibrary.h"

// The container's view, edit and plot requests turn C++ arguments into LISP text. A builder
// function returns that text and WriteLnText takes it into the program, so a request produces
// program text and does not act on a drawing itself. No request here keeps a value for the next
// one, and the order of the calls sets the order of the text. Arguments go to the builders
// unchanged, without a range or empty check at this level.
void TLspContainer::AddRotLastEnt(double Xrot, double Yrot, double Rot) {
    WriteLnText(LspCallRotLastEnt(Xrot, Yrot, Rot));
}

void TLspContainer::AddZoomWin(double Ax1, double Ay1, double Ax2, double Ay2) {
    WriteLnText(LspZoomWin(Ax1, Ay1, Ax2, Ay2));
}

void TLspContainer::AddZoomFact(double ZoomFact) {
    WriteLnText(LspZoomFact(ZoomFact));
}

void TLspContainer::AddZoomCentr(double Cx, double Cy, double H) {
    WriteLnText(LspZoomCentr(Cx, Cy, H));
}

void TLspContainer::AddZoomEnt(const QString& Ent) {
    WriteLnText(LspZoomEnt(Ent));
}

void TLspContainer::AddCommandMove(const QString& EntVar, double FromX, double FromY,
                                   const QString& ToPt) {
    WriteLnText(LspCommandMove(EntVar, FromX, FromY, ToPt));
}

void TLspContainer::AddFunctionCheckPlot() {
    WriteLnText(LspFctCheckPlot());
}

// Ten of the fifteen parameters are strings and five are doubles, so two swapped neighbours still
// compile; keep the order equal to that of LspPlotWithCheck.
void TLspContainer::AddPlotWithCheck(const QString& PlotDeviceName, const QString& PaperSizeName,
                                     const QString& PlotStyleTableName, const QString& PageOrient,
                                     const QString& PdfFileName, double Xins, double Yins,
                                     double Wpag, double Hpag, double mmpl,
                                     const QString& MsgNoPlotDevice, const QString& MsgNoPaperSize,
                                     const QString& MsgNoPlotStyleTable, const QString& VarPt1,
                                     const QString& VarPt2) {
    WriteLnText(LspPlotWithCheck(PlotDeviceName, PaperSizeName, PlotStyleTableName, PageOrient,
                                 PdfFileName, Xins, Yins, Wpag, Hpag, mmpl, MsgNoPlotDevice,
                                 MsgNoPaperSize, MsgNoPlotStyleTable, VarPt1, VarPt2));
}

void TLspContainer::AddPlotPrevious(const QString& PdfFileName) {
    WriteLnText(LspPlotPrevious(PdfFileName));
}

#pragma once

#include <QString>

// LISP texts that call functions of the program's LISP library
// (EntMakeLibrary.h) or run commands of the drawing program. Names and other
// values are written as LISP strings, so that no value can end its string;
// layer names are made valid layer names first. Reals are written with 9
// decimals unless said otherwise.

// "(DelBlkXdata id)": deletes the inserts marked with the id.
QString LspCallDelBlkXdata(int idXdata);
// Inserts block blkName at (x, y) with scale `scale` (also on Z with
// useScaleZ), on layer layName unless that is empty, and gives the attribute
// attrName the value attrValue and, when above 0, the width factor attrWidth.
QString LspCallIBK_1(const QString& blkName, const QString& layName, const QString& attrName,
                     const QString& attrValue, double x, double y, double scale, double attrWidth,
                     bool useScaleZ, const QString& tail);
QString LspCallIBK_2(const QString& blkName, const QString& layName, const QString& attrName1,
                     const QString& attrName2, const QString& attrValue1, const QString& attrValue2,
                     double x, double y, double scale, bool useScaleZ, const QString& tail);
QString LspCallIBK_3(const QString& blkName, const QString& layName, const QString& attrName1,
                     const QString& attrName2, const QString& attrName3, const QString& attrValue1,
                     const QString& attrValue2, const QString& attrValue3, double x, double y,
                     double scale, bool useScaleZ, const QString& tail);
QString LspCallDelAllBlockName(const QString& blkName);
QString LspCallDelBlockNameInWin(const QString& blkName, double x1, double y1, double x2,
                                 double y2);
QString LspCallDelBlockWithAttr(const QString& blkName, const QString& attrName,
                                const QString& attrVal, double x1, double y1, double x2, double y2);
// Rotates the last entity about (xRot, yRot) by rot radians.
QString LspCallRotLastEnt(double xRot, double yRot, double rot);

// Inserts the block named after blkName's file name at (x, y, z) or at the
// point expression pointExpr (which must end with a blank), loading it from
// blkPath + name + ".dwg" through the drawing program's findfile when the
// drawing lacks it; layName, when it exists, becomes the current layer first.
// With delInserted only the block definition stays. Leaves the name in the
// LISP variable BlkName.
QString LspInsertBlockFromFile(const QString& blkName, const QString& blkPath,
                               const QString& layName, double x, double y, double z, double scale,
                               bool delInserted, const QString& pointExpr);

// Plots the window of a sheet after checking that the plot device, paper size
// and plot style table exist; the first missing one is shown with its message
// and nothing is plotted. An empty name skips its check. The window runs from
// varPt1 (or (xIns, yIns)) to varPt2 (or (xIns + wPag, yIns - hPag)), at 1 =
// mmpl. Needs the plot functions of LspFctCheckPlot.
QString LspPlotWithCheck(const QString& plotDeviceName, const QString& paperSizeName,
                         const QString& plotStyleTableName, const QString& pageOrient,
                         const QString& pdfFileName, double xIns, double yIns, double wPag,
                         double hPag, double mmpl, const QString& msgNoPlotDevice,
                         const QString& msgNoPaperSize, const QString& msgNoPlotStyleTable,
                         const QString& varPt1, const QString& varPt2);
// Plots with the previous settings into pdfFileName.
QString LspPlotPrevious(const QString& pdfFileName);

// Moves the selection held by the LISP expression entVar from (fromX, fromY)
// to the point expression toPt.
QString LspCommandMove(const QString& entVar, double fromX, double fromY, const QString& toPt);
// Zooms to the window; corners equal within 1e-8 zoom to the first corner
// with a height of 10.
QString LspZoomWin(double x1, double y1, double x2, double y2);
QString LspZoomFact(double zoomFact);
QString LspZoomCentr(double cx, double cy, double h);
// Zooms to the objects given by the LISP expression ent.
QString LspZoomEnt(const QString& ent);

// Library definitions: plot devices, paper sizes and plot style tables of the
// active layout, through the drawing program's ActiveX interface.
#include "EntMakeLibrary.h"

#include <QStringList>

// Builds one AutoLISP script that lists, checks and sets the plot devices, paper sizes and plot
// style tables of the active layout. The Exists functions compare names without regard to case
// against the lists, and the list functions refresh the layout's device information before they
// read it. ProdCad should be set before they are called, since it selects how that refresh is
// done.
QString LspFctCheckPlot() {
    // GetPaperSizeList makes the given device the layout's active one and does not restore the
    // previous one, so PaperSizeExists changes the layout too; a caller that only wants to check
    // must save GetActivePlotDevice first. Paper names are the localized ones, not the canonical
    // ones. For ProdCad 0 the refresh runs with MEASUREMENT at 1, and the old value is put back
    // afterwards.
    const QStringList lines = {
        QStringLiteral("(vl-load-com)"),
        QStringLiteral(
            R"-((defun GetActLay () (vla-get-ActiveLayout (vla-get-ActiveDocument (vlax-get-acad-object)))))-"),
        QStringLiteral(R"-((defun GetActivePlotDevice () (vla-get-ConfigName (GetActLay))))-"),
        QStringLiteral(
            R"-((defun GetLayout (LayoutName / res))-"
            R"-((setq res (vl-catch-all-apply 'vla-item (list (vla-get-Layouts (vla-get-ActiveDocument (vlax-get-acad-object))) LayoutName))))-"
            R"-((if (vl-catch-all-error-p res) nil res)))-"),
        QStringLiteral(
            R"-((defun RefreshPlotDeviceInfo (LayoutObj / meas)(if (= ProdCad 0))-"
            R"-((progn (setq meas (getvar "MEASUREMENT"))(setvar "MEASUREMENT" 1)(vla-RefreshPlotDeviceInfo LayoutObj)(setvar "MEASUREMENT" meas)))-"
            R"-((vla-RefreshPlotDeviceInfo LayoutObj))))-"),
        QStringLiteral(
            R"-((defun SetActivePlotDevice (PlotDeviceName) (vla-put-ConfigName (GetActLay) PlotDeviceName)))-"),
        QStringLiteral(R"-((defun GetActivePlotStyleTable () (vla-get-StyleSheet (GetActLay))))-"),
        QStringLiteral(
            R"-((defun GetPlotDeviceNamesList (/ lay)(setq lay (GetActLay))(RefreshPlotDeviceInfo lay))-"
            R"-((vlax-safearray->list (vlax-variant-value (vla-GetPlotDeviceNames lay)))))-"),
        QStringLiteral(
            R"-((defun GetPlotStyleTableNamesList (/ lay)(setq lay (GetActLay))(RefreshPlotDeviceInfo lay))-"
            R"-((vlax-safearray->list (vlax-variant-value (vla-GetPlotStyleTableNames lay)))))-"),
        QStringLiteral(
            R"-((defun GetPaperSizeList (PlotDeviceName / lay lst)(setq lay (GetActLay)))-"
            R"-((SetActivePlotDevice PlotDeviceName)(RefreshPlotDeviceInfo lay))-"
            R"-((foreach cn (vlax-safearray->list (vlax-variant-value (vla-GetCanonicalMediaNames lay))))-"
            R"-((setq lst (cons (vla-GetLocaleMediaName lay cn) lst)))(reverse lst)))-"),
        QStringLiteral(
            R"-((defun PrinterExists (PlotDeviceName))-"
            R"-((if (member (strcase PlotDeviceName) (mapcar 'strcase (GetPlotDeviceNamesList))) T)))-"),
        QStringLiteral(
            R"-((defun PlotStyleTableExists (PlotStyleTableName))-"
            R"-((if (member (strcase PlotStyleTableName) (mapcar 'strcase (GetPlotStyleTableNamesList))) T)))-"),
        QStringLiteral(
            R"-((defun PaperSizeExists (PlotDeviceName PaperSizeName))-"
            R"-((if (member (strcase PaperSizeName) (mapcar 'strcase (GetPaperSizeList PlotDeviceName))) T)))-"),
    };
    // The list order is kept, so vl-load-com runs first and the ActiveX functions exist before a
    // definition is called. No line break follows the last definition.
    return lines.join(QStringLiteral("\r\n"));
}

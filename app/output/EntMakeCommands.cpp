// Command texts of EntMakeCalls.h: plot, move and zoom.
#include "EntMakeCalls.h"

#include "EntMakeValues.h"
#include "FctStrNumbers.h"

#include <geometry/RealMath.h>

namespace {

const QString crLf = QStringLiteral("\r\n");
const QString microsoftPdf = QStringLiteral("Microsoft Print to PDF");

} // namespace

// The three checks are nested ifs: each leaves its parenthesis open after the alert, so the next
// check becomes its else branch and the plot is the innermost one. That is why only the first
// failure is shown.
QString LspPlotWithCheck(const QString& plotDeviceName, const QString& paperSizeName,
                         const QString& plotStyleTableName, const QString& pageOrient,
                         const QString& pdfFileName, double xIns, double yIns, double wPag,
                         double hPag, double mmpl, const QString& msgNoPlotDevice,
                         const QString& msgNoPaperSize, const QString& msgNoPlotStyleTable,
                         const QString& varPt1, const QString& varPt2) {
    const QString d = LspString(plotDeviceName);
    const QString p = LspString(paperSizeName);
    const QString s = LspString(plotStyleTableName);
    const QString w1 = varPt1.isEmpty() ? LspPointGen(xIns, yIns) : varPt1;
    // The y axis points up and the sheet extends down from its insertion point: a 210 by 297 sheet
    // at (0, 0) ends at (210, -297).
    const QString w2 = varPt2.isEmpty() ? LspPointGen(xIns + wPag, yIns - hPag) : varPt2;

    QString text = QStringLiteral("(if (and (/= ") + d +
                   QStringLiteral(" \"\") (null (PrinterExists ") + d +
                   QStringLiteral("))) (alert ") + LspString(msgNoPlotDevice) + u')' + crLf;
    // Paper sizes are looked up per device, so an empty device name skips this check too.
    text += QStringLiteral("(if (and (/= ") + d + QStringLiteral(" \"\") (/= ") + p +
            QStringLiteral(" \"\") (null (PaperSizeExists ") + d + u' ' + p +
            QStringLiteral(")))(alert ") + LspString(msgNoPaperSize) + u')' + crLf;
    text += QStringLiteral("(if (and (/= ") + s +
            QStringLiteral(" \"\") (null (PlotStyleTableExists ") + s +
            QStringLiteral(")))(alert ") + LspString(msgNoPlotStyleTable) + u')' + crLf;
    text += QStringLiteral("(progn ") + crLf;

    // The strings answer the prompts of the plot command in turn, so their order and number must
    // not change.
    text += QStringLiteral("(command \"._-PLOT\" \"_Y\" \"\" ") + d + u' ' + p +
            QStringLiteral(" \"_M\" ") + LspString(pageOrient) + QStringLiteral(" \"_N\" \"_W\" ") +
            w1 + u' ' + w2 + QStringLiteral(" \"1=") + FloatToTextZero(mmpl) +
            QStringLiteral("\" \"_C\" \"_Y\" ") + s;
    // This printer gets a different run of answers, without pdfFileName. The comparison is exact,
    // including case.
    if (plotDeviceName == microsoftPdf) {
        text += QStringLiteral(" \"_Y\" \"\" \"_N\" \"_Y\" \"_Y\")");
    } else {
        text += QStringLiteral(" \"_Y\" \"\" ") + LspString(pdfFileName) +
                QStringLiteral(" \"_Y\" \"_Y\")");
    }
    // The four parentheses close the progn and the three ifs.
    return text + crLf + QStringLiteral("))))");
}

QString LspPlotPrevious(const QString& pdfFileName) {
    return QStringLiteral("(command \"._-PLOT\" \"_N\" \"\" \"PREVIOUS PLOT\" \"\" ") +
           LspString(pdfFileName) + QStringLiteral(" \"_N\" \"_Y\")");
}

QString LspCommandMove(const QString& entVar, double fromX, double fromY, const QString& toPt) {
    // The empty string ends the selection, and _NONE turns object snap off for the point after it,
    // so that nearby geometry cannot shift the move.
    return QStringLiteral("(COMMAND \"._MOVE\" ") + entVar + QStringLiteral(" \"\" \"_NONE\" ") +
           LspPointGen(fromX, fromY) + QStringLiteral("\"_NONE\" ") + toPt + u')';
}

QString LspZoomWin(double x1, double y1, double x2, double y2) {
    // Both axes must agree: (5, 5) to (5, 5) becomes a centred zoom, while (5, 5) to (5, 6) stays
    // a window.
    if (EqualReal(x1, x2, 1e-8) && EqualReal(y1, y2, 1e-8)) {
        return LspZoomCentr(x1, y1, 10);
    }
    return QStringLiteral("(command \"._ZOOM\" \"_W\" (list ") + LspReal(x1) + u' ' + LspReal(y1) +
           QStringLiteral(")(list ") + LspReal(x2) + u' ' + LspReal(y2) + QStringLiteral("))");
}

QString LspZoomFact(double zoomFact) {
    // The X makes the factor relative to the current view.
    return QStringLiteral("(command \"._ZOOM\" \"") + LspReal(zoomFact, 2) + QStringLiteral("X\")");
}

QString LspZoomCentr(double cx, double cy, double h) {
    // Without an X the last number is a view height in drawing units, not a factor.
    return QStringLiteral("(command \"._ZOOM\" \"_C\" (list ") + LspReal(cx) + u' ' + LspReal(cy) +
           QStringLiteral(") ") + LspReal(h) + u')';
}

QString LspZoomEnt(const QString& ent) {
    // The empty string ends the object selection.
    return QStringLiteral("(command \"._ZOOM\" \"_OBject\" ") + ent + QStringLiteral(" \"\")");
}

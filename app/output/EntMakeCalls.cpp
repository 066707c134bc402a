/*
 * Builds LISP expressions as text; nothing runs here, the drawing program evaluates them later.
 * Most functions fill in one call to a library function, with small helpers writing the quoted
 * values, the shared start of the IBK calls and the window corners. The argument order in the text
 * has to match the LISP function called. LspInsertBlockFromFile instead writes a short program
 * that makes its decisions at evaluation time.
 */
#include "EntMakeCalls.h"

#include "EntMakeValues.h"
#include "FctStrNumbers.h"
#include "FisUtil.h"

namespace {

// The value as a LISP string followed by a blank.
QString Arg(const QString& value) {
    return LspString(value) + u' ';
}

// "(IBK_n "block" x y scale " + pairs + useScaleZ + " "
QString IbkHead(int pairs, const QString& blkName, double x, double y, double scale) {
    // The number of attribute pairs is part of the function name, so 2 pairs call IBK_2.
    return QStringLiteral("(IBK_") + QString::number(pairs) + u' ' + Arg(blkName) + LspReal(x) +
           u' ' + LspReal(y) + u' ' + LspReal(scale) + u' ';
}

// "(list x y)" of a window corner.
QString Corner(double x, double y) {
    return LspPoint2D(x, y, LspRealDecimals);
}

} // namespace

QString LspCallDelBlkXdata(int idXdata) {
    return QStringLiteral("(DelBlkXdata ") + QString::number(idXdata) + u')';
}

QString LspCallIBK_1(const QString& blkName, const QString& layName, const QString& attrName,
                     const QString& attrValue, double x, double y, double scale, double attrWidth,
                     bool useScaleZ, const QString& tail) {
    // The bool picks its LISP word by index, 0 for false and 1 for true. The tail lands after the
    // closing parenthesis, outside the call.
    return IbkHead(1, blkName, x, y, scale) + Arg(attrName) + Arg(attrValue) +
           LspBoolText[useScaleZ] + u' ' + LspLayerString(layName) + u' ' + LspReal(attrWidth, 4) +
           u')' + tail;
}

QString LspCallIBK_2(const QString& blkName, const QString& layName, const QString& attrName1,
                     const QString& attrName2, const QString& attrValue1, const QString& attrValue2,
                     double x, double y, double scale, bool useScaleZ, const QString& tail) {
    // The parameters list both names and then both values, while the call wants each name followed
    // by its value.
    return IbkHead(2, blkName, x, y, scale) + Arg(attrName1) + Arg(attrValue1) + Arg(attrName2) +
           Arg(attrValue2) + LspBoolText[useScaleZ] + u' ' + LspLayerString(layName) + u')' + tail;
}

QString LspCallIBK_3(const QString& blkName, const QString& layName, const QString& attrName1,
                     const QString& attrName2, const QString& attrName3, const QString& attrValue1,
                     const QString& attrValue2, const QString& attrValue3, double x, double y,
                     double scale, bool useScaleZ, const QString& tail) {
    return IbkHead(3, blkName, x, y, scale) + Arg(attrName1) + Arg(attrValue1) + Arg(attrName2) +
           Arg(attrValue2) + Arg(attrName3) + Arg(attrValue3) + LspBoolText[useScaleZ] + u' ' +
           LspLayerString(layName) + u')' + tail;
}

QString LspCallDelAllBlockName(const QString& blkName) {
    return QStringLiteral("(DelAllBlockName ") + LspString(blkName) + u')';
}

QString LspCallDelBlockNameInWin(const QString& blkName, double x1, double y1, double x2,
                                 double y2) {
    return QStringLiteral("(DelBlockNameInWin ") + Arg(blkName) + Corner(x1, y1) + u' ' +
           Corner(x2, y2) + u')';
}

QString LspCallDelBlockWithAttr(const QString& blkName, const QString& attrName,
                                const QString& attrVal, double x1, double y1, double x2,
                                double y2) {
    // The last argument of this call is always nil.
    return QStringLiteral("(DelBlockWithAttr ") + Arg(blkName) + Arg(attrName) + Arg(attrVal) +
           Corner(x1, y1) + u' ' + Corner(x2, y2) + QStringLiteral(" nil)");
}

QString LspCallRotLastEnt(double xRot, double yRot, double rot) {
    return QStringLiteral("(RotLastEnt (list ") + FloatToTextGen(xRot) + u' ' +
           FloatToTextGen(yRot) + QStringLiteral(") ") + FloatToTextGen(rot) + u')';
}

QString LspInsertBlockFromFile(const QString& blkName, const QString& blkPath,
                               const QString& layName, double x, double y, double z, double scale,
                               bool delInserted, const QString& pointExpr) {
    QString text =
        QStringLiteral("(setq BlkName ") + LspString(ExtractFileNameNoExt(blkName)) + u')';
    const QString layer = LspLayerString(layName);
    // The layer text includes its two quotes, so a length of 2 means an empty name and the current
    // layer is left alone.
    if (layer.size() > 2) {
        text += QStringLiteral("(if (tblsearch \"LAYER\" ") + layer +
                QStringLiteral(")(setvar \"CLAYER\" ") + layer + QStringLiteral("))");
    }
    // The scale follows directly, so the point needs a blank at its end: it is added here for
    // coordinates, while pointExpr has to bring its own.
    const QString point =
        pointExpr.isEmpty() ? LspPoint3D(x, y, z, LspRealDecimals) + u' ' : pointExpr;
    // Nothing is put between blkPath and the name, so blkPath must end with its separator. If the
    // block is not in the drawing, BlkName becomes the path findfile returns, or nil when there is
    // no such file, and then the second test skips the insertion.
    text +=
        QStringLiteral("(if (null (tblsearch \"BLOCK\" BlkName))"
                       "(setq BlkName (findfile (strcat ") +
        LspString(blkPath) +
        QStringLiteral(" BlkName \".dwg\"))))(if BlkName(progn (command \"._INSERT\" BlkName ") +
        point + LspReal(scale) + u' ' + LspReal(scale) + QStringLiteral(" \"\")");
    if (delInserted) {
        // Stands inside the progn, so it runs only after an insertion; otherwise entlast would
        // name some earlier entity and delete that.
        text += QStringLiteral("(entdel (entlast))");
    }
    // Closes the progn and the if around it.
    return text + QStringLiteral("))");
}

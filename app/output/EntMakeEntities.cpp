/*
 * Builds, as text, the LISP expressions that make entities once the drawing program evaluates
 * them. Simple entities collect their group codes in a LispEntityList, which turns them into one
 * entmake call. Polylines and anonymous blocks are spread over several texts that work only in
 * order: a lightweight polyline's head leaves parentheses open that its end closes, a POLYLINE
 * lasts until its SEQEND, and a block's end sets BlkName, which the insert reads. The last vertex
 * width groups are kept between calls, per thread.
 */
#include "EntMakeEntities.h"

#include "EntMakeValues.h"
#include "LispEntityList.h"

#include <NumberFormat.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Group 62 with 256 means the same as no group 62, so leaving it out changes nothing.
constexpr int byLayer = 256;
// Decimals of the coordinates, sizes and scales the entity texts write.
constexpr int pointDecimals = 9;
constexpr int sizeDecimals = 8;

QString Int(int value) {
    return QString::number(value);
}

void AddLineType(LispEntityList& list, const QString& lineType, double ltScale) {
    if (lineType.isEmpty()) {
        return;
    }
    list.addString(6, lineType);
    if (ltScale > 0 && ltScale != 1) {
        list.addReal(48, ltScale, sizeDecimals);
    }
}

void AddColour(LispEntityList& list, int cadColour) {
    if (cadColour != byLayer) {
        list.addInt(62, cadColour);
    }
}

// The layer, linetype and colour groups that LINE and CIRCLE share.
void AddStyledEntity(LispEntityList& list, LispEntityList::AsciiAtom type, int cadColour,
                     const QString& layer, const QString& lineType, double ltScale) {
    list.add(0, type);
    list.addLayer(layer);
    AddLineType(list, lineType, ltScale);
    AddColour(list, cadColour);
}

// "(cons 10 point)(cons -3 ...)))": the end of an anonymous block's insert.
QString InsertBlkAnonimTail(const QString& layer, const QString& point, int idXdata,
                            bool addXdata) {
    // Built with list and cons, since a quoted list would keep BlkName from being evaluated.
    // BlkName is nil when the block could not be made, and the insert is then skipped.
    QString text = QStringLiteral("(if BlkName (entmake (list(cons 0 \"INSERT\")(cons 2 BlkName)");
    if (!layer.isEmpty()) {
        const QString name = LspLayerString(layer);
        if (name.size() > 2) {
            text += QStringLiteral("(cons 8 ") + name + u')';
        }
    }
    text += QStringLiteral("(cons 10 ") + point + u')';
    if (addXdata) {
        // entmake takes extended data only for an application name already registered in the
        // drawing. Group 1070 holds a 16-bit integer, so idXdata has to fit -32768 to 32767.
        text += QStringLiteral("(cons -3 (list (list \"KESTRA\" (cons 1070 ") + Int(idXdata) +
                QStringLiteral("))))");
    }
    return text + QStringLiteral(")))");
}

void AddWidthGroups(LispEntityList& list, double startWidth, double endWidth, double bulge) {
    list.addReal(40, startWidth, sizeDecimals);
    list.addReal(41, endWidth, sizeDecimals);
    list.addReal(42, bulge, sizeDecimals);
}

// The width and bulge groups of a polyline's vertex, the same for vertex
// after vertex (zeros, mostly): made once for a run of vertices alike (under
// the same decimal separator) and copied into each.
class VertexWidthGroups {
public:
    // The groups for these values; null for a value that is not finite,
    // which is counted where it is written, vertex by vertex.
    const LispEntityList* of(double startWidth, double endWidth, double bulge) {
        const std::uint64_t separator =
            NumberFormat::Stored::decimalCharAbove32.load(std::memory_order_relaxed);
        // Comparing bits keeps 0.0 and -0.0 apart, which == would take as equal. A NaN cannot
        // match, as make keeps finite values only.
        if (std::bit_cast<std::uint64_t>(startWidth) == start_ &&
            std::bit_cast<std::uint64_t>(endWidth) == end_ &&
            std::bit_cast<std::uint64_t>(bulge) == bulge_ && separator == separator_) {
            return &groups_;
        }
        return make(startWidth, endWidth, bulge, separator);
    }

private:
    // The pointer returned is to the one member list, which the next different vertex overwrites,
    // so the groups have to be copied at once.
    [[gnu::noinline]] const LispEntityList* make(double startWidth, double endWidth, double bulge,
                                                 std::uint64_t separator) {
        // Cleared before groups_ is touched, so that an exception while refilling cannot leave the
        // old values matching a half-filled list.
        separator_ = 0; // no run kept
        if (!std::isfinite(startWidth) || !std::isfinite(endWidth) || !std::isfinite(bulge)) {
            return nullptr;
        }
        groups_.clear();
        AddWidthGroups(groups_, startWidth, endWidth, bulge);
        start_ = std::bit_cast<std::uint64_t>(startWidth);
        end_ = std::bit_cast<std::uint64_t>(endWidth);
        bulge_ = std::bit_cast<std::uint64_t>(bulge);
        separator_ = separator;
        return &groups_;
    }

    std::uint64_t start_ = 0;
    std::uint64_t end_ = 0;
    std::uint64_t bulge_ = 0;
    std::uint64_t separator_ = 0; // 0: none kept (a separator carries keyMark)
    LispEntityList groups_;
};

} // namespace

// setq assigns from left to right, so Upi1_2 and Upi1_4 have to stand before the multiples
// computed from them; Upi5_4 is 5.0 * 0.785398 = 3.926991.
QString LspSetPiValues() {
    return QStringLiteral("(setq U2pi (* 2.0 pi) Upi1_2 (/ pi 2.0) Upi3_2 (* 3.0 Upi1_2) "
                          "Upi1_4 (/ pi 4.0) Upi3_4 (* 3.0 Upi1_4) Upi5_4 (* 5.0 Upi1_4) "
                          "Upi7_4 (* 7.0 Upi1_4))");
}

QString LspEntLine(double x1, double y1, double z1, double x2, double y2, double z2, int cadColour,
                   const QString& layer, const QString& lineType, double ltScale,
                   const QString& tail, int decimals) {
    LispEntityList list;
    AddLspEntLineGroups(list, x1, y1, z1, x2, y2, z2, cadColour, layer, lineType, ltScale,
                        decimals);
    return list.entmake(tail);
}

void AddLspEntLineGroups(LispEntityList& list, double x1, double y1, double z1, double x2,
                         double y2, double z2, int cadColour, const QString& layer,
                         const QString& lineType, double ltScale, int decimals) {
    AddStyledEntity(list, "\"LINE\"", cadColour, layer, lineType, ltScale);
    list.addTwoPoints(10, x1, y1, z1, 11, x2, y2, z2, decimals);
}

QString LspEntCircle(double x, double y, double z, double radius, int cadColour,
                     const QString& layer, const QString& lineType, double ltScale,
                     const QString& tail) {
    if (radius <= 0) {
        return {};
    }
    LispEntityList list;
    AddStyledEntity(list, "\"CIRCLE\"", cadColour, layer, lineType, ltScale);
    list.addPoint(10, x, y, z, pointDecimals);
    list.addReal(40, radius, sizeDecimals);
    return list.entmake(tail);
}

QString LspEntInsert(double x, double y, double z, double scale, double rotation,
                     const QString& layer, const QString& blockName, const QString& tail) {
    if (scale <= 0) {
        return {};
    }
    LispEntityList list;
    list.add(0, "\"INSERT\"");
    list.addLayer(layer);
    list.addString(2, blockName);
    list.addPoint(10, x, y, z, pointDecimals);
    list.addReal(41, scale, pointDecimals);
    list.addReal(42, scale, pointDecimals);
    list.addReal(43, scale, pointDecimals);
    // entmake reads group 50 in radians, and rotation is passed on without conversion.
    list.addReal(50, rotation, pointDecimals);
    return list.entmake(tail);
}

QString LspEntLwPolyHead(int count, int cadColour, bool forceColour, double width, double elevation,
                         bool closed, const QString& layer, const QString& lineType, double ltScale,
                         bool ltGen, const QString& varLstName) {
    LispEntityList list;
    if (!AddLspEntLwPolyHeadGroups(list, count, cadColour, forceColour, width, elevation, closed,
                                   layer, lineType, ltScale, ltGen)) {
        return {};
    }
    QString head;
    AppendLspEntLwPolyHead(head, list, varLstName);
    return head;
}

bool AddLspEntLwPolyHeadGroups(LispEntityList& list, int count, int cadColour, bool forceColour,
                               double width, double elevation, bool closed, const QString& layer,
                               const QString& lineType, double ltScale, bool ltGen) {
    if (width < 0) {
        return false;
    }
    list.add(0, "\"LWPOLYLINE\"");
    // An LWPOLYLINE needs both subclass markers, and the order counts: layer, linetype and colour
    // belong under AcDbEntity, the groups from the count on under AcDbPolyline.
    list.add(100, "\"AcDbEntity\"");
    list.addLayer(layer);
    AddLineType(list, lineType, ltScale);
    if (forceColour || cadColour != byLayer) {
        list.addInt(62, cadColour);
    }
    list.add(100, "\"AcDbPolyline\"");
    // The count is fixed before the vertex texts are appended, so exactly this many have to
    // follow.
    list.addInt(90, count);
    // 1 closes the polyline and 128 runs the linetype pattern on through the vertices. Closed with
    // ltGen and a linetype gives 129; without a linetype it gives 1.
    const int flags = (closed ? 1 : 0) + (ltGen && !lineType.isEmpty() ? 128 : 0);
    list.addInt(70, flags);
    list.addReal(43, width, sizeDecimals);
    list.addReal(38, elevation, sizeDecimals);
    return true;
}

void AppendLspEntLwPolyHead(QString& head, const LispEntityList& list, const QString& varLstName) {
    if (!list.isEvaluated()) {
        // 11 is the length of "(entmake '("; the setq form needs 9 besides the name, so one
        // reservation covers both.
        head.reserve(head.size() + list.groupsSize(false) + varLstName.size() + 11);
        if (varLstName.isEmpty()) {
            head += QStringView(u"(entmake '(");
        } else {
            head += QStringView(u"(setq ");
            head += varLstName;
            head += QStringView(u" '(");
        }
        list.appendQuotedGroups(head);
        return;
    }
    // The vertices that follow stay a quoted list, which a function called on
    // it appends to the groups built at run time; the end's "))" closes both.
    const QString groups =
        QStringLiteral("(append (list ") + list.consGroups() + QStringLiteral(") LwVertices)");
    // Without a variable name the finished text reads ((lambda (LwVertices) (entmake (append (list
    // groups) LwVertices))) '(vertices)); with one, setq and the name replace entmake.
    const QString body = varLstName.isEmpty()
                             ? QStringLiteral("(entmake ") + groups + u')'
                             : QStringLiteral("(setq ") + varLstName + u' ' + groups + u')';
    head += QStringLiteral("((lambda (LwVertices) ") + body + QStringLiteral(") '(");
}

// The groups come without a list around them, since the head has already opened it.
QString LspEntLwPolyVertex(double x, double y, double bulge, double startWidth, double endWidth,
                           int decimals) {
    LispEntityList list;
    AddLspEntLwPolyVertexGroups(list, x, y, bulge, startWidth, endWidth, decimals);
    return list.quotedGroups();
}

void AddLspEntLwPolyVertexGroups(LispEntityList& list, double x, double y, double bulge,
                                 double startWidth, double endWidth, int decimals) {
    list.addPoint(10, x, y, "0.0", decimals);
    // One per thread, so no lock is needed, and it outlives the call, so a run of equal vertices
    // is formatted once.
    thread_local VertexWidthGroups widthGroups;
    if (const LispEntityList* groups = widthGroups.of(startWidth, endWidth, bulge)) {
        list.addGroupsOf(*groups);
    } else {
        AddWidthGroups(list, startWidth, endWidth, bulge);
    }
}

// The first parenthesis closes the quoted vertex list, the second the entmake, setq or lambda call
// that holds it.
QString LspEntLwPolyEnd(const QString& tail) {
    return QStringLiteral("))") + tail;
}

// Group 66 announces the vertices, and 70 is 8 for a 3-D polyline plus 1 when closed. The drawing
// program holds the polyline back until the SEQEND text has run.
QString LspEntPolylineHead(bool closed, double width, int cadColour, const QString& layer) {
    LispEntityList list;
    list.add(0, "\"POLYLINE\"");
    list.addLayer(layer);
    AddColour(list, cadColour);
    list.add(66, "1");
    list.add(70, closed ? QStringLiteral("9") : QStringLiteral("8"));
    const QString widthText = LspReal(width, sizeDecimals);
    list.add(40, widthText);
    list.add(41, widthText);
    return list.entmake({});
}

// 70 with 32 marks a vertex of a 3-D polyline, matching the 8 in the head's flags.
QString LspEntVertex(double x, double y, double z) {
    LispEntityList list;
    list.add(0, "\"VERTEX\"");
    list.addPoint(10, x, y, z, pointDecimals);
    list.add(70, "32");
    return list.entmake({});
}

QString LspEntSeqEnd(const QString& tail) {
    return QStringLiteral("(entmake '((0 . \"SEQEND\")))") + tail;
}

// "*U" asks the drawing program to generate a name, and flag 1 marks the block as anonymous.
// Entities made by entmake after this go into the block until LspEndBlkAnonim's text runs.
QString LspAntetBlkAnonim(double x, double y, double z) {
    LispEntityList list;
    list.add(0, "\"BLOCK\"");
    list.add(2, "\"*U\"");
    list.add(8, "\"0\"");
    list.addPoint(10, x, y, z, pointDecimals);
    list.add(70, "1");
    return list.entmake({});
}

// For ENDBLK entmake returns the block's name, or nil on failure. The next anonymous block
// overwrites BlkName, so the insert has to come before it.
QString LspEndBlkAnonim() {
    return QStringLiteral("(setq BlkName (entmake '((0 . \"ENDBLK\"))))");
}

// A given varPtName wins over x, y, z. Inserting at the base point passed to LspAntetBlkAnonim
// leaves the content where it was drawn.
QString LspInsertBlkAnonim(double x, double y, double z, const QString& layer, int idXdata,
                           bool addXdata, const QString& varPtName) {
    const QString point = varPtName.isEmpty() ? LspPoint3D(x, y, z, pointDecimals) : varPtName;
    return InsertBlkAnonimTail(layer, point, idXdata, addXdata);
}

// VIEWCTR is read when the text is run, not when it is built; its z is replaced by 0.0.
QString LspInsertBlkAnonimAtViewCtr(const QString& layer, int idXdata, bool addXdata) {
    return InsertBlkAnonimTail(
        layer, QStringLiteral("(list (car (getvar \"VIEWCTR\")) (cadr (getvar \"VIEWCTR\")) 0.0)"),
        idXdata, addXdata);
}

// The bare entmake discards any half-made polyline or block before the style is made. An existing
// style is fetched through tblobjname and entget, because entmod needs the entity name that
// tblsearch leaves out. Both font names go through strcase, so "romans.shx" against "ROMANS.SHX"
// changes nothing.
QString LspTextStyle(const QString& styleName, const QString& fontFile) {
    const QString s = LspString(styleName);
    const QString f = LspString(fontFile);
    return QStringLiteral("(if (null (tblsearch \"STYLE\" ") + s +
           QStringLiteral("))(progn (entmake)(entmake(list(cons 0 \"STYLE\")"
                          "(cons 100 \"AcDbSymbolTableRecord\")"
                          "(cons 100 \"AcDbTextStyleTableRecord\")(cons 2 ") +
           s +
           QStringLiteral(")(cons 70 0)(cons 40 0.0)(cons 41 1.0)(cons 50 0.0)(cons 71 0)"
                          "(cons 42 0.2)(cons 3 ") +
           f + QStringLiteral("))))(progn (setq entsty (tblobjname \"STYLE\" ") + s +
           QStringLiteral("))(if entsty (progn (setq entsty (entget entsty))(if (and entsty "
                          "(assoc 3 entsty) (/= (strcase (cdr (assoc 3 entsty))) (strcase ") +
           f + QStringLiteral(")))(progn (setq entsty (subst (cons 3 ") + f +
           QStringLiteral(") (assoc 3 entsty) entsty))(entmod entsty)))))))");
}

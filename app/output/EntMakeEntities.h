#pragma once

#include <QString>

class LispEntityList;

// LISP texts that make entities in the drawing program. Colours are CAD colour
// numbers (256 by layer leaves the colour out); an empty layer leaves the layer
// out (the drawing program's current layer); a layer of the form "(...)" is a
// LISP expression evaluated when the entity is made; an empty linetype leaves
// the linetype and its scale out. A tail is appended after the entity's text.
// An entity whose size makes no sense gives an empty text.

// "(setq U2pi ... Upi7_4 ...)": the multiples of pi used by the LISP library.
QString LspSetPiValues();

QString LspEntLine(double x1, double y1, double z1, double x2, double y2, double z2, int cadColour,
                   const QString& layer, const QString& lineType, double ltScale,
                   const QString& tail, int decimals);
// The entity list of LspEntLine(...) added to `list`.
void AddLspEntLineGroups(LispEntityList& list, double x1, double y1, double z1, double x2,
                         double y2, double z2, int cadColour, const QString& layer,
                         const QString& lineType, double ltScale, int decimals);
// Empty for a radius of 0 or less.
QString LspEntCircle(double x, double y, double z, double radius, int cadColour,
                     const QString& layer, const QString& lineType, double ltScale,
                     const QString& tail);
// An insert of a block already defined in the drawing; empty for a scale of 0
// or less.
QString LspEntInsert(double x, double y, double z, double scale, double rotation,
                     const QString& layer, const QString& blockName, const QString& tail);

// An LWPOLYLINE: the head for `count` vertices, each vertex, then the end, all
// in one line. With a list variable name the list is assigned to it instead of
// making the entity. The head is empty for a negative width.
QString LspEntLwPolyHead(int count, int cadColour, bool forceColour, double width, double elevation,
                         bool closed, const QString& layer, const QString& lineType, double ltScale,
                         bool ltGen, const QString& varLstName);
// The groups of LspEntLwPolyHead(...) added to `list`; false, and nothing
// added, for a negative width.
bool AddLspEntLwPolyHeadGroups(LispEntityList& list, int count, int cadColour, bool forceColour,
                               double width, double elevation, bool closed, const QString& layer,
                               const QString& lineType, double ltScale, bool ltGen);
// Appends the head of those groups to `text`. The vertices follow as quoted
// groups: when the list is not evaluated, the head, its vertices and the end
// are the list's entmakeOrAssign(varLstName, {}) with the vertices among its
// groups.
void AppendLspEntLwPolyHead(QString& text, const LispEntityList& list, const QString& varLstName);
QString LspEntLwPolyVertex(double x, double y, double bulge, double startWidth, double endWidth,
                           int decimals);
// The groups of LspEntLwPolyVertex(...) added to `list`.
void AddLspEntLwPolyVertexGroups(LispEntityList& list, double x, double y, double bulge,
                                 double startWidth, double endWidth, int decimals);
QString LspEntLwPolyEnd(const QString& tail);

// A 3-D POLYLINE: the head, one VERTEX per point, then SEQEND, in one line.
QString LspEntPolylineHead(bool closed, double width, int cadColour, const QString& layer);
QString LspEntVertex(double x, double y, double z);
QString LspEntSeqEnd(const QString& tail);

// An anonymous block: the head, the entities of its content, the end (which
// leaves the block's name in the LISP variable BlkName), then an insert of it.
QString LspAntetBlkAnonim(double x, double y, double z);
QString LspEndBlkAnonim();
// With addXdata the insert carries the extended data ("KESTRA" (1070 .
// idXdata)). A non-empty varPtName is the LISP expression of the point.
QString LspInsertBlkAnonim(double x, double y, double z, const QString& layer, int idXdata,
                           bool addXdata, const QString& varPtName);
// The same insert at the centre of the current view.
QString LspInsertBlkAnonimAtViewCtr(const QString& layer, int idXdata, bool addXdata);

// Makes the text style unless the drawing has it; an existing style whose font
// file differs (in any case) gets the font file.
QString LspTextStyle(const QString& styleName, const QString& fontFile);

#pragma once

#include "CfgProfFields.h"
#include "FormLangTable.h"

#include <QPoint>
#include <QString>

class TDrawPrevProf;

// What the options form hands to its two sample drawings, without widgets:
// the page values each refresh takes from the controls, the data the samples
// are built from, and the two small samples the form draws itself (the
// cross-section label in plan and the example of object codes).

// The values of page 1 the longitudinal sample takes at a refresh with its
// settings (texts trimmed, fonts as "name;file"), with the form's two flags
// of the mark texts' fonts. The sample's other settings stay as they were
// handed over last.
void HandPreviewValuesPL(TDrawPrevProf& prev, const TCfgControlValues& values,
                         bool chgFontStartMark, bool chgFontEndMark);
// The values of page 2 the cross-section sample takes.
void HandPreviewValuesPT(TDrawPrevProf& prev, const TCfgControlValues& values);
// The units of page 6 both samples take at every refresh.
void HandPreviewValuesUM(TDrawPrevProf& prev, const TCfgControlValues& values);

// What a sample is built from: the distance scale factor (from the kind it is
// shown in), the layer file against the program folder and the default
// Unicode font as "name;file".
struct TCfgPreviewData {
    double FactScaleDist = 1;
    QString LayFile;
    QString FontDefUni;
};
TCfgPreviewData PreviewData(const TCfgControlValues& values, const QString& programFolder);

// "Ex. " and the object code followed by 123, -123, 12a and _12a; noCodeText
// for an empty code.
QString ObjCodeExample(const QString& code, const QString& noCodeText,
                       const QString& prefix = QStringLiteral("Ex."));

// A plan line of this type is drawn dashed: any type but an empty one or
// "CONTINUOUS" in any letter case.
bool IsDashedPlanLine(const QString& lineType);

// The cross-section label sample: the chainage (optional), the profile
// number "1" in a circle and the section line, in pixels of its picture.
struct TLabelSampleInput {
    int ppi = 96;
    int pictureWidth = 0;
    bool drawChainage = false;
    int chainageTextWidth = 0; // unstretched
    double widthFactor = 1;    // the labels' width factor
    int numberTextWidth = 0;   // of "1"
    QString lineType;
};
struct TLabelSampleLayout {
    QPoint chainageAt;     // where the chainage is drawn
    int chainageWidth = 0; // its stretched width; 0 when it is not drawn
    QPoint numberAt;       // where "1" is drawn
    QPoint circleFrom;     // the circle: the ellipse from this corner
    QPoint circleTo;       // to this one (excluded)
    QPoint lineFrom;       // the section line, horizontal
    int lineToX = 0;       // to the picture's right edge less a pixel
    bool dashed = false;   // else solid
    int dash = 0;          // dash and gap, when dashed
};
TLabelSampleLayout LabelSampleLayout(const TLabelSampleInput& input);

// The hints of the two preview tool bars' zoom buttons, one language line
// each shared by both bars.
FormLangTable CfgPreviewLangTable();

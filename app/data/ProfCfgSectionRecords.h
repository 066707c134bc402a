#pragma once

#include "ProfCfgRecords.h"

#include <QString>

// How longitudinal profiles and cross sections are drawn. Colours are CAD
// colour indices 0 ... 255, 0 the colour of the layer. A font is "name;file"
// for a windows font or an SHX file name. Sizes marked mm are drawing sizes
// and m ground lengths (ProfCfgRecords.h). The initial values are metric; the
// texts taken from the language file and the SHX font are filled by
// TProfCfgFile::InitValCfg.

// Longitudinal profiles.
struct TCfgPLRec {
    double ScLung = 1000;                       // length scale denominator
    double ScCote = 100;                        // elevation scale denominator
    QString FontCapTab = CfgDefaultWindowsFont; // font of the table caption
    int LmbCapTab = 0;           // caption language: 0 language 1, 1 language 2, 2 both
    QString NumeProf;            // name written for a longitudinal profile
    double DimCapTab = 50;       // mm: width of the table caption
    int CulDenNr = 1;            // colour of the profile name and number
    QString FontDateTab;         // font of the table data
    int NrZecCote = 2;           // decimals of elevations in the table
    int NrZecDist = 2;           // decimals of distances in the table
    bool IsForceW = true;        // texts forced into the width of their band
    bool IsDistSectObj = false;  // lines and distances only at section points and objects
    bool IsKmCalc3D = false;     // chainages computed on 3D distances
    bool IsOrgDstCumIKm = false; // cumulative inclined distance starts at the chainage
    bool IsOrgDstCumOKm = false; // cumulative horizontal distance starts at the chainage
    double DifMinDecliv = 0.5;   // smallest slope difference that counts as a change
    QString BlocDecliv = QStringLiteral("Decliv.dwg"); // block at a change of slope
    bool IsDrawCodes = true;                           // point codes above the reference line
    int CulObj = 34;                                   // colour of objects
    QString DenObjLmb1;                                // name of objects in language 1
    QString DenObjLmb2;                                // name of objects in language 2
    QString CodIdObj = QStringLiteral("STL");          // code of the points that identify objects
    int NrColPln = 1;                                  // columns of the arrangement of profiles
    int NrRowPln = 0;                                  // rows of the arrangement
    double DistProfV = 30;                             // mm: vertical distance between profiles
    double DistProfO = 30;                             // mm: horizontal distance between profiles
    int TipAlign = 0;                                  // 0 left, 1 right, 2 centred
    bool IsIncadrBanda = false;                 // each profile fitted into a band of fixed height
    double DimBanda = 220;                      // mm: height of that band
    bool IsSplitLng = false;                    // a profile split into pieces of fixed length
    double DimSplitLng = 380;                   // mm: length of a piece
    QString TipLinPlan = QStringLiteral("LAX"); // linetype of the profile in plan
    QString TipLinSectProf = QStringLiteral("LSECT"); // linetype of the section line
    int CulLinSectProf = 5;                           // colour of the section line
    bool IsDrawMark = true;                           // mark the project's start and end in plan
    int CulMark = 7;                                  // colour of the marking
    QString FontMark = CfgDefaultWindowsFont;         // font of the marking texts
    double HtxtMark = 2.5;                            // mm: text height of the marking
    double WtxtMark = 0.85;                           // text width factor of the marking
    QString TxtStartMark;                             // text at the project's start
    QString TxtEndMark;                               // text at the project's end
    double DstMarkTxt = 20;        // m: from the profile's axis in plan to the marking texts
    double HtxtCalc = 2;           // mm: text height of the computed-data bands
    double WtxtCalc = 0.85;        // text width factor of the computed-data bands
    bool IsOptVertTxt = true;      // avoid overlaps of the vertical texts of a band
    bool IsDrawObjUp = true;       // an object's elevation and height written at its top
    bool IsDrawObjDown = true;     // an object's elevation written at its base
    bool ChgFontStartMark = false; // the start text is written in CfgPlan.FontDefUni
    bool ChgFontEndMark = false;   // the end text is written in CfgPlan.FontDefUni
    bool UseDistMinLin = false;    // points closer than DistMinLin lose their lines and texts
    double DistMinLin = 2;         // mm: that smallest distance

    bool operator==(const TCfgPLRec&) const = default;
};

// Cross sections.
struct TCfgPTRec {
    double ScLung = 100;                        // length scale denominator
    double ScCote = 100;                        // elevation scale denominator
    QString FontCapTab = CfgDefaultWindowsFont; // font of the table caption
    int LmbCapTab = 0;          // caption language: 0 language 1, 1 language 2, 2 both
    QString NumeProf;           // name written for a cross section
    double DimCapTab = 30;      // mm: width of the table caption
    int CulDenNr = 1;           // colour of the section name and number
    bool IsDrawKmCapTab = true; // the chainage written beside the section number
    QString FontDateTab;        // font of the table data
    int NrZecCote = 2;          // decimals of elevations in the table
    int NrZecDist = 2;          // decimals of distances in the table
    bool IsForceW = true;       // texts forced into the width of their band
    bool IsDstPrtStNeg = true;  // partial distances left of the axis are negative
    bool IsOrgDstCumAx = false; // cumulative distances start at the connection point
    bool IsDstCumStNeg = false; // cumulative distances on the left are negative
    bool IsDrawCodes = true;    // point codes above the reference line
    int NrColPln = 1;           // columns of the arrangement
    int NrRowPln = 0;           // rows of the arrangement
    double DistProfV = 30;      // mm: vertical distance between sections
    double DistProfO = 30;      // mm: horizontal distance between sections
    int TipAlign = 0;           // 0 left, 1 right, 2 centred, 3 centred on the connection point
    bool IsLngFix = false;      // every section drawn with a fixed length
    double DimLngFix = 380;     // mm: that length
    bool IsCutLng = false;      // a section longer than DimCutLng is cut
    double DimCutLng = 380;     // mm: that length
    QString TipLinPlan = QStringLiteral("LSECT");     // linetype of the marking in plan
    QString TipLinSectProf = QStringLiteral("LSECT"); // linetype of the section line
    int CulLinSectProf = 5;                           // colour of the section line
    QString TipLinCnxProf = QStringLiteral("LAX");    // linetype of the connection line
    int CulLinCnxProf = 1;                            // colour of the connection line
    QString FontEti;                                  // font of the labels in plan
    double HtxtEti = 1.8;                             // mm: text height of the labels
    double WtxtEti = 0.85;                            // text width factor of the labels
    bool IsDrawKmEti = true;                          // the label in plan carries the chainage
    double HtxtCalc = 2;                              // mm: text height of the computed-data bands
    double WtxtCalc = 0.85;      // text width factor of the computed-data bands
    bool IsOptVertTxt = true;    // avoid overlaps of the vertical texts of a band
    bool UseDistMinLin = false;  // points closer than DistMinLin lose their lines and texts
    double DistMinLin = 2;       // mm: that smallest distance
    bool OrgAxDistMinLin = true; // the smallest-distance rule starts at the connection point

    bool operator==(const TCfgPTRec&) const = default;
};

#pragma once

#include "PrnPaper.h"
#include "UnitSystems.h"

#include <QString>

#include <cstdint>

// The records of the profile configuration (TProfCfgFile). Every record is a
// plain value that can be copied whole. The member initialisers are the
// metric initial values; the few that depend on the language file, the font
// catalogue or the system are filled by TProfCfgFile::InitValCfg.
//
// Units: a drawing size (text height, margin, band height) is in mm under the
// metric unit system and in inch under the imperial one; a ground length
// (distances in plan) in m or ft. Plain numbers have no unit.

// The windows font that replaces fonts lacking the needed characters, and the
// font of the table captions and marking texts: "name;file". A face every
// Debian desktop has; any other installed face is as good a value.
inline const QString CfgDefaultWindowsFont = QStringLiteral("DEJAVU SANS;DEJAVUSANS.TTF");

// The four project files, stored relative to the program folder when they lie
// there.
struct TCfgFileRec {
    QString DFrtb = QStringLiteral("Sorvan.rtb"); // band-table file
    QString DFcod;                                // code file
    QString DFlay = QStringLiteral("Sorvan.lay"); // layer file
    QString DFlin = QStringLiteral("Sorvan.lin"); // the CAD host's linetype file

    bool operator==(const TCfgFileRec&) const = default;
};

// The band lists of the profile tables. Each entry ends with ";" and holds
// six values joined by ",": band height (mm), caption text height (mm) and
// width factor, data text height (mm) and width factor, and the index of the
// band's row in the band-table file.
struct TCfgRubRec {
    // Longitudinal profiles: the list is LstRubPL1 followed by LstRubPL2.
    QString LstRubPL1 =
        QStringLiteral("10.0,2.5,1.0,1.5,0.85,12;10.0,2.5,1.0,1.5,0.85,13;10.0,2.5,1.0,1.5,0.85,3;"
                       "8.0,2.5,1.0,2.0,0.85,4;12.0,2.5,1.0,1.5,0.85,5;5.0,2.5,1.0,2.0,0.85,8;"
                       "10.0,2.5,1.0,1.5,0.85,14;8.0,2.5,1.0,1.5,0.85,9;");
    QString LstRubPL2;
    // Cross sections.
    QString LstRubPT =
        QStringLiteral("10.0,2.5,0.9,1.5,0.85,3;10.0,2.5,0.8,1.5,0.85,13;8.0,2.5,0.9,2.0,0.85,4;");

    bool operator==(const TCfgRubRec&) const = default;
};

// The code of ";", the CSV field separator. The separator follows the
// system's list separator where the system has one; the Linux locales keep
// none, so it is ";".
inline constexpr std::uint8_t CsvSeparatorSemicolon = 59;

// Plan and general settings.
struct TCfgPlanRec {
    double Scpl = 1000;                   // plan scale denominator
    bool IsPlan3D = false;                // the plan is 3D
    QString DenBloc;                      // attributed block of the survey points
    double Dmin = 0.03;                   // m: smallest distance between points, search tolerance
    QString CodAx = QStringLiteral("AX"); // code of the axis points of a longitudinal profile
    int tipnez = 0;                       // coordinates in point files: 0 N,E,Z; 1 E,N,Z
    QString LstCodOmis;                   // codes left out of the profile search, separated by ";"
    bool IsExplProf = false;              // explode the profiles after inserting them
    bool IsOrdQDraw = true;               // order the selected profiles before drawing
    std::uint8_t BChCsv = CsvSeparatorSemicolon; // character code of the CSV field separator
    QString FontDefUni = CfgDefaultWindowsFont;  // replacement font, "name;file"

    bool operator==(const TCfgPlanRec&) const = default;
};

// Drawing of survey points.
struct TCfgPuncteRec {
    // Text at a point: 0 name, 1 elevation, 2 name and elevation, 3 name and
    // code, 4 elevation and code.
    int TipText = 1;
    bool DrawText = true;
    QString Font;            // "name;file" or an SHX file
    double Htxt = 1.5;       // mm: text height
    double Wtxt = 0.85;      // text width factor
    double Utxt = 100;       // text angle in grads
    double Dpct = 0.5;       // mm: diameter of the point symbol
    bool DrawLinMj = true;   // draw the marker line
    bool codElimPcte = true; // remove points common to several sets
    bool codOrdPcte = true;  // order the points
    bool codVerDen = true;   // check points that share a name
    bool codOptPcte = true;  // avoid overlapping point texts

    bool operator==(const TCfgPuncteRec&) const = default;
};

// One drawing sheet: its page setup with the frame, and the title block.
struct TCfgPlanseRec {
    TPrnPaper PrnPaperPlansa;
    QString BlocCartus;   // title block
    int PozInsCartus = 4; // 0 ... 7: where the title block is inserted
    QString AtribNoPage;  // attribute receiving the sheet number
    // mm: extent of the title block from its insertion point along X (east)
    // and Y (north).
    double DimXcart = 0;
    double DimYcart = 0;
    QString AtribScLung; // attribute receiving the length scale
    QString AtribScCote; // attribute receiving the elevation scale

    // Texts exactly, reals within 1e-12 (as TPrnPaper compares its own).
    bool operator==(const TCfgPlanseRec& other) const;
};

// Export of profile data.
struct TCfgExpDateRec {
    QString CodAx = QStringLiteral("AX");             // code of the axis points
    QString CodAxTrad = QStringLiteral("CL");         // its code in the SDRMAP export
    QString CodMgDrStg;                               // points of the left road edge
    QString CodMgDrStgTrad = QStringLiteral("KERB1"); // their code in the export
    QString CodMgDrDre;                               // points of the right road edge
    QString CodMgDrDreTrad = QStringLiteral("KERB2"); // their code in the export
    bool AddCapTab = true;                            // the exported table has its header
    bool AddColCode = true;                           // a column with the point code
    bool AddKmToNr = false;  // the chainage added to the cross-section number
    bool AddEmptyRow = true; // empty rows between profiles
    bool MergeColNr = true;  // merged cells of the profile-number column
    bool SortSelProf = true; // the selected profiles sorted in ascending order

    bool operator==(const TCfgExpDateRec&) const = default;
};

// Units and number formats.
struct TCfgUnitsRec {
    int NrZecCoo = 3;                               // decimals of coordinates
    int NrZecCote = 3;                              // decimals of elevations
    int NrZecCotaPart = 0;                          // decimals of a profile's reference level
    QString DenM = UMLengthNames[UnitSystemMetric]; // distance unit
    int NrZecM = 3;                                 // decimals of distances
    int NrCharM = 7;                                // characters of a distance in a chainage
    QString DenKm = UMLongNames[UnitSystemMetric];  // chainage unit
    double FactKmToM = 1000;                        // distance units per chainage unit
    bool IsUseHm = true;                            // chainages use a subdivision of their unit
    QString DenHm = UMTenthNames[UnitSystemMetric]; // the subdivision
    double FactHmToM = 100;                         // distance units per subdivision
    int TipSysUnits = 0;                            // 0 metric, 1 imperial
    double FactScaleDist = 1; // scale factor against the projection's distortion
    int ScaleTipUM = 0;       // scale factor shown as: 0 factor, 1 ppm, 2 cm/Km, 3 feet/Miles
    int TipDecliv = 0;        // slopes: 0 per cent, 1 per mille
    int NrZecDecliv = 2;      // decimals of slopes

    bool operator==(const TCfgUnitsRec&) const = default;
};

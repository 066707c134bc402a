#pragma once

#include "CfgBandGrid.h"

#include <PageUM.h>
#include <UnitSystems.h>

#include <QString>

#include <array>
#include <span>
#include <string_view>

struct TCfgPuncteRec;
struct TPrnPaper;

// A change of unit system on the options form without its widgets: the number
// edits whose values follow the unit system, with their unit text, decimals,
// limits and conversion factor in each system, and the other values the
// change converts (band sizes, default block names, the point drawing's
// sizes, the frame margins).

enum class TCfgLengthKind {
    Scale,  // a drawing scale: no unit text, decimals kept
    Ground, // a length on the ground: m or feet, 15 decimals
    Page,   // a length on paper: mm (2 decimals) or inch (4 decimals)
};

struct TCfgUnitEdit {
    std::string_view control;
    TCfgLengthKind kind;
    // The edit's initial value (in the metric system); its limits are the
    // field table's (CfgProfFields.h), metric as well.
    double metricInitial;
};
// Every number edit a change of unit system converts.
std::span<const TCfgUnitEdit> CfgUnitEdits();
const TCfgUnitEdit* FindCfgUnitEdit(std::string_view control);

// The factor from one unit system to the other: 1.2 or 5/6 for scales,
// metres and feet for ground lengths, millimetres and inches for page
// lengths; 1 for the same system or a pair that is none.
double CfgUnitFactor(TCfgLengthKind kind, int from, int to);
// The unit text beside the edit (none for a scale).
QString CfgUnitText(TCfgLengthKind kind, int system);
// The decimals shown; a scale keeps its own.
int CfgUnitDecimals(TCfgLengthKind kind, int system, int scaleDecimals = 12);
// The decimals a value converted by a change of unit system is rounded to,
// none below 0: a ground length to 4 (0.03 m shows as 0.0984 feet, not with
// the 15 decimals it may be typed with). Back in the system it was entered
// in, a value is the one entered (TEditReal::ScaleValue).
int CfgUnitConvertedDecimals(TCfgLengthKind kind);

// What an edit of ground or page length shows in a unit system.
struct TCfgUnitOptions {
    QString unitText;
    int decimals = 0;
    double min = 0;
    double max = 0;
    double initial = 0;
};
// For an edit of CfgUnitEdits(): its metric limits and initial value in the
// system. A system that is none is taken as metric.
TCfgUnitOptions CfgUnitOptions(const TCfgUnitEdit& edit, int system);

// Edits whose unit text stays whatever the unit system: the data text
// heights, kept in "mm".
struct TCfgFixedUnitText {
    std::string_view control;
    const char* text;
};
std::span<const TCfgFixedUnitText> CfgFixedUnitTexts();

// The print-area correction in inch from its edit, which shows it in the
// page unit with decimals: the stored value while the edit still shows it
// (its rounding, in either unit, changes nothing), else the edit's.
double CorrectionInchFromEdit(double shown, int decimals, TPageUM pageUM, double storedInch);

// A block edit whose default block has a form for each unit system.
struct TCfgDefaultBlock {
    std::string_view control;
    const char* metric;
    const char* imperial;
};
// The decline block "Decliv.dwg" and the example title blocks
// "CartExLong.dwg" and "CartExTran.dwg".
std::span<const TCfgDefaultBlock> CfgDefaultBlocks();
// The block's name in the target system when its file name (compared without
// case) is the default of the source system, as the bare file name; any other
// name comes back unchanged.
QString ConvertDefaultBlockName(const QString& name, const TCfgDefaultBlock& block, int from,
                                int to);

// The band heights and the two text heights of every row as page lengths in
// the target system; a cell that is no number stays.
void ConvertBandGridSizes(TBandGridRows& rows, int from, int to);

// The point drawing's text height and point size, rounded to the target's
// decimals.
void ConvertPointSizes(TCfgPuncteRec& points, int from, int to);

// A sheet's four frame margins as they were entered (left, right, top,
// bottom), so that back in their unit they are the margins entered.
using TEnteredMargins = std::array<TEnteredLength, 4>;
// A sheet's frame margins in the target system's page unit.
void ConvertFrameMargins(TPrnPaper& paper, int to, TEnteredMargins& entered);
// A sheet's printable-area text in its page unit, from the printer's page and
// margins and the correction; "None" stays for a sheet without printer.
void RefreshPrintAreaText(TPrnPaper& paper);

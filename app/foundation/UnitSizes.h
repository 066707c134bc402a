#pragma once

#include <QString>

#include <array>

// Fixed lengths expressed in the current unit system, which the configuration
// reader, the options form and the point plan use as defaults and limits. The
// name gives the metric value; in the imperial system a millimetre size holds
// inches and a metre size holds feet. All are 0 until SetUnitSizes runs.

extern double Size0_03m;
extern double Size0_5m;
extern double Size20m;

extern double Size0_1mm;
extern double Size0_25mm;
extern double Size0_35mm;
extern double Size0_5mm;
extern double Size0_6mm;
extern double Size1mm;
extern double Size1_2mm;
extern double Size1_5mm;
extern double Size1_8mm;
extern double Size2mm;
extern double Size2_5mm;
extern double Size3mm;
extern double Size4mm;
extern double Size5mm;
extern double Size10mm;
extern double Size20mm;
extern double Size30mm;
extern double Size50mm;
extern double Size220mm;
extern double Size380mm;
extern double Size1000mm;

// Sets every size above from its metric value, converted (unrounded) from the
// unit system `from` to `to`.
void SetUnitSizes(int from, int to);

// The default layers of the point drawing, as layer-file lines (category,
// used, name, colour, on, plot). The language set-up may replace them.
extern std::array<QString, 6> DefPointLayers;

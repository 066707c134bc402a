/*
 * Holds the shared size variables and fills them from two tables that pair a variable's address
 * with its metric value. SetUnitSizes walks both tables, metres through the metre/feet conversion
 * and millimetres through the mm/inch one. A new size needs both a variable and a table row, or it
 * stays 0.
 */
#include "UnitSizes.h"

#include "UnitSystems.h"

double Size0_03m = 0;
double Size0_5m = 0;
double Size20m = 0;

double Size0_1mm = 0;
double Size0_25mm = 0;
double Size0_35mm = 0;
double Size0_5mm = 0;
double Size0_6mm = 0;
double Size1mm = 0;
double Size1_2mm = 0;
double Size1_5mm = 0;
double Size1_8mm = 0;
double Size2mm = 0;
double Size2_5mm = 0;
double Size3mm = 0;
double Size4mm = 0;
double Size5mm = 0;
double Size10mm = 0;
double Size20mm = 0;
double Size30mm = 0;
double Size50mm = 0;
double Size220mm = 0;
double Size380mm = 0;
double Size1000mm = 0;

std::array<QString, 6> DefPointLayers{
    QStringLiteral("PCT,Y,0_pnt_codes,6,N,Y"),
    QStringLiteral("PCT,Y,0_pnt_elevations,5,N,Y"),
    QStringLiteral("PCT,Y,0_pnt_number,7,Y,Y"),
    QStringLiteral("PCT,Y,0_pnt_leader_lines,5,N,Y"),
    QStringLiteral("PCT,Y,0_pnt_symbols,7,Y,Y"),
    QStringLiteral("PCT,Y,0_pnt_ovelapped_texts,1,N,N"),
};

namespace {

struct UnitSize {
    double* size;
    double metricValue;
};

constexpr UnitSize MeterSizes[] = {
    {&Size0_03m, 0.03},
    {&Size0_5m, 0.5},
    {&Size20m, 20},
};

constexpr UnitSize MillimetreSizes[] = {
    {&Size0_1mm, 0.1},   {&Size0_25mm, 0.25}, {&Size0_35mm, 0.35}, {&Size0_5mm, 0.5},
    {&Size0_6mm, 0.6},   {&Size1mm, 1},       {&Size1_2mm, 1.2},   {&Size1_5mm, 1.5},
    {&Size1_8mm, 1.8},   {&Size2mm, 2},       {&Size2_5mm, 2.5},   {&Size3mm, 3},
    {&Size4mm, 4},       {&Size5mm, 5},       {&Size10mm, 10},     {&Size20mm, 20},
    {&Size30mm, 30},     {&Size50mm, 50},     {&Size220mm, 220},   {&Size380mm, 380},
    {&Size1000mm, 1000},
};

} // namespace

// Each call starts from the metric values in the tables, not from the current sizes, so repeated
// switches accumulate no rounding error; from must therefore be metric. From 0 to 1, 20 m becomes
// about 65.617 ft and 5 mm about 0.19685 inch.
void SetUnitSizes(int from, int to) {
    for (const UnitSize& s : MeterSizes)
        *s.size = ConvertMeterFeet(from, to, s.metricValue);
    for (const UnitSize& s : MillimetreSizes)
        *s.size = ConvertMmInch(from, to, s.metricValue);
}

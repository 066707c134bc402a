#pragma once

#include <QString>

#include <array>

// The program's two unit systems and the conversions between them. A unit
// system is an integer: 0 metric (drawing sizes in mm, lengths in m), 1
// imperial (inch and ft). Functions taking a pair (from, to) treat any other
// combination as no conversion.

inline constexpr int UnitSystemMetric = 0;
inline constexpr int UnitSystemImperial = 1;

inline constexpr double MmPerInch = 25.4;
inline constexpr double MmPerFoot = 304.8;

// Unit names indexed by the unit system, metric first.
extern const std::array<QString, 2> UMSmallNames;  // "mm", "inch": text heights, pages
extern const std::array<QString, 2> UMLengthNames; // "m", "feet": drawing lengths
extern const std::array<QString, 2> UMLongNames;   // "Km", "Mile": the long unit
extern const std::array<QString, 2> UMTenthNames;  // "hm", "0.": a tenth of the long unit
extern const std::array<QString, 2> UMAreaNames;   // "mp", "sq.ft."
extern const std::array<QString, 2> UMVolumeNames; // "mc", "cu.ft."

double MmToInch(double x);
double InchToMm(double x);
double MeterToFeet(double x);
double FeetToMeter(double x);

// The drawing-scale factor between systems: 1.2 metric to imperial, 5/6 back,
// 1 otherwise.
double GetScaleFactorUM(int from, int to);
// Decimals for small lengths: 4 in any non-metric system, else 2.
int GetDecimalsUM(int system);

double GetFactorMmInch(int from, int to);
// A small length (mm or inch) in the target system; x when from = to.
double ConvertMmInch(int from, int to, double x);
// ConvertMmInch rounded to the target's decimals; x unrounded when from = to.
double ConvertMmInchRounded(int from, int to, double x);

double GetFactorMeterFeet(int from, int to);
// A drawing length (m or ft) in the target system; x when from = to.
double ConvertMeterFeet(int from, int to, double x);

// 5280 (feet per mile) for the imperial system, else 1000.
double GetLongUnitLength(int system);

// A numeric text holding a small length, converted to the target system and
// written with its decimals, trailing zeros removed down to one decimal. A
// text that is not a number, or any text when from = to, comes back unchanged.
QString ConvertValueTextUM(int from, int to, const QString& text);

// A length kept through changes of unit: converted back to the unit it was
// entered in, it is the value entered, not the product of the factors (5 mm
// to inch and back gives 5, not 4.999999999999999).
class TEnteredLength {
public:
    // The length in the next unit, factor times the current one; rounded to
    // decimals (none below 0) unless it is back in its entered unit. A
    // current length other than the one the last conversion gave was entered
    // anew.
    double Convert(double current, double factor, int decimals = -1);

private:
    double FEntered = 0;
    double FFactor = 1;
    double FLast = 0;
    bool FConverted = false;
};

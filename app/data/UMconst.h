#pragma once

#include <QString>

#include <array>

// The length units in which coordinates can be stored, with their scale to the
// metre and their EPSG unit-of-measure code, and the kinds of coordinates.

enum TPlainUnits : int {
    puKilometer,
    puMeter,
    puDeciMeter,
    puCentiMeter,
    puMilliMeter,
    puIntlNauticalMile,
    puIntlInch,
    puIntlFoot,
    puIntlYard,
    puIntlStatuteMile,
    puIntlFathom,
    puIntlChain,
    puIntlLink,
    puUSSurvInch,
    puUSSurvFoot,
    puUSSurvYard,
    puUSSurvChain,
    puUSSurvStatuteMile,
    puIndianYard,
    puIndianFoot,
    puIndianChain,
    puSurvLink,
    puClarkeFoot,
    puClarkeYard,
    puClarkeLink,
    puClarkeChain,
};
inline constexpr int PlainUnitCount = puClarkeChain + 1;

struct TPlainUnitItem {
    QString id;   // the short name written in files
    double Scale; // metres per unit
    QString Name; // the full name
    int EPSGcode; // the EPSG unit-of-measure code, 0 when there is none
};

// The units, indexed by TPlainUnits.
extern const std::array<TPlainUnitItem, PlainUnitCount> PlainUnitTable;

enum TCoordType : int {
    ctXYZ, // cartesian X, Y, Z
    ctGeo, // geographic
    ctNEH, // grid north, east and height
};
enum TCoordDim : int { cd2D, cd3D };

// False with factor 1 when from equals to (nothing to convert); otherwise
// true with the factor that turns a length in from into one in to.
bool GetPlainUnitFactor(TPlainUnits from, TPlainUnits to, double& factor);
// The default unit of a unit system: the international foot when imperial,
// else the metre.
TPlainUnits GetDefPlainUnit(bool isImperial);
// The first unit whose id equals id, letters a to z compared without regard
// to case; the metre when there is none.
TPlainUnits FindPlainUnit(const QString& id);

#pragma once

#include "CfgProfFields.h"

#include <QString>

// The units page of the options form without its widgets: the kinds the
// distance scale factor is shown in, and the defaults the page takes for a
// unit system. The conversion between the stored factor and the value shown
// is ScaleFactorShown / ScaleFactorFromShown (CfgProfFields.h).

inline constexpr int ScaleFactorKindCount = 4;

// How the scale factor's edit shows the factor in one kind: "factor", "ppm",
// "cm/Km" or "feet/Miles".
struct TScaleFactorKind {
    const char* text;
    double min;
    double max;
    double initial;
    int decimals;
};
// The kind of that index; an index that is none gives the plain factor.
const TScaleFactorKind& ScaleFactorKind(int kind);
int KnownScaleFactorKind(int kind);
// The longest text the edit shows in any kind: a limit at the kind's decimals.
QString WidestScaleFactorText();

// The units page's values that a change of unit system puts to the system's
// defaults: the distance unit with its decimals and characters, the chainage
// unit and its subdivision with their factors. Keyed by the controls' names.
TCfgControlValues CfgUnitPageDefaults(int system);

// The least number of characters of a distance in a chainage: its decimals
// and two digits.
inline int MinimumChainageCharacters(int distanceDecimals) {
    return distanceDecimals + 2;
}

// The unit text of declines: "%" (0) or "‰" (1).
QString DeclineUnitText(int tipDecliv);

/*
 * Supplies the units page with the display kinds of the distance scale factor and with the
 * defaults of a unit system. The kinds sit in one table indexed by kind, and each reader of a
 * single kind goes through the index check. The defaults are built afresh on each call, keyed by
 * control name.
 */
#include "CfgUnitsPage.h"

#include <UnitSystems.h>

#include <array>

namespace {

// The limits are 0.9, 1.1 and 1 in each kind.
constexpr std::array<TScaleFactorKind, ScaleFactorKindCount> ScaleKinds{{
    {"factor", 0.9, 1.1, 1, 16},
    {"ppm", -100000, 100000, 0, 8},
    {"cm/Km", -10000, 10000, 0, 9},
    {"feet/Miles", -528, 528, 0, 13},
}};

} // namespace

int KnownScaleFactorKind(int kind) {
    return kind >= 0 && kind < ScaleFactorKindCount ? kind : 0;
}

const TScaleFactorKind& ScaleFactorKind(int kind) {
    return ScaleKinds[std::size_t(KnownScaleFactorKind(kind))];
}

// Only a strictly longer text replaces the current one, so the first of equals wins: 0.9 at 16
// decimals has 18 characters, as has -528 at 13.
QString WidestScaleFactorText() {
    QString widest;
    for (const TScaleFactorKind& kind : ScaleKinds)
        for (const double limit : {kind.min, kind.max}) {
            const QString text = QString::number(limit, 'f', kind.decimals);
            if (text.size() > widest.size())
                widest = text;
        }
    return widest;
}

TCfgControlValues CfgUnitPageDefaults(int system) {
    const bool imperial = system == UnitSystemImperial;
    const std::size_t at = imperial ? 1 : 0;
    return {
        {QStringLiteral("EditUM_DenM"), UMLengthNames[at]},
        {QStringLiteral("SpinEditUM_NrZecM"), imperial ? 2 : 3},
        {QStringLiteral("SpinEditUM_NrCharM"), 7},
        {QStringLiteral("EditUM_DenKm"), UMLongNames[at]},
        {QStringLiteral("EditRealUM_FactKmToM"), GetLongUnitLength(imperial ? 1 : 0)},
        {QStringLiteral("EditUM_DenHm"), UMTenthNames[at]},
        {QStringLiteral("EditRealUM_FactHmToM"), GetLongUnitLength(imperial ? 1 : 0) / 10},
    };
}

// Any value other than 1 gives the percent sign.
QString DeclineUnitText(int tipDecliv) {
    return tipDecliv == 1 ? QStringLiteral("\u2030") : QStringLiteral("%");
}

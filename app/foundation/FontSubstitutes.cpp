/*
 * Finds a face's replacement by walking a small fixed table from the top; the first matching row
 * decides.
 */
#include "FontSubstitutes.h"

const QList<TFontSubstitute>& FontSubstitutes() {
    static const QList<TFontSubstitute> table = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Segoe UI", "DejaVu Sans"},
        {"Segoe UI Light", "DejaVu Sans"},  {"MS Sans Serif", "DejaVu Sans"},
    };
    return table;
}

QString SubstituteFontFace(const QString& face) {
    // The result is not looked up again: "arial" gives "Liberation Sans" directly.
    for (const TFontSubstitute& row : FontSubstitutes())
        if (row.WindowsFace.compare(face, Qt::CaseInsensitive) == 0)
            return row.InstalledFace;
    return face;
}

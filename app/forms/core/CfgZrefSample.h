#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include <array>

// The reference-level sample of the options form's units page: how a level
// becomes a profile's reference level when the reference keeps n decimals.
// The texts and where they go are computed here; the widget only paints.

// The level the sample shows.
inline constexpr double ZrefSampleLevel = 100.987654321;
// The decimals the sample accepts; others are brought within.
inline constexpr int ZrefSampleMaxDecimals = 5;

struct TZrefSampleTexts {
    QString zmin; // "Zmin = " and the level rounded down to n + 1 decimals, 6 written
    QString zref; // "Zref = " and the level rounded down to n decimals, n + 1 written
};
TZrefSampleTexts ZrefSampleTexts(int decimals);

// Where the sample draws at a pixel density: the two texts' top-left corners
// and the polyline under the reference level. pictureHeight and
// zrefLabelWidth (the width of "Zref = ") are pixels at that density.
struct TZrefSampleLayout {
    QPoint zminAt;
    QPoint zrefAt;
    std::array<QPoint, 4> underline;
};
TZrefSampleLayout ZrefSampleLayout(int pictureHeight, int zrefLabelWidth, int ppi);

// The sample's blue (Zmin) and red (Zref) as they read on the picture's
// background: as they are on a light one, lightened on a dark one.
QColor ZrefSampleInk(Qt::GlobalColor ink, const QColor& background);

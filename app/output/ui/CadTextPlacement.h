#pragma once

#include "Draw2DTypes.h"
#include "ScreenRect.h"

#include <QPointF>

#include <cstdint>

// Where a CAD text lies in client pixels (y pointing down): its angle in
// tenths of a degree, its pixel height and length, and the corners of its box.
struct CadTextBox {
    int Escapement = 0; // 0 to 3599
    double Angle = 0;   // the escapement in radians, counter-clockwise
    std::int64_t Hpix = 0;
    std::int64_t Lpix = 0;
    QPointF P;  // the left end of the base line
    QPointF Q1; // top left
    QPointF Q2; // top right
    QPointF Q3; // bottom right
    // The rectangle around the four corners, rounded to pixels.
    ScreenRect Bounds;
};

// The angle in tenths of a degree, rounded, in 0 to 3599.
int CadTextEscapement(double Utxt);

// The box of a text Hpix high and Lpix long turned by Utxt whose insertion
// point, at (px, py), is the point of the box that Align names.
CadTextBox PlaceCadText(double px, double py, std::int64_t Hpix, std::int64_t Lpix, double Utxt,
                        TTextAlign Align);

// p moved by d in the direction angle (counter-clockwise from +x, y down).
QPointF MovedAlong(QPointF p, double angle, double d);

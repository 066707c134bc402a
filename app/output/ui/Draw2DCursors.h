#pragma once

#include <QCursor>

// The cursor of a canvas cursor number: the drawing crosshair (16781), the
// zoom-out and zoom-in lenses (16782, 16783), the pan hand (16784), none (−1);
// any other number gives the arrow.
QCursor CanvasCursor(int number);

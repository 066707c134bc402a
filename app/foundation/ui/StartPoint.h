#pragma once

#include <QPoint>

// The screen point on which forms centre: the centre of the CAD main window
// that started the program, stored once at start-up by the CAD link when that
// window exists and is visible; unset otherwise.
bool StartPointSet();
QPoint StartPoint();
void SetStartPoint(QPoint point);
void ClearStartPoint();

#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QPointF>
#include <QWheelEvent>
#include <QWidget>

// One wheel turn over the middle of the widget, sent to it: angle in eighths
// of a degree, 120 a step up, -120 a step down.
inline void TurnWheel(QWidget* widget, int angle) {
    const QPointF at = QPointF(widget->rect().center());
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

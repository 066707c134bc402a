// The data grid's hint, following the pointer.
#include "XStringGrid.h"

#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>

bool TXStringGrid::event(QEvent* Event) {
    if (Event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::event(Event);
    const auto* Help = static_cast<QHelpEvent*>(Event);
    HintShow(viewport()->mapFrom(this, Help->pos()), Help->globalPos());
    return true;
}

void TXStringGrid::HintShow(QPoint Point, QPoint ScreenPoint) {
    // A column editor or any other control inside the grid shows no hint
    // of the grid's.
    if (viewport()->childAt(Point) != nullptr || toolTip().isEmpty()) {
        FHintReshow.stop();
        QToolTip::hideText();
        return;
    }
    // The tip's rectangle is the point itself, so that showing it at
    // another point moves it there.
    QToolTip::showText(ScreenPoint, toolTip(), viewport(), QRect(Point, QSize(1, 1)));
    if (Point == FHintPoint) {
        FHintReshow.stop();
        return;
    }
    FHintPoint = Point;
    FHintReshow.start();
}

void TXStringGrid::ReshowHint() {
    const QPoint Screen = QCursor::pos();
    if (!QToolTip::isVisible() || !rect().contains(mapFromGlobal(Screen)))
        return;
    HintShow(viewport()->mapFromGlobal(Screen), Screen);
}

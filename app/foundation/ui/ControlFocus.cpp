/*
 * Moves focus and mouse to a control, leaving alone one that cannot take them.
 */
#include "ControlFocus.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QRadioButton>
#include <QTableWidget>

void MoveMouseToControl(QWidget* control, bool doIt, TMousePlace where) {
    if (!control || !doIt)
        return;
    // A control 200 wide and 20 high gives x 10 for Left, 190 for Right and 100 for Center, with y
    // 10.
    const int half = control->height() / 2;
    int x = half;
    if (where == TMousePlace::Right)
        x = control->width() - half;
    else if (where == TMousePlace::Center)
        x = control->width() / 2;
    QCursor::setPos(control->mapToGlobal(QPoint(x, half)));
}

void FocusControlSafe(QWidget* control, bool moveMouse, TMousePlace where) {
    if (!control || control->focusPolicy() == Qt::NoFocus || !control->isVisible() ||
        !control->isEnabled())
        return;
    auto* grid = qobject_cast<QTableWidget*>(control);
    // Read before setFocus, since gaining focus can change the current cell; the saved cell is set
    // again afterwards.
    const int column = grid ? grid->currentColumn() : -1;
    const int row = grid ? grid->currentRow() : -1;
    if (!qobject_cast<QRadioButton*>(control))
        control->setFocus(Qt::OtherFocusReason);
    if (grid)
        grid->setCurrentCell(row, column);
    MoveMouseToControl(control, moveMouse, where);
    // The list opens last, when focus and mouse are already in place.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->showPopup();
}

QObject* OwnerOrApplication(QObject* component) {
    return component ? component : QCoreApplication::instance();
}

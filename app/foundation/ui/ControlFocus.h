#pragma once

#include <QObject>
#include <QWidget>

// Where MoveMouseToControl puts the cursor across the control.
enum class TMousePlace { Left = 0, Right = 1, Center = 2 };

// Puts the mouse cursor on the control at half its height: half its height
// from the left or the right end, or at half its width. Nothing without a
// control or when doIt is off.
void MoveMouseToControl(QWidget* control, bool doIt, TMousePlace where);

// Focuses the control when it can take the focus and is shown and enabled: a
// radio button is not focused (that would check it), a table keeps its current
// cell, a combo box drops down. The mouse moves to the control when asked.
void FocusControlSafe(QWidget* control, bool moveMouse, TMousePlace where);

// The object, or the application when there is none.
QObject* OwnerOrApplication(QObject* component);

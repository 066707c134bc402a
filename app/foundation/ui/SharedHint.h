#pragma once

#include "ColorValues.h"
#include "MyHintBox.h"

#include <QPointer>
#include <QTimer>

// A program-wide hint window and the timer that hides it; both stay empty
// unless a part of the program creates them, and belong to whoever does.
extern QPointer<TMyHintBox> SharedHintBox;
extern QPointer<QTimer> SharedHintTimer;

// Hides the shared hint window and stops its timer.
void HideHintBox();

// Shows the text in the shared hint window over the control: at its top-left
// margin, or centred in it; `width` 0 means the control's width less a margin,
// `fontColor` clNone the style's hint text colour and `fontSize` 0 the screen
// hint font's size. Unless keepShown, the shared timer is started.
void ShowHintBox(QWidget* control, const QString& text, int width, bool centered, bool keepShown,
                 int dy, TColor fontColor, int fontSize);

#include "FormDisplay.h"

#include "FctStyle.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The window whose drawing is locked; one at a time, as forms build one by one.
QPointer<QWidget>& lockedWindow() {
    static QPointer<QWidget> window;
    return window;
}

void processMessages() {
    QCoreApplication::processEvents();
}

void setControlsVisible(QWidget* control1, QWidget* control2, bool visible) {
    for (QWidget* control : {control1, control2})
        if (control)
            control->setVisible(visible);
}

} // namespace

void FreezeFormDisplay(ProgramForm* form, QWidget* lockWindow, QWidget* control1,
                       QWidget* control2) {
    form->setTransparentColor(IsDarkStyle());
    processMessages();
    if (control1 || control2) {
        setControlsVisible(control1, control2, false);
        processMessages();
    }
    if (lockWindow && IsDarkStyle()) {
        lockWindow->setUpdatesEnabled(false);
        lockedWindow() = lockWindow;
    }
}

void UnfreezeFormDisplay(ProgramForm* form, QWidget* control1, QWidget* control2, bool showFirst) {
    if (QWidget* locked = lockedWindow()) {
        locked->setUpdatesEnabled(true);
        lockedWindow() = nullptr;
    }
    processMessages();
    form->repaint();
    processMessages();
    if (showFirst) {
        setControlsVisible(control1, control2, true);
        processMessages();
    }
    form->setTransparentColor(false);
    processMessages();
    if (!showFirst) {
        setControlsVisible(control1, control2, true);
        processMessages();
    }
}

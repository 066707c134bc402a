/*
 * Filters the events of the whole application to replace Qt's tool tips with its own hint window.
 * A tool tip event builds a fresh hint for the widget and starts a timer; the timer, a click, a
 * key, the wheel or leaving the widget hides it again. One filter object at most is installed, and
 * its pointer empties itself when the object is deleted.
 */
#include "HintWindowClass.h"

#include "ApplicationHints.h"
#include "FctStyle.h"
#include "MyHintBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QWidget>

namespace {

QPointer<HintWindowClass>& installed() {
    static QPointer<HintWindowClass> filter;
    return filter;
}

// The hint appears below the mouse cursor, kept inside the monitor's work area.
constexpr int CursorHeight = 20;

} // namespace

HintWindowClass::HintWindowClass() {
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &HintWindowClass::hideHint);
}

void HintWindowClass::Install() {
    if (installed())
        return;
    installed() = new HintWindowClass;
    qApp->installEventFilter(installed());
}

// Deleting the filter also removes it from the application and clears the pointer, so Install can
// create a new one later.
void HintWindowClass::Uninstall() {
    delete installed().data();
}

TMyHintBox* HintWindowClass::CurrentHint() {
    return installed() && installed()->hint_ && installed()->hint_->isVisible()
               ? installed()->hint_.data()
               : nullptr;
}

bool HintWindowClass::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            break;
        // The event is passed on here, so Qt can offer it to the parent widget, whose own tip may
        // then appear.
        if (widget->toolTip().isEmpty()) {
            hideHint();
            break;
        }
        showHint(widget, static_cast<QHelpEvent*>(event)->globalPos());
        // Handled here, which keeps Qt's own tool tip window from opening.
        return true;
    }
    case QEvent::Leave:
        if (watched == hintOwner_)
            hideHint();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        hideHint();
        break;
    default:
        break;
    }
    return false;
}

void HintWindowClass::showHint(QWidget* widget, QPoint globalPos) {
    delete hint_.data();
    hint_ = new TMyHintBox(widget);
    hintOwner_ = widget;
    const QString text = widget->toolTip();
    const ScreenRect work = hint_->Monitor().workArea;
    ScreenRect r = hint_->CalcHintRect(work.width(), text);
    int left = std::min(globalPos.x(), work.right - r.width());
    int top = globalPos.y() + CursorHeight;
    // With the work area ending at 1040 and the cursor at 1030, a hint 30 high would end at 1080,
    // so it goes above the cursor, at 1000.
    if (top + r.height() > work.bottom)
        top = globalPos.y() - r.height();
    r = r.withTopLeft(std::max(left, work.left), std::max(top, work.top));
    // The text in the active style's hint colour, as on its hint fill.
    hint_->SetFontColor(GetHintTextColor(nullptr));
    hint_->ActivateHint(r, text);
    hideTimer_.start(ApplicationHints::HintHidePause());
}

void HintWindowClass::hideHint() {
    hideTimer_.stop();
    if (hint_)
        hint_->ReleaseHandle();
}

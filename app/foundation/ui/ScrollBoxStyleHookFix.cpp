/*
 * Watches every event of the application for paints of scroll area viewports and fills the marked
 * ones before they paint themselves. A single guarded pointer records the filter, so registering
 * twice installs it once.
 */
#include "ScrollBoxStyleHookFix.h"

#include "FctStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<TScrollBoxStyleHookFix>& registeredHook() {
    static QPointer<TScrollBoxStyleHookFix> hook;
    return hook;
}

const QAbstractScrollArea* scrollBoxOfViewport(const QObject* object) {
    // Comparing with viewport() leaves out the area's other children, such as its scroll bars. An
    // object without a parent gives null.
    const auto* box = qobject_cast<const QAbstractScrollArea*>(object->parent());
    return box && box->viewport() == object ? box : nullptr;
}

} // namespace

void TScrollBoxStyleHookFix::Register() {
    if (registeredHook())
        return;
    registeredHook() = new TScrollBoxStyleHookFix;
    qApp->installEventFilter(registeredHook());
}

void TScrollBoxStyleHookFix::Unregister() {
    // Destroying the filter also detaches it from the application and empties the guarded pointer,
    // so Register can run again.
    delete registeredHook().data();
}

bool TScrollBoxStyleHookFix::IsRegistered() {
    return !registeredHook().isNull();
}

bool TScrollBoxStyleHookFix::PaintBackground(QPainter& painter, const QAbstractScrollArea& box) {
    if (!IsCustomStyleActive() || box.property("Tag").toInt() <= 0)
        return false;
    painter.fillRect(box.viewport()->rect(), ColorToQColor(GetStylePanelColor()));
    return true;
}

bool TScrollBoxStyleHookFix::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        if (const QAbstractScrollArea* box = scrollBoxOfViewport(watched)) {
            QPainter painter(box->viewport());
            PaintBackground(painter, *box);
        }
    }
    // The event goes on to the viewport, which draws its contents over the fill.
    return false;
}

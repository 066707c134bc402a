#include "ScrollPageWheel.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QScrollArea>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Takes the wheel turns of unfocused boxes: a page's go to its viewport, those
// of a box outside the pages (no page) go nowhere.
class TScrollPageWheel : public QObject {
public:
    TScrollPageWheel(QObject* owner, QScrollArea* page) : QObject(owner), FPage(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (FPage) {
            QWidget* viewport = FPage->viewport();
            QWheelEvent turn(viewport->mapFromGlobal(wheel->globalPosition()),
                             wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                             wheel->buttons(), wheel->modifiers(), wheel->phase(),
                             wheel->inverted(), wheel->source(), wheel->pointingDevice());
            QCoreApplication::sendEvent(viewport, &turn);
        }
        // Taken here: the box's parents must not see it again.
        wheel->accept();
        return true;
    }

private:
    QScrollArea* FPage;
};

// The box no longer takes the focus from the wheel; its turns pass the filter.
void FilterWheel(QWidget* box, TScrollPageWheel* filter) {
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(filter);
}

bool IsValueBox(const QWidget* widget) {
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// True when the widget lies in a scrolling control of its own inside the
// page (a grid with its cell editors).
bool InsideNestedScrollArea(const QWidget* widget, const QScrollArea* page) {
    for (const QWidget* parent = widget->parentWidget(); parent && parent != page;
         parent = parent->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(parent))
            return true;
    return false;
}

} // namespace

void KeepWheelForScrollPage(QScrollArea* page) {
    QWidget* content = page->widget();
    if (!content)
        return;
    auto* filter = new TScrollPageWheel(page, page);
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        if (!IsValueBox(widget) || InsideNestedScrollArea(widget, page))
            continue;
        FilterWheel(widget, filter);
    }
}

void KeepWheelForFocusedBox(QWidget* box) {
    FilterWheel(box, new TScrollPageWheel(box, nullptr));
}

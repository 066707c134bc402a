#include "ProgramForm.h"

#include "Monitors.h"
#include "MulDiv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>

namespace {

QPointer<ProgramForm>& mainFormPointer() {
    static QPointer<ProgramForm> form;
    return form;
}

int scaled(int value, int to, int from) {
    return MulDiv(value, to, from);
}

void scaleFont(QWidget* widget, int to, int from) {
    if (!widget->testAttribute(Qt::WA_SetFont))
        return;
    QFont font = widget->font();
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), to, from)));
    else if (font.pointSizeF() > 0)
        return; // point sizes follow the device, not the form
    widget->setFont(font);
}

// Child bounds are scaled where no layout manages them, except the parts Qt's
// own controls place themselves (a spin box's edit, named "qt_..."); fonts
// everywhere.
void scaleChildren(QWidget* parent, int to, int from) {
    const bool laidOut = parent->layout() != nullptr;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        if (!laidOut && !child->objectName().startsWith(u"qt_")) {
            const QRect g = child->geometry();
            const int left = scaled(g.x(), to, from);
            const int top = scaled(g.y(), to, from);
            child->setGeometry(left, top, scaled(g.x() + g.width(), to, from) - left,
                               scaled(g.y() + g.height(), to, from) - top);
        }
        scaleFont(child, to, from);
        scaleChildren(child, to, from);
    }
}

} // namespace

ProgramForm::ProgramForm(QWidget* owner) : QDialog(owner) {}

void ProgramForm::setBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    Qt::WindowFlags flags = windowFlags() & ~(Qt::FramelessWindowHint | Qt::WindowType_Mask);
    switch (style) {
    case TFormBorderStyle::bsNone:
        flags |= Qt::Window | Qt::FramelessWindowHint;
        break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
        flags |= Qt::Tool;
        break;
    default:
        flags |= Qt::Dialog;
        break;
    }
    setWindowFlags(flags);
}

void ProgramForm::scaleForPPI(int newPixelsPerInch) {
    const int from = pixelsPerInch_;
    if (newPixelsPerInch <= 0 || newPixelsPerInch == from)
        return;
    const int clientWidth = scaled(width(), newPixelsPerInch, from);
    const int clientHeight = scaled(height(), newPixelsPerInch, from);
    // Children placing themselves while they are scaled see the new density.
    pixelsPerInch_ = newPixelsPerInch;
    scaleFont(this, newPixelsPerInch, from);
    scaleChildren(this, newPixelsPerInch, from);
    resize(clientWidth, clientHeight);
}

TWindowState ProgramForm::windowStateValue() const {
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (state & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void ProgramForm::setWindowStateValue(TWindowState state) {
    Qt::WindowStates flags = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == TWindowState::wsMinimized)
        flags |= Qt::WindowMinimized;
    else if (state == TWindowState::wsMaximized)
        flags |= Qt::WindowMaximized;
    setWindowState(flags);
}

ScreenRect ProgramForm::bounds() const {
    return ScreenRect::fromQRect(frameGeometry());
}

void ProgramForm::setBounds(const ScreenRect& rect) {
    const QRect frame = frameGeometry();
    const int extraWidth = frame.width() - width();
    const int extraHeight = frame.height() - height();
    move(rect.left, rect.top);
    resize(std::max(0, rect.width() - extraWidth), std::max(0, rect.height() - extraHeight));
}

QWidget* ProgramForm::ownerForm() const {
    QWidget* parent = parentWidget();
    return parent && parent->isWindow() ? parent : nullptr;
}

void ProgramForm::setModalResult(QPushButton* button, int modalResult) {
    const bool connected = button->property("modalResult").isValid();
    button->setProperty("modalResult", modalResult);
    if (connected)
        return;
    connect(button, &QPushButton::clicked, this, [this, button] {
        if (const int result = button->property("modalResult").toInt(); result != 0)
            done(result);
    });
}

void ProgramForm::setTransparentColor(bool on) {
    transparentColor_ = on;
    setWindowOpacity(on ? 0.0 : 1.0);
}

ProgramForm* ProgramForm::mainForm() {
    return mainFormPointer();
}

void ProgramForm::setMainForm(ProgramForm* form) {
    mainFormPointer() = form;
}

ProgramForm* ProgramForm::activeForm() {
    return qobject_cast<ProgramForm*>(QApplication::activeWindow());
}

void ProgramForm::reject() {
    done(2);
}

bool ProgramForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && onActivate && !activationHeld_)
        onActivate();
    return QDialog::event(event);
}

void ProgramForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cancelButton_ &&
        cancelButton_->isVisible() && cancelButton_->isEnabled()) {
        cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

int ControlPixelsPerInch(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (const auto* form = qobject_cast<const ProgramForm*>(w))
            return form->pixelsPerInch();
    return Monitors::screenPixelsPerInch();
}

MonitorInfo MonitorOfWidget(const QWidget* widget) {
    if (!widget)
        return Monitors::primary();
    return Monitors::nearestToRect(ScreenRect::fromQRect(widget->window()->frameGeometry()));
}

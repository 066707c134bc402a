#include "ProgramForm.h"

#include "Monitors.h"
#include "MulDiv.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMoveEvent>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <utility>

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

// A size limit the form set (a fixed size, a minimum, a maximum) is a
// designed size; "no limit" stays.
int scaledLimit(int value, int to, int from) {
    return value <= 0 || value >= QWIDGETSIZE_MAX ? value : scaled(value, to, from);
}

void scaleSizeLimits(QWidget* widget, int to, int from) {
    const QSize minimum = widget->minimumSize();
    const QSize maximum = widget->maximumSize();
    widget->setMinimumSize(scaledLimit(minimum.width(), to, from),
                           scaledLimit(minimum.height(), to, from));
    widget->setMaximumSize(scaledLimit(maximum.width(), to, from),
                           scaledLimit(maximum.height(), to, from));
}

// A layout's margins, spacing and a grid's least column widths and row
// heights, with those of the layouts inside it.
void scaleLayoutMargins(QLayout* layout, int to, int from) {
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(scaled(m.left(), to, from), scaled(m.top(), to, from),
                               scaled(m.right(), to, from), scaled(m.bottom(), to, from));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        if (grid->horizontalSpacing() > 0)
            grid->setHorizontalSpacing(scaled(grid->horizontalSpacing(), to, from));
        if (grid->verticalSpacing() > 0)
            grid->setVerticalSpacing(scaled(grid->verticalSpacing(), to, from));
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->setColumnMinimumWidth(column, scaled(grid->columnMinimumWidth(column), to, from));
        for (int row = 0; row < grid->rowCount(); ++row)
            grid->setRowMinimumHeight(row, scaled(grid->rowMinimumHeight(row), to, from));
    } else if (layout->spacing() > 0) {
        layout->setSpacing(scaled(layout->spacing(), to, from));
    }
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            scaleLayoutMargins(inner, to, from);
}

// Size limits and layout margins of the children, before the density
// changes: a child that fits itself to the new density (seeing its font
// change) then sets its own.
void scaleChildLimits(QWidget* parent, int to, int from) {
    if (QLayout* layout = parent->layout())
        scaleLayoutMargins(layout, to, from);
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        if (!child->objectName().startsWith(u"qt_"))
            scaleSizeLimits(child, to, from);
        scaleChildLimits(child, to, from);
    }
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
    scaleChildLimits(this, newPixelsPerInch, from);
    // Children placing themselves while they are scaled see the new density.
    pixelsPerInch_ = newPixelsPerInch;
    scaleFont(this, newPixelsPerInch, from);
    scaleChildren(this, newPixelsPerInch, from);
    // A fixed size would hold the new size back.
    scaleSizeLimits(this, newPixelsPerInch, from);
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

void ProgramForm::setBounds(const ScreenRect& asked) {
    const QRect frame = frameGeometry();
    const int extraWidth = frame.width() - width();
    const int extraHeight = frame.height() - height();
    // Never smaller than the layout needs: grown about its centre, so that a
    // form centred with its designed size stays centred with the size it
    // takes.
    const QSize needed = layout() ? layout()->totalMinimumSize() : QSize(0, 0);
    ScreenRect rect = asked;
    if (rect.width() - extraWidth < needed.width() ||
        rect.height() - extraHeight < needed.height()) {
        rect = rect.withSize(std::max(rect.width(), needed.width() + extraWidth),
                             std::max(rect.height(), needed.height() + extraHeight))
                   .centeredOn(asked.center());
        // Grown out of the work area that held it: shifted back in.
        const ScreenRect area = Monitors::nearestToRect(asked).workArea;
        if (area.contains(asked))
            rect = rect.shiftedInto(area);
    }
    lowerMinimumTo(QSize(rect.width() - extraWidth, rect.height() - extraHeight));
    move(rect.left, rect.top);
    resize(std::max(0, rect.width() - extraWidth), std::max(0, rect.height() - extraHeight));
    // Before the window manager framed the window its frame is not known yet:
    // the rectangle is applied again once it is, so that the outer size is
    // the one asked for and not the client size.
    const bool framed = isVisible() && frame != geometry();
    pendingBounds_ = framed || borderStyle_ == TFormBorderStyle::bsNone
                         ? std::nullopt
                         : std::optional<ScreenRect>(asked);
}

QSize ProgramForm::leastSize() const {
    const QSize client =
        minimumSize().expandedTo(layout() ? layout()->totalMinimumSize() : QSize(0, 0));
    return client + frameGeometry().size() - size();
}

void ProgramForm::lowerMinimumTo(QSize size) {
    const QSize minimum = minimumSize();
    if (minimum.width() <= size.width() && minimum.height() <= size.height())
        return;
    const QSize floor = layout() ? layout()->totalMinimumSize() : QSize(0, 0);
    setMinimumSize(std::max(std::min(minimum.width(), size.width()), floor.width()),
                   std::max(std::min(minimum.height(), size.height()), floor.height()));
}

void ProgramForm::keepLayoutMinimum() {
    if (!layout())
        return;
    // A button's designed width never cuts its caption.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        const int caption = button->sizeHint().width();
        if (button->minimumWidth() == 0 || button->minimumWidth() >= caption)
            continue;
        button->setMaximumWidth(std::max(button->maximumWidth(), caption));
        button->setMinimumWidth(caption);
    }
    const QSize least = minimumSize().expandedTo(layout()->totalMinimumSize());
    if (least == minimumSize())
        return;
    // A fixed size grows with it.
    setMaximumSize(maximumSize().expandedTo(least));
    setMinimumSize(least);
}

void ProgramForm::applyPendingBounds() {
    if (!pendingBounds_ || !isVisible() || frameGeometry() == geometry())
        return;
    const ScreenRect rect = *std::exchange(pendingBounds_, std::nullopt);
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    setBounds(rect);
}

// The widget learns its window's frame when the window moves or is resized;
// a frame the window manager announces after that (a window placed where it
// asked to be) would stay unknown to it. The window's own frame is the
// announced one: a move to the same place makes the widget take it.
void ProgramForm::takeFrameFromWindow() {
    QWindow* window = windowHandle();
    if (!window || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
    if (window->frameMargins() == known)
        return;
    QMoveEvent sameplace(window->position(), window->position());
    QCoreApplication::sendEvent(window, &sameplace);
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
    const bool handled = QDialog::event(event);
    // A form may lower its own minimum at any time (the options form fits it
    // to its panes when it is activated or its splitter moves): the layout's
    // least size is put back whenever the form is laid out, shown, activated
    // or resized, so that no size the window takes cuts a caption.
    switch (event->type()) {
    case QEvent::LayoutRequest:
        keepLayoutMinimum();
        break;
    case QEvent::Show:
    case QEvent::WindowActivate:
        keepLayoutMinimum();
        [[fallthrough]];
    case QEvent::UpdateRequest:
        takeFrameFromWindow();
        applyPendingBounds();
        break;
    case QEvent::Resize:
        keepLayoutMinimum();
        [[fallthrough]];
    case QEvent::Move:
        applyPendingBounds();
        break;
    default:
        break;
    }
    return handled;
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

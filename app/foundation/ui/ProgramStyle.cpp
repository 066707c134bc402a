/*
 * Adapts Fusion by overriding three style calls and handing whatever it does not treat specially
 * to the base proxy. The hint override replaces two tooltip delays, the primitive override paints
 * as usual and then adds to the result, and the control override changes the option before
 * painting. The style keeps no state of its own between calls.
 */
#include "ProgramStyle.h"

#include "ApplicationHints.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return ApplicationHints::HintPause();
    case SH_ToolTip_FallAsleepDelay:
        return ApplicationHints::HintShortPause();
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Fusion outlines a button in the highlight when it has the keyboard
    // focus, and a default button always: the default button's focus gets a
    // second outline inside the first.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // The test further down needs all three bits at once: a focused, enabled button without
    // State_KeyboardFocusChange gets no second outline.
    const State focus = State_HasFocus | State_KeyboardFocusChange | State_Enabled;
    if (element != PE_PanelButtonCommand || button == nullptr ||
        !(button->features & QStyleOptionButton::DefaultButton) || (button->state & focus) != focus)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
    painter->setBrush(Qt::NoBrush);
    // The half pixels centre the 1-pixel pen on whole pixels: an 80 by 24 button at 0,0 gets a 77
    // by 21 outline starting at 1.5,1.5.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    painter->restore();
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // A separator item keeps its caption ("-"), which Fusion would draw.
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        element == CE_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator &&
        !item->text.isEmpty()) {
        // The option is const and belongs to the caller, so the caption is cleared in a copy.
        QStyleOptionMenuItem line = *item;
        line.text.clear();
        QProxyStyle::drawControl(element, &line, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

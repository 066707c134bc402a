#include "ProgramStyle.h"

#include "ApplicationHints.h"

#include <QStyleFactory>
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

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // A separator item keeps its caption ("-"), which Fusion would draw.
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        element == CE_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator &&
        !item->text.isEmpty()) {
        QStyleOptionMenuItem line = *item;
        line.text.clear();
        QProxyStyle::drawControl(element, &line, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

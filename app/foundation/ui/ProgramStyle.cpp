#include "ProgramStyle.h"

#include "ApplicationHints.h"

#include <QStyleFactory>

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

#pragma once

#include <QByteArray>
#include <QString>

// The scale factor the runner set for this screen, as the screenshots name it.
inline QString ScaleName() {
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return QStringLiteral("scale") +
           (scale.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(scale));
}

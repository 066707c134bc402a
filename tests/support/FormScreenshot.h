#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>

// Saves a form's picture as screenshots/<name> beside the test program, for a
// look after the run; true when it was written.
inline bool SaveFormScreenshot(const QImage& image, const QString& name) {
    const QDir folder(QCoreApplication::applicationDirPath());
    return folder.mkpath(QStringLiteral("screenshots")) &&
           image.save(folder.filePath(QStringLiteral("screenshots/") + name));
}

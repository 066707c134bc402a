/*
 * Keeps the title in a static; as long as that is empty, readers get Qt's application name.
 */
#include "ApplicationTitle.h"

#include <QCoreApplication>

namespace {

QString& storedTitle() {
    static QString title;
    return title;
}

} // namespace

QString ApplicationTitle() {
    return storedTitle().isEmpty() ? QCoreApplication::applicationName() : storedTitle();
}

void SetApplicationTitle(const QString& title) {
    storedTitle() = title;
}

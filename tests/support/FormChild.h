#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The form's child of type T with the designed object name. A missing child
// throws, which fails the test that asked for it with the name.
template <class T> T* Child(const QObject& form, const QString& name) {
    T* child = form.findChild<T*>(name);
    if (!child)
        throw std::runtime_error("no child " + name.toStdString() + " of " +
                                 form.objectName().toStdString());
    return child;
}

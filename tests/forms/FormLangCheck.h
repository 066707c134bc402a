#pragma once

#include <core/FormLangTable.h>

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Every caption and hint of the form's table names the form or one of its
// children.
inline void ExpectLangTableNamesResolve(const QWidget& form, FormLangTable table) {
    for (const LangTextLine& entry : table) {
        if (entry.target == LangTextTarget::Text)
            continue;
        // "Name#i" names an item of the object.
        const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()))
                                 .section(u'#', 0, 0);
        EXPECT_TRUE(form.objectName() == name || form.findChild<QObject*>(name))
            << name.toStdString() << " of line " << entry.line;
    }
}

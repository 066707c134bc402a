#include "FormBuilder.h"

#include "FisLmb.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

namespace {

QObject* NamedObject(QWidget& form, const QString& name) {
    if (form.objectName() == name)
        return &form;
    if (auto* widget = form.findChild<QWidget*>(name))
        return widget;
    // A menu's items.
    return form.findChild<QAction*>(name);
}

void SetCaption(QWidget& form, QWidget& object, const QString& text) {
    if (&object == &form)
        form.setWindowTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(&object))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&object))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(&object))
        group->setTitle(text);
}

} // namespace

void ApplyLangTable(QWidget& form, FormLangTable table, const TLangFile& lang) {
    for (const LangTextLine& entry : table) {
        if (entry.target == LangTextTarget::Text)
            continue;
        const QString text = entry.target == LangTextTarget::Hint ? lang.GetLangHint(entry.line)
                                                                  : lang.GetLangCapt(entry.line);
        QObject* object =
            NamedObject(form, QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())));
        if (text.isEmpty() || !object)
            continue;
        if (auto* item = qobject_cast<QAction*>(object)) {
            if (entry.target == LangTextTarget::Hint)
                item->setToolTip(text);
            else
                item->setText(text);
        } else if (auto* widget = qobject_cast<QWidget*>(object)) {
            if (entry.target == LangTextTarget::Hint)
                widget->setToolTip(text);
            else
                SetCaption(form, *widget, text);
        }
    }
}

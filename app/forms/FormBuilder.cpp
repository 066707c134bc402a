#include "FormBuilder.h"

#include "FisLmb.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace {

QWidget* NamedObject(QWidget& form, const QString& name) {
    if (form.objectName() == name)
        return &form;
    return form.findChild<QWidget*>(name);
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
        QWidget* object =
            NamedObject(form, QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())));
        if (text.isEmpty() || !object)
            continue;
        if (entry.target == LangTextTarget::Hint)
            object->setToolTip(text);
        else
            SetCaption(form, *object, text);
    }
}

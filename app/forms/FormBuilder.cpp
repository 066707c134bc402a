/*
 * Puts the texts of a language file on a form's controls, which it finds by object name.
 * ApplyLangTable walks the table and fetches the caption or hint of an entry; SetItemCaption gets
 * the first try, for names that mean a combo box item or grid column, and other names go to the
 * objects NamedObjects finds. An entry with an empty text leaves the control as it was.
 */
#include "FormBuilder.h"

#include "FisLmb.h"
#include "XStringGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>

namespace {

QObject* NamedObject(QWidget& form, const QString& name) {
    // The form is compared separately because findChild looks only at descendants.
    if (form.objectName() == name)
        return &form;
    if (auto* widget = form.findChild<QWidget*>(name))
        return widget;
    // A menu's items.
    return form.findChild<QAction*>(name);
}

// Every object of the name: a frame the form holds twice has its children
// twice.
QList<QObject*> NamedObjects(QWidget& form, const QString& name) {
    if (form.objectName() == name)
        return {&form};
    QList<QObject*> objects;
    for (QWidget* widget : form.findChildren<QWidget*>(name))
        objects.append(widget);
    for (QAction* action : form.findChildren<QAction*>(name))
        objects.append(action);
    return objects;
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

// "Name#i": item i of the named combo box, or the caption of column i of the
// named grid (or of the grid inside the named panel). False for other names.
bool SetItemCaption(QWidget& form, const QString& name, const QString& text) {
    const qsizetype hash = name.indexOf(u'#');
    if (hash < 0)
        return false;
    // "Name#2" splits into the object "Name" and index 2. A part after the '#' that is not a
    // number gives 0, the first item.
    const int index = name.mid(hash + 1).toInt();
    QObject* object = NamedObject(form, name.left(hash));
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        if (index < combo->count())
            combo->setItemText(index, text);
        // True even for an index past the end: the name was an item's, so the caller must not go
        // on to look for an object called "Name#9".
        return true;
    }
    auto* grid = dynamic_cast<TXStringGrid*>(object);
    // The name may be that of a panel around the grid. If no object was found, grid stays null and
    // nothing is set.
    if (!grid && object)
        grid = object->findChild<TXStringGrid*>();
    if (grid && index < grid->Core().Columns().Count()) {
        grid->Core().Columns().Items(index).SetCaption(text);
        // The caption was changed in the grid's core, so the view is asked to repaint.
        grid->viewport()->update();
    }
    return true;
}

} // namespace

void ApplyLangTable(QWidget& form, FormLangTable table, const TLangFile& lang) {
    for (const LangTextLine& entry : table) {
        if (entry.target == LangTextTarget::Text)
            continue;
        const QString text = entry.target == LangTextTarget::Hint ? lang.GetLangHint(entry.line)
                                                                  : lang.GetLangCapt(entry.line);
        const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
        if (text.isEmpty() || SetItemCaption(form, name, text))
            continue;
        for (QObject* object : NamedObjects(form, name)) {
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
}

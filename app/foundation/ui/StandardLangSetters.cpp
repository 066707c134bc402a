/*
 * Sets captions and hints on widgets and actions through a table of matchers and plain functions.
 * Each request looks up the first row that accepts the object and runs that row's function for the
 * operation, if it has one. The functions cast without checking, so they rely on the matcher
 * having accepted the object first. The result tells whether a row was found, not whether anything
 * changed.
 */
#include "StandardLangSetters.h"

#include "FitToCaption.h"
#include "LangObjectSetters.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <array>

namespace {

using CaptionFn = void (*)(QObject*, const QString&);
using CaptionHintFn = void (*)(QObject*, const QString&, const QString&);

// One class of the table; a missing operation leaves such an object unchanged.
struct SetterRow {
    // Tried in table order; the row's other functions may run only on an object this one accepted.
    bool (*matches)(QObject*);
    CaptionFn caption;
    CaptionFn hint;
    // Separate from the two single operations and not derived from them: a slider's row has a hint
    // function but none here, so a combined request leaves its tool tip alone.
    CaptionHintFn captionHint;
};

// Accepts derived classes too, which is why the order of the rows matters.
template <class T> bool is(QObject* object) {
    return qobject_cast<T*>(object) != nullptr;
}
// Valid only for an object whose class the row's matcher has established, since static_cast checks
// nothing at run time.
template <class T> T* as(QObject* object) {
    return static_cast<T*>(object);
}

void widgetHint(QObject* o, const QString& hint) {
    as<QWidget>(o)->setToolTip(hint);
}

// The setter is a template argument, not a captured value, so each instance is a plain function
// whose address fits CaptionFn.
template <class T, void (T::*setCaption)(const QString&)>
void caption(QObject* o, const QString& text) {
    (as<T>(o)->*setCaption)(text);
}

template <class T, void (T::*setCaption)(const QString&)>
void captionAndHint(QObject* o, const QString& text, const QString& hint) {
    (as<T>(o)->*setCaption)(text);
    widgetHint(o, hint);
}

// For classes without a caption: the text is dropped and the hint still applies.
void hintOnly(QObject* o, const QString&, const QString& hint) {
    widgetHint(o, hint);
}

// The tab widget whose page the widget is, if it is one.
QTabWidget* tabWidgetOfPage(QObject* object) {
    auto* page = qobject_cast<QWidget*>(object);
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent. Each missing link gives null and ends the search.
    auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

bool isTabPage(QObject* object) {
    return tabWidgetOfPage(object) != nullptr;
}
void tabCaption(QObject* o, const QString& text) {
    QTabWidget* tabs = tabWidgetOfPage(o);
    // Needs no null test, because isTabPage made the same lookup when the row was chosen.
    tabs->setTabText(tabs->indexOf(as<QWidget>(o)), text);
}
void tabHint(QObject* o, const QString& hint) {
    QTabWidget* tabs = tabWidgetOfPage(o);
    tabs->setTabToolTip(tabs->indexOf(as<QWidget>(o)), hint);
}
void tabCaptionHint(QObject* o, const QString& text, const QString& hint) {
    tabCaption(o, text);
    tabHint(o, hint);
}

void menuHint(QObject* o, const QString& hint) {
    // A menu's hint goes to the status tip of its action, not to a tool tip on the menu widget.
    as<QMenu>(o)->menuAction()->setStatusTip(hint);
}
void menuCaptionHint(QObject* o, const QString& text, const QString& hint) {
    as<QMenu>(o)->setTitle(text);
    menuHint(o, hint);
}

// The button of an edit is an action placed on a line edit.
bool isEditButton(QObject* object) {
    // Has to be matched before plain actions, whose row would set a status tip where this one sets
    // a tool tip.
    return is<QAction>(object) && is<QLineEdit>(object->parent());
}
void actionToolTip(QObject* o, const QString& hint) {
    as<QAction>(o)->setToolTip(hint);
}
void menuItemHint(QObject* o, const QString& hint) {
    as<QAction>(o)->setStatusTip(hint);
}
void menuItemCaptionHint(QObject* o, const QString& text, const QString& hint) {
    as<QAction>(o)->setText(text);
    menuItemHint(o, hint);
}

void checkBoxCaption(QObject* o, const QString& text) {
    as<QCheckBox>(o)->setText(text);
    // Comes after setText, so that the width is fitted to the new caption.
    FitCheckBoxWidthToCaption(as<QCheckBox>(o));
}
void checkBoxCaptionHint(QObject* o, const QString& text, const QString& hint) {
    as<QCheckBox>(o)->setText(text);
    widgetHint(o, hint);
    FitCheckBoxWidthToCaption(as<QCheckBox>(o));
}
void radioButtonCaption(QObject* o, const QString& text) {
    as<QRadioButton>(o)->setText(text);
    FitRadioButtonWidthToCaption(as<QRadioButton>(o));
}

bool isForm(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // True for any top-level widget, so this row stands last: a label without a parent is still
    // treated as a label.
    return widget && widget->isWindow();
}

// Most specific classes first: a menu is a window, a check box a button.
const std::array<SetterRow, 16> Rows{{
    {is<QMenu>, caption<QMenu, &QMenu::setTitle>, menuHint, menuCaptionHint},
    {isEditButton, nullptr, actionToolTip, nullptr},
    {is<QAction>, caption<QAction, &QAction::setText>, menuItemHint, menuItemCaptionHint},
    {is<QCheckBox>, checkBoxCaption, widgetHint, checkBoxCaptionHint},
    {is<QRadioButton>, radioButtonCaption, widgetHint,
     captionAndHint<QAbstractButton, &QAbstractButton::setText>},
    {is<QToolButton>, caption<QAbstractButton, &QAbstractButton::setText>, widgetHint,
     captionAndHint<QAbstractButton, &QAbstractButton::setText>},
    {is<QPushButton>, caption<QAbstractButton, &QAbstractButton::setText>, widgetHint,
     captionAndHint<QAbstractButton, &QAbstractButton::setText>},
    {is<QGroupBox>, caption<QGroupBox, &QGroupBox::setTitle>, widgetHint,
     captionAndHint<QGroupBox, &QGroupBox::setTitle>},
    {is<QLabel>, caption<QLabel, &QLabel::setText>, widgetHint,
     captionAndHint<QLabel, &QLabel::setText>},
    {is<QComboBox>, nullptr, widgetHint, hintOnly},
    {is<QListView>, nullptr, widgetHint, hintOnly},
    {is<QAbstractSpinBox>, nullptr, widgetHint, hintOnly},
    {is<QLineEdit>, nullptr, widgetHint, hintOnly},
    {is<QSlider>, nullptr, widgetHint, nullptr},
    {isTabPage, tabCaption, tabHint, tabCaptionHint},
    {isForm, caption<QWidget, &QWidget::setWindowTitle>, widgetHint,
     captionAndHint<QWidget, &QWidget::setWindowTitle>},
}};

// Points into the constant table, so the result stays valid. A child widget of no listed class
// that is not a tab page gives null.
const SetterRow* rowOf(QObject* object) {
    for (const SetterRow& row : Rows)
        if (row.matches(object))
            return &row;
    return nullptr;
}

class WidgetLangSetters final : public TLangStandardSetters {
public:
    bool SetCaption(QObject* object, const QString& text) const override {
        const SetterRow* row = rowOf(object);
        if (row && row->caption)
            row->caption(object, text);
        // True even when the row has no caption function: a line edit counts as handled and keeps
        // its text.
        return row != nullptr;
    }
    bool SetHint(QObject* object, const QString& hint) const override {
        const SetterRow* row = rowOf(object);
        if (row && row->hint)
            row->hint(object, hint);
        return row != nullptr;
    }
    bool SetCaptionHint(QObject* object, const QString& text, const QString& hint) const override {
        const SetterRow* row = rowOf(object);
        if (row && row->captionHint)
            row->captionHint(object, text, hint);
        return row != nullptr;
    }
};

} // namespace

void InstallStandardLangSetters() {
    // Only the address is passed on, so the object is static to outlive this call; calling again
    // passes the same address.
    static const WidgetLangSetters setters;
    SetLangStandardSetters(&setters);
}

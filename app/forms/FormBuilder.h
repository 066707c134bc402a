#pragma once

#include "RadioTabStop.h"

#include <core/FormLangTable.h>

#include <QString>
#include <QWidget>

#include <type_traits>
#include <utility>

class QObject;
class TLangFile;

// Makes a form's controls: each control is made with its constructor's
// arguments and the parent last, and gets its designed name as object name,
// which the language table, the settings and the tests find it by. A radio
// button is a tab stop only while it is its group's checked one
// (KeepTabStopOnCheckedRadio).
class FormBuilder {
public:
    explicit FormBuilder(QWidget* parent) : parent_(parent) {}

    template <class Control, class... Args>
    Control* make(const char* objectName, Args&&... args) const {
        auto* control = new Control(std::forward<Args>(args)..., parent_);
        control->setObjectName(QString::fromLatin1(objectName));
        if constexpr (std::is_base_of_v<QRadioButton, Control>)
            KeepTabStopOnCheckedRadio(control);
        return control;
    }

    // A builder for the children of another parent.
    FormBuilder in(QWidget* parent) const { return FormBuilder(parent); }

private:
    QWidget* parent_;
};

// Gives the form's objects the captions and hints of the table's lines that
// are not empty in the language: a label's or button's text, a group's title,
// the form's window title; a hint (the line's part after ";") as tool tip.
// Text entries are the form's to use; an object the form does not have (an
// item it removed) is passed over.
void ApplyLangTable(QWidget& form, FormLangTable table, const TLangFile& lang);

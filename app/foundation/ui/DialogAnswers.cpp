/*
 * Sends modal dialogs either to the user or to an installed answer source. ExecModal makes that
 * choice; the scripted source records a snapshot of the dialog, takes the next reply from its
 * queue and clicks a button, whose handlers then close the dialog and set the result.
 */
#include "DialogAnswers.h"

#include "ProgramForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The pointer does not own its source, so a source must be uninstalled before it is destroyed.
DialogAnswerSource*& installedSource() {
    static DialogAnswerSource* source = nullptr;
    return source;
}

// A dialog being answered is not on screen, so isVisible would be false for its children;
// isVisibleTo tells whether they would show with it.
template <typename T> QList<T*> shownChildren(const QDialog& dialog) {
    QList<T*> shown;
    for (T* child : dialog.findChildren<T*>())
        if (child->isVisibleTo(&dialog))
            shown.append(child);
    return shown;
}

QPoint positionIn(const QDialog& dialog, const QWidget* child) {
    return child->mapTo(&dialog, QPoint(0, 0));
}

void pressEscape(QDialog& dialog) {
    auto* form = qobject_cast<ProgramForm*>(&dialog);
    if (form && form->cancelButton() && form->cancelButton()->isVisibleTo(form))
        form->cancelButton()->click();
    else
        dialog.reject();
}

} // namespace

DialogAnswerSource* CurrentDialogAnswerSource() {
    return installedSource();
}

void SetDialogAnswerSource(DialogAnswerSource* source) {
    installedSource() = source;
}

int ExecModal(QDialog& dialog) {
    if (DialogAnswerSource* source = installedSource()) {
        // Clears the result of an earlier run, so a source that leaves the dialog open yields 0,
        // the same as rejected.
        dialog.setResult(0);
        source->answer(dialog);
        return dialog.result();
    }
    return dialog.exec();
}

DialogSnapshot TakeDialogSnapshot(const QDialog& dialog) {
    DialogSnapshot s;
    s.title = dialog.windowTitle();
    for (const QLabel* label : shownChildren<QLabel>(dialog))
        s.labels.append(label->text());

    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : shownChildren<QAbstractButton>(dialog))
        if (!qobject_cast<QCheckBox*>(button))
            buttons.append(button);
    // Positions are compared in dialog coordinates, because buttons may sit in different
    // containers; buttons at the same x keep their creation order.
    std::stable_sort(buttons.begin(), buttons.end(), [&](const QWidget* a, const QWidget* b) {
        return positionIn(dialog, a).x() < positionIn(dialog, b).x();
    });
    for (const QAbstractButton* button : buttons) {
        s.buttonNames.append(button->objectName());
        s.buttonCaptions.append(button->text());
        const auto* push = qobject_cast<const QPushButton*>(button);
        if (push && push->isDefault())
            s.defaultButton = button->objectName();
    }
    if (const auto* form = qobject_cast<const ProgramForm*>(&dialog); form && form->cancelButton())
        s.cancelButton = form->cancelButton()->objectName();
    if (const QList<QCheckBox*> boxes = shownChildren<QCheckBox>(dialog); !boxes.isEmpty())
        s.checkBoxCaption = boxes.first()->text();
    s.bounds = ScreenRect::fromQRect(dialog.frameGeometry());
    return s;
}

ScriptedDialogAnswers::ScriptedDialogAnswers() : previous_(CurrentDialogAnswerSource()) {
    SetDialogAnswerSource(this);
}

// Nested instances must be destroyed in reverse order of creation, or an older source is put back
// too early.
ScriptedDialogAnswers::~ScriptedDialogAnswers() {
    SetDialogAnswerSource(previous_);
}

void ScriptedDialogAnswers::answer(QDialog& dialog) {
    // Taken before the reply is applied, so it shows the dialog as it was presented.
    shown_.append(TakeDialogSnapshot(dialog));
    if (replies_.isEmpty()) {
        pressEscape(dialog);
        return;
    }
    // Removed from the queue before the click, which may open another dialog that needs the next
    // reply.
    const ScriptedReply reply = replies_.takeFirst();
    if (reply.checked)
        if (QCheckBox* box = dialog.findChild<QCheckBox*>())
            box->setChecked(*reply.checked);
    if (reply.text)
        if (QLineEdit* edit = dialog.findChild<QLineEdit*>())
            edit->setText(*reply.text);
    if (reply.button.isEmpty()) {
        pressEscape(dialog);
        return;
    }
    // A button that is missing, hidden or disabled rejects the dialog, so a wrong name still ends
    // it.
    QAbstractButton* button = dialog.findChild<QAbstractButton*>(reply.button);
    if (button && button->isVisibleTo(&dialog) && button->isEnabled())
        button->click();
    else
        dialog.reject();
}

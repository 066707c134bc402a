#pragma once

#include "ScreenRect.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a modal dialog showed when it was answered without a person.
struct DialogSnapshot {
    QString title;
    QStringList labels;         // texts of the labels, in creation order
    QStringList buttonNames;    // the buttons, from left to right
    QStringList buttonCaptions; // their captions, in the same order
    QString defaultButton;
    QString cancelButton;
    QString checkBoxCaption; // empty without a check box
    ScreenRect bounds;
};

// Answers modal dialogs in place of a person: in tests, and in batch runs
// without a display, so that nothing waits for a click.
class DialogAnswerSource {
public:
    virtual ~DialogAnswerSource() = default;
    // Answers the dialog, which has been built and placed but is not shown,
    // by pressing one of its buttons (or rejecting it).
    virtual void answer(QDialog& dialog) = 0;
};

// The installed source; none means that dialogs are shown to the user.
DialogAnswerSource* CurrentDialogAnswerSource();
void SetDialogAnswerSource(DialogAnswerSource* source);

// Runs the dialog modally, or lets the installed source answer it; returns its result.
int ExecModal(QDialog& dialog);

// What a ScriptedDialogAnswers does with the next dialog.
struct ScriptedReply {
    QString button;              // object name of the button to press; empty presses Escape
    std::optional<bool> checked; // state to give the dialog's check box first
    std::optional<QString> text; // text to type into the dialog's edit first
};

// Answers dialogs from a queue of replies and records what each one showed;
// with the queue empty it presses Escape (the cancel button, or closes the
// dialog). Installs itself for its lifetime.
class ScriptedDialogAnswers : public DialogAnswerSource {
public:
    ScriptedDialogAnswers();
    ~ScriptedDialogAnswers() override;
    ScriptedDialogAnswers(const ScriptedDialogAnswers&) = delete;
    ScriptedDialogAnswers& operator=(const ScriptedDialogAnswers&) = delete;

    void reply(ScriptedReply reply) { replies_.append(std::move(reply)); }
    void reply(const QString& button) { reply(ScriptedReply{button, {}, {}}); }
    const QList<DialogSnapshot>& shown() const { return shown_; }

    void answer(QDialog& dialog) override;

private:
    DialogAnswerSource* previous_;
    QList<ScriptedReply> replies_;
    QList<DialogSnapshot> shown_;
};

DialogSnapshot TakeDialogSnapshot(const QDialog& dialog);

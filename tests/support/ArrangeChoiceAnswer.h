#pragma once

#include "DialogAnswers.h"
#include "FormChild.h"
#include "FrmOptAranj.h"
#include "MsgDlg.h"

#include <QRadioButton>

// Answers every arrangement choice dialog with one item and OK while it
// lives, and counts the dialogs it answered.
class ArrangeChoiceAnswer : public DialogAnswerSource {
public:
    explicit ArrangeChoiceAnswer(int item) : item_(item), previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~ArrangeChoiceAnswer() override { SetDialogAnswerSource(previous_); }
    ArrangeChoiceAnswer(const ArrangeChoiceAnswer&) = delete;
    ArrangeChoiceAnswer& operator=(const ArrangeChoiceAnswer&) = delete;

    void answer(QDialog& dialog) override {
        ++shown;
        auto& choice = dynamic_cast<TFormOptAranj&>(dialog);
        Child<QRadioButton>(choice, QStringLiteral("RadioGroupOptItem%1").arg(item_))
            ->setChecked(true);
        choice.done(mrOk);
    }
    int shown = 0;

private:
    int item_;
    DialogAnswerSource* previous_;
};

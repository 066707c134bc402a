#pragma once

#include "DialogAnswers.h"

#include <QDialog>

#include <functional>
#include <utility>

// Answers every dialog with a function of it, which sees the program as it is
// while the dialog shows; installed for its lifetime.
class DialogHand : public DialogAnswerSource {
public:
    explicit DialogHand(std::function<void(QDialog&)> hand)
        : hand_(std::move(hand)), previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~DialogHand() override { SetDialogAnswerSource(previous_); }
    DialogHand(const DialogHand&) = delete;
    DialogHand& operator=(const DialogHand&) = delete;
    void answer(QDialog& dialog) override { hand_(dialog); }

private:
    std::function<void(QDialog&)> hand_;
    DialogAnswerSource* previous_;
};

#pragma once

#include "MessageSink.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// Records each information the program gives with whether a form still
// showed at that moment, and hands every message on to the sink installed
// before it; installed for its lifetime. A mode's program ends as its form's
// window closes: an information given after that never reaches the screen.
class InfoWhileShown final : public MessageSink {
public:
    explicit InfoWhileShown(QWidget& form) : form_(&form), previous_(CurrentMessageSink()) {
        SetMessageSink(this);
    }
    ~InfoWhileShown() override { SetMessageSink(&previous_); }
    InfoWhileShown(const InfoWhileShown&) = delete;
    InfoWhileShown& operator=(const InfoWhileShown&) = delete;

    void showError(const QString& text, bool topMost, bool beep) override {
        previous_.showError(text, topMost, beep);
    }
    void showInfo(const QString& text, bool topMost) override {
        formShown.append(form_ && form_->isVisible());
        previous_.showInfo(text, topMost);
    }
    int confirm(const QString& text, bool topMost) override {
        return previous_.confirm(text, topMost);
    }
    void showCannotSave(const QString& fileName) override { previous_.showCannotSave(fileName); }
    void restoreArrowCursor() override { previous_.restoreArrowCursor(); }

    // Per information, in order: whether the form showed.
    QList<bool> formShown;

private:
    QPointer<QWidget> form_;
    MessageSink& previous_;
};

#pragma once

#include "MessageSink.h"

#include <QStringList>

#include <functional>

// Records every message and answers each question from a script (No when the
// script has no answer); installs itself for its lifetime.
class RecordingMessageSink final : public MessageSink {
public:
    RecordingMessageSink() { SetMessageSink(this); }
    ~RecordingMessageSink() override { SetMessageSink(nullptr); }
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

    void showError(const QString& text, bool, bool) override { errors.append(text); }
    void showInfo(const QString& text, bool) override { infos.append(text); }
    int confirm(const QString& text, bool) override {
        questions.append(text);
        return answer ? answer(int(questions.size())) : MsgResultNo;
    }
    void showCannotSave(const QString& fileName) override { cannotSave.append(fileName); }
    void restoreArrowCursor() override {}

    QStringList errors;
    QStringList infos;
    QStringList questions;
    QStringList cannotSave;
    // Answers the n-th question (from 1).
    std::function<int(int questionNumber)> answer;
};

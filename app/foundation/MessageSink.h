#pragma once

#include <QString>

// The message boxes as code without a screen reaches them. The on-screen layer
// installs a sink that shows its dialogs; until one is installed, messages go
// to the log and every question is answered "No", so that nothing waits for a
// person who cannot see the question (batch runs, tests).
class MessageSink {
public:
    virtual ~MessageSink() = default;

    // An error box.
    virtual void showError(const QString& text, bool topMost, bool beep) = 0;
    // A yes/no question without the yes-to-all and cancel buttons: 6 for yes,
    // 7 for no.
    virtual int confirm(const QString& text, bool topMost) = 0;
    // The error that a file cannot be saved, with its name and folder.
    virtual void showCannotSave(const QString& fileName) = 0;
    // Puts the mouse cursor back to the normal arrow before a question.
    virtual void restoreArrowCursor() = 0;
    // An information box; the log when a sink shows no such box.
    virtual void showInfo(const QString& text, bool topMost);
};

// Modal results of the questions.
inline constexpr int MsgResultYes = 6;
inline constexpr int MsgResultNo = 7;

// The installed sink, or the logging one when none is installed or when
// called off the thread of the program's event loop (a worker's messages go
// to the log and its questions are answered "No").
MessageSink& CurrentMessageSink();
// Installs a sink (nullptr goes back to the logging one); the sink must
// outlive its use.
void SetMessageSink(MessageSink* sink);

/*
 * Decides where messages and questions go: to the installed sink or to a log writer that answers
 * No. The choice is made anew at each call of CurrentMessageSink, from one shared pointer and the
 * calling thread.
 */
#include "MessageSink.h"

#include "SaveRefusalTexts.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcMessages, "sorvan.messages")

namespace {

class LoggingMessageSink final : public MessageSink {
public:
    void showError(const QString& text, bool, bool) override {
        qCWarning(lcMessages).noquote() << "Error:" << text;
    }
    int confirm(const QString& text, bool) override {
        qCWarning(lcMessages).noquote() << "Question answered No:" << text;
        return MsgResultNo;
    }
    void showCannotSave(const QString& fileName) override {
        const QString refused = SaveRefusalText(fileName);
        // An empty text means there is no particular refusal to report, so the plain message names
        // the file.
        if (refused.isEmpty())
            qCWarning(lcMessages).noquote() << "Cannot save file:" << fileName;
        else
            qCWarning(lcMessages).noquote() << "Error:" << refused;
    }
    void restoreArrowCursor() override {}
};

LoggingMessageSink loggingSink;
// Not owned: SetMessageSink stores the pointer and deletes nothing.
MessageSink* installedSink = nullptr;

} // namespace

void MessageSink::showInfo(const QString& text, bool) {
    qCInfo(lcMessages).noquote() << "Information:" << text;
}

namespace {

// Dialogs live on the thread of the program's event loop; a worker that
// reports something must neither build one nor wait for a person there.
bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event-loop thread to compare with, so the
    // installed sink may be used.
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

MessageSink& CurrentMessageSink() {
    return installedSink && OnGuiThread() ? *installedSink : loggingSink;
}

void SetMessageSink(MessageSink* sink) {
    installedSink = sink;
}

#include "MessageSink.h"

#include <QLoggingCategory>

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
        qCWarning(lcMessages).noquote() << "Cannot save file:" << fileName;
    }
    void restoreArrowCursor() override {}
};

LoggingMessageSink loggingSink;
MessageSink* installedSink = nullptr;

} // namespace

void MessageSink::showInfo(const QString& text, bool) {
    qCInfo(lcMessages).noquote() << "Information:" << text;
}

MessageSink& CurrentMessageSink() {
    return installedSink ? *installedSink : loggingSink;
}

void SetMessageSink(MessageSink* sink) {
    installedSink = sink;
}

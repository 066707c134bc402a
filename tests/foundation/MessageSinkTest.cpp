/*
 * Checks that messages sent from a worker thread bypass the installed sink and that a question
 * asked there is answered No.
 */
#include "MessageSink.h"
#include "RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <thread>

TEST(MessageSinkTest, AWorkerThreadsMessagesGoToTheLogAndItsQuestionsAreAnsweredNo) {
    // The recording sink stands where the program's dialogs are.
    RecordingMessageSink dialogs;
    int answer = 0;
    // Joined at once, so the worker has finished before its answer and the lists are read.
    std::thread([&] {
        MessageSink& sink = CurrentMessageSink();
        sink.showError(QStringLiteral("Cannot open file"), true, true);
        sink.showInfo(QStringLiteral("Done"), true);
        sink.showCannotSave(QStringLiteral("/work/Sorvan.ini"));
        answer = sink.confirm(QStringLiteral("Retry?"), true);
    }).join();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.infos.isEmpty());
    EXPECT_TRUE(dialogs.cannotSave.isEmpty());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(answer, MsgResultNo);

    // Shows that the recorder was in place throughout.
    CurrentMessageSink().showError(QStringLiteral("shown"), true, true);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("shown")});
}

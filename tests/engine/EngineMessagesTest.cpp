/*
 * Checks that an engine message reaches the installed hook with its number and text, and goes to
 * Qt's log once the hook is empty.
 */
#include "EngineMessages.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace {

QStringList loggedLines;

void RecordLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    loggedLines << message;
}

TEST(EngineMessages, GoThroughTheHookElseIntoTheLog) {
    std::vector<std::pair<int, QString>> shown;
    // The hook holds shown by reference, so it has to be cleared before shown goes out of scope.
    SetEngineMessageHook([&](int nr, const QString& text) { shown.emplace_back(nr, text); });
    ShowEngineErrNr(113, QStringLiteral("L1"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(113, QStringLiteral("L1")));

    SetEngineMessageHook({});
    loggedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordLog);
    ShowEngineErrNr(166, QStringLiteral("sheet 2"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(loggedLines, QStringList{QStringLiteral("Message 166 sheet 2")});
}

} // namespace

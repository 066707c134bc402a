/*
 * Checks the bridge to Qt: texts and paths convert between QString and the platform's types
 * without losing a code unit, and a message sent from a second thread reaches a window's handler
 * while a QEventLoop runs in this one.
 */
#include "QtMessagePump.h"
#include "QtText.h"
#include "WindowFixture.h"

#include <QEventLoop>
#include <QTimer>
#include <thread>

using namespace platform;

TEST(QtText, ConvertsTextsAndPathsUnitForUnit) {
    const std::u16string text = u"Drum \u0219i \U0001F600";
    const QString converted = toQString(text);
    EXPECT_EQ(converted, QString::fromUtf8("Drum \xC8\x99i \xF0\x9F\x98\x80"));
    EXPECT_EQ(toU16String(converted), text);
    EXPECT_EQ(toPath(QStringLiteral("/tmp/\u00EEn")).string(), "/tmp/\xC3\xAEn");
    EXPECT_EQ(fromPath("/tmp/\xC3\xAEn"), QStringLiteral("/tmp/\u00EEn"));
}

using QtMessagePumpTest = WindowFixture;

TEST_F(QtMessagePumpTest, DeliversThroughTheEventLoop) {
    QEventLoop loop;
    std::vector<std::u16string> received;
    Window form(queue_, attributes(u"Sorvan - Preview", u"TFormPrevProf"),
                [&](const Message& message) -> std::int64_t {
                    received.push_back(copyDataText(message.data));
                    loop.quit();
                    return 10001;
                });
    QtMessagePump pump(queue_);
    SendResult result;
    // The send needs its own thread: it waits for the handler's answer, 10001, which can only be
    // given once loop.exec() runs below.
    std::thread other([&] { result = system_.sendCopyData(form.handle(), 0, 10001, {0}); });
    // Ends the loop after ten seconds even if no message arrives.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    other.join();
    EXPECT_TRUE(result.sent());
    EXPECT_EQ(result.result, 10001);
    EXPECT_EQ(received, std::vector<std::u16string>{u""});
}

/*
 * Tests when the start-up check asks the server, what it shows and which next date it stores. The
 * fixture's lambdas supply the date and record dialogs and ended waits, while the settings sit in
 * an ini file in a temporary folder. The last test applies the due-date rule to a settings value
 * directly, with neither server nor file.
 */
#include "UpdateTestFixture.h"

#include "MyIniFis.h"
#include "TempProgramFolder.h"

#include <update/UpdateCheck.h>

namespace {

class UpdateCheckTest : public UpdateServerTest {
protected:
    UpdateCheckTest() {
        ports.settingsFile = folder.filePath(QStringLiteral("Sorvan.ini"));
        // Read at each call, so a test can move the date between two checks.
        ports.today = [this] { return today; };
        ports.showMsgUpdate = [this](const TUpdateInfo& info) {
            shown.append(info.reply.verLong);
            return true;
        };
        ports.endCadWait = [this] { ++endedWaits; };
        // This value lives outside the fixture, so each test starts it from 0.
        UpdateCheckDays() = 0;
    }

    void writeSettings(const QString& lines) {
        folder.writeTextFile(QStringLiteral("Sorvan.ini"),
                             (QStringLiteral("[FormMsgUpdate setting]\n") + lines).split(u'\n'));
    }
    QString setting(const QString& key) {
        return ReadIniValue(ports.settingsFile, QStringLiteral("FormMsgUpdate setting"), key,
                            QString())
            .toString();
    }

    TempProgramFolder folder;
    TUpdateCheckPorts ports;
    QDate today{2026, 12, 14};
    QStringList shown;
    int endedWaits = 0;
};

TEST_F(UpdateCheckTest, ADueCheckShowsANewerVersionAndSchedulesTheNext) {
    serveReply(key.signedReplyText(offer()));
    EXPECT_TRUE(CheckUpdateAtStart(QStringLiteral("Sorvan"), ports, signedService()));
    EXPECT_EQ(shown, QStringList{QStringLiteral("99.0.0.0")});
    EXPECT_EQ(endedWaits, 1);
    EXPECT_EQ(setting(QStringLiteral("CheckDays")), QStringLiteral("3"));
    // With no settings written beforehand the interval is 3 days: 14 + 3 = 17 December.
    EXPECT_EQ(setting(QStringLiteral("NextCheckDate")), QStringLiteral("2026-12-17"));
    EXPECT_TRUE(sink.errors.isEmpty());
}

TEST_F(UpdateCheckTest, NoDialogWhenUpToDateOrWhenTheServiceFails) {
    writeSettings(QStringLiteral("CheckDays=5\nNextCheckDate=2026-12-14"));
    serveReply("<result>ErrEmptyRecs</result>\n");
    EXPECT_FALSE(CheckUpdateAtStart(QStringLiteral("Sorvan"), ports, signedService()));
    serveReply("", 404);
    today = today.addDays(10);
    EXPECT_FALSE(CheckUpdateAtStart(QStringLiteral("Sorvan"), ports, signedService()));
    EXPECT_TRUE(shown.isEmpty());
    // Two requests show that both checks were due, so the schedule is not why no dialog came.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(sink.errors.isEmpty()) << "the start-up check is silent";
    // The failed check still moves the date: 14 + 10 = 24 December, plus 5 days.
    EXPECT_EQ(setting(QStringLiteral("NextCheckDate")), QStringLiteral("2026-12-29"));
}

TEST_F(UpdateCheckTest, AnOffCheckOrAFutureDateAsksNothing) {
    for (const QString& settings : {QStringLiteral("CheckDays=-7"),
                                    QStringLiteral("CheckDays=3\nNextCheckDate=2026-12-15")}) {
        SCOPED_TRACE(settings.toStdString());
        writeSettings(settings);
        // A newer version is on offer, so only the settings can keep the check quiet.
        serveReply(key.signedReplyText(offer()));
        EXPECT_FALSE(CheckUpdateAtStart(QStringLiteral("Sorvan"), ports, signedService()));
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST(UpdateCheckScheduleTest, DueDaysAndTheNextDate) {
    const QDate day(2026, 3, 1);
    TUpdateCheckSettings settings;
    EXPECT_TRUE(IsUpdateCheckDue(settings, day)) << "no date is due";
    settings.NextCheckDate = day;
    EXPECT_TRUE(IsUpdateCheckDue(settings, day));
    EXPECT_FALSE(IsUpdateCheckDue(settings, day.addDays(-1)));
    // A negative interval keeps its sign, which turns the check off, but its size still sets the
    // date: 1 + 7 = 8 March.
    ScheduleNextUpdateCheck(settings, -7, day);
    EXPECT_EQ(settings.CheckDays, -7);
    EXPECT_EQ(settings.NextCheckDate, day.addDays(7));
    EXPECT_FALSE(IsUpdateCheckDue(settings, day.addDays(100)));
}

} // namespace

/*
 * Runs QueryUpdateService against a local HTTPS server and checks what it returns, what it leaves
 * in TUpdateInfo and which messages it shows. A test usually sets the body with serveReply, picks
 * a service and then calls query. signedService() carries the test's public key, so signatures are
 * checked; server.service() has none, which leaves parsing and messages to be tested alone.
 * Server, key and sink are created afresh for each test but persist within it, so the loops clear
 * the sink before counting messages.
 */
#include "UpdateTestFixture.h"

#include "MyIniFis.h"
#include "SystemQueries.h"

#include <QDate>
#include <QTemporaryDir>

namespace {

class UpdateQueryTest : public UpdateServerTest {
protected:
    // The program name is fixed because a signature is bound to it: a reply signed for "other" is
    // refused here. Tests that count messages rely on silent being false by default.
    bool query(const TUpdateService& service, TUpdateInfo& info, bool silent = false) {
        return QueryUpdateService(QStringLiteral("Sorvan"), silent, info, service);
    }
};

// ErrEmptyRecs counts as success, not as an error: the query returns true, shows no message and
// reports the running version as the newest one.
TEST_F(UpdateQueryTest, NoUpdateRecordGivesTheRunningVersion) {
    serveReply("<result>ErrEmptyRecs</result>\n");
    TUpdateInfo info;
    // Both fields are filled beforehand to show which old values outlive a query: the kit link is
    // emptied, so no stale download remains, while chgIniFile keeps the caller's value.
    info.reply.dnlLinkKit = QStringLiteral("old");
    info.reply.chgIniFile = QStringLiteral("kept.ini");
    ASSERT_TRUE(query(signedService(), info));
    EXPECT_EQ(info.reply.verLong, GetExeVersionFull());
    EXPECT_TRUE(info.reply.dnlLinkKit.isEmpty());
    EXPECT_EQ(info.reply.chgIniFile, QStringLiteral("kept.ini"));
    EXPECT_TRUE(sink.errors.isEmpty());
}

TEST_F(UpdateQueryTest, ASignedOfferIsVerifiedAndTheBitnessFilledIn) {
    serveReply(key.signedReplyText(offer()));
    TUpdateInfo info;
    ASSERT_TRUE(query(signedService(), info));
    EXPECT_TRUE(info.verified);
    EXPECT_EQ(info.reply.verLong, QStringLiteral("99.0.0.0"));
    // The first three dots of a link stand for the bitness and the fourth belongs to the
    // extension, so "kit_....exe" becomes "kit_64.exe".
    EXPECT_EQ(info.reply.dnlLinkKit, QStringLiteral("https://127.0.0.1/dl/kit_64.exe"));
    EXPECT_EQ(info.reply.dnlLinkPatch, QStringLiteral("https://127.0.0.1/dl/patch_64.zip"));

    // Only the first run of three dots is replaced. Here that is the folder, giving "64/", and the
    // dots in the file name stay as they are.
    TUpdateReply twoDots = offer();
    twoDots.dnlLinkKit = QStringLiteral(".../kit_....exe");
    serveReply(key.signedReplyText(twoDots));
    ASSERT_TRUE(query(signedService(), info));
    EXPECT_EQ(info.reply.dnlLinkKit, QStringLiteral("64/kit_....exe"));
}

// A missing key does not fail the query. The version is still delivered, and verified stays false
// to tell the caller that no signature vouches for the offer.
TEST_F(UpdateQueryTest, WithoutAKeyTheOfferOnlyInforms) {
    serveReply(UpdateReplyText(offer()));
    TUpdateInfo info;
    ASSERT_TRUE(query(server.service(), info));
    EXPECT_FALSE(info.verified);
    EXPECT_EQ(info.reply.verLong, QStringLiteral("99.0.0.0"));
}

TEST_F(UpdateQueryTest, UnsignedTamperedOrForeignRepliesAreRefused) {
    const QByteArray good = key.signedReplyText(offer());
    QByteArray tampered = good;
    // The new version has the same length and is still four valid numbers, so the reply parses and
    // only the signature can give the change away.
    tampered.replace("99.0.0.0", "99.0.0.1");
    UpdateTestKey otherKey;
    const struct {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"unsigned", UpdateReplyText(offer())},
        {"one byte changed", tampered},
        {"signed by another key", otherKey.signedReplyText(offer())},
        {"signed for another program", key.signedReplyText(offer(), QStringLiteral("other"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.errors.clear();
        serveReply(c.reply);
        TUpdateInfo info;
        // A refused reply must not leak into the caller's data, so the version set here has to
        // survive the query.
        info.reply.verLong = QStringLiteral("1.0.0.0");
        EXPECT_FALSE(query(signedService(), info));
        EXPECT_EQ(info.reply.verLong, QStringLiteral("1.0.0.0"));
        // This has to be an ASSERT, since the next line indexes the first message and would read
        // past an empty list.
        ASSERT_EQ(sink.errors.size(), 1);
        EXPECT_TRUE(sink.errors[0].contains(QStringLiteral("not signed correctly")));
    }
}

TEST_F(UpdateQueryTest, MalformedRepliesAreRefusedWithAMessage) {
    // The bodies break one rule at a time and go to a service without a key, so the refusal comes
    // from reading the reply and not from its signature. For example, "99.0" has two numbers where
    // four are needed, and "ab" is far short of a 32-byte digest.
    const struct {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"no result", "<ver_long>99.0.0.0</ver_long>\n"},
        {"repeated tag",
         "<result>OK</result>\n<ver_long>99.0.0.0</ver_long>\n<ver_long>99.0.0.1</ver_long>\n"},
        {"unterminated tag", "<result>OK</result>\n<ver_long>99.0.0.0\n"},
        {"closing tag first", "<result>OK</result>\n</ver_long>99.0.0.0<ver_long>\n"},
        {"huge value", "<result>OK</result>\n<ver_long>99.0.0.0</ver_long>\n<rec_date>" +
                           QByteArray(20000, 'x') + "</rec_date>\n"},
        {"version not numbers", "<result>OK</result>\n<ver_long>99.0.x.0</ver_long>\n"},
        {"version too short", "<result>OK</result>\n<ver_long>99.0</ver_long>\n"},
        {"size not a number",
         "<result>OK</result>\n<ver_long>99.0.0.0</ver_long>\n<size_kit>-1</size_kit>\n"},
        {"digest too short",
         "<result>OK</result>\n<ver_long>99.0.0.0</ver_long>\n<sha256_kit>ab</sha256_kit>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.errors.clear();
        serveReply(c.reply);
        TUpdateInfo info;
        EXPECT_FALSE(query(server.service(), info));
        EXPECT_EQ(sink.errors.size(), 1);
        // The sink is deliberately not cleared between the two queries: a count still at 1 shows
        // that the silent one added nothing, though it fails as well.
        EXPECT_FALSE(query(server.service(), info, true));
        EXPECT_EQ(sink.errors.size(), 1) << "a silent query shows nothing";
    }
}

TEST_F(UpdateQueryTest, ErrorResultsShowTheirMessages) {
    const QString communication = QStringLiteral(
        "Communication error! The server reported an error in transmitting data via Internet.\r");
    // Messages are compared after conversion. In an ErrInfoMsg text "#13" becomes a carriage
    // return, "<br>" a line feed and a backslash with "t" a tab. A result that is not known, or a
    // status of 500, shows the communication text followed by the body, where "<b>x</b>" turns
    // into "[x]" and "<br />" into a carriage return.
    const struct {
        QByteArray reply;
        int status;
        QString message;
        // Selects the list that must hold the message; the other list must stay empty.
        bool information;
    } cases[] = {
        {"<result>ErrPrgType</result>\n", 200, QStringLiteral("Program type is incorrect!"), false},
        {"<result>ErrReadDB</result>\n<error>table gone</error>\n", 200,
         QStringLiteral("Error at reading from database!\r\rtable gone"), false},
        {"<result>ErrInfoMsg</result>\n<message>line#13two<br>three\\tfour</message>\n", 200,
         QStringLiteral("line\rtwo\nthree\tfour"), true},
        {"<result>ErrOther</result>\n<b>x</b><br />", 200,
         communication + QStringLiteral("<result>ErrOther</result>\r\n[x]\r"), false},
        {"<html><b>Internal error</b><br />in find_update.php</html>\n", 500,
         communication + QStringLiteral("<html>[Internal error]\rin find_update.php</html>"),
         false},
        {"<html><error>a</error><error>b</error></html>", 500,
         communication + QStringLiteral("<html><error>a</error><error>b</error></html>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.constData());
        // Both lists are cleared because both are checked below, and a message left by the
        // previous row would fail this one.
        sink.errors.clear();
        sink.infos.clear();
        serveReply(c.reply, c.status);
        TUpdateInfo info;
        EXPECT_FALSE(query(server.service(), info));
        EXPECT_EQ(c.information ? sink.infos : sink.errors, QStringList{c.message});
        EXPECT_TRUE((c.information ? sink.errors : sink.infos).isEmpty());
    }
}

// A signed reply older than the last one accepted is a replay; the date
// accepted is kept in the settings.
TEST_F(UpdateQueryTest, AnOlderSignedReplyIsRefused) {
    QTemporaryDir settingsFolder;
    // One service serves all rows, so the settings file carries the accepted date from row to row.
    // The rows therefore depend on their order, and a refused row must leave the kept date as it
    // was.
    TUpdateService service = signedService();
    service.settingsFile = settingsFolder.filePath(QStringLiteral("Sorvan.ini"));
    const struct {
        const char* name;
        const char* version;
        const char* date;
        bool accepted;
        const char* kept;
    } cases[] = {
        {"first", "99.0.0.0", "2026-12-01", true, "2026-12-01"},
        {"the same again", "99.0.0.0", "2026-12-01", true, "2026-12-01"},
        {"an older one", "98.0.0.0", "2026-11-01", false, "2026-12-01"},
        {"without a date", "98.0.0.0", "", false, "2026-12-01"},
        {"a date of another form", "98.0.0.0", "01.11.2026", false, "2026-12-01"},
        {"a newer one", "99.1.0.0", "2026-12-10", true, "2026-12-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.errors.clear();
        // Version and date are set before signing, as a later change would make the signature fail
        // and hide the date check.
        TUpdateReply reply = offer();
        reply.verLong = QString::fromLatin1(c.version);
        reply.recDate = QString::fromLatin1(c.date);
        serveReply(key.signedReplyText(reply));
        TUpdateInfo info;
        EXPECT_EQ(query(service, info), c.accepted);
        EXPECT_EQ(sink.errors.size(), c.accepted ? 0 : 1);
        EXPECT_EQ(ReadIniValue(service.settingsFile, QStringLiteral("FormMsgUpdate setting"),
                               QStringLiteral("LastReplyDate"), QString())
                      .toString(),
                  QString::fromLatin1(c.kept));
    }
}

// A signed reply dated ahead of the clock is refused and not kept, so it
// cannot refuse the real replies until its date; a day ahead is allowed for
// the time zones.
TEST_F(UpdateQueryTest, ASignedReplyDatedAheadOfTheClockIsRefused) {
    QTemporaryDir settingsFolder;
    TUpdateService service = signedService();
    service.settingsFile = settingsFolder.filePath(QStringLiteral("Sorvan.ini"));
    // The dates are counted from today because the rule depends on the clock; a fixed date would
    // change sides as time passes.
    const QDate today = QDate::currentDate();
    // Reads the file anew at each call and gives an empty string while no date has been stored.
    const auto kept = [&service] {
        return ReadIniValue(service.settingsFile, QStringLiteral("FormMsgUpdate setting"),
                            QStringLiteral("LastReplyDate"), QString())
            .toString();
    };
    TUpdateReply reply = offer();
    // Two days is the nearest refused distance, just past the one day allowed; 400 stands for a
    // date far ahead.
    for (const int days : {2, 400}) {
        SCOPED_TRACE(days);
        reply.recDate = today.addDays(days).toString(Qt::ISODate);
        serveReply(key.signedReplyText(reply));
        TUpdateInfo info;
        EXPECT_FALSE(query(service, info));
        EXPECT_EQ(sink.errors.size(), 1);
        EXPECT_TRUE(kept().isEmpty());
        sink.errors.clear();
    }
    // Uses the same settings file as the refused replies. Had the date 400 days ahead been stored,
    // this reply would count as older and be refused too.
    reply.recDate = today.addDays(1).toString(Qt::ISODate);
    serveReply(key.signedReplyText(reply));
    TUpdateInfo info;
    EXPECT_TRUE(query(service, info));
    EXPECT_EQ(kept(), reply.recDate);
}

TEST_F(UpdateQueryTest, WithoutAnAddressNothingIsAsked) {
    TUpdateService none = server.service();
    // Only the endpoint is emptied and the server keeps running, so its empty request list proves
    // that the query stopped before contacting it.
    none.endpoint.clear();
    TUpdateInfo info;
    EXPECT_FALSE(query(none, info));
    EXPECT_EQ(sink.errors, QStringList{NoUpdateServiceText()});
    EXPECT_TRUE(server.requests().empty());
}

} // namespace

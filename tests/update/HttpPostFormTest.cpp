/*
 * Checks the form post of the update query in layers: building the body and splitting the reply as
 * plain functions, then whole requests to a local HTTPS server, then the messages shown for result
 * codes. HttpPostForm returns a number, 0 when it handed over reply lines, and the tests pin which
 * failure gives which number and, for several of them, that the caller's list is left alone.
 */
#include "UpdateTestFixture.h"

#include <update/HttpPostForm.h>

namespace {

TEST(HttpPostFormPostBodyTest, NamesAndValuesAreEscapedAndEveryPairEnds) {
    // An & is escaped in two ways: as %26 in a value, as the HTML entity in a name. A = in a value
    // becomes "[equal];", and the last pair ends with & too.
    EXPECT_EQ(FormPostBody({QStringLiteral("v"), QStringLiteral("x&y")},
                           {QStringLiteral("a=b&c"), QStringLiteral("\"<1+2>\"")}),
              QByteArray("v=a[equal];b%26c&x&amp;y=%22&lt;1%2B2&gt;%22&"));
    // The letter goes out as its two UTF-8 bytes, and the space stays a space.
    EXPECT_EQ(FormPostBody({QStringLiteral("n")}, {QStringLiteral("ă b")}),
              QByteArray("n=\xc4\x83 b&"));
}

TEST(HttpPostFormReplyLinesTest, OnlyTagLinesKeepsLinesThatAreWholeTags) {
    // Five lines, the blank one included; the final line break adds no sixth. The first fails the
    // tag filter for its leading space, and the carriage returns are gone from the lines kept.
    const QByteArray reply = " <a>1</a>\r\n<a>1</a>\r\ntext\r\n\r\n<b>\n";
    EXPECT_EQ(ReplyLines(reply, true),
              (QStringList{QStringLiteral("<a>1</a>"), QStringLiteral("<b>")}));
    EXPECT_EQ(ReplyLines(reply, false).size(), 5);
}

class HttpPostFormTest : public UpdateServerTest {
protected:
    int post(QStringList* lines, bool onlyTagLines = false,
             const QString& path = QStringLiteral("/upd/find_update.php")) {
        return HttpPostForm(server.origin(), path, {QStringLiteral("a")}, {QStringLiteral("1")},
                            lines, onlyTagLines, server.service());
    }
};

TEST_F(HttpPostFormTest, TheQueryPostsItsThreeFieldsAsAForm) {
    // Even this error result is a reply that QueryUpdate can read, so it returns true.
    serveReply("<result>ErrEmptyRecs</result>\n");
    TUpdateInfo info;
    ASSERT_TRUE(QueryUpdate(server.origin(), QStringLiteral("/upd/"), QStringLiteral("Sorvan"),
                            QStringLiteral("17"), false, info, server.service()));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/upd/find_update.php");
    // The program name, given as "Sorvan", goes out in lower case.
    EXPECT_EQ(requests[0].body, "itemcheck=find_update&prg_type=sorvan&ver_major=17&");
    EXPECT_EQ(requests[0].contentType,
              "application/x-www-form-urlencoded; content=\"text/html; charset=utf-8\"");
}

TEST_F(HttpPostFormTest, StatusesAndEmptyRepliesGiveTheirCodes) {
    // The old entry shows whether a failed request touches the list: code 6 leaves it.
    QStringList lines = {QStringLiteral("old")};
    EXPECT_EQ(post(&lines, false, QStringLiteral("/nothing-here")), 6);
    EXPECT_EQ(lines, QStringList{QStringLiteral("old")});

    // A status of 500 with a body still counts as a reply: the code is 0 and its lines replace the
    // old entry.
    serveReply("<result>ErrReadDB</result>\n<error>db down</error>\n", 500);
    EXPECT_EQ(post(&lines), 0);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("<result>ErrReadDB</result>"),
                                  QStringLiteral("<error>db down</error>")}));

    serveReply("");
    EXPECT_EQ(post(&lines), 9);
    // A reply with text counts as empty once the tag filter leaves no line.
    serveReply("no tags here\n");
    lines.clear();
    EXPECT_EQ(post(&lines, true), 9);
}

TEST_F(HttpPostFormTest, OnlyVerifiedHttpsIsUsed) {
    QStringList lines;
    // Plain http, also where a redirect leads.
    EXPECT_EQ(HttpPostForm(QStringLiteral("http://127.0.0.1:%1").arg(server.port()),
                           QStringLiteral("/upd/find_update.php"), {}, {}, &lines, false,
                           server.service()),
              2);
    server.answer("/upd/find_update.php", UpdateTestServer::Answer::redirect(
                                              307, "http://127.0.0.1:1/upd/find_update.php"));
    EXPECT_EQ(post(&lines), 2);
    // A certificate from an authority the program does not trust.
    TUpdateService untrusting = server.service();
    // Without this file the authority behind the server's certificate is unknown, so the good
    // reply set up next must not be read.
    untrusting.caFile.clear();
    serveReply("<result>OK</result>\n");
    EXPECT_EQ(HttpPostForm(server.origin(), QStringLiteral("/upd/find_update.php"), {}, {}, &lines,
                           false, untrusting),
              2);
    // The right authority, but the name "localhost" is not in the certificate.
    EXPECT_EQ(HttpPostForm(QStringLiteral("https://localhost:%1").arg(server.port()),
                           QStringLiteral("/upd/find_update.php"), {}, {}, &lines, false,
                           server.service()),
              2);
    // Covers all four refused requests above, as none may add a line.
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(HttpPostFormTest, AReplyAboveTheLimitIsNotRead) {
    // 2 << 20 is 2097152 bytes, so 2 MiB in a single line.
    serveReply(QByteArray(2 << 20, 'x'));
    QStringList lines;
    EXPECT_EQ(post(&lines), 7);
    EXPECT_TRUE(lines.isEmpty());
}

TEST(HttpPostFormInternetErrorTest, MessagesOfTheCodes) {
    RecordingMessageSink sink;
    // Four codes leave two messages: 6 names the address it was given, and only one of the other
    // three shows anything.
    ShowInternetError(6, QStringLiteral("https://upd.example"));
    ShowInternetError(0, QString());
    ShowInternetError(10, QString());
    ShowInternetError(9, QString());
    EXPECT_EQ(sink.errors,
              (QStringList{QStringLiteral("The database on the internet can not be accessed from "
                                          "the „https://upd.example” address!"),
                           QStringLiteral("Communication error! The server did not respond to the "
                                          "request submitted.")}));
}

} // namespace

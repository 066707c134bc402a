/*
 * Posts the update question to the service and lets the reply through in stages: HttpPostForm
 * fetches the page, ParseUpdateReply checks its form, VerifyUpdateReply its signature and
 * checkReplyDate its age. A stage that refuses ends the query with false and leaves info as it
 * was. QueryUpdateService splits the configured address and hands over to QueryUpdate. What lasts
 * between queries is the date of the last accepted signed reply, kept in the settings file.
 */
#include "UpdateQuery.h"

#include "HttpPostForm.h"
#include "MessageSink.h"
#include "MyIniFis.h"
#include "SystemQueries.h"

#include <QDate>
#include <QLoggingCategory>
#include <QUrl>

namespace {

Q_LOGGING_CATEGORY(lcUpdateQuery, "sorvan.update.query")

QString withBitness(const QString& link) {
    // The first "..." alone is replaced: "a...b...c" becomes "a64b...c". A link without the dots
    // comes back unchanged.
    QString text = link;
    const qsizetype at = text.indexOf(QStringLiteral("..."));
    if (at >= 0)
        text.replace(at, 3, QStringLiteral("64"));
    return text;
}

QString unescapeMessage(QString text) {
    // CR and LF codes are replaced separately, so "#13#10" becomes CR LF while "<br>" gives a lone
    // LF.
    text.replace(QStringLiteral("#13"), QStringLiteral("\r"));
    for (const char* lineFeed : {"#10", "<br>", "<BR>"})
        text.replace(QString::fromLatin1(lineFeed), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    return text;
}

void showUpdateError(const QString& text) {
    CurrentMessageSink().showError(text, true, true);
}

// The longest part of a page the communication error shows.
constexpr qsizetype MaxShownReplyLength = 4000;

const QString LastReplyDateKey = QStringLiteral("LastReplyDate");

enum class TReplyAge { Fresh, Undated, Replayed, Future };

// A signed reply's release date against the last one accepted, which a fresh
// reply then becomes. A date more than a day ahead of the local clock (time
// zones aside) is refused: kept, it would refuse every real reply until then.
TReplyAge checkReplyDate(const TUpdateReply& reply, const TUpdateService& service) {
    const QDate date = QDate::fromString(reply.recDate, Qt::ISODate);
    // A signed reply without a readable ISO date is refused, since its age cannot be compared.
    if (!date.isValid())
        return TReplyAge::Undated;
    // If today is the 10th, a reply of the 11th passes and one of the 12th is Future.
    if (date > QDate::currentDate().addDays(1))
        return TReplyAge::Future;
    // Without a settings file there is no earlier date to compare, so the two checks above are the
    // whole test.
    if (service.settingsFile.isEmpty())
        return TReplyAge::Fresh;
    const QDate last = QDate::fromString(
        ReadIniValue(service.settingsFile, UpdateSection, LastReplyDateKey, QString()).toString(),
        Qt::ISODate);
    // With the 10th stored, a reply of the 9th is Replayed, while another of the 10th passes, so
    // the same reply may come again. A missing or unreadable stored date refuses nothing here.
    if (last.isValid() && date < last)
        return TReplyAge::Replayed;
    // The date is now newer than the stored one, equal to it, or the first one kept, so the stored
    // date never moves back. An equal date needs no write.
    if (date != last)
        WriteIniValue(service.settingsFile, UpdateSection, LastReplyDateKey,
                      date.toString(Qt::ISODate));
    return TReplyAge::Fresh;
}

const char* replyAgeText(TReplyAge age) {
    switch (age) {
    case TReplyAge::Undated:
        return "no date";
    case TReplyAge::Replayed:
        return "older than one accepted before";
    case TReplyAge::Future:
        return "dated ahead of the clock";
    case TReplyAge::Fresh:
        break;
    }
    return "";
}

} // namespace

QString NoUpdateServiceText() {
    return QStringLiteral("No update service is configured.");
}

QString UpdateResultErrorText(const TUpdateReply& reply, const QStringList& lines) {
    // These three names have texts of their own; another name, or an empty one, falls through to
    // the page itself.
    if (reply.result == u"ErrPrgType")
        return QStringLiteral("Program type is incorrect!");
    if (reply.result == u"ErrReadDB")
        return QStringLiteral("Error at reading from database!\r\r") + reply.error;
    if (reply.result == u"ErrInfoMsg")
        return unescapeMessage(reply.message);
    QString text = lines.join(QStringLiteral("\r\n"));
    // The cut comes before the tags are replaced, so it counts the page's raw characters: 5,000
    // become 4,000 and the dots. A tag split by the cut stays as plain text.
    if (text.size() > MaxShownReplyLength)
        text = text.left(MaxShownReplyLength) + QStringLiteral("...");
    text.replace(QStringLiteral("<br />"), QStringLiteral("\r"));
    text.replace(QStringLiteral("<b>"), QStringLiteral("["));
    text.replace(QStringLiteral("</b>"), QStringLiteral("]"));
    return QStringLiteral("Communication error! The server reported an error in transmitting "
                          "data via Internet.\r") +
           text;
}

bool QueryUpdate(const QString& server, const QString& path, const QString& prgType,
                 const QString& verMajor, bool silent, TUpdateInfo& info,
                 const TUpdateService& service, const std::atomic<bool>* cancel) {
    QStringList lines;
    // Names and values are paired by position. The program type goes out in lower case, as
    // ReplyCanonicalText writes it too.
    const int code = HttpPostForm(
        server, path + QStringLiteral("find_update.php"),
        {QStringLiteral("itemcheck"), QStringLiteral("prg_type"), QStringLiteral("ver_major")},
        {QStringLiteral("find_update"), prgType.toLower(), verMajor}, &lines, false, service,
        cancel);
    if (code != 0) {
        if (!silent)
            ShowInternetError(code, server);
        return false;
    }
    const TReplyParse parse = ParseUpdateReply(lines);
    if (parse.fault == TReplyFault::NoResult) {
        // A page of the server (an error page of status 500) and no reply.
        if (!silent)
            showUpdateError(UpdateResultErrorText(parse.reply, lines));
        return false;
    }
    if (parse.fault != TReplyFault::None) {
        // A silent query shows nothing, but the refusal is still logged.
        qCInfo(lcUpdateQuery, "reply refused at tag %s (fault %d)", qUtf8Printable(parse.tag),
               int(parse.fault));
        if (!silent)
            showUpdateError(
                QStringLiteral("The update service's reply is not valid (tag „%1”); it is ignored.")
                    .arg(parse.tag));
        return false;
    }
    const TUpdateReply& reply = parse.reply;
    // This answer returns before the signature check, so verified is false. The links are emptied
    // because info may still hold an earlier answer.
    if (reply.result == u"ErrEmptyRecs") {
        info.reply.result = reply.result;
        info.reply.verLong = GetExeVersionFull();
        info.reply.recDate.clear();
        info.reply.closeCad.clear();
        info.reply.verMinPatch.clear();
        info.reply.dnlLinkPatch.clear();
        info.reply.dnlLinkKit.clear();
        info.verified = false;
        return true;
    }
    if (reply.result != u"OK") {
        if (!silent) {
            if (reply.result == u"ErrInfoMsg")
                CurrentMessageSink().showInfo(UpdateResultErrorText(reply, lines), true);
            else
                showUpdateError(UpdateResultErrorText(reply, lines));
        }
        return false;
    }
    // NoKey is not refused: the reply still reaches info, but with verified false.
    const TReplyTrust trust = VerifyUpdateReply(reply, prgType, service.publicKey);
    if (trust == TReplyTrust::Unsigned || trust == TReplyTrust::Forged) {
        qCWarning(lcUpdateQuery, "reply with a %s signature refused",
                  trust == TReplyTrust::Unsigned ? "missing" : "bad");
        if (!silent)
            showUpdateError(QStringLiteral(
                "The update service's reply is not signed correctly; it is ignored."));
        return false;
    }
    // The date is checked, and stored, for a verified reply alone. Storing an unverified date
    // could make later genuine replies look too old.
    if (trust == TReplyTrust::Verified) {
        const TReplyAge age = checkReplyDate(reply, service);
        if (age != TReplyAge::Fresh) {
            qCWarning(lcUpdateQuery, "signed reply of %s refused: %s",
                      qUtf8Printable(reply.recDate), replyAgeText(age));
            if (!silent)
                showUpdateError(
                    age == TReplyAge::Replayed
                        ? QStringLiteral("The update service's reply is older than one it gave "
                                         "before; it is ignored.")
                        : QStringLiteral(
                              "The update service's reply is not valid (tag „rec_date”); it is "
                              "ignored."));
            return false;
        }
    }
    // The links are completed in the copy and after the check, because the signature covers them
    // with their "...". A link changed earlier would no longer match the signed text.
    info.reply = reply;
    info.reply.dnlLinkPatch = withBitness(reply.dnlLinkPatch);
    info.reply.dnlLinkKit = withBitness(reply.dnlLinkKit);
    info.verified = trust == TReplyTrust::Verified;
    return true;
}

bool QueryUpdateService(const QString& prgType, bool silent, TUpdateInfo& info,
                        const TUpdateService& service, const std::atomic<bool>* cancel) {
    const QUrl url(service.endpoint);
    // The host is tested on its own because a relative address such as "folder/" is a valid QUrl
    // without one.
    if (service.endpoint.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        if (!silent)
            CurrentMessageSink().showError(NoUpdateServiceText(), true, false);
        return false;
    }
    const QString server = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                        QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                               .toString();
    QString path = url.path(QUrl::FullyEncoded);
    // QueryUpdate appends the file name directly, so without this slash "/upd" would become
    // "/updfind_update.php".
    if (!path.endsWith(u'/'))
        path += u'/';
    return QueryUpdate(server, path, prgType, QString::fromLatin1(UpdateVerMajor), silent, info,
                       service, cancel);
}

/*
 * Posts a form over https and turns the answer into lines and a numeric result. FormPostBody
 * builds the body, update::transfer carries it, and resultOf folds the transfer's failure into a
 * code that callers receive as int. The reply is split by ReplyLines and the caller's list written
 * only after a successful transfer. The same numbers select the texts of InternetErrorText, so the
 * enum, resultOf and that switch must change together.
 */
#include "HttpPostForm.h"

#include "FctStrEscapes.h"
#include "HttpTransfer.h"
#include "MessageSink.h"

#include <QLoggingCategory>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcUpdateHttp, "sorvan.update.http")

THttpPostResult resultOf(const update::TransferResult& transfer) {
    using update::TransferFailure;
    // There is no default label, so a compiler that checks enum switches can point out a new
    // TransferFailure without a case; until it has one, it ends as Exception.
    switch (transfer.failure) {
    case TransferFailure::None:
        return THttpPostResult::Ok;
    case TransferFailure::Setup:
        return THttpPostResult::OpenFailed;
    // An address turned down before any connection shares code 2 with a failed connection.
    case TransferFailure::Refused:
    case TransferFailure::Connect:
        return THttpPostResult::ConnectFailed;
    case TransferFailure::Send:
        return THttpPostResult::SendFailed;
    case TransferFailure::Status:
        return THttpPostResult::StatusFailed;
    case TransferFailure::Receive:
    case TransferFailure::TooLarge:
    case TransferFailure::Aborted:
        return THttpPostResult::ReadFailed;
    }
    return THttpPostResult::Exception;
}

} // namespace

QString HtmlEscape(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the source characters, so the "&" of an entity just written is not escaped
    // again: a<b&c becomes a&lt;b&amp;c.
    for (const QChar c : text) {
        if (c == u'"')
            escaped += QStringLiteral("&quot;");
        else if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QByteArray FormPostBody(const QStringList& fieldNames, const QStringList& fieldValues) {
    QString body;
    // The names decide the number of pairs: value(i) gives an empty string past the end of
    // fieldValues, and surplus values are dropped.
    for (qsizetype i = 0; i < fieldNames.size(); ++i)
        body += HtmlEscape(fieldNames.at(i)) + u'=' +
                HtmlEscape(EncodeFormField(fieldValues.value(i))) + u'&';
    return body.toUtf8();
}

QStringList ReplyLines(const QByteArray& reply, bool onlyTagLines) {
    QString text = QString::fromUtf8(reply);
    // The pair goes first: replacing single "\r" earlier would turn "\r\n" into two line ends and
    // add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line end leaves an empty last element: "a\r\nb\r\n" splits into "a", "b" and "", and
    // the last is removed.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    // Splitting empty text still gives one empty string, which must not count as a line.
    if (text.isEmpty())
        lines.clear();
    if (!onlyTagLines)
        return lines;
    QStringList tagLines;
    for (const QString& line : lines)
        if (line.startsWith(u'<') && line.endsWith(u'>'))
            tagLines.append(line);
    return tagLines;
}

int HttpPostForm(const QString& serverName, const QString& objectName,
                 const QStringList& fieldNames, const QStringList& fieldValues, QStringList* lines,
                 bool onlyTagLines, const TUpdateService& service,
                 const std::atomic<bool>* cancel) {
    try {
        QByteArray reply;
        update::TransferRequest request;
        request.url = serverName + objectName;
        request.post = true;
        request.body = FormPostBody(fieldNames, fieldValues);
        request.contentType =
            "application/x-www-form-urlencoded; content=\"text/html; charset=utf-8\"";
        request.totalSeconds = service.querySeconds;
        request.maxBytes = service.maxReplyBytes;
        request.abort = cancel;
        // The transfer runs to its end inside this function, so the reference to reply stays
        // valid. The size limit is enforced before the sink is called, which is why it can accept
        // everything.
        request.sink = [&reply](const char* data, std::size_t size) {
            reply.append(data, qsizetype(size));
            return true;
        };
        const update::TransferResult transfer = update::transfer(request, service);
        const THttpPostResult result = resultOf(transfer);
        // On a failure the caller's list stays untouched, and whatever part of the reply arrived
        // is dropped.
        if (result != THttpPostResult::Ok) {
            qCInfo(lcUpdateHttp, "post to %s failed: status %ld, %s", qUtf8Printable(request.url),
                   transfer.status, qUtf8Printable(transfer.error));
            return int(result);
        }
        if (reply.isEmpty())
            return int(THttpPostResult::NoReply);
        if (lines != nullptr) {
            if (!ReplyLines(reply, false).isEmpty())
                *lines = ReplyLines(reply, onlyTagLines);
            if (lines->isEmpty())
                return int(THttpPostResult::NoReply);
        }
        return int(THttpPostResult::Ok);
    } catch (const std::exception& error) {
        qCWarning(lcUpdateHttp, "post failed: %s", error.what());
        return int(THttpPostResult::Exception);
    }
}

QString InternetErrorText(int code, const QString& address) {
    switch (code) {
    case 1:
        return QStringLiteral("Failed to open connection to the Internet!");
    case 2:
        return QStringLiteral("Error connecting to the Internet!");
    case 3:
        return QStringLiteral("Failed to open an Internet data requests!");
    case 4:
        return QStringLiteral("Error adding an Internet data requests!");
    case 5:
        return QStringLiteral("Error in data transmission over the Internet!\rCheck internet "
                              "connection or let free internet access for this program.");
    case 6:
        // The three dots between the quotation marks are the placeholder that address replaces.
        return QStringLiteral(
                   "The database on the internet can not be accessed from the „...” address!")
            .replace(QStringLiteral("..."), address);
    case 7:
        return QStringLiteral("Can not read data received via the Internet!");
    case 8:
        return QStringLiteral("Error in data transmission over the Internet!");
    case 9:
        return QStringLiteral(
            "Communication error! The server did not respond to the request submitted.");
    default:
        return {};
    }
}

void ShowInternetError(int code, const QString& address) {
    // Code 0 has no text, so a result of HttpPostForm can be passed here without checking for
    // success first.
    const QString text = InternetErrorText(code, address);
    if (!text.isEmpty())
        CurrentMessageSink().showError(text, true, true);
}

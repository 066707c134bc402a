#pragma once

#include "UpdateService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

// The result codes of HttpPostForm.
enum class THttpPostResult {
    Ok = 0,
    OpenFailed = 1,    // the transfer could not be prepared
    ConnectFailed = 2, // no (verified https) connection to the server
    RequestFailed = 3, // the request could not be made
    HeaderFailed = 4,
    SendFailed = 5,
    StatusFailed = 6, // the server answered with a status above 299 other than 500
    ReadFailed = 7,   // the reply broke off, timed out or was too large
    Exception = 8,
    NoReply = 9, // no reply lines
};

// The form body: name "=" value "&" for every pair (the last too); names
// HTML-escaped, values through EncodeFormField, then HTML-escaped; UTF-8.
QByteArray FormPostBody(const QStringList& fieldNames, const QStringList& fieldValues);
// '"' "&quot;", "&" "&amp;", "<" "&lt;", ">" "&gt;"; nothing else changes.
QString HtmlEscape(const QString& text);
// The reply's bytes as lines: with onlyTagLines only the non-empty lines that
// begin with "<" and end with ">".
QStringList ReplyLines(const QByteArray& reply, bool onlyTagLines);

// Posts the form to serverName (scheme, host and port) + objectName under the
// service's rules and puts the reply's lines into lines; 0 or a code 1 to 9.
// Setting cancel (from another thread) ends the transfer with code 7.
int HttpPostForm(const QString& serverName, const QString& objectName,
                 const QStringList& fieldNames, const QStringList& fieldValues, QStringList* lines,
                 bool onlyTagLines, const TUpdateService& service = UpdateService(),
                 const std::atomic<bool>* cancel = nullptr);

// The message of a code (1 to 9) in an error box; nothing for other codes.
void ShowInternetError(int code, const QString& address);
// The message text of a code; empty for codes outside 1 to 9.
QString InternetErrorText(int code, const QString& address);

#pragma once

#include "UpdateReply.h"
#include "UpdateService.h"
#include "UpdateSignature.h"

#include <QString>

#include <atomic>

// What the update query found: the reply's values (download addresses with
// the bitness in place of their first "...") and whether they may be acted on.
struct TUpdateInfo {
    TUpdateReply reply;
    // The reply is signed by the program's key: its downloads may be installed.
    bool verified = false;
};

// The program's major version as the query sends it.
inline constexpr const char* UpdateVerMajor = "17";

// The settings file's section of the update check and its query.
inline const QString UpdateSection = QStringLiteral("FormMsgUpdate setting");

// Asks the service at server (scheme, host, port) and path (a folder ending
// with "/") whether a newer version exists. True when it answered, with or
// without an update; then info holds the answer (for "ErrEmptyRecs" the
// running version as newest and no downloads). Unless silent, every failure
// is shown. A reply whose form is wrong, that is not signed by the key when
// the program holds one, or that is signed but older than the last one
// accepted (the service's settings file keeps its date), counts as no answer.
// Setting cancel (from another thread) ends the query as unanswered; a silent
// query may run on any thread.
bool QueryUpdate(const QString& server, const QString& path, const QString& prgType,
                 const QString& verMajor, bool silent, TUpdateInfo& info,
                 const TUpdateService& service = UpdateService(),
                 const std::atomic<bool>* cancel = nullptr);

// The same at the service's configured address; without one, unless silent,
// the message that no update service is configured, and nothing is asked.
bool QueryUpdateService(const QString& prgType, bool silent, TUpdateInfo& info,
                        const TUpdateService& service = UpdateService(),
                        const std::atomic<bool>* cancel = nullptr);

// The message of a reply whose "result" is an error name.
QString UpdateResultErrorText(const TUpdateReply& reply, const QStringList& lines);
// The message when the program holds no update address.
QString NoUpdateServiceText();

#pragma once

#include "UpdateService.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

namespace update {

// Why a transfer ended without a whole reply.
enum class TransferFailure {
    None,
    Setup,    // the transfer could not be prepared
    Refused,  // an address other than https, also on a redirect
    Connect,  // no connection, or the server's certificate or name did not verify
    Send,     // the request could not be sent
    Receive,  // the reply broke off or timed out
    TooLarge, // the reply passed its size limit
    Aborted,  // the caller stopped it
    Status,   // the server answered with an error status
};

struct TransferResult {
    TransferFailure failure = TransferFailure::None;
    long status = 0;
    QString error; // the transfer library's words, for the log
};

// Receives the reply's bytes as they come; false stops the transfer.
using TransferSink = std::function<bool(const char* data, std::size_t size)>;
// Progress: received bytes and the total when known (0 otherwise).
using TransferProgress = std::function<void(qint64 received, qint64 total)>;

struct TransferRequest {
    QString url;
    // With a body the request is a form POST, else a GET.
    bool post = false;
    QByteArray body;
    QByteArray contentType;
    long totalSeconds = 60;
    qint64 maxBytes = 1 << 20;
    TransferSink sink;
    TransferProgress progress;
    const std::atomic<bool>* abort = nullptr;
};

// One HTTPS transfer under the service's rules: https only (also where a
// redirect leads), certificate and host name verified, time and size
// limits, proxies from the environment. Status 500 is a reply like 200.
TransferResult transfer(const TransferRequest& request, const TUpdateService& service);

// The reply of a small request held whole in memory; setting cancel ends it.
TransferResult fetch(const QString& url, const TUpdateService& service, qint64 maxBytes,
                     QByteArray& reply, const std::atomic<bool>* cancel = nullptr);

} // namespace update

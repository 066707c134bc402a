/*
 * Runs one https request through libcurl and reports how it ended. transfer sets up a handle, and
 * while curl_easy_perform blocks, writeCallback hands the received bytes to the request's sink and
 * progressCallback reports progress and polls the abort flag. Both share a TransferState on
 * transfer's stack, whose flags let failureOf tell apart the reasons a callback stopped curl.
 * fetch is the short form that collects a reply in memory. Each call has its own handle, so only
 * the global initialisation is shared between threads.
 */
#include "HttpTransfer.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace update {
namespace {

// transfer may be entered from several threads, and call_once makes the later ones wait until the
// global set-up is done.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TransferState {
    const TransferRequest* request = nullptr;
    qint64 received = 0;
    bool tooLarge = false;
    bool sinkStopped = false;
};

std::size_t writeCallback(char* data, std::size_t, std::size_t size, void* user) {
    auto* state = static_cast<TransferState*>(user);
    // The check comes before the sink, so no byte of the chunk that crosses the limit is
    // delivered: with maxBytes 100 and 90 received, a chunk of 10 passes and one of 11 stops the
    // transfer. Returning a count other than size makes curl fail with CURLE_WRITE_ERROR.
    if (state->received + qint64(size) > state->request->maxBytes) {
        state->tooLarge = true;
        return 0;
    }
    state->received += qint64(size);
    if (state->request->sink && !state->request->sink(data, size)) {
        state->sinkStopped = true;
        return 0;
    }
    return size;
}

int progressCallback(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    const TransferRequest& request = *state->request;
    if (request.progress)
        request.progress(qint64(now), qint64(total));
    // A non-zero return ends the transfer with CURLE_ABORTED_BY_CALLBACK. curl also calls this
    // while no data flows, so a stalled transfer can still be cancelled.
    return request.abort && request.abort->load() ? 1 : 0;
}

TransferFailure failureOf(CURLcode code, const TransferState& state) {
    switch (code) {
    case CURLE_OK:
        return TransferFailure::None;
    // Besides an unknown scheme, this is what curl gives when a redirect leads to a protocol
    // outside the permitted list.
    case CURLE_UNSUPPORTED_PROTOCOL:
        return TransferFailure::Refused;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return TransferFailure::Connect;
    case CURLE_SEND_ERROR:
        return TransferFailure::Send;
    case CURLE_FILESIZE_EXCEEDED:
        return TransferFailure::TooLarge;
    case CURLE_ABORTED_BY_CALLBACK:
        return TransferFailure::Aborted;
    case CURLE_WRITE_ERROR:
        // curl has one code for every stop by writeCallback; the flags in state say whether the
        // limit or the sink caused it.
        if (state.tooLarge)
            return TransferFailure::TooLarge;
        return state.sinkStopped ? TransferFailure::Aborted : TransferFailure::Receive;
    case CURLE_URL_MALFORMAT:
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
        return TransferFailure::Setup;
    // Timeouts and too many redirects end here too, as failures to receive.
    default:
        return TransferFailure::Receive;
    }
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

QByteArray userAgent() {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return (exe.isEmpty() ? QStringLiteral("Sorvan") : exe).toUtf8() + " update";
}

} // namespace

TransferResult transfer(const TransferRequest& request, const TUpdateService& service) {
    TransferResult result;
    // Checked before curl is touched, so a plain http address causes no network traffic.
    if (!request.url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        result.failure = TransferFailure::Refused;
        result.error = QStringLiteral("only https addresses are used");
        return result;
    }
    initialiseCurlOnce();
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.failure = TransferFailure::Setup;
        return result;
    }
    CURL* c = curl.get();
    TransferState state;
    state.request = &request;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toUtf8();
    const QByteArray agent = userAgent();
    const QByteArray caFile = service.caFile.toLocal8Bit();
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // The check of the prefix above sees only the first address; this holds redirects to https as
    // well.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file of its own the service relies on the certificate store curl was built to use.
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, service.connectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, request.totalSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, service.lowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, service.lowSpeedSeconds);
    // This can stop a reply whose announced length is too large before its body is read;
    // writeCallback counts the actual bytes, which also covers replies that announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeCallback);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    // curl calls the progress function only with this set to 0; without it, setting abort would
    // have no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    if (request.post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl keeps only the pointer, so request.body must stay unchanged until curl_easy_perform
        // returns. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        // A redirected POST stays a POST only on 307 and 308.
        const QByteArray header = "Content-type: " + request.contentType;
        headers.reset(curl_slist_append(nullptr, header.constData()));
        if (!headers) {
            result.failure = TransferFailure::Setup;
            return result;
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    }

    const CURLcode code = curl_easy_perform(c);
    result.failure = failureOf(code, state);
    // curl may leave the buffer empty for some errors; the general text of the code then stands
    // in.
    if (code != CURLE_OK)
        result.error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    // A 500 passes as success so that the caller can read its body, while 404 becomes Status. The
    // sink has already received the body by then, so callers must look at failure before they use
    // the data.
    if (result.failure == TransferFailure::None && result.status > 299 && result.status != 500)
        result.failure = TransferFailure::Status;
    return result;
}

TransferResult fetch(const QString& url, const TUpdateService& service, qint64 maxBytes,
                     QByteArray& reply, const std::atomic<bool>* cancel) {
    // Old content goes first, but after a failure reply may still hold the part that arrived.
    reply.clear();
    TransferRequest request;
    request.abort = cancel;
    request.url = url;
    request.totalSeconds = service.querySeconds;
    request.maxBytes = maxBytes;
    request.sink = [&reply](const char* data, std::size_t size) {
        reply.append(data, qsizetype(size));
        return true;
    };
    return transfer(request, service);
}

} // namespace update

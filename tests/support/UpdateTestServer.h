#pragma once

#include <update/UpdateReply.h>
#include <update/UpdateService.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

// A key pair for signing update replies in tests.
class UpdateTestKey {
public:
    UpdateTestKey();
    QByteArray publicKey() const { return publicKey_; }
    // The reply as tagged lines with its signature (canonical text of its
    // fields for the program).
    QByteArray signedReplyText(const TUpdateReply& reply,
                               const QString& prgType = QStringLiteral("sorvan")) const;

private:
    QByteArray publicKey_;
    QByteArray secretKey_;
};

// The reply as tagged lines, one tag a line (the delete list over several).
QByteArray UpdateReplyText(const TUpdateReply& reply);
// The SHA-256 of the bytes, raw.
QByteArray TestSha256(const QByteArray& bytes);
// A zip archive of (name, content) entries, stored uncompressed; the entries
// named in links are symbolic links to their content. An entry named in
// modes records that Unix mode (-1: no mode, as an archive made on DOS);
// the others record rw-rw-rw-.
QByteArray MakeZip(const std::vector<std::pair<QString, QByteArray>>& entries,
                   const QStringList& links = {}, const std::map<QString, int>& modes = {});

// An HTTPS server on 127.0.0.1 at a free port, with a certificate made at
// start by an authority of its own, serving scripted answers. Everything it
// is asked is recorded.
class UpdateTestServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        std::string contentType = "text/html";
        // A redirect to this address when set.
        std::string location;
        // Served in pieces of this size with a pause between (0: at once).
        std::size_t chunk = 0;
        int pauseMs = 0;

        static Answer content(QByteArray body, int status = 200) {
            Answer a;
            a.status = status;
            a.body = std::move(body);
            return a;
        }
        static Answer redirect(int status, std::string location) {
            Answer a;
            a.status = status;
            a.location = std::move(location);
            return a;
        }
        // Served in pieces of `chunk` bytes, `pauseMs` apart.
        static Answer slow(QByteArray body, std::size_t chunk, int pauseMs) {
            Answer a = content(std::move(body));
            a.chunk = chunk;
            a.pauseMs = pauseMs;
            return a;
        }
    };
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
    };

    UpdateTestServer();
    ~UpdateTestServer();
    UpdateTestServer(const UpdateTestServer&) = delete;
    UpdateTestServer& operator=(const UpdateTestServer&) = delete;

    // "https://127.0.0.1:port".
    QString origin() const;
    int port() const { return port_; }
    // The authority's certificate (PEM) as a file, for the client.
    QString caFile() const;
    // A service that trusts this server's authority, at origin + folder.
    TUpdateService service(const QString& folder = QStringLiteral("/upd/"),
                           const QByteArray& publicKey = {}) const;

    // Answers GET and POST of the path.
    void answer(const std::string& path, Answer answer);
    std::vector<Request> requests() const;

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    QTemporaryDir folder_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
};

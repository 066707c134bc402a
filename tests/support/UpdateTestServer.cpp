/*
 * Plays the update service for tests: an HTTPS server on the loopback address with a certificate
 * made at start, signed reply texts and zip archives built in memory. A test builds a reply with
 * UpdateTestKey, registers it by path with answer(), and hands the client the settings from
 * service(), which carry the server's address and authority file. The server thread and the test
 * share answers_ and requests_, both guarded by mutex_.
 */
#include "UpdateTestServer.h"

#include <httplib.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sodium.h>
#include <zip.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <chrono>

#include <stdexcept>
#include <sys/stat.h>

namespace {

// The caller owns the key and has to free it.
EVP_PKEY* newKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr)
        throw std::runtime_error("no test key");
    return key;
}

// The context names issuer and subject because values such as "hash" and "keyid" are computed from
// these certificates, so their keys must be set before. X509_add_ext stores a copy, hence the free
// here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Without an issuer this makes a self-signed authority that may sign others; with one, a server
// certificate signed by issuerKey. The caller frees the result.
X509* newCertificate(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                     long serial) {
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day ahead, so the start time cannot lie in the future for a
    // client checking at once.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer != nullptr ? issuer : cert;
    if (issuer == nullptr) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        // The server certificate's "keyid" is copied from this identifier, so the authority must
        // already carry it.
        addExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        // Clients connect by address, and an address is matched against an IP entry here.
        addExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
        addExtension(cert, signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers all fields and extensions set above.
    X509_sign(cert, issuerKey != nullptr ? issuerKey : key, EVP_sha256());
    return cert;
}

void appendTag(QByteArray& text, const char* tag, const QString& value) {
    text += '<';
    text += tag;
    text += '>';
    text += value.toUtf8();
    text += "</";
    text += tag;
    text += ">\n";
}

} // namespace

// The result is written even when empty; the other texts appear only when they hold something. A
// size of 0 is written, and only a negative one leaves its tag out.
QByteArray UpdateReplyText(const TUpdateReply& r) {
    QByteArray text;
    appendTag(text, "result", r.result);
    const std::pair<const char*, const QString*> tags[] = {{"ver_long", &r.verLong},
                                                           {"rec_date", &r.recDate},
                                                           {"close_cad", &r.closeCad},
                                                           {"ver_min_patch", &r.verMinPatch},
                                                           {"dnl_link_patch", &r.dnlLinkPatch},
                                                           {"dnl_link_kit", &r.dnlLinkKit},
                                                           {"chg_ini_file", &r.chgIniFile},
                                                           {"chg_ini_sect", &r.chgIniSect},
                                                           {"chg_ini_ident", &r.chgIniIdent},
                                                           {"chg_ini_new_val", &r.chgIniNewVal},
                                                           {"lst_del_files", &r.lstDelFiles},
                                                           {"error", &r.error},
                                                           {"message", &r.message}};
    for (const auto& [tag, value] : tags)
        if (!value->isEmpty()) {
            QString lines = *value;
            // Line ends go out as bare LF, whichever form the test used.
            lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            appendTag(text, tag, lines);
        }
    if (r.sizePatch >= 0)
        appendTag(text, "size_patch", QString::number(r.sizePatch));
    if (!r.sha256Patch.isEmpty())
        appendTag(text, "sha256_patch", QString::fromLatin1(r.sha256Patch.toHex()));
    if (r.sizeKit >= 0)
        appendTag(text, "size_kit", QString::number(r.sizeKit));
    if (!r.sha256Kit.isEmpty())
        appendTag(text, "sha256_kit", QString::fromLatin1(r.sha256Kit.toHex()));
    return text;
}

UpdateTestKey::UpdateTestKey() {
    // sodium_init gives 1 when the library is already set up, so only a negative value is a
    // failure and several keys can be made in one run.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium");
    publicKey_.resize(crypto_sign_PUBLICKEYBYTES);
    secretKey_.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey_.data()),
                        reinterpret_cast<unsigned char*>(secretKey_.data()));
}

// The signature is made over ReplyCanonicalText, not over the tagged text that is sent, and is
// appended as the last tag in hex: 64 bytes become 128 digits.
QByteArray UpdateTestKey::signedReplyText(const TUpdateReply& reply, const QString& prgType) const {
    TUpdateReply signedReply = reply;
    // Everything is first brought to LF and then to CRLF. Replacing LF directly would turn an
    // existing CRLF into CR CR LF.
    signedReply.lstDelFiles.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    signedReply.lstDelFiles.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QByteArray canonical = ReplyCanonicalText(signedReply, prgType);
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(canonical.constData()),
                         static_cast<unsigned long long>(canonical.size()),
                         reinterpret_cast<const unsigned char*>(secretKey_.constData()));
    QByteArray text = UpdateReplyText(reply);
    appendTag(text, "signature", QString::fromLatin1(signature.toHex()));
    return text;
}

QByteArray TestSha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Builds the archive in a temporary folder and returns its bytes; the folder goes with dir. A name
// in links becomes a symbolic link whose content is its target, and modes gives permissions by
// entry name.
QByteArray MakeZip(const std::vector<std::pair<QString, QByteArray>>& entries,
                   const QStringList& links, const std::map<QString, int>& modes) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.zip")));
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("zip");
    // The sources only point at these bytes, and libzip reads them at zip_close, so they must stay
    // alive until then.
    std::vector<QByteArray> kept;
    kept.reserve(entries.size());
    for (const auto& [name, content] : entries) {
        kept.push_back(content);
        zip_source_t* source = zip_source_buffer(archive, kept.back().constData(),
                                                 zip_uint64_t(kept.back().size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            throw std::runtime_error("zip entry");
        // Entries are stored uncompressed, so their content appears unchanged in the archive.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        const auto mode = modes.find(name);
        // The Unix mode sits in the upper 16 bits of the attributes: 0755 gives S_IFREG | 0755
        // shifted by 16. A link wins over a given mode, a negative mode marks the entry as DOS
        // without any Unix mode, and an entry without a mode gets 0666.
        if (links.contains(name))
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
        else if (mode != modes.end() && mode->second < 0)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_DOS, 0);
        else
            zip_file_set_external_attributes(
                archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                zip_uint32_t(S_IFREG | (mode != modes.end() ? mode->second : 0666)) << 16);
    }
    // The archive is written to disk only here, so it is read back afterwards.
    zip_close(archive);
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("zip");
    return file.readAll();
}

// The order matters: certificates first, then the server that uses them, the handlers, the port
// and last the thread that listens.
UpdateTestServer::UpdateTestServer() {
    EVP_PKEY* caKey = newKey();
    X509* ca = newCertificate("Sorvan test authority", caKey, nullptr, nullptr, 1);
    EVP_PKEY* serverKey = newKey();
    X509* cert = newCertificate("127.0.0.1", serverKey, ca, caKey, 2);
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, ca);
        char* data = nullptr;
        // data points into the BIO's own memory, so it is written out before BIO_free.
        const long size = BIO_get_mem_data(bio, &data);
        QFile file(caFile());
        if (file.open(QIODevice::WriteOnly))
            file.write(data, size);
        BIO_free(bio);
    }
    server_ = std::make_unique<httplib::SSLServer>(cert, serverKey);
    // The server's TLS context holds its own references to the certificate and key, so these can
    // be released.
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);

    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        Answer answer;
        {
            // The lock covers only recording the request and copying the answer, so a slow
            // transfer does not block answer() or requests(). The request is stored before the
            // lookup, and so an unknown path that ends in 404 is recorded too.
            std::lock_guard lock(mutex_);
            requests_.push_back({request.method, request.path, request.body,
                                 request.get_header_value("Content-Type")});
            const auto found = answers_.find(request.path);
            if (found == answers_.end()) {
                response.status = 404;
                return;
            }
            answer = found->second;
        }
        response.status = answer.status;
        if (!answer.location.empty()) {
            response.set_redirect(answer.location, answer.status);
            return;
        }
        if (answer.chunk == 0) {
            response.set_content(answer.body.toStdString(), answer.contentType);
            return;
        }
        // The provider runs after this handler has returned, so it shares ownership of the body.
        const auto body = std::make_shared<QByteArray>(answer.body);
        response.set_content_provider(
            std::size_t(body->size()), answer.contentType,
            [body, answer](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // One piece is sent per call, each after the pause: 10 bytes with a chunk of 4 go
                // out as 4, 4 and 2.
                const std::size_t piece = std::min({length, answer.chunk});
                std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMs));
                return sink.write(body->constData() + offset, piece);
            });
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    // Binding before the thread starts makes the port known to origin() by the time the
    // constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits until the server runs, so that a test can connect at once and the destructor's stop()
    // meets a running server.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

UpdateTestServer::~UpdateTestServer() {
    // stop() makes listen_after_bind return; the thread must then be joined, since destroying a
    // joinable std::thread ends the program.
    server_->stop();
    thread_.join();
}

QString UpdateTestServer::origin() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(port_);
}

QString UpdateTestServer::caFile() const {
    return folder_.filePath(QStringLiteral("authority.pem"));
}

// The folder is appended to the origin as it stands, so a non-empty one has to begin with a slash.
TUpdateService UpdateTestServer::service(const QString& folder, const QByteArray& publicKey) const {
    TUpdateService service;
    service.endpoint = origin() + folder;
    service.publicKey = publicKey;
    service.caFile = caFile();
    service.connectSeconds = 10;
    service.querySeconds = 20;
    service.downloadSeconds = 20;
    return service;
}

// Replaces an earlier answer for the same path and may be called while the server is running.
void UpdateTestServer::answer(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

// Returns a copy taken under the lock, since the server may add requests while the caller reads.
std::vector<UpdateTestServer::Request> UpdateTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

#pragma once

#include <QByteArray>
#include <QString>

// Where the update service is and what the program trusts of it. The
// service's address is a setting with no default: without one nothing is
// asked of the network. The public key that signs the service's replies is
// built into the program; without one the program only informs.
struct TUpdateService {
    // "https://host[:port]/folder/"; the query posts to folder + "find_update.php".
    QString endpoint;
    // The Ed25519 public key (32 bytes) of the service's signatures.
    QByteArray publicKey;
    // The authorities that certify the service; empty: the system's.
    QString caFile;
    // The settings file that keeps the release date of the last signed reply
    // accepted (an older one is refused as a replay); empty: none is kept.
    QString settingsFile;
    long connectSeconds = 20;
    // Whole transfer of a query (downloads take DownloadSeconds).
    long querySeconds = 60;
    long downloadSeconds = 3600;
    // A transfer slower than this many bytes a second for LowSpeedSeconds ends.
    long lowSpeedBytes = 64;
    long lowSpeedSeconds = 60;
    qint64 maxReplyBytes = 1 << 20;
    qint64 maxPageBytes = 4 << 20;
    qint64 maxDownloadBytes = qint64(1) << 30;
};

// The program's service: the built-in key, the address once read.
TUpdateService& UpdateService();
// The key built into the program (empty when the build has none).
QByteArray BuiltInUpdateKey();
// Reads the service's address from the settings file (section
// "FormMsgUpdate setting", key "ServiceUrl"), which from then on keeps the
// date of the last signed reply accepted.
void LoadUpdateService(const QString& settingsFile);

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The tagged reply of the update service, read and checked.
struct TUpdateReply {
    QString result;
    QString verLong;
    QString recDate;
    QString closeCad;
    QString verMinPatch;
    QString dnlLinkPatch;
    QString dnlLinkKit;
    QString chgIniFile;
    QString chgIniSect;
    QString chgIniIdent;
    QString chgIniNewVal;
    QString lstDelFiles;
    // What each download must be: its size in bytes and its SHA-256 (raw).
    qint64 sizePatch = -1;
    QByteArray sha256Patch;
    qint64 sizeKit = -1;
    QByteArray sha256Kit;
    // Texts of the service's error replies.
    QString error;
    QString message;
    // The Ed25519 signature (raw) over ReplyCanonicalText.
    QByteArray signature;
};

enum class TReplyFault {
    None,
    NoResult,    // no result tag
    RepeatedTag, // a tag given twice
    UnterminatedTag,
    HugeValue,    // a value longer than MaxReplyValueLength
    BadVersion,   // a version that is not four numbers
    BadSize,      // a download size that is not a number
    BadDigest,    // a SHA-256 that is not 64 hexadecimal digits
    BadSignature, // a signature that is not 128 hexadecimal digits
};

struct TReplyParse {
    TUpdateReply reply;
    TReplyFault fault = TReplyFault::None;
    QString tag; // the tag at fault
};

inline constexpr qsizetype MaxReplyValueLength = 16384;

// Reads the reply's lines. Every tag may appear once; versions, sizes,
// digests and the signature must have their form. An "OK" reply needs a
// newest version.
TReplyParse ParseUpdateReply(const QStringList& lines);

// The text the service signs: a fixed header, the program the query asked
// for (prg_type), then each signed field as name ":" length in bytes ":"
// value LF, in a fixed order. So a reply signed for another program does
// not verify here.
QByteArray ReplyCanonicalText(const TUpdateReply& reply, const QString& prgType);

// "a.b.c.d" with four decimal numbers of at most three digits each.
bool IsVersionText(const QString& text);

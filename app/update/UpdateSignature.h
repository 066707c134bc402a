#pragma once

#include "UpdateReply.h"

#include <QByteArray>

enum class TReplyTrust {
    Verified, // signed by the key
    NoKey,    // the program holds no key: the reply only informs
    Unsigned, // a key is held but the reply carries no signature
    Forged,   // the signature does not verify
};

// Checks the reply's signature over its canonical text for the program with
// the public key (32 bytes; empty: none).
TReplyTrust VerifyUpdateReply(const TUpdateReply& reply, const QString& prgType,
                              const QByteArray& publicKey);

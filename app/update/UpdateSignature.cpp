/*
 * Checks a reply's Ed25519 signature with libsodium over the text that ReplyCanonicalText rebuilds
 * from the parsed values.
 */
#include "UpdateSignature.h"

#include <sodium.h>

#include <mutex>

namespace {

bool sodiumReady() {
    static std::once_flag once;
    static bool ready = false;
    // sodium_init returns 1 when the library was already set up, so only a negative result is a
    // failure.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

} // namespace

TReplyTrust VerifyUpdateReply(const TUpdateReply& reply, const QString& prgType,
                              const QByteArray& publicKey) {
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return TReplyTrust::NoKey;
    if (reply.signature.isEmpty())
        return TReplyTrust::Unsigned;
    // The length is checked before libsodium reads the raw bytes. If the library cannot start, the
    // reply is refused as Forged.
    if (reply.signature.size() != crypto_sign_BYTES || !sodiumReady())
        return TReplyTrust::Forged;
    const QByteArray text = ReplyCanonicalText(reply, prgType);
    const int verified = crypto_sign_verify_detached(
        reinterpret_cast<const unsigned char*>(reply.signature.constData()),
        reinterpret_cast<const unsigned char*>(text.constData()),
        static_cast<unsigned long long>(text.size()),
        reinterpret_cast<const unsigned char*>(publicKey.constData()));
    return verified == 0 ? TReplyTrust::Verified : TReplyTrust::Forged;
}

#pragma once

#include "RecordingMessageSink.h"
#include "UpdateTestServer.h"

#include <update/UpdateQuery.h>

#include <gtest/gtest.h>

// One local HTTPS update server with a test key, and the messages recorded.
class UpdateServerTest : public ::testing::Test {
protected:
    // A reply offering version 99.0.0.0 with a patch and a kit.
    static TUpdateReply offer() {
        TUpdateReply reply;
        reply.result = QStringLiteral("OK");
        reply.verLong = QStringLiteral("99.0.0.0");
        reply.recDate = QStringLiteral("2026-12-01");
        reply.closeCad = QStringLiteral("0");
        reply.dnlLinkPatch = QStringLiteral("https://127.0.0.1/dl/patch_....zip");
        reply.dnlLinkKit = QStringLiteral("https://127.0.0.1/dl/kit_....exe");
        return reply;
    }

    void serveReply(const QByteArray& text, int status = 200) {
        server.answer("/upd/find_update.php", UpdateTestServer::Answer::content(text, status));
    }

    TUpdateService signedService() const {
        return server.service(QStringLiteral("/upd/"), key.publicKey());
    }

    UpdateTestServer server;
    UpdateTestKey key;
    RecordingMessageSink sink;
};

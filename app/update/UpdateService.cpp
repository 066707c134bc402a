/*
 * Holds the one TUpdateService of the program, which the queries use by default. LoadUpdateService
 * must run before QueryUpdateService can find an address.
 */
#include "UpdateService.h"

#include "MyIniFis.h"

#include <QFileInfo>

#ifndef SORVAN_UPDATE_PUBLIC_KEY
#define SORVAN_UPDATE_PUBLIC_KEY ""
#endif

QByteArray BuiltInUpdateKey() {
    const QByteArray key = QByteArray::fromHex(QByteArrayLiteral(SORVAN_UPDATE_PUBLIC_KEY));
    // A key of another length is dropped as a whole, and VerifyUpdateReply then answers NoKey.
    return key.size() == 32 ? key : QByteArray();
}

TUpdateService& UpdateService() {
    static TUpdateService service = [] {
        TUpdateService s;
        s.publicKey = BuiltInUpdateKey();
        return s;
    }();
    return service;
}

void LoadUpdateService(const QString& settingsFile) {
    // Set even when the file does not exist yet.
    UpdateService().settingsFile = settingsFile;
    if (!QFileInfo(settingsFile).isFile())
        return;
    const TIniFis ini(settingsFile, true, true);
    UpdateService().endpoint = ini.ReadString(QStringLiteral("FormMsgUpdate setting"),
                                              QStringLiteral("ServiceUrl"), QString())
                                   .trimmed();
}

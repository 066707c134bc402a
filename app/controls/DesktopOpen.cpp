/*
 * Opens a file, folder or address with the desktop's program for it, and shows an error message
 * naming the target when that fails.
 */
#include "DesktopOpen.h"

#include "ControlPorts.h"
#include "FctStrMessages.h"
#include "LangSetup.h"
#include "MsgDlg.h"

#include <QDir>
#include <QUrl>

QString NotOpenedText(const QString& target) {
    QString text = ProgLangFile().GetLangCapt(LangLineNotOpened);
    if (text.isEmpty())
        text = QStringLiteral("No program could be started to open \u201E...\u201D (the desktop "
                              "opener xdg-open is missing or failed).");
    // A local file or folder is named the desktop's way, an address as it is.
    const bool address = QUrl(target).scheme().size() > 1;
    // More than one letter is required because a drive path such as C:/a.txt parses with the
    // scheme "c"; "https" has five.
    return FillPlaceholder(text, address ? target : QDir::toNativeSeparators(target));
}

bool OpenOrSayWhyNot(const QString& target) {
    if (DocumentOpener().OpenDocument(target))
        return true;
    ShowMsgError(NotOpenedText(target), true, true, true);
    return false;
}

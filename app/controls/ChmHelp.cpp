/*
 * Opens a help topic as an HTML page with the desktop's document opener. TopicPage turns the help
 * file and topic into a local URL, ShowChmTopicAnchor adds the anchor, and a missing page and a
 * failed opening both end in the same message.
 */
#include "ChmHelp.h"

#include "ControlPorts.h"

#include <FisLmb.h>
#include <LangSetup.h>
#include <MsgDlg.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// The page of the topic inside the help folder, as a URL; empty when there
// is none.
QUrl TopicPage(const QString& HelpFile, const QString& Topic, const QString& Extension) {
    if (HelpFile.isEmpty() || Topic.isEmpty())
        return {};
    const QFileInfo help(HelpFile);
    const QString folder = help.dir().filePath(help.completeBaseName());
    // The canonical path used below resolves ".." and symbolic links, and the added slash keeps a
    // sibling folder NAME2 from passing for NAME.
    const QFileInfo page(QDir(folder).filePath(Topic + Extension));
    // The page must lie inside the help folder.
    if (!page.isFile() || !page.canonicalFilePath().startsWith(QDir(folder).canonicalPath() + u'/'))
        return {};
    return QUrl::fromLocalFile(page.canonicalFilePath());
}

} // namespace

QString HelpNotAvailableText() {
    const QString text = ProgLangFile().GetLangCapt(LangLineHelpNotAvailable);
    return text.isEmpty()
               ? QStringLiteral("Help is not available: no help pages are installed with Sorvan.")
               : text;
}

void ShowChmTopic(const QString& HelpFile, const QString& Topic, const QString& Extension) {
    ShowChmTopicAnchor(HelpFile, Topic, Extension, {});
}

void ShowChmTopicAnchor(const QString& HelpFile, const QString& Topic, const QString& Extension,
                        const QString& Anchor) {
    QUrl url = TopicPage(HelpFile, Topic, Extension);
    // A fragment would make an empty URL non-empty and hide the missing page from the test below.
    if (!url.isEmpty() && !Anchor.isEmpty())
        url.setFragment(Anchor);
    if (url.isEmpty() || !DocumentOpener().OpenDocument(url.toString(QUrl::FullyEncoded)))
        ShowMsgInfo(HelpNotAvailableText(), true, false, true);
}

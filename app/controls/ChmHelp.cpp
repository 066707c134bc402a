#include "ChmHelp.h"

#include "ControlPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

void ShowChmTopic(const QString& HelpFile, const QString& Topic, const QString& Extension) {
    ShowChmTopicAnchor(HelpFile, Topic, Extension, {});
}

void ShowChmTopicAnchor(const QString& HelpFile, const QString& Topic, const QString& Extension,
                        const QString& Anchor) {
    if (HelpFile.isEmpty() || Topic.isEmpty())
        return;
    const QFileInfo help(HelpFile);
    const QString folder = help.dir().filePath(help.completeBaseName());
    const QFileInfo page(QDir(folder).filePath(Topic + Extension));
    // The page must lie inside the help folder.
    if (!page.isFile() || !page.canonicalFilePath().startsWith(QDir(folder).canonicalPath() + u'/'))
        return;
    QUrl url = QUrl::fromLocalFile(page.canonicalFilePath());
    if (!Anchor.isEmpty())
        url.setFragment(Anchor);
    DocumentOpener().OpenDocument(url.toString(QUrl::FullyEncoded));
}

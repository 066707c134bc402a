#include "PasteMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

void ReroutePasteAction(QMenu& Menu, const std::function<void()>& Paste) {
    // The toolkit's paste entry: named "edit-paste" by newer toolkits, shown
    // with the paste shortcut by every one.
    const QString pasteShortcut =
        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : Menu.actions())
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().endsWith(pasteShortcut)) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, &Menu, Paste);
        }
}

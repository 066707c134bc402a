/*
 * Clones menus and keeps copies in step with their source. CloneMenuItem builds an item with its
 * whole sub-tree, and CopyPopupMenu applies it to each top-level item. Later updates walk both
 * menus side by side and pair items purely by position, so they suit a target that still has the
 * structure of its source. One walk serves both enabled states and captions, with the copying step
 * passed in as a function.
 */
#include "MenuCopy.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

namespace {

// Gives an empty list for a null item or one without a sub-menu, which ends the recursions built
// on it.
QList<QAction*> SubItems(const QAction* Item) {
    return Item && Item->menu() ? Item->menu()->actions() : QList<QAction*>();
}

// Applies Copy to Source and Target, then to their sub-items pairwise when
// both have the same non-zero number of them.
template <typename Copy>
void CopyItemTree(const QAction* Source, QAction* Target, const Copy& CopyOne) {
    if (!Source || !Target)
        return;
    CopyOne(Source, Target);
    const QList<QAction*> From = SubItems(Source);
    const QList<QAction*> To = SubItems(Target);
    // Differing counts stop only this branch: the pair itself is already copied, and its siblings
    // are still visited. With 3 sub-items against 4, none of them is touched, as positions could
    // no longer be trusted.
    if (From.isEmpty() || From.size() != To.size())
        return;
    for (qsizetype i = 0; i < From.size(); ++i)
        CopyItemTree(From[i], To[i], CopyOne);
}

template <typename Copy>
void CopyMenuTree(const QMenu* Source, QMenu* Target, const Copy& CopyOne) {
    if (!Source || !Target)
        return;
    const QList<QAction*> From = Source->actions();
    const QList<QAction*> To = Target->actions();
    // A mismatch at the top level leaves the whole target unchanged.
    if (From.isEmpty() || From.size() != To.size())
        return;
    for (qsizetype i = 0; i < From.size(); ++i)
        CopyItemTree(From[i], To[i], CopyOne);
}

void RemovePictures(QAction* Item) {
    Item->setIcon(QIcon());
    for (QAction* Child : SubItems(Item))
        RemovePictures(Child);
}

void CopyEnabled(const QAction* Source, QAction* Target) {
    Target->setEnabled(Source->isEnabled());
}

void CopyCaption(const QAction* Source, QAction* Target) {
    Target->setText(Source->text());
}

} // namespace

QAction* CloneMenuItem(const QAction* Item, QWidget* Parent) {
    if (!Item)
        return nullptr;
    auto* Clone = new QAction(Parent);
    if (!Item->icon().isNull())
        Clone->setIcon(Item->icon());
    // Checkable has to come before the checked state, which has an effect only on a checkable
    // action.
    Clone->setCheckable(Item->isCheckable());
    Clone->setChecked(Item->isChecked());
    Clone->setEnabled(Item->isEnabled());
    Clone->setText(Item->text());
    Clone->setToolTip(Item->toolTip());
    Clone->setStatusTip(Item->statusTip());
    Clone->setWhatsThis(Item->whatsThis());
    Clone->setObjectName(Item->objectName());
    Clone->setShortcuts(Item->shortcuts());
    Clone->setShortcutContext(Item->shortcutContext());
    Clone->setData(Item->data());
    Clone->setSeparator(Item->isSeparator());
    Clone->setIconVisibleInMenu(Item->isIconVisibleInMenu());
    Clone->setFont(Item->font());
    Clone->setVisible(Item->isVisible());
    // A source without an image index yields an invalid value, and setting that leaves the clone
    // without the property too.
    Clone->setProperty(MenuItemImageIndex, Item->property(MenuItemImageIndex));
    // Signal to signal: the source's handlers run even while the source
    // itself is disabled; the link goes with either action.
    QObject::connect(Clone, &QAction::triggered, Item, &QAction::triggered);
    const QList<QAction*> Children = SubItems(Item);
    // The menu is tested, not its item count, so an item with an empty sub-menu gets an empty one
    // of its own.
    if (Item->menu()) {
        auto* SubMenu = new QMenu(Item->menu()->title(), Parent);
        for (const QAction* Child : Children)
            SubMenu->addAction(CloneMenuItem(Child, SubMenu));
        Clone->setMenu(SubMenu);
        // QAction::setMenu does not take ownership, so without this link the sub-menu would
        // outlive its clone until Parent goes.
        QObject::connect(Clone, &QObject::destroyed, SubMenu, &QObject::deleteLater);
    }
    return Clone;
}

void CopyPopupMenu(const QMenu* Source, QMenu* Target, bool WithImages) {
    if (!Source || !Target)
        return;
    Target->setLayoutDirection(Source->layoutDirection());
    Target->setSeparatorsCollapsible(Source->separatorsCollapsible());
    Target->setToolTipsVisible(Source->toolTipsVisible());
    // Clones of an earlier call are owned by Target, so clearing deletes them as well unless
    // another widget shows them. Source and Target must be different menus, or the items would be
    // gone before they are copied.
    Target->clear();
    for (const QAction* Item : Source->actions()) {
        QAction* Clone = CloneMenuItem(Item, Target);
        // Strips the pictures of the whole sub-tree, not just of the top item.
        if (!WithImages)
            RemovePictures(Clone);
        Target->addAction(Clone);
    }
}

void CopyMenuItemEnabled(const QAction* Source, QAction* Target) {
    CopyItemTree(Source, Target, CopyEnabled);
}

void CopyPopupMenuEnabled(const QMenu* Source, QMenu* Target) {
    CopyMenuTree(Source, Target, CopyEnabled);
}

void CopyMenuItemCaptions(const QAction* Source, QAction* Target) {
    CopyItemTree(Source, Target, CopyCaption);
}

void CopyPopupMenuCaptions(const QMenu* Source, QMenu* Target) {
    CopyMenuTree(Source, Target, CopyCaption);
}

void FollowMenuItemEnabled(QAbstractButton& Button, QAction* Item, QPointer<QAction>& Followed) {
    // Connecting only when the item changes keeps repeated calls from stacking up connections.
    // Followed becomes null by itself when its item is destroyed, so a dead item is never
    // disconnected.
    if (Followed != Item) {
        if (Followed)
            QObject::disconnect(Followed, &QAction::enabledChanged, &Button, nullptr);
        Followed = Item;
        if (Item)
            QObject::connect(Item, &QAction::enabledChanged, &Button, &QWidget::setEnabled);
    }
    // Set on every call, because the signal reports only later changes and not the present state.
    Button.setEnabled(Item && Item->isEnabled());
}

#pragma once

#include <QPointer>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

// Copies of a pop-up menu for a form's own menu. A menu's items are its
// actions; an item's sub-items are the actions of its sub-menu.

// The image index of an item in its menu's image list (a dynamic property,
// as the toolkit's actions have none).
inline constexpr char MenuItemImageIndex[] = "ImageIndex";

// A new item owned by Parent carrying the source's picture (when it has
// one), check state, text, hints, name, shortcuts, data, visibility,
// enabled state and image index, whose triggering triggers the source (so a
// clone runs the source's handlers, whatever the source's own enabled
// state); then clones of its sub-items, in order, in a sub-menu of its own
// (owned by Parent, gone with the clone). Nullptr for no source.
QAction* CloneMenuItem(const QAction* Item, QWidget* Parent);
// Target's items are removed and replaced by clones of Source's; without
// WithImages the clones carry no picture (the target shows its own images).
void CopyPopupMenu(const QMenu* Source, QMenu* Target, bool WithImages);
// The enabled state of Source goes to Target, then to their sub-items by
// position when both have the same non-zero number of them.
void CopyMenuItemEnabled(const QAction* Source, QAction* Target);
// The same walk over the top-level items, when both menus have the same
// non-zero number of them.
void CopyPopupMenuEnabled(const QMenu* Source, QMenu* Target);
// The same walks copying the texts.
void CopyMenuItemCaptions(const QAction* Source, QAction* Target);
void CopyPopupMenuCaptions(const QMenu* Source, QMenu* Target);

// A button standing for a menu item (a tool button of a grid's menu) is
// enabled exactly while the item is, now and whenever the item's state
// changes; Followed holds the item the button followed so far, which it
// leaves. A null item disables the button.
void FollowMenuItemEnabled(QAbstractButton& Button, QAction* Item, QPointer<QAction>& Followed);

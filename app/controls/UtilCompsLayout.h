#pragma once

#include "FitToCaption.h"

#include <QFont>
#include <QList>
#include <QString>

class QLineEdit;
class QMenu;
class QScrollArea;
class QWidget;

// Sizing and placing of controls while a form lays itself out at run time.
// Pixel constants are at 96 pixels per inch and scaled to the control's
// density; divisions by 2 truncate toward zero. Check boxes and radio buttons
// are widened to their caption by FitCheckBoxWidthToCaption and
// FitRadioButtonWidthToCaption (FitToCaption.h).

void MoveEditCaretToEnd(QLineEdit* Edit);
// Scrolls the edit's text back to its start (caret after the first character).
void ScrollEditToStart(QLineEdit* Edit);
// The largest width among the controls that are not hidden; 0 when none is.
int GetMaxVisibleControlWidth(const QList<QWidget*>& Controls);
// The caption's width in the font plus 22 pixels scaled to PPI.
int GetCheckBoxWidthForText(int PPI, const QString& Text, const QFont& Font);
// Places Control (a browse button) right of Edit, Gap pixels apart, its right
// edge at the edit's left + Right + the style's AddBtnLen − 1, over the edit's
// height as the active style's edit margins draw it. A negative Right keeps
// the control's right edge where it is (plus AddBtnLen − 1).
void PlaceControlBesideEdit(QLineEdit* Edit, QWidget* Control, int Right, int Gap);
// Centres every label with a buddy, not managed by a layout, without word
// wrap, not below its buddy's top and not taller than it, on the buddy.
void CenterLabelsOnFocusControls(QWidget* Form);
void CenterControlVertInParent(QWidget* Control, int BottomSpace);
void CenterCheckBoxVertInParent(QWidget* Control);
void CenterToolBarVertInParent(QWidget* Control);
void AlignControlVertToEdit(QWidget* Control, QWidget* Edit);
// The height of a popup menu: its maximum height when one is set, otherwise
// per visible item the check-mark height × 1.4 (nearest, halves to even) and
// 1 per separator.
int GetPopupMenuHeight(const QMenu* PopupMenu);
int PopupMenuHeightOf(int MaxHeight, int MenuCheckHeight, int VisibleItems, int VisibleSeparators);
// Scrolls the box the wheel was turned over one step (scaled to its density)
// down or up, whichever control has the focus, when it shows its vertical
// scroll bar and the screen point lies inside it.
void ScrollBoxUnderMouseWheelScroll(QScrollArea* ScrollBox, int X, int Y, bool Down);
// The change of a scroll box's vertical position for one wheel turn: Step
// forward when Down, backward otherwise, or 0 unless the box shows its
// vertical bar and the point (relative to the box) lies strictly inside its
// Width × Height.
int ScrollBoxWheelDelta(bool BarVisible, int X, int Y, int Width, int Height, int Step, bool Down);
// Delivers at once the layout requests waiting and those they post in turn,
// level by level up to the windows, so that every widget stands where the
// user will see it (a page just shown may ask its parents for more room).
void SettlePendingLayouts();
// Gives the font to the control and its descendants that take their parent's
// font (a child with a font of its own is skipped with its subtree).
void AssignFontToParentFontControls(QWidget* Control, const QFont& Font);

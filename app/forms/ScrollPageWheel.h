#pragma once

class QScrollArea;
class QWidget;

// The wheel over a combo box or spin box of a scrolling page changes its value
// only while that box has the keyboard focus; otherwise the turn goes to the
// page, as a turn over the page's free space does. The boxes no longer take
// the focus from the wheel. Called once per page, after its content is
// built: applies to the boxes the page holds then (not to those inside a grid
// of the page).
void KeepWheelForScrollPage(QScrollArea* page);

// A combo box or spin box outside the pages: the wheel changes its value only
// while it has the keyboard focus; a turn over it unfocused changes nothing.
void KeepWheelForFocusedBox(QWidget* box);

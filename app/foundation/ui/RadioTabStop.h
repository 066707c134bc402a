#pragma once

class QRadioButton;

// Tab and Shift+Tab reach a group of radio buttons at its checked button, as
// desktops have it: of the buttons of one exclusive group (a QButtonGroup, or
// the auto-exclusive buttons of one parent) only the checked one is a tab
// stop (the first enabled one while none is, or while the checked one is
// disabled). Kept so whenever a button of the group is checked, enabled or
// disabled, or loses the focus. FormBuilder makes every radio button so.
void KeepTabStopOnCheckedRadio(QRadioButton* button);

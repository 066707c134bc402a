#pragma once

class QCheckBox;
class QRadioButton;

// Widens a check box or a radio button to its caption: the caption's width in
// the control's font (an accelerator "&" takes no room) plus 22 pixels at 96
// pixels per inch, scaled to the density of the control's form.
void FitCheckBoxWidthToCaption(QCheckBox* checkBox);
void FitRadioButtonWidthToCaption(QRadioButton* radioButton);

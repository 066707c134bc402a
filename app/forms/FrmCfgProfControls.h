#pragma once

#include <string_view>

class FormBuilder;
class QComboBox;
class QLineEdit;
class QWidget;
class TLayTable;

// The options form's drawn and compound controls: the fixed "1:" before the
// scales, the font drop-downs with the icon of each font's kind and the
// colour boxes with a swatch of each colour.

// The name of the fixed "1:" edit before a scale edit; empty for the others.
std::string_view ScalePrefixName(std::string_view scaleEdit);
// The scale edit with its "1:" before it, in a row of their own; entering
// the "1:" hands the focus on to the scale.
QWidget* MakeScalePrefix(const FormBuilder& make, QLineEdit* scale, QWidget* parent);

// A swatch of its colour before each CAD colour of the box; "ByLayer" (item
// 0) shows the colour of its layer category.
void SetColorBoxSwatches(QComboBox* combo);
// Every colour box of the form shows for "ByLayer" the colour the layer
// table gives its category.
void RenewByLayerColors(const QWidget& form, const TLayTable& layers);
// The colour "ByLayer" shows in the box (0x00BBGGRR).
unsigned ByLayerColor(const QComboBox* combo);

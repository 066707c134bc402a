#pragma once

#include "FontProp.h"

#include <QColor>
#include <QFont>

// Gives the font the face and size of the description (a size of 0 or less
// keeps the font's size), no style but the bold and italic it asks for, and
// sets the colour only when the description has one.
void AssignFontProp(const TFontProp& prop, QFont& font, QColor& color);

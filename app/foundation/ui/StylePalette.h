#pragma once

#include "StyleInfoTable.h"

#include <QPalette>

// The palette of a style, built from its row of the style table: panels take
// the scroll-box colour, title panels and tool tips the title-panel colour,
// frames the medium grey, selections the highlight colour; texts are light
// on a dark style and black on a light one. The "Windows" row gives the
// desktop's own palette.
QPalette StylePalette(const TPropAdapter& row);

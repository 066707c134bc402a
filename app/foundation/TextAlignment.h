#pragma once

// Horizontal alignment of a text in a column or a line.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Vertical alignment of a text in a cell or a panel: top, bottom, centre.
enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

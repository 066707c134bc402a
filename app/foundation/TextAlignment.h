#pragma once

// Horizontal alignment of a text in a column or a line.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

#pragma once

class QScrollArea;
class TXStringGrid;

// The options form's page scroll boxes.

// A box resized: its section headings as wide as its client width less 16
// design pixels and the right margin of the fields they stand among (a
// heading beside a check box as its panel leaves it), a caption wider than
// the page broken into lines, its pictures stretched only while it is as wide
// as them, its band grids' panels as wide as their section less the indent
// on both sides.
void AllScrollBoxResize(QScrollArea* box, int ppi);
// The box takes its content's new height at once and shows its end.
void ScrollBoxToEnd(QScrollArea* box);
// The box scrolls as little as shows the grid's rows first to last; the
// first one's top when they do not fit together.
void ScrollBoxShowGridRows(QScrollArea* box, const TXStringGrid* grid, int first, int last);

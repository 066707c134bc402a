#pragma once

// How the options form's page scroll boxes size what they hold when they are
// resized; widths in pixels of the form's density.

// The indent of a page's sections on either side: 8 design pixels.
int SectionIndent(int ppi);
// A section heading inside a page: the box's client width less 16 design
// pixels.
int HeadingPanelWidth(int clientWidth, int ppi);
// A picture is stretched to its panel only while the box is at least as wide
// as the picture itself.
bool StretchPicture(int clientWidth, int pictureWidth);
// A band grid's panel: its section less the left indent on both sides.
int BandGridPanelWidth(int sectionWidth, int indent);
